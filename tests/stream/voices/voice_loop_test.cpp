// The summing end points' voice loop as machine code against their assembler form: the
// same bits on the output and in every lane of the end point's slot, for voice counts
// that leave blocks empty, partly free and full, packed or not, with and without a hop.
#include "engine/sound/CodeBuffer.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "tests/stream/voices/FilteredVoiceBuild.h"
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kNoteOutput = 1;
constexpr int kVelocityOutput = 2;
constexpr int kSamples = 24;

struct LoopCase {
    int typeId;
    int hopSize; // 0: no hop input
};

const LoopCase kCases[] = {
    {CInstStreamPolyToMono::kTypeId, 0},
    {CInstStreamPolyToMono::kPackedTypeId, 0},
    {CInstStreamPolyToMonoHop::kTypeId, 3},
    {CInstStreamPolyToMonoHop::kPackedTypeId, 2},
};

// A phase that runs in every lane, sounding or free, so that a free lane holds a value
// the mask must take away; odd constants so that the order of the additions shows in the
// bits.
const char* const kPhase = "polyin n; polyin v; polyout y; float ph;\r\n"
                           "ph = ph + n * 0.00731 + 0.013; y = ph * v * 0.0173 + 0.1;\r\n";

// Assembler that faults on the voice block's sixth sample.
const char* const kFaultAtSix = "polyin n; polyin v; polyout y;\r\n"
                                "cvtsi2ss xmm0,ecx; shufps xmm0,xmm0,0; movaps y,xmm0;\r\n"
                                "cmp ecx,5; jne fine; xor eax,eax; mov eax,[rax]; fine:\r\n";

// The same fault in code the loop runs two blocks a call: a table read far past the table
// on the block's sixth sample, after the block's value is stored.
const char* const kPairedFaultAtSix = "polyin n; polyin v; polyout y;\r\n"
                                      "movaps xmm0,n; mulps xmm0,v; movaps y,xmm0;\r\n"
                                      "mov eax,ecx; sub eax,5; cmp eax,0; jne fine;\r\n"
                                      "push rcx; mov rcx,sine; sub eax,1; movss xmm1,[rcx+rax*4];\r\n"
                                      "pop rcx; fine:\r\n";

struct Rendered {
    // The output's samples, then the end point's four lanes after each sample.
    std::vector<float> values;
    bool compiled = false;
    bool paired = false; // the section had a form for two blocks a call
};

Rendered Render(const LoopCase& c, int voiceCount, bool machineCode, const char* polyText = kPhase,
                int polyType = CInstStreamCode::kDspTypeId)
{
    const bool previous = CInstStreamPolyToMonoBase::SetSumLoopMachineCode(machineCode);
    ScopedEngineSettings settings;
    PolyBench bench;
    bench.Catalogue().Define(CInstStreamPolyToMonoHop::kPackedTypeId, {ctPoly, ctInt}, {ctMono4});
    bench.Catalogue().Register<CInstStreamPolyToMonoHop>(CInstStreamPolyToMonoHop::kPackedTypeId);
    bench.Catalogue().Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
    bench.Catalogue().Register<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
    CInstVoicesToPoly* voices = bench.Voices();
    auto* code = bench.Create<CInstStreamCode>(polyType);
    CMultiLineStateData state;
    state.text = polyText;
    code->ApplyEditState(state);
    EXPECT_FALSE(code->IsErrorMarked());
    auto* endPoint = static_cast<CInstStreamPolyToMonoBase*>(bench.Create(c.typeId));
    CInstFPOut* output = bench.Output();
    Connect(voices, kNoteOutput, code, 0);
    Connect(voices, kVelocityOutput, code, 1);
    Connect(code, 1, endPoint, 0);
    Connect(endPoint, 0, output, 0);
    if (c.hopSize) {
        CValueInst* size = bench.Value(PolyBench::kIntType);
        size->intValue = c.hopSize;
        Connect(size, 0, endPoint, 1);
        endPoint->L2R_TriggerId(endPoint->NextTriggerId(), 1);
    }
    bench.Recompile();
    EXPECT_TRUE(endPoint->IsSectionCompiled());
    for (int v = 0; v < voiceCount; ++v)
        voices->L2R_VoiceNew(voices->NextTriggerId(), v + 1, 40 + 3 * v, 50 + 7 * v, 0, nullptr, 0);
    Rendered rendered;
    std::vector<float>& values = rendered.values;
    const BYTE* data = bench.Synth().GetMainSoundProcess()->GetData();
    for (int s = 0; s < kSamples; ++s) {
        values.push_back(bench.Run(output, 1)[0]);
        float lanes[4];
        std::memcpy(lanes, data + endPoint->R2L_GetOffset(0, 0), sizeof lanes);
        values.insert(values.end(), lanes, lanes + 4);
    }
    rendered.compiled = output->IsCompiled() && endPoint->IsSectionCompiled();
    rendered.paired = endPoint->HasVoicePairs();
    CInstStreamPolyToMonoBase::SetSumLoopMachineCode(previous);
    return rendered;
}

