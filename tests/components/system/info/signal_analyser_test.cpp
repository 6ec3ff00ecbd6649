// The signal analyser over DSP code components in a small engine: the values and cycles
// of an analysis, the listing of its code, removal, no engine, large and oversized code,
// a fault inside compiled code, and the main output untouched by an analysis.
#include "components/system/info/CInstSignalAnalyser.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/EngineLock.h"
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kAnalyserId = 145;

// An analyser with a code component on its stream input. The default code adds 0.5 before each
// output, so the samples run 0.5, 1.0, 1.5 and so on.
struct AnalyserRig {
    explicit AnalyserRig(const char* text = "polyout o; float acc;\r\nacc = acc + 0.5; o = acc;\r\n")
    {
        // The row and the class have to be in the catalogue before Create asks for the id. Inputs
        // are the stream, the sample count and the analyse trigger; outputs are the values, the
        // listing and the cycles.
        bench.Catalogue().Define(kAnalyserId, {ctPoly, ctInt, ctTrigger}, {ctFloatArray, ctString, ctFloatArray});
        bench.Catalogue().Register<CInstSignalAnalyser>(kAnalyserId);
        analyser = bench.Create<CInstSignalAnalyser>(kAnalyserId);
        code = bench.Code(text);
        Connect(code, 1, analyser, 0);
    }
    // Links a new value component to the count input. Without this call the input stays unlinked,
    // which analyses one sample.
    void Samples(int n)
    {
        CValueInst* count = bench.Value(PolyBench::kIntType);
        count->intValue = n;
        Connect(count, 0, analyser, 1);
    }
    void Analyse() { analyser->L2R_TriggerId(analyser->NextTriggerId(), 2); }
    std::vector<float> Values() { return *analyser->R2L_GetFloatArray(0, 0); }
    std::vector<float> Cycles() { return *analyser->R2L_GetFloatArray(0, 2); }
    std::string Listing() { return analyser->R2L_GetString(0, 1).GetString(); }

    PolyBench bench;
    CInstSignalAnalyser* analyser = nullptr;
    CInstStreamCode* code = nullptr;
};

} // namespace

TEST(SignalAnalyser, AddingHalfASampleGivesTheRampAndPositiveCycles)
{
    AnalyserRig rig;
    rig.Samples(512);
    rig.Analyse();
    const std::vector<float> values = rig.Values();
    ASSERT_EQ(values.size(), 512u);
    // Multiples of 0.5 up to 256 are exact in a float, so the comparison needs no tolerance.
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], 0.5f * float(i + 1)) << i;
    const std::vector<float> cycles = rig.Cycles();
    ASSERT_EQ(cycles.size(), 512u);
    for (float c : cycles)
        EXPECT_GT(c, 0.0f);
}

TEST(SignalAnalyser, TheSampleCountIsOneBelowTwoAndCapped)
{
    struct Case {
        std::optional<int> asked; // nothing: unlinked
        size_t analysed;
    } cases[] = {
        {std::nullopt, 1}, {1, 1}, {-5, 1}, {2, 2},
        {CInstSignalAnalyser::kMaxSamples + 5, size_t(CInstSignalAnalyser::kMaxSamples)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.value_or(0));
        // A new rig for each row starts the accumulator at zero, which is why the first value is
        // 0.5 every time.
        AnalyserRig rig;
        if (c.asked)
            rig.Samples(*c.asked);
        rig.Analyse();
        EXPECT_EQ(rig.Values().size(), c.analysed);
        EXPECT_EQ(rig.Cycles().size(), c.analysed);
        EXPECT_EQ(rig.analyser->GetSampleCount(), int(c.analysed));
        EXPECT_EQ(rig.Values().front(), 0.5f);
    }
}

