// Compiled code running through the entry call: the engine's frame with the stream
// conversions between float, double and boolean values, the caller's registers and x87
// control word, and the protection of executable memory.
#include "CompiledCodeTestSupport.h"

#include "catalogue/types/ConnectorType.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__x86_64__)
// Calls `entry` with the arguments a to e and known values in rbx, rbp, r12 to r15, and
// answers a mask of the registers that came back changed: bit 0 rbx, 1 rbp, 2 r12, 3
// r13, 4 r14, 5 r15, 6 rdi, 7 rsi (the last two hold a and b at the call).
extern "C" uint32_t CallKeepingRegisters(const void* entry, uint64_t a, uint64_t b, uint64_t c,
                                         uint64_t d, uint64_t e);
asm(R"(
        .intel_syntax noprefix
        .text
        .p2align 4
        .type CallKeepingRegisters, @function
CallKeepingRegisters:
        push rbx
        push rbp
        push r12
        push r13
        push r14
        push r15
        sub rsp, 24
        mov rax, rdi
        mov rdi, rsi
        mov rsi, rdx
        mov rdx, rcx
        mov rcx, r8
        mov r8, r9
        mov [rsp], rdi
        mov [rsp+8], rsi
        mov [rsp+16], rax
        movabs rbx, 0x1111111111111111
        movabs rbp, 0x2222222222222222
        movabs r12, 0x3333333333333333
        movabs r13, 0x4444444444444444
        movabs r14, 0x5555555555555555
        movabs r15, 0x6666666666666666
        call [rsp+16]
        xor eax, eax
        movabs rcx, 0x1111111111111111
        cmp rbx, rcx
        je .Lkept1
        or eax, 1
.Lkept1:
        movabs rcx, 0x2222222222222222
        cmp rbp, rcx
        je .Lkept2
        or eax, 2
.Lkept2:
        movabs rcx, 0x3333333333333333
        cmp r12, rcx
        je .Lkept3
        or eax, 4
.Lkept3:
        movabs rcx, 0x4444444444444444
        cmp r13, rcx
        je .Lkept4
        or eax, 8
.Lkept4:
        movabs rcx, 0x5555555555555555
        cmp r14, rcx
        je .Lkept5
        or eax, 16
.Lkept5:
        movabs rcx, 0x6666666666666666
        cmp r15, rcx
        je .Lkept6
        or eax, 32
.Lkept6:
        cmp rdi, [rsp]
        je .Lkept7
        or eax, 64
.Lkept7:
        cmp rsi, [rsp+8]
        je .Lkept8
        or eax, 128
.Lkept8:
        add rsp, 24
        pop r15
        pop r14
        pop r13
        pop r12
        pop rbp
        pop rbx
        ret
        .size CallKeepingRegisters, .-CallKeepingRegisters
        .att_syntax prefix
)");
#endif

namespace {

constexpr int kIo = 12528;
constexpr int kTmp = 12560;
constexpr int kOut = 12592;
constexpr int kAcc = 12624;

// A stream value of any kind, lane by lane; booleans as 1 and 0.
using Lanes = std::array<double, 4>;

const int kTypeOfKind[] = {ctStream, ctStreamDouble, ctStreamBoolean};

void Write(TestDataBlock& block, int offset, int kind, const Lanes& v)
{
    for (int i = 0; i < 4; ++i) {
        if (kind == svkFloat)
            block.At<float>(offset)[i] = float(v[i]);
        else if (kind == svkDouble)
            block.At<double>(offset)[i] = v[i];
        else
            block.At<int32_t>(offset)[i] = v[i] != 0 ? -1 : 0;
    }
}

// Booleans must be whole masks: anything else reads as 0.5.
Lanes Read(TestDataBlock& block, int offset, int kind)
{
    Lanes v;
    for (int i = 0; i < 4; ++i) {
        if (kind == svkFloat)
            v[i] = block.At<float>(offset)[i];
        else if (kind == svkDouble)
            v[i] = block.At<double>(offset)[i];
        else
            v[i] = block.At<int32_t>(offset)[i] == -1 ? 1 : block.At<int32_t>(offset)[i] == 0 ? 0 : 0.5;
    }
    return v;
}

// What a value of one kind is worth in another: numbers keep their value, a boolean is
// 1.0 or 0.0, a number as a boolean is true where it is not 0.
Lanes Convert(const Lanes& v, int to)
{
    Lanes out = v;
    if (to == svkBoolean) {
        for (double& x : out)
            x = x != 0 ? 1 : 0;
    }
    return out;
}

const Lanes kValues[] = {
    {1.5, -2, 0, 4},  // float
    {0.25, 0, -3, 8}, // double
    {1, 0, 1, 0},     // boolean: true, false, true, false
};
const Lanes kNumberAccumulator = {10, 20, 30, 40};
const Lanes kBooleanAccumulator = {0, 0, 1, 1};

TEST(CompiledCode, LoadAndStoreConvertBetweenKinds)
{
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            SCOPED_TRACE(testing::Message() << "kind " << from << " to " << to);
            auto load = GetStreamLoadCode(kTypeOfKind[from], kTypeOfKind[to], kIo, kTmp);
            auto store = GetStreamStoreCode(kTypeOfKind[to], kOut);
            TestCode code({load.get(), store.get()});
            TestDataBlock block;
            Write(block, kIo, from, kValues[from]);
            code.Run(block);
            EXPECT_EQ(Read(block, kOut, to), Convert(kValues[from], to));
        }
    }
}