TEST(VoiceLoopTest, TheMachineCodeLoopSumsTheSameBitsAsTheAssemblerForm)
{
    for (const LoopCase& c : kCases) {
        for (int voices : {0, 1, 3, 4, 5, 9}) {
            SCOPED_TRACE(testing::Message() << "type " << c.typeId << " hop " << c.hopSize << " voices " << voices);
            const std::vector<float> lean = Render(c, voices, true).values;
            const std::vector<float> text = Render(c, voices, false).values;
            ASSERT_EQ(lean.size(), text.size());
            EXPECT_EQ(std::memcmp(lean.data(), text.data(), lean.size() * sizeof(float)), 0);
            if (voices > 0) {
                EXPECT_NE(lean[0], 0.0f);
            }
        }
    }
}

// The loop takes each block's value from xmm0, where the section leaves it: whether its
// last piece left the value there, in another register, beside other known registers,
// or nowhere the code can see (a label at the end, a store with no register after it),
// the sum has the text form's bits.
TEST(VoiceLoopTest, TheBlockValueReachesTheLoopHoweverTheSectionEnds)
{
    const char* const kEndings[] = {
        "polyin n; polyin v; polyout y;\r\nmovaps xmm0,n; mulps xmm0,v; addps xmm0,v; movaps y,xmm0;\r\n",
        "polyin n; polyin v; polyout y;\r\nmovaps xmm3,n; mulps xmm3,v; movaps y,xmm3;\r\n",
        "polyin n; polyin v; polyout y;\r\nmovaps xmm1,n; mulps xmm1,v; movaps y,xmm1; movaps xmm0,v;\r\n",
        "polyin n; polyin v; polyout y;\r\nmovaps xmm2,n; addps xmm2,v; movaps y,xmm2;\r\n"
        "cmp ecx,2; jne over; xorps xmm0,xmm0; over:\r\n",
        "polyin n; polyin v; polyout y;\r\nmovaps xmm0,n; movaps y,xmm0; addps xmm0,v;\r\n",
        "polyin n; polyin v; polyout y;\r\nmovaps xmm0,v; movups y,xmm0; mulps xmm0,n;\r\n",
    };
    for (const char* text : kEndings) {
        for (const LoopCase& c : {kCases[0], kCases[2]}) {
            SCOPED_TRACE(testing::Message() << text << " type " << c.typeId);
            const Rendered lean = Render(c, 5, true, text, CInstStreamCode::kAsmTypeId);
            const Rendered plain = Render(c, 5, false, text, CInstStreamCode::kAsmTypeId);
            ASSERT_TRUE(lean.compiled);
            ASSERT_EQ(lean.values.size(), plain.values.size());
            EXPECT_EQ(std::memcmp(lean.values.data(), plain.values.data(), lean.values.size() * sizeof(float)), 0);
            EXPECT_NE(lean.values[0], 0.0f);
        }
    }
}