TEST(SignalAnalyser, TheListingIsEmptyUntilAnAnalysisAndAgainAfterRemoval)
{
    AnalyserRig rig;
    EXPECT_EQ(rig.Listing(), "");
    rig.Analyse();
    const std::string listing = rig.Listing();
    // A search backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(listing.rfind("***** Init ***** \r\n", 0), 0u) << listing;
    EXPECT_NE(listing.find("\r\n***** Sample Rate ***** \r\n"), std::string::npos);
    EXPECT_NE(listing.find("ret"), std::string::npos) << "the frame exit is listed";

    // Removal drops the compiled code, and putting the component back does not restore it; the
    // listing returns only with another analysis.
    rig.analyser->OnRemove();
    rig.analyser->OnReinsert();
    EXPECT_EQ(rig.Listing(), "");
    rig.Analyse();
    EXPECT_NE(rig.Listing(), "");
}

TEST(SignalAnalyser, WithoutAnEngineATriggerDoesNothing)
{
    CInstSignalAnalyser analyser(kAnalyserId, nullptr, nullptr, 0, 0);
    // Input 2 is the one that would analyse, so the missing engine is what holds it back.
    analyser.L2R_TriggerId(1, 2);
    EXPECT_FALSE(analyser.IsCompiled());
    EXPECT_TRUE(analyser.R2L_GetFloatArray(0, 0)->empty());
    EXPECT_EQ(analyser.R2L_GetString(0, 1), "");
}

TEST(SignalAnalyser, OnlyTheAnalyseInputAnalyses)
{
    AnalyserRig rig;
    rig.analyser->L2R_TriggerId(rig.analyser->NextTriggerId(), 0);
    rig.analyser->L2R_TriggerId(rig.analyser->NextTriggerId(), 1);
    EXPECT_FALSE(rig.analyser->IsCompiled());
    EXPECT_TRUE(rig.Values().empty());
}

// A DSP text of lines statements, each adding to the output.
std::string LongCode(int lines)
{
    // With no lines only the declaration and the final assignment remain, the fixed part that the
    // size measurement below subtracts.
    std::string text = "polyout o; float a;\r\n";
    for (int i = 0; i < lines; ++i)
        text += "a = a * 0.5 + " + std::to_string(i % 97) + ";\r\n";
    return text + "o = a;\r\n";
}

TEST(SignalAnalyser, LargeCodeIsReportedOnTheWindowPathAndCodeThatDoesNotFitIsNotRun)
{
    // The size of a line's code, from a short text.
    int perLine = 0;
    {
        AnalyserRig small(LongCode(0).c_str());
        small.Analyse();
        AnalyserRig probe(LongCode(100).c_str());
        probe.Analyse();
        // The difference cancels the code both texts share, leaving 100 statements. Were a
        // statement 20 bytes, the 100000 byte case would get 5000 lines. Measuring keeps the test
        // independent of how long the compiled statements are.
        perLine = (probe.analyser->GetProcessCodeSize() - small.analyser->GetProcessCodeSize()) / 100;
        ASSERT_GT(perLine, 0);
    }
    // Both sizes lie above the 90000 bytes that are reported, so both show the message. Only the
    // first fits the code buffer and gives values.
    struct Case {
        int bytes;
        bool runs;
    } cases[] = {{100000, true}, {130000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        AnalyserRig rig(LongCode(c.bytes / perLine).c_str());
        ASSERT_FALSE(rig.code->IsErrorMarked());
        rig.Samples(4);
        // Captures from before the analysis, so a box opened during it would be noticed.
        MessageBoxCapture boxes;
        rig.Analyse();
        EXPECT_TRUE(boxes.Texts().empty()) << "never under the engine lock";
        EXPECT_EQ(rig.Values().size(), c.runs ? 4u : 0u);
        {
            // The lock ends with this block, before the window tick that shows the message.
            EngineLockScope lock; // the event clock moves with the audio blocks
            rig.bench.Synth().GetScheduler()->RunAudioBlock(nullptr, 0, 64, false);
        }
        rig.bench.Synth().GetScheduler()->RunWindowTick();
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{
                      "CInstSignalAnalyser::PolyStreamEndPointCompileAndInit> error: using more than 90000 bytes"});
        rig.bench.Synth().GetScheduler()->RunWindowTick();
        EXPECT_EQ(boxes.Texts().size(), 1u) << "once per section";
        // Holds for the oversized code too: the reported size stays within the buffer even when
        // the code did not fit.
        EXPECT_LE(rig.analyser->GetProcessCodeSize(), CInstSignalAnalyser::kCodeCapacity);
    }
}