TEST(CompiledCode, AddJoinsValuesOfEveryKind)
{
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            SCOPED_TRACE(testing::Message() << "kind " << from << " into " << to);
            auto first = GetStreamLoadCode(kTypeOfKind[to], kTypeOfKind[to], kAcc, -1);
            auto add = GetStreamAddCode(kTypeOfKind[from], kTypeOfKind[to], kIo, kTmp);
            auto store = GetStreamStoreCode(kTypeOfKind[to], kOut);
            TestCode code({first.get(), add.get(), store.get()});
            TestDataBlock block;
            const Lanes& accumulator = to == svkBoolean ? kBooleanAccumulator : kNumberAccumulator;
            Write(block, kAcc, to, accumulator);
            Write(block, kIo, from, kValues[from]);
            code.Run(block);
            Lanes expected = Convert(kValues[from], to);
            for (int i = 0; i < 4; ++i)
                expected[i] =
                    to == svkBoolean ? double(expected[i] || accumulator[i]) : expected[i] + accumulator[i];
            EXPECT_EQ(Read(block, kOut, to), expected);
        }
    }
}

TEST(CompiledCode, FrameKeepsTheCallersRegistersAndXmm6And7)
{
#if defined(__x86_64__)
    auto clobber = Assembled("mov ebx,1; mov esi,2; mov edi,3; mov rbx,rdi; xchg rsi,rbx;"
                             "xorps xmm6,xmm6; xorps xmm7,xmm7; mov eax,ecx; mov [rbp+12528],eax;");
    TestCode code({clobber.get()});
    TestDataBlock block;
    EXPECT_EQ(CallKeepingRegisters(reinterpret_cast<const void*>(&CallCompiledCode),
                                   uint64_t(code.Data()), 77, uint64_t(block.Data()), 0, 0),
              0u);
    EXPECT_EQ(*block.At<int32_t>(12528), 77); // the sample counter arrived in ecx
#else
    GTEST_SKIP() << "x86-64 only";
#endif
}

#if defined(__x86_64__)
// What the per-sample loop's callback sees: the counters it answered, one call each.
struct EachRun {
    std::vector<int64_t> counters{5, 6, 7, -1};
    size_t calls = 0;
    uint16_t controlWord = 0;
};

uint16_t ControlWord();

int64_t NextOfRun(void* context)
{
    auto* run = static_cast<EachRun*>(context);
    run->controlWord = ControlWord();
    return run->counters[run->calls++];
}
#endif

// One entry for a run of samples: the code runs once for the first counter and once for
// each counter the callback answers until it answers a negative one, every counter in ecx;
// the caller's registers come back as from a single call.
TEST(CompiledCode, ARunOfSamplesEntersOnceAndKeepsTheCallersRegisters)
{
#if defined(__x86_64__)
    auto sum = Assembled("mov ebx,1; mov esi,2; mov edi,3; xorps xmm6,xmm6;"
                         "add [rbp+12528],ecx; add [rbp+12532],1;");
    TestCode code({sum.get()});
    TestDataBlock block;
    EachRun run;
    EXPECT_EQ(CallKeepingRegisters(reinterpret_cast<const void*>(&CallCompiledCodeEach),
                                   uint64_t(code.Data()), uint64_t(block.Data()),
                                   uint64_t(&NextOfRun), uint64_t(&run), 4),
              0u);
    EXPECT_EQ(*block.At<int32_t>(12528), 4 + 5 + 6 + 7);
    EXPECT_EQ(*block.At<int32_t>(12532), 4); // four samples
    EXPECT_EQ(run.calls, 4u);
    EXPECT_EQ(run.controlWord, 0x27F);
#else
    GTEST_SKIP() << "x86-64 only";
#endif
}

