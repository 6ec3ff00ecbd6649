// A buffer that an owner replaces is freed only after no audio block can still read it.
// Every aligned buffer this process frees is first filled with a sentinel; a render
// thread copies the first and last sample of what its code reads to the host outputs
// while the test rebuilds the memory 1000 times, and the sentinel must never come out.
#include "components/data/memory/CInstMemArrays.h"
#include "components/data/memory/CInstMemBlocks.h"
#include "components/data/memory/CInstWaveTables.h"

#include "tests/components/data/wavememory/WaveMemoryBench.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <new>
#include <thread>

namespace {

constexpr uint32_t kSentinel = 0x7FBADBADu;

void* AlignedAllocate(std::size_t size, std::align_val_t alignment)
{
    const std::size_t a = std::size_t(alignment);
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void FillAndFree(void* p)
{
    if (!p)
        return;
    const std::size_t words = malloc_usable_size(p) / 4;
    auto* w = static_cast<uint32_t*>(p);
    for (std::size_t i = 0; i < words; ++i)
        w[i] = kSentinel;
    std::free(p);
}

} // namespace

void* operator new(std::size_t size, std::align_val_t alignment) { return AlignedAllocate(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return AlignedAllocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, std::align_val_t) noexcept { FillAndFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FillAndFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FillAndFree(p); }

namespace {

using Floats = std::vector<float>;

// The first and last sample of one block to the two host outputs.
constexpr const char* kEndsOfBlock =
    "memrefin mem; streamout first; streamout last;\r\n"
    "push rbx;push rcx;mov ebx,0;mov edx,0;mov rcx,mem[0];cmp rcx,0;je put;mov rax,mem[2];"
    "cmp rax,1;jl put;mov ebx,[rcx];dec eax;mov edx,[rcx+rax*4];"
    "put:mov first[0],ebx;mov first[1],ebx;mov first[2],ebx;mov first[3],ebx;"
    "mov last[0],edx;mov last[1],edx;mov last[2],edx;mov last[3],edx;pop rcx;pop rbx;";

// The same for the first block of a list.
constexpr const char* kEndsOfFirstBlock =
    "memarrayrefin mem; streamout first; streamout last;\r\n"
    "push rbx;push rcx;mov ebx,0;mov edx,0;mov eax,mem[0];cmp eax,1;jl put;mov rcx,mem[5];"
    "mov rcx,[rcx];cmp rcx,0;je put;mov rax,mem[6];mov eax,[rax];shr eax,2;cmp eax,1;jl put;"
    "mov ebx,[rcx];dec eax;mov edx,[rcx+rax*4];"
    "put:mov first[0],ebx;mov first[1],ebx;mov first[2],ebx;mov first[3],ebx;"
    "mov last[0],edx;mov last[1],edx;mov last[2],edx;mov last[3],edx;pop rcx;pop rbx;";

// Table 0's first and last sample (N = 64).
constexpr const char* kEndsOfTableZero =
    "memrefin mem; streamout first; streamout last;\r\n"
    "push rbx;push rcx;mov ebx,0;mov edx,0;mov rcx,mem[0];cmp rcx,0;je put;mov rax,mem[2];"
    "cmp rax,64;jl put;mov ebx,[rcx];mov edx,[rcx+252];"
    "put:mov first[0],ebx;mov first[1],ebx;mov first[2],ebx;mov first[3],ebx;"
    "mov last[0],edx;mov last[1],edx;mov last[2],edx;mov last[3],edx;pop rcx;pop rbx;";

class HandshakeBench : public WaveMemoryBench {
public:
    HandshakeBench()
    {
        hostOut->AddInput();
        array = Value(kFloats);
        array->floats = Wave(0);
        toMem = Make<CInstFloatArrayToFloatMem>(457);
        Connect(array, 0, toMem, 0);
    }
    // 64 samples of one value per round, never the sentinel.
    static Floats Wave(int round) { return Floats(64, round % 2 ? 2.0f : 1.0f); }
    void Read(CInst* owner, int output, const char* text)
    {
        CInstStreamCode* reader = Code(text);
        if (reader->GetErrorLine() >= 0 || reader->GetInputCount() < 1)
            throw std::logic_error("the reader's code does not assemble: line " +
                                   std::to_string(reader->GetErrorLine()) + " inputs " +
                                   std::to_string(reader->GetInputCount()) + " outputs " +
                                   std::to_string(reader->GetOutputCount()));
        Connect(owner, output, reader, 0);
        Connect(reader, 1, hostOut, 0);
        Connect(reader, 2, hostOut, 1);
        Compile();
    }
    CValueInst* Int(CInst* to, int input, int value)
    {
        CValueInst* source = Value(kInt);
        source->intValue = value;
        Connect(source, 0, to, input);
        return source;
    }
    CInstCustom* Top() { return bench.Top(); }
    void NewWave(int round)
    {
        array->floats = Wave(round);
        toMem->L2R_TriggerId(toMem->NextTriggerId(), 0);
    }

    // Renders on a thread of its own while rebuild runs 1000 times here; the number of
    // rendered samples that were the sentinel, and of blocks whose two ends differed.
    struct Seen {
        int sentinels = 0;
        int mixedBlocks = 0;
        std::atomic<int> blocks{0};
    };
    void RunAgainstRender(const std::function<void(int)>& rebuild, Seen& seen)
    {
        std::atomic<bool> done{false};
        std::thread render([&] {
            while (!done.load()) {
                Render(0, kBlock, 2);
                ++seen.blocks;
                bool mixed = false;
                for (int k = 0; k < kBlock; ++k) {
                    for (int ch = 0; ch < 2; ++ch) {
                        uint32_t bits;
                        std::memcpy(&bits, &out[ch][size_t(k)], 4);
                        seen.sentinels += bits == kSentinel;
                    }
                    mixed = mixed || out[0][size_t(k)] != out[1][size_t(k)] || out[0][size_t(k)] != out[0][0];
                }
                seen.mixedBlocks += mixed;
                std::this_thread::yield();
            }
        });
        // The rebuilds start once rendering runs, and the render goes on alongside them.
        while (seen.blocks.load() == 0)
            std::this_thread::yield();
        for (int round = 1; round <= 1000; ++round) {
            rebuild(round);
            // A loaded machine can starve the render thread for the whole loop; every
            // fiftieth rebuild waits for a fresh block so the two really interleave.
            if (round % 50 == 0) {
                const int before = seen.blocks.load();
                while (seen.blocks.load() == before)
                    std::this_thread::yield();
            } else {
                std::this_thread::yield();
            }
        }
        done = true;
        render.join();
    }

    CValueInst* array = nullptr;
    CInstFloatArrayToFloatMem* toMem = nullptr;
};

TEST(WaveMemoryHandshake, NoReaderSeesAFreedBuffer)
{
    struct Case {
        const char* name;
        // Builds the owner and its reader; answers one rebuild.
        std::function<std::function<void(int)>(HandshakeBench&)> setUp;
    };
    const Case cases[] = {
        {"array converter",
         [](HandshakeBench& b) {
             b.Read(b.toMem, 0, kEndsOfBlock);
             return [&b](int round) { b.NewWave(round); };
         }},
        {"section",
         [](HandshakeBench& b) {
             auto* section = b.Make<CInstMemSection>(1180);
             b.Connect(b.toMem, 0, section, 0);
             b.Int(section, 1, 8);
             b.Read(section, 0, kEndsOfBlock);
             return [&b, section](int round) {
                 b.NewWave(round);
                 section->L2R_TriggerId(section->NextTriggerId(), 3);
             };
         }},
        {"wave slots: set, resize and mono",
         [](HandshakeBench& b) {
             auto* slots = b.Make<CInstMemArraySetAt>(537);
             CValueInst* size = b.Int(slots, 0, 1);
             b.Connect(b.toMem, 0, slots, 4);
             CValueInst* mono = b.Value(WaveMemoryBench::kBoolean);
             b.Connect(mono, 0, slots, 6);
             slots->L2R_TriggerId(slots->NextTriggerId(), 1);
             b.Read(slots, 0, kEndsOfFirstBlock);
             return [&b, slots, size, mono](int round) {
                 b.NewWave(round);
                 slots->L2R_TriggerId(slots->NextTriggerId(), 5);
                 size->intValue = 1 + round % 3;
                 slots->L2R_TriggerId(slots->NextTriggerId(), 1);
                 mono->boolValue = round % 2 == 1;
                 slots->L2R_TriggerId(slots->NextTriggerId(), 6);
             };
         }},
        {"slicer with its source replaced",
         [](HandshakeBench& b) {
             auto* slicer = b.Make<CInstMemToMemArray>(362);
             b.Int(slicer, 1, 16);
             b.Connect(b.toMem, 0, slicer, 0);
             b.Read(slicer, 0, kEndsOfFirstBlock);
             return [&b](int round) { b.NewWave(round); };
         }},
        {"slicer whose source's owner is deleted",
         [](HandshakeBench& b) {
             auto* slicer = b.Make<CInstMemToMemArray>(362);
             b.Int(slicer, 1, 16);
             b.Connect(b.toMem, 0, slicer, 0);
             b.Read(slicer, 0, kEndsOfFirstBlock);
             return [&b, slicer](int round) {
                 // The block goes with its owner before the slicer hears of a new one.
                 b.Top()->GetContents().RemoveComponent(b.toMem);
                 delete b.toMem;
                 std::this_thread::yield(); // a block may render without a source
                 b.array->floats = HandshakeBench::Wave(round);
                 b.toMem = b.Make<CInstFloatArrayToFloatMem>(457);
                 b.Connect(b.array, 0, b.toMem, 0);
                 b.Connect(b.toMem, 0, slicer, 0);
             };
         }},
        {"mipmap",
         [](HandshakeBench& b) {
             auto* mipmap = b.Make<CInstMemToMipmap>(448);
             b.Int(mipmap, 1, 16);
             CValueInst* perOctave = b.Value(WaveMemoryBench::kFloat);
             perOctave->floatValue = 1;
             b.Connect(perOctave, 0, mipmap, 3);
             b.Connect(b.toMem, 0, mipmap, 0);
             b.Read(mipmap, 0, kEndsOfFirstBlock);
             return [&b](int round) { b.NewWave(round); };
         }},
        {"wave table",
         [](HandshakeBench& b) {
             auto* table = b.Make<CInstCreateWaveTable>(1178);
             b.Connect(b.array, 0, table, 0);
             CValueInst* keepDc = b.Value(WaveMemoryBench::kBoolean);
             keepDc->boolValue = true;
             b.Connect(keepDc, 0, table, 1);
             b.Read(table, 0, kEndsOfTableZero);
             return [&b, table](int round) {
                 b.array->floats = HandshakeBench::Wave(round);
                 table->L2R_TriggerId(table->NextTriggerId(), 3);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandshakeBench bench;
        const std::function<void(int)> rebuild = c.setUp(bench);
        HandshakeBench::Seen seen;
        bench.RunAgainstRender(rebuild, seen);
        EXPECT_GT(seen.blocks.load(), 1);
        EXPECT_EQ(seen.sentinels, 0);
        EXPECT_EQ(seen.mixedBlocks, 0) << "a block read two builds";
    }
}

} // namespace