TEST(SignalAnalyser, AFaultInCompiledCodeIsCaughtInAPlugInAndEndsTheAnalysis)
{
    AnalyserRig rig("polyout o;\r\n");
    // The assembler variant has a type id of its own and needs its own row and class before
    // Create.
    rig.bench.Catalogue().Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
    rig.bench.Catalogue().Register<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
    auto* faulty = rig.bench.Create<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
    CMultiLineStateData state;
    // The code loads from address 0, so it assembles without error and faults only when it runs.
    state.text = "polyout o;\r\nmov eax,0;\r\nmovaps xmm0,[eax];\r\nmovaps o,xmm0;\r\n";
    faulty->ApplyEditState(state);
    ASSERT_FALSE(faulty->IsErrorMarked());
    Connect(faulty, 1, rig.analyser, 0);
    rig.Samples(8);
    // Catching the fault is tied to running as a plug-in, so the test makes sure of that mode
    // before it triggers the analysis.
    ASSERT_EQ(GetRunMode(), kRunModeVst3);
    rig.Analyse();
    EXPECT_TRUE(rig.analyser->IsCompiled());
    EXPECT_TRUE(rig.Values().empty()) << "the first sample faulted";
}

TEST(SignalAnalyser, TheMainOutputRendersTheSameBeforeAndAfterAnAnalysis)
{
    AnalyserRig rig;
    rig.Samples(64);
    CInstStreamCode* ramp = rig.bench.Code("streamout o; float ph;\r\no = ph; ph = ph + 0.125;\r\n");
    CInstFPOut* output = rig.bench.Output();
    Connect(ramp, 1, output, 0);
    // The new link takes part in rendering only once the main output's code is compiled again.
    rig.bench.Recompile();
    const std::vector<float> before = rig.bench.Run(output, 32);
    rig.Analyse();
    const std::vector<float> after = rig.bench.Run(output, 32);
    ASSERT_EQ(before.size(), 32u);
    // 32 samples of 0.125 move the ramp by 4.0. Had the 64 analysed samples moved it too, the
    // difference would be 96 * 0.125 = 12.0.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 4.0f) << i; // the ramp goes on where it was
    EXPECT_EQ(rig.Values().size(), 64u);
}

// The analysed stream also feeds the main output: the analysis compiles that code into
// its own process, and the main output goes on as if no analysis had happened.
TEST(SignalAnalyser, AStreamThatAlsoFeedsTheMainOutputRendersTheSameAfterAnAnalysis)
{
    AnalyserRig rig("streamout o; float ph;\r\no = ph; ph = ph + 0.125;\r\n");
    rig.Samples(64);
    CInstFPOut* output = rig.bench.Output();
    Connect(rig.code, 1, output, 0);
    rig.bench.Recompile();
    const std::vector<float> before = rig.bench.Run(output, 32);
    rig.Analyse();
    const std::vector<float> after = rig.bench.Run(output, 32);
    ASSERT_EQ(before.size(), 32u);
    ASSERT_EQ(after.size(), 32u);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 4.0f) << i;
    const std::vector<float> values = rig.Values();
    ASSERT_EQ(values.size(), 64u);
    // Checks the step between two samples and not their level, so the test does not depend on
    // where the analysed ramp starts.
    EXPECT_EQ(values[1] - values[0], 0.125f);
}