#if defined(__x86_64__)
// A run of samples entered once, as the per-sample loop runs it when nothing else falls
// between samples. The code stores the counter, the sample position it finds and the
// musical position's float copy (kept here in the block itself); two or three channels
// take them, interleaved, into one buffer. With `add` the values are added to what the
// buffer holds; while playing, both positions move on after every sample.
struct SampleRunCase {
    bool add;
    bool playing;
    int channels;
};

std::string CaseName(const SampleRunCase& c)
{
    return std::string(c.add ? "Adding" : "Writing") + (c.playing ? "Playing" : "Standing") +
           std::to_string(c.channels) + "Channels";
}

void PrintTo(const SampleRunCase& c, std::ostream* out)
{
    *out << CaseName(c);
}

class SampleRunTest : public ::testing::TestWithParam<SampleRunCase> {};

TEST_P(SampleRunTest, EachSampleSeesItsCounterAndPositionsAndReachesItsChannels)
{
    const SampleRunCase c = GetParam();
    constexpr int kCount = 5, kStride = 3, kFirstCounter = 40, kFirstPosition = 1000;
    constexpr double kFirstPpq = 2.0, kStep = 0.1; // 0.1 sums differently from a product
    auto body = Assembled("mov ebx,1; mov esi,2; mov edi,3; xorps xmm6,xmm6;"
                          "cvtsi2ss xmm0,ecx; movss [rbp+12528],xmm0;"
                          "mov eax,[rbp+4160]; mov [rbp+12532],eax;"
                          "mov eax,[rbp+12560]; mov [rbp+12536],eax;");
    TestCode code({body.get()}, AsSampleRun{});
    // With the second loop and with the first alone: the same samples either way.
    for (const bool twoChannelLoop : {true, false}) {
        SCOPED_TRACE(twoChannelLoop ? "second loop offered" : "first loop alone");
        TestDataBlock block;
        double ppq = kFirstPpq;
        float* ppqCopy = block.At<float>(12560);
        *ppqCopy = float(kFirstPpq);
        float* framePosition = block.At<float>(4160);
        *framePosition = float(kFirstPosition);
        const float untouched = c.add ? 0.5f : -7.0f;
        std::vector<float> buffer(kCount * kStride, untouched);
        const CompiledRunChannel channels[] = {{block.At<float>(12528), buffer.data()},
                                               {block.At<float>(12532), buffer.data() + 1},
                                               {block.At<float>(12536), buffer.data() + 2}};
        CompiledSampleRun run{};
        code.Into(run, twoChannelLoop);
        run.data = block.Data();
        run.channels = channels;
        run.channelCount = c.channels;
        run.strideBytes = kStride * int32_t(sizeof(float));
        run.add = c.add;
        run.framePosition = framePosition;
        run.ppq = c.playing ? &ppq : nullptr;
        run.ppqCopy = ppqCopy;
        run.ppqStep = kStep;
        run.counter = kFirstCounter;
        run.count = kCount;
        run.samplePosition = kFirstPosition;
        EXPECT_EQ(CallKeepingRegisters(reinterpret_cast<const void*>(&RunCompiledSamples),
                                       uint64_t(&run), 0, 0, 0, 0) & ~0x80u, // rsi held no argument
                  0u);

        std::vector<float> expected;
        double position = kFirstPpq;
        for (int k = 0; k < kCount; ++k) {
            const float base = c.add ? 0.5f : 0.0f;
            expected.push_back(base + float(kFirstCounter + k));
            expected.push_back(base + float(kFirstPosition + (c.playing ? k : 0)));
            expected.push_back(c.channels < 3 ? untouched : base + float(position));
            if (c.playing)
                position += kStep;
        }
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(run.done, kCount);
        EXPECT_EQ(ppq, position);
        EXPECT_EQ(*ppqCopy, float(position));
        EXPECT_EQ(*framePosition, float(kFirstPosition + (c.playing ? kCount : 0)));
    }
}

// Two channels have steps of their own, and written while the transport stands a loop of
// their own; every way of writing and of the transport with each.
INSTANTIATE_TEST_SUITE_P(CompiledCode, SampleRunTest,
                         ::testing::Values(SampleRunCase{false, false, 3}, SampleRunCase{true, false, 3},
                                           SampleRunCase{false, true, 3}, SampleRunCase{true, true, 3},
                                           SampleRunCase{false, false, 2}, SampleRunCase{true, false, 2},
                                           SampleRunCase{false, true, 2}, SampleRunCase{true, true, 2}),
                         [](const ::testing::TestParamInfo<SampleRunCase>& param) {
                             return CaseName(param.param);
                         });

