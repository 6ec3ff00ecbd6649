// Which mono code takes four consecutive samples in one pass: a chain from the host input
// through code components to the host output, compiled in a plug-in's run mode, says in
// its output's listing whether its per-sample code carries nothing from one sample to
// the next (four samples a pass) or carries something (one sample a pass).
//
// Then every such chain rendered both ways, four samples a pass where the compile allows
// it and one sample a pass throughout, must give the same bits: blocks of 1, 3, 4, 5 and
// 4097 samples, each with a timed event splitting its run at every offset 0 to 7 (the
// samples before an event run one at a time, so the passes of four begin there), with the
// transport standing and playing.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/synth/CEngineRegistry.h"
#include "stream/primitives/CInstStreamCode.h"
#include "stream/voices/CInstStreamMonoToPoly.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/FourSampleChains.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace four_sample_chains;

constexpr int kUnknownType = 965;

// Host input, the pieces in series on their first stream input and output, host output.
class SectionBench : public RenderBench {
public:
    SectionBench()
    {
        bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
        bench.Catalogue().Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
        bench.Catalogue().Define(kUnknownType, {ctMono}, {ctMono});
        MakeEndPoints(1, 1);
    }

    CInst* Add(const Piece& piece)
    {
        CInst* inst = nullptr;
        int output = 1; // a code component's output 0 is its text
        if (piece.kind == kUnknown) {
            auto* stream = bench.Make<CPassStream>(kUnknownType);
            stream->UseText(piece.text, piece.text); // the text is its own key
            inst = stream;
            output = 0;
        } else {
            auto* code = bench.Make<CInstStreamCode>(piece.kind == kAssembler ? CInstStreamCode::kAsmTypeId
                                                                              : CInstStreamCode::kDspTypeId);
            CMultiLineStateData edit;
            edit.text = piece.text;
            code->ApplyEditState(edit);
            EXPECT_FALSE(code->IsErrorMarked()) << piece.text;
            inst = code;
        }
        if (m_last)
            Link(m_last, int16_t(m_lastOutput), inst, 0);
        else
            Link(hostIn, 0, inst, 0);
        m_last = inst;
        m_lastOutput = output;
        return inst;
    }

    void AllowFourSamplePasses(bool allowed) { hostOut->AllowFourSamplePasses(allowed); }

    // The output's listing after a compile of the chain.
    std::string Compile()
    {
        if (!m_linked) {
            m_linked = true;
            if (m_last)
                Link(m_last, int16_t(m_lastOutput), hostOut, 0);
            else
                Link(hostIn, 0, hostOut, 0);
        }
        Synth().Recompile(true);
        EXPECT_TRUE(hostOut->IsCompiled());
        return hostOut->GetCodeListing(hostOut->NextTriggerId(), 20).GetString();
    }

private:
    ScopedRunMode m_mode{kRunModeVst3};
    CInst* m_last = nullptr;
    int m_lastOutput = 0;
    bool m_linked = false;
};

constexpr const char* kFourSamples = "\r\n***** Sample Rate ***** \r\n; 4 samples per pass\r\n";
constexpr const char* kOneSample = "\r\n***** Sample Rate ***** \r\n; one sample per pass\r\n";

class FeedForwardSection : public ::testing::TestWithParam<SectionCase> {};
class ScalarSection : public ::testing::TestWithParam<SectionCase> {};

std::string ListingOf(const SectionCase& c)
{
    SectionBench chain;
    for (const Piece& piece : c.pieces)
        chain.Add(piece);
    return chain.Compile();
}

TEST_P(FeedForwardSection, ListsFourSamplesPerPass)
{
    const std::string listing = ListingOf(GetParam());
    EXPECT_NE(listing.find(kFourSamples), std::string::npos) << listing;
}