// The benchmark's 16 voices (saw, filter coefficients, filter, envelope, level) with
// registers carried across its components and the loop's machine code, against every
// component's code appended whole and the loop's assembler form.
TEST(VoiceLoopTest, TheFilteredVoicesRenderTheSameBitsWithAndWithoutTheCarry)
{
    const auto render = [](bool lean) {
        const bool carry = SetCodeRegisterCarry(lean);
        const bool loop = CInstStreamPolyToMonoBase::SetSumLoopMachineCode(lean);
        std::vector<float> samples;
        {
            ScopedEngineSettings settings;
            PolyBench bench;
            const char* error = nullptr;
            CInstFPOut* output = filtered_voice::BuildPatch(bench, error);
            EXPECT_NE(output, nullptr) << error;
            if (output) {
                const float* left = output->GetLeftBuffer();
                samples.assign(left, left + filtered_voice::kSamples);
                output->ProcessSamples(0, filtered_voice::kSamples, 2);
                samples.insert(samples.end(), left, left + filtered_voice::kSamples);
            }
        }
        SetCodeRegisterCarry(carry);
        CInstStreamPolyToMonoBase::SetSumLoopMachineCode(loop);
        return samples;
    };
    const std::vector<float> lean = render(true);
    const std::vector<float> whole = render(false);
    ASSERT_EQ(lean.size(), whole.size());
    ASSERT_FALSE(lean.empty());
    EXPECT_EQ(std::memcmp(lean.data(), whole.data(), lean.size() * sizeof(float)), 0);
}

// Two voice blocks a call against one a call, with every end point kind (combined,
// packed, with a hop): the same bits in the output and the end point's slot, for counts
// of blocks that leave one over after the pairs.
TEST(VoiceLoopTest, TwoBlocksACallSumTheSameBitsAsOne)
{
    for (const LoopCase& c : kCases) {
        for (int voices : {5, 9, 13}) {
            SCOPED_TRACE(testing::Message() << "type " << c.typeId << " hop " << c.hopSize << " voices " << voices);
            const bool previous = CInstStreamPolyToMonoBase::SetVoicePairs(false);
            const Rendered single = Render(c, voices, true);
            CInstStreamPolyToMonoBase::SetVoicePairs(true);
            const Rendered paired = Render(c, voices, true);
            CInstStreamPolyToMonoBase::SetVoicePairs(previous);
            EXPECT_FALSE(single.paired);
#if defined(__x86_64__)
            EXPECT_TRUE(paired.paired);
#endif
            ASSERT_EQ(single.values.size(), paired.values.size());
            EXPECT_EQ(std::memcmp(single.values.data(), paired.values.data(), single.values.size() * sizeof(float)), 0);
        }
    }
}

// The benchmark's voices two blocks a call against one a call, as they are and with the
// cutoff following the saw. Voices start one to three samples apart, so that the
// blocks of a pair began on different samples and update their filter coefficients
// (every fourth sample of a block) on different samples: the two blocks branch apart
// inside one call, and an update on the other block's sample shows in the bits. Counts
// leave a block partly free and one over.
TEST(VoiceLoopTest, TheFilteredVoicesRenderTheSameBitsTwoBlocksACall)
{
    const auto render = [](bool pairs, int voiceCount, bool sawCutoff, bool& paired) {
        const bool previous = CInstStreamPolyToMonoBase::SetVoicePairs(pairs);
        std::vector<float> samples;
        {
            ScopedEngineSettings settings;
            PolyBench bench;
            const filtered_voice::Patch patch = filtered_voice::ConnectPatch(bench, sawCutoff);
            for (int v = 0; v < voiceCount; ++v) {
                filtered_voice::StartVoice(patch, v, 40 + 5 * v);
                const std::vector<float> run = bench.Run(patch.output, 1 + v % 3);
                samples.insert(samples.end(), run.begin(), run.end());
            }
            const std::vector<float> run = bench.Run(patch.output, 300);
            samples.insert(samples.end(), run.begin(), run.end());
            paired = patch.sum->HasVoicePairs();
        }
        CInstStreamPolyToMonoBase::SetVoicePairs(previous);
        return samples;
    };
    for (const bool sawCutoff : {false, true}) {
      for (int voices : {1, 5, 8, 13, 16}) {
        SCOPED_TRACE(testing::Message() << voices << " voices, cutoff from the saw " << sawCutoff);
        bool pairedForm = false, singleForm = true;
        const std::vector<float> paired = render(true, voices, sawCutoff, pairedForm);
        const std::vector<float> single = render(false, voices, sawCutoff, singleForm);
#if defined(__x86_64__)
        EXPECT_TRUE(pairedForm);
#endif
        EXPECT_FALSE(singleForm);
        ASSERT_EQ(paired.size(), single.size());
        EXPECT_NE(std::count(paired.begin(), paired.end(), 0.0f), std::ptrdiff_t(paired.size()));
        EXPECT_EQ(std::memcmp(paired.data(), single.data(), paired.size() * sizeof(float)), 0);
      }
    }
}