// Every sample of a run begins as a call of the per-sample code would: whatever the last
// sample left in ecx, rdx, xmm6 and xmm7, the body finds its own counter in ecx, the data
// block in rdx and rbp, and xmm6 and xmm7 zero; in the first loop (here without
// channels, which still counts its samples) and in the second (two channels).
TEST(CompiledCode, EverySampleOfARunBeginsAsACallWould)
{
    auto body = Assembled("cvtss2si eax,xmm6; add [rbp+12528],eax; cvtss2si eax,xmm7; add [rbp+12528],eax;"
                          "add [rbp+12532],ecx; mov eax,[rdx+12540]; add [rbp+12536],eax;"
                          "movss xmm6,[rbp+12544]; movss xmm7,[rbp+12544];"
                          "mov ecx,1000; mov edx,0; mov ebx,0; mov esi,0; mov edi,0; xor eax,eax;");
    TestCode code({body.get()}, AsSampleRun{});
    for (const int channelCount : {0, 2}) {
        SCOPED_TRACE(channelCount);
        TestDataBlock block;
        *block.At<int32_t>(12540) = 3;
        *block.At<float>(12544) = 5.0f;
        std::vector<float> left(6), right(6);
        const CompiledRunChannel channels[] = {{block.At<float>(12544), left.data()},
                                               {block.At<float>(12544), right.data()}};
        CompiledSampleRun run{};
        code.Into(run);
        run.data = block.Data();
        run.channels = channels;
        run.channelCount = channelCount;
        run.strideBytes = int32_t(sizeof(float));
        run.counter = 10;
        run.done = 2; // a run that goes on after two samples
        run.count = 6;
        RunCompiledSamples(&run);
        EXPECT_EQ(*block.At<int32_t>(12528), 0);                 // xmm6 and xmm7 zero every time
        EXPECT_EQ(*block.At<int32_t>(12532), 12 + 13 + 14 + 15); // counter + done in ecx
        EXPECT_EQ(*block.At<int32_t>(12536), 3 * 4);             // the data block in rdx
        EXPECT_EQ(run.done, 6);
        const float written = channelCount ? 5.0f : 0.0f;
        EXPECT_EQ(left, (std::vector<float>{0, 0, written, written, written, written}));
        EXPECT_EQ(right, left);
    }
}

TEST(CompiledCode, ARunOfNoSamplesRunsNoCode)
{
    auto body = Assembled("add [rbp+12528],1;");
    TestCode code({body.get()}, AsSampleRun{});
    TestDataBlock block;
    CompiledSampleRun run{};
    code.Into(run);
    run.data = block.Data();
    RunCompiledSamples(&run);
    EXPECT_EQ(*block.At<int32_t>(12528), 0);
    EXPECT_EQ(run.done, 0);
}
#endif

uint16_t ControlWord()
{
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

// Code runs with 53-bit x87 precision, where 1 + 2^-60 is 1; the caller's own control
// word comes back.
TEST(CompiledCode, X87RunsWithDoublePrecisionAndTheCallersWordReturns)
{
    auto sum = Assembled("double tiny; double result; fld1; dfld tiny; faddp; fld1; fsubp; dfstp result;");
    sum->SetVariableAddress("tiny", 12528);
    sum->SetVariableAddress("result", 12560);
    TestCode code({sum.get()});
    TestDataBlock block;
    *block.At<double>(12528) = 0x1p-60;
    *block.At<double>(12560) = -1;
    const uint16_t caller = ControlWord();
    SetControlWord(0x37F);
    code.Run(block);
    EXPECT_EQ(ControlWord(), 0x37F);
    SetControlWord(caller);
    EXPECT_EQ(*block.At<double>(12560), 0.0);
}

// The permissions of the mapping that holds `address`, as /proc/self/maps shows them.
std::string MappingPermissions(const void* address)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::string perms;
        in >> std::hex >> from >> dash >> to >> perms;
        if (uintptr_t(address) >= from && uintptr_t(address) < to)
            return perms;
    }
    return "";
}

TEST(CompiledCode, ExecutableMemoryIsNeverWritableAndExecutable)
{
    auto buffer = CExecutableBuffer::Create(5000);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Size(), 5000);
    EXPECT_EQ(buffer->Data()[4999], 0);
    EXPECT_EQ(MappingPermissions(buffer->Data()).substr(0, 3), "rw-");
    buffer->Data()[0] = 0xC3; // ret
    ASSERT_TRUE(buffer->Seal());
    EXPECT_TRUE(buffer->IsExecutable());
    EXPECT_EQ(MappingPermissions(buffer->Data() + 4999).substr(0, 3), "r-x");
    CallCompiledCode(buffer->Data(), 0, nullptr);
    ASSERT_TRUE(buffer->BeginWrite());
    EXPECT_FALSE(buffer->IsExecutable());
    EXPECT_EQ(MappingPermissions(buffer->Data()).substr(0, 3), "rw-");
    EXPECT_EQ(buffer->Data()[0], 0xC3);
}

} // namespace