TEST_P(ScalarSection, ListsOneSamplePerPass)
{
    const std::string listing = ListingOf(GetParam());
    EXPECT_NE(listing.find(kOneSample), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(Chains, FeedForwardSection, ::testing::ValuesIn(kFeedForward));
INSTANTIATE_TEST_SUITE_P(Chains, ScalarSection, ::testing::ValuesIn(kScalar));

// Feed-forward mono code into a poly section and its voice sum into feed-forward mono
// code: the voices run one sample a pass, and so does all mono code around them.
TEST(FourSamplePass, MonoCodeAroundAPolySectionTakesOneSampleAPass)
{
    SectionBench chain;
    TestCatalogue& c = chain.bench.Catalogue();
    c.Define(CInstStreamMonoToPoly::kTypeId, {ctMono}, {ctPoly});
    c.Register<CInstStreamMonoToPoly>(CInstStreamMonoToPoly::kTypeId);
    c.Define(CInstStreamPolyToMono::kTypeId, {ctPoly}, {ctMono, ctString});
    c.Register<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
    CInst* before = chain.Add({0, kStep});
    auto* toPoly = chain.bench.Make<CInstStreamMonoToPoly>(CInstStreamMonoToPoly::kTypeId);
    auto* voice = chain.bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    CMultiLineStateData edit;
    edit.text = "polyin v; polyout o; o = v * 2;";
    voice->ApplyEditState(edit);
    auto* sum = chain.bench.Make<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
    auto* after = chain.bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    edit.text = kStep;
    after->ApplyEditState(edit);
    Link(before, 1, toPoly, 0);
    Link(toPoly, 0, voice, 0);
    Link(voice, 1, sum, 0);
    Link(sum, 0, after, 0);
    Link(after, 1, chain.hostOut, 0);
    chain.Synth().Recompile(true);
    ASSERT_TRUE(chain.hostOut->IsCompiled());
    const std::string listing = chain.hostOut->GetCodeListing(chain.hostOut->NextTriggerId(), 20).GetString();
    EXPECT_NE(listing.find(kOneSample), std::string::npos) << listing;
    EXPECT_FALSE(chain.hostOut->IsFourSamplesPerPass());
}

TEST(FourSamplePass, ACarryingTextEditedToAFeedForwardOneChangesThePass)
{
    SectionBench chain;
    auto* code = static_cast<CInstStreamCode*>(chain.Add({0, "streamin a; streamout o; float x; x = x + a; o = x;"}));
    EXPECT_NE(chain.Compile().find(kOneSample), std::string::npos);
    CMultiLineStateData edit;
    edit.text = "streamin a; streamout o; float x; x = a; o = x;";
    code->ApplyEditState(edit);
    EXPECT_NE(chain.Compile().find(kFourSamples), std::string::npos);
}

// Does nothing: it only splits the run of samples where it falls due.
class SplitEvent : public CTimedEventBase {
public:
    using CTimedEventBase::CTimedEventBase;
    void Execute() override {}
};

// What one rendering of a chain gives: the output's samples and, after every block, the
// sample position, the frame position the code reads and the musical position.
struct Rendering {
    std::vector<float> samples;
    std::vector<double> positions;
    bool fourSamplesPerPass = false;
    bool pairPasses = false;
};

constexpr int kBlocks[] = {1, 3, 4, 5, 4097};
constexpr int kSplitOffsets = 8;

int ScheduleLength()
{
    int total = 0;
    for (int block : kBlocks)
        total += block * kSplitOffsets;
    return total;
}

// A bounded signal with no two neighbours equal, so that a sample taken from the wrong
// lane shows.
std::vector<float> Signal()
{
    std::vector<float> in(static_cast<size_t>(ScheduleLength()));
    for (size_t s = 0; s < in.size(); ++s)
        in[s] = float(int(s * 37 % 199)) / 199.0f - 0.5f;
    return in;
}

Rendering Render(const SectionCase& c, bool allowFour, bool playing)
{
    HostSync_ResetForTest();
    SectionBench chain;
    for (const Piece& piece : c.pieces)
        chain.Add(piece);
    chain.AllowFourSamplePasses(allowFour);
    chain.Compile();
    CSynth& synth = chain.Synth();
    if (playing) {
        EngineLockScope lock;
        synth.GetRegistry()->SetPlaying(true);
        HostSync_SetPpqPosition(3.0);
        synth.SetSamplePosition(1000);
    }
    Rendering r;
    r.fourSamplesPerPass = chain.hostOut->IsFourSamplesPerPass();
    r.pairPasses = chain.hostOut->RunsPairPasses();
    std::vector<float> in = Signal();
    r.samples.assign(in.size(), -1.0f);
    const double dt = 1.0 / synth.GetSampleRate();
    int start = 0;
    for (int block : kBlocks) {
        for (int offset = 0; offset < kSplitOffsets; ++offset) {
            // Half a sample before the offset's sample: the samples before it run one
            // at a time, the rest as one run from it on.
            const double at = offset == 0 ? 0.0 : offset - 0.5;
            if (offset < block)
                synth.PostTimedEvent(new SplitEvent(chain.hostOut, synth.GetEventTime() + at * dt));
            float* inputs[2] = {in.data() + start, in.data() + start};
            float* outputs[2] = {r.samples.data() + start, nullptr};
            synth.Render(inputs, outputs, 0, block, false, 1);
            float frame = 0;
            std::memcpy(&frame, chain.hostOut->GetSoundProcess()->GetData() + IAudioOutputProcessing::kSamplePositionOffset,
                        sizeof frame);
            r.positions.push_back(double(synth.GetSamplePosition()));
            r.positions.push_back(double(frame));
            r.positions.push_back(HostSync_GetValue(hsPpqPosition));
            start += block;
        }
    }
    if (playing) {
        EngineLockScope lock;
        synth.GetRegistry()->SetPlaying(false);
    }
    HostSync_ResetForTest();
    return r;
}

class BothForms : public ::testing::TestWithParam<SectionCase> {};

TEST_P(BothForms, RenderTheSameBits)
{
    for (bool playing : {false, true}) {
        const Rendering four = Render(GetParam(), true, playing);
        const Rendering one = Render(GetParam(), false, playing);
        EXPECT_FALSE(one.fourSamplesPerPass);
        ASSERT_EQ(four.samples.size(), one.samples.size());
        size_t firstDifference = 0;
        while (firstDifference < one.samples.size() &&
               std::memcmp(&four.samples[firstDifference], &one.samples[firstDifference], sizeof(float)) == 0)
            ++firstDifference;
        EXPECT_EQ(firstDifference, one.samples.size())
            << (playing ? "playing" : "standing") << ": the first sample that differs";
        EXPECT_EQ(four.positions, one.positions) << (playing ? "playing" : "standing");
        EXPECT_NE(one.samples[one.samples.size() - 1], -1.0f) << "every sample is rendered";
    }
}

TEST_P(BothForms, FeedForwardChainsTakeFourSamplesAPass)
{
    const SectionCase& c = GetParam();
    bool feedForward = false;
    for (const SectionCase& f : kFeedForward)
        feedForward = feedForward || std::string(f.what) == c.what;
    for (const SectionCase& f : BenchChains())
        feedForward = feedForward || std::string(f.what) == c.what;
    const Rendering r = Render(c, true, false);
    EXPECT_EQ(r.fourSamplesPerPass, feedForward);
    // Every feed-forward chain here is code a pair pass sees through: the differential
    // test above runs its blocks' whole groups of eight in pairs.
    EXPECT_EQ(r.pairPasses, feedForward);
}

INSTANTIATE_TEST_SUITE_P(EveryMonoChain, BothForms, ::testing::ValuesIn(EveryMonoChain()));

// A fault in a pass: the block is silent and the end point uncompiled, as for a fault in
// one sample, and the samples counted done are those before the faulting pass. The code
// (said to carry nothing, so that it may run four samples a pass) faults from the pass
// whose first sample's counter is 102 on: one sample a pass, sample 102; four a pass,
// the pass of samples 104 to 107.
TEST(FourSamplePassFault, SilencesTheBlockAndCountsTheSamplesBeforeThePass)
{
    struct Case {
        bool four;
        int32_t counterAfter;
    };
    for (const Case c : {Case{true, 104}, Case{false, 102}}) {
        SCOPED_TRACE(c.four);
        RenderBench render;
        ScopedRunMode mode(kRunModeVst3);
        render.MakeEndPoints(0, 1);
        CPassStream* faulty = render.bench.Make<CPassStream>(kStreamSource);
        faulty->UseText("test:fault-from-102", "streamout out0;"
                                               "cvtsi2ss xmm0,ecx; shufps xmm0,xmm0,0; movaps out0,xmm0;"
                                               "cmp ecx,102; jl fine; xor eax,eax; mov eax,[rax]; fine:");
        faulty->GetCodeImage()->SetCarriesNothing(true);
        Link(faulty, 0, render.hostOut, 0);
        render.hostOut->AllowFourSamplePasses(c.four);
        render.Synth().Recompile(true);
        ASSERT_TRUE(render.hostOut->IsCompiled());
        EXPECT_EQ(render.hostOut->IsFourSamplesPerPass(), c.four);
        render.Render(0, RenderBench::kBlock, 1);
        EXPECT_EQ(render.out[0], std::vector<float>(RenderBench::kBlock, 0.0f));
        EXPECT_FALSE(render.hostOut->IsCompiled());
        EXPECT_EQ(render.hostOut->GetSampleCounter(), c.counterAfter);
    }
}

// A fault in a pair pass: the block is silent, the end point uncompiled and no sample of
// the faulting pair counted done. The code (said to carry nothing) is one a pair pass sees
// through, and its misaligned load faults in every pass.
TEST(FourSamplePassFault, InAPairPassSilencesTheBlock)
{
    RenderBench render;
    ScopedRunMode mode(kRunModeVst3);
    render.MakeEndPoints(0, 1);
    CPassStream* faulty = render.bench.Make<CPassStream>(kStreamSource);
    faulty->UseText("test:pair-fault", "streamout out0; movaps xmm0,[ebp+8]; movaps out0,xmm0;");
    faulty->GetCodeImage()->SetCarriesNothing(true);
    Link(faulty, 0, render.hostOut, 0);
    render.Synth().Recompile(true);
    ASSERT_TRUE(render.hostOut->IsCompiled());
    ASSERT_TRUE(render.hostOut->RunsPairPasses());
    render.Render(0, RenderBench::kBlock, 1);
    EXPECT_EQ(render.out[0], std::vector<float>(RenderBench::kBlock, 0.0f));
    EXPECT_FALSE(render.hostOut->IsCompiled());
    EXPECT_EQ(render.hostOut->GetSampleCounter(), 0);
}

// A host channel that goes away leaves its output's slot as the last sample wrote it,
// and the code reading it renders that value on, in either form: the early group of a
// pair pass, which keeps that slot in a copy of its own, finds there what the data block
// holds.
TEST(FourSamplePass, AHostChannelThatGoesAwayRendersTheSameInBothForms)
{
    std::vector<float> rendered[2];
    for (const bool four : {true, false}) {
        RenderBench render;
        ScopedRunMode mode(kRunModeVst3);
        render.MakeEndPoints(2, 1);
        Link(render.hostIn, 1, render.hostOut, 0);
        render.hostOut->AllowFourSamplePasses(four);
        render.Synth().Recompile(true);
        ASSERT_TRUE(render.hostOut->IsCompiled());
        ASSERT_EQ(render.hostOut->RunsPairPasses(), four);
        // An odd length ends on single samples, which leave the slot one value in all lanes.
        constexpr int kLength = RenderBench::kBlock - 1;
        render.Render(0, kLength);
        render.Synth().SetHostInputChannelCount(1);
        render.Render(0, kLength);
        rendered[four ? 1 : 0].assign(render.out[0].begin(), render.out[0].begin() + kLength);
    }
    EXPECT_EQ(rendered[0], std::vector<float>(RenderBench::kBlock - 1, rendered[0][0]));
    EXPECT_EQ(std::memcmp(rendered[0].data(), rendered[1].data(), sizeof(float) * rendered[0].size()), 0);
}

} // namespace