// The fault recovery does not depend on the loop's form: a fault inside a block's
// section code silences the same samples and leaves the same compiled state. The end
// point's slot then keeps the last whole sum, where the assembler form had left the
// partial sum of the blocks before the fault in it.
//
// i386 has only the assembler form (the machine code loop is x86-64 code): the fault is
// caught there by its instruction pointer in the rendered block, and the slot keeps the
// partial sum before the faulting block, which is the first: nothing.
TEST(VoiceLoopTest, AFaultInTheSectionEndsTheSameWayWithEitherLoop)
{
#if defined(__x86_64__)
    constexpr float kSlotAfterFault = 20.0f;
#else
    constexpr float kSlotAfterFault = 0.0f;
#endif
    constexpr size_t kRow = 5; // the output sample and the slot's four lanes
    const LoopCase c = kCases[0];
    const Rendered lean = Render(c, 5, true, kFaultAtSix, CInstStreamCode::kAsmTypeId);
    const Rendered text = Render(c, 5, false, kFaultAtSix, CInstStreamCode::kAsmTypeId);
    ASSERT_EQ(lean.values.size(), text.values.size());
    for (size_t i = 0; i < lean.values.size(); i += kRow)
        EXPECT_EQ(std::memcmp(&lean.values[i], &text.values[i], sizeof(float)), 0) << "sample " << i / kRow;
    EXPECT_EQ(lean.compiled, text.compiled);
    // Before the fault every lane in use gave its sample number: 5 voices on sample 4.
    EXPECT_EQ(lean.values[4 * kRow + 1], 20.0f);
    for (size_t i = 5 * kRow; i < lean.values.size(); i += kRow)
        EXPECT_EQ(lean.values[i + 1], kSlotAfterFault) << "sample " << i / kRow;
}

// A fault in a pair of blocks ends as one in a block run alone: the same bits on the
// output and in the end point's slot after every sample, and the output uncompiled.
// Pairs are x86-64 code, and the read far past the table is a fault there only.
#if defined(__x86_64__)
TEST(VoiceLoopTest, AFaultInAPairOfBlocksEndsAsInOneBlock)
{
    const LoopCase c = kCases[0];
    const bool previous = CInstStreamPolyToMonoBase::SetVoicePairs(false);
    const Rendered single = Render(c, 5, true, kPairedFaultAtSix, CInstStreamCode::kAsmTypeId);
    CInstStreamPolyToMonoBase::SetVoicePairs(true);
    const Rendered paired = Render(c, 5, true, kPairedFaultAtSix, CInstStreamCode::kAsmTypeId);
    CInstStreamPolyToMonoBase::SetVoicePairs(previous);
    EXPECT_TRUE(paired.paired);
    ASSERT_EQ(single.values.size(), paired.values.size());
    EXPECT_EQ(std::memcmp(single.values.data(), paired.values.data(), single.values.size() * sizeof(float)), 0);
    EXPECT_EQ(single.compiled, paired.compiled);
    EXPECT_FALSE(paired.compiled);
    EXPECT_NE(paired.values[0], 0.0f);
}
#endif

TEST(VoiceLoopTest, MachineCodeIsOnByDefault)
{
    EXPECT_TRUE(CInstStreamPolyToMonoBase::SetSumLoopMachineCode(true));
}

} // namespace
