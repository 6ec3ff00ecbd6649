// The buffered audio output: its engine slot, its per-sample loop into bounded sample
// buffers, its re-link and its code listing.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "engine/sound/CSoundProcess.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"
#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamCode.h"
#include "stream/StreamClasses.h"
#include "tests/codegen/asm/text/AsmTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kGreenSource = 960;
constexpr int kListingSink = 961;
// The run code that takes four samples a pass is x86-64 machine code; i386 enters the
// process code once a sample in every mode.
#if defined(__x86_64__)
constexpr bool kFourSamplePassesBuilt = true;
#else
constexpr bool kFourSamplePassesBuilt = false;
#endif

class BufferedOutputTest : public ::testing::Test {
protected:
    BufferedOutputTest()
    {
        bench.Catalogue().Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
        bench.Catalogue().Define(kGreenSource, {}, {ctFloat});
        bench.Catalogue().Define(kListingSink, {ctString}, {});
    }
    CInstFPOut* MakeOutput() { return bench.Make<CInstFPOut>(CInstFPOut::kTypeId); }

    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(BufferedOutputTest, ItIsTheEnginesBufferedOutputWhileInTheSchematic)
{
    CInstFPOut* output = MakeOutput();
    EXPECT_EQ(bench.Synth().GetBufferedOutput(), output);
    ASSERT_NE(output->GetSoundProcess(), nullptr);
    EXPECT_EQ(output->GetSoundProcess()->GetDataSize(), CInstFPOut::kProvisionalDataSize);
    EXPECT_TRUE(output->L2R_StreamIsActive(1, 0));

    output->OnRemove();
    EXPECT_EQ(bench.Synth().GetBufferedOutput(), nullptr);
    output->OnReinsert();
    EXPECT_EQ(bench.Synth().GetBufferedOutput(), output);
}

// The per-sample loop in the editor (with its value probe) and in a plug-in (the code
// entered once for a run) stores the same samples.
class BufferedOutputLoopTest : public BufferedOutputTest, public ::testing::WithParamInterface<int32_t> {
protected:
    ScopedRunMode mode{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(RunModes, BufferedOutputLoopTest, ::testing::Values(kRunModeEditor, kRunModeVst3));

TEST_P(BufferedOutputLoopTest, EachSampleStoresLaneZeroOfBothInputs)
{
    CInstFPOut* output = MakeOutput();
    CValueInst* value = bench.Make<CValueInst>(kGreenSource);
    value->floatValue = 0.75f;
    Link(value, 0, output, 0); // the right input stays unlinked: offset 0 of the block
    output->Recompile();
    ASSERT_TRUE(output->IsCompiled());
    output->ProcessSamples(0, 64, 2);
    EXPECT_EQ(output->GetSampleCounter(), 64);
    EXPECT_EQ(output->GetLeftBuffer()[0], 0.75f);
    EXPECT_EQ(output->GetLeftBuffer()[63], 0.75f);
    EXPECT_EQ(output->GetLeftBuffer()[64], 0.0f);
    EXPECT_EQ(output->GetRightBuffer()[63], 0.0f);

    value->floatValue = -0.5f;
    Trigger(value);
    output->ProcessSamples(CInstFPOut::kBufferSamples - 1, 1, 2);
    EXPECT_EQ(output->GetLeftBuffer()[CInstFPOut::kBufferSamples - 1], -0.5f);
    EXPECT_EQ(output->GetSampleCounter(), 65);
}

// Code that carries nothing runs four samples a pass in an x86-64 plug-in: the run's whole
// passes and its remainder write exactly the samples asked for, on both channels, as the
// i386 sample-by-sample road does.
TEST_P(BufferedOutputLoopTest, APassOfFourSamplesWritesOnlyTheSamplesOfTheRun)
{
    bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
    CInstFPOut* output = MakeOutput();
    auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    CMultiLineStateData edit;
    edit.text = "streamout a, b; a = 0.25; b = -0.5;";
    code->ApplyEditState(edit);
    Link(code, 1, output, 0); // output 0 of a code component is its text
    Link(code, 2, output, 1);
    output->Recompile();
    ASSERT_TRUE(output->IsCompiled());
    EXPECT_EQ(output->IsFourSamplesPerPass(), kFourSamplePassesBuilt && GetParam() != kRunModeEditor);
    output->ProcessSamples(5, 10, 2);
    EXPECT_EQ(output->GetSampleCounter(), 10);
    for (int i = 0; i < 20; ++i) {
        const bool inRun = i >= 5 && i < 15;
        EXPECT_EQ(output->GetLeftBuffer()[i], inRun ? 0.25f : 0.0f) << i;
        EXPECT_EQ(output->GetRightBuffer()[i], inRun ? -0.5f : 0.0f) << i;
    }
}

// Code that reads address 0 in a rendered block is caught where the signal's instruction
// pointer lies in the output's code, so nothing reaches the host. In the editor the fault
// is listed with the faulting instruction marked, and the output keeps writing what the
// code's slot holds; in a plug-in the output falls silent until its next compile.
TEST_P(BufferedOutputLoopTest, CodeReadingAddressZeroIsListedInTheEditorAndSilencedElsewhere)
{
    ClearAsmFaultRecord();
    bench.Catalogue().Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
    CInstFPOut* output = MakeOutput();
    auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
    CMultiLineStateData edit;
    edit.text = "streamout o; float a = 0.5;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n"
                "mov eax,0;\r\nmov eax,[eax];\r\n";
    code->ApplyEditState(edit);
    Link(code, 1, output, 0);
    output->Recompile();
    ASSERT_TRUE(output->IsCompiled());
    DebugLogCapture log;
    output->ProcessSamples(0, 16, 2);
    const bool editor = GetParam() == kRunModeEditor;
    EXPECT_EQ(output->IsCompiled(), editor);
    ASSERT_EQ(IsAsmFaultRecorded(), editor);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(output->GetLeftBuffer()[i], editor ? 0.5f : 0.0f) << i;
    if (editor) {
        const AsmFaultRecord record = GetAsmFaultRecord();
        CString line;
        line.Format("Assembler Exception at 0x%p\r\n", record.faultAddress);
        EXPECT_NE(log.Text().find(line.GetString()), std::string::npos) << log.Text();
        const std::string report = FormatAsmCrashReport(record).GetString();
        EXPECT_EQ(report.rfind("Stream assmembler code caused a crash\r\n", 0), 0u) << report;
        EXPECT_NE(report.find(">>>  mov eax,[eax]"), std::string::npos) << report;
    }
    ClearAsmFaultRecord();
}

TEST_P(BufferedOutputLoopTest, SampleIndexesOutsideTheBuffersAreDropped)
{
    CInstFPOut* output = MakeOutput();
    CValueInst* value = bench.Make<CValueInst>(kGreenSource);
    value->floatValue = 1.0f;
    Link(value, 0, output, 0);
    Link(value, 0, output, 1);
    output->Recompile();
    for (int index : {-1, CInstFPOut::kBufferSamples, CInstFPOut::kBufferSamples + 1000})
        output->WriteOutputSample(index, 2);
    output->ProcessSamples(CInstFPOut::kBufferSamples - 2, 4, 2); // runs past the end
    EXPECT_EQ(output->GetSampleCounter(), 4);
    EXPECT_EQ(output->GetLeftBuffer()[CInstFPOut::kBufferSamples - 1], 1.0f);
    EXPECT_EQ(output->GetRightBuffer()[CInstFPOut::kBufferSamples - 2], 1.0f);
    EXPECT_EQ(output->GetLeftBuffer()[0], 0.0f);
}

TEST_F(BufferedOutputTest, ARelinkWithTheSameCallIdRecompilesOnce)
{
    CInstFPOut* output = MakeOutput();
    CProbeInst* listing = bench.Make<CProbeInst>(kListingSink);
    Link(output, 0, listing, 0);
    output->Recompile();
    size_t before = listing->triggers.size();
    CallId id = output->NextTriggerId();
    output->L2R_ReLink(id, 0);
    output->L2R_ReLink(id, 0);
    EXPECT_EQ(listing->triggers.size(), before + 1);
    EXPECT_TRUE(output->IsCompiled());
}

TEST_F(BufferedOutputTest, TheListingOfUncompiledCodeHasTheInputsAndEmptySections)
{
    CInstFPOut loose(CInstFPOut::kTypeId, nullptr, nullptr, 0, 0);
    EXPECT_EQ(std::string(loose.R2L_GetString(1, 0).GetString()),
              "in0=0\r\nin1=0\r\n\r\n***** Init ***** \r\n\r\n***** Sample Rate ***** \r\n");

    CInstFPOut* output = MakeOutput();
    output->Recompile();
    std::string text = output->R2L_GetString(1, 0).GetString();
    EXPECT_NE(text.find("push"), std::string::npos) << text; // the frame entry
}

TEST_F(BufferedOutputTest, TheFactoryMakesItByTypeId)
{
    RegisterInstClassTables({GetStreamClasses()});
    CInst* made = CreateInstByTypeId(CInstFPOut::kTypeId, &bench.Synth(), bench.Top(), 2, 3);
    ASSERT_NE(dynamic_cast<CInstFPOut*>(made), nullptr);
    bench.Top()->GetContents().AddComponent(made);
    EXPECT_EQ(bench.Synth().GetBufferedOutput(), dynamic_cast<CInstFPOut*>(made));
}

} // namespace
