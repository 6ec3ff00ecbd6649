// The settings component: its six rows, what its output answers for each, and the trigger
// a choice sends.
#include "components/logic/CInstXSettings.h"
#include "engine/synth/AsioSizeOperations.h"
#include "engine/synth/CSynth.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

// Checks the settings component through its option list and its single output. A bench links the
// output to a probe; tests choose a row either with SetOptionSelected or with ToggleOption, then
// pull the value as Float and Int or count the probe's triggers. The ASIO sizes come from a
// replaceable set of functions that a scoped object installs and takes out again, so tests with
// and without a driver can share one process.
constexpr int kSettings = 167;
constexpr int kProbe = 9101;

struct SettingsBench : EngineBench {
    SettingsBench()
    {
        Catalogue().Define(kSettings, {}, {ctFloat});
        Catalogue().Define(kProbe, {ctTrigger}, {});
        settings = Make<CInstXSettings>(kSettings);
        probe = Make<CProbeInst>(kProbe);
        Link(settings, 0, probe, 0);
    }
    CInstXSettings* settings = nullptr;
    CProbeInst* probe = nullptr;
};

// Sizes a driver would report, installed for one test.
class ScopedAsioSizes {
public:
    // Four different values, so that a row answering with its neighbour's size shows up.
    ScopedAsioSizes()
    {
        AsioSizeOperations operations;
        operations.preferred = [] { return 256; };
        operations.minimum = [] { return 64; };
        operations.maximum = [] { return 2048; };
        operations.granularity = [] { return 32; };
        InstallAsioSizeOperations(operations);
    }
    // Installs an empty set, so that later tests find no driver functions.
    ~ScopedAsioSizes() { InstallAsioSizeOperations({}); }
};

TEST(Settings, SixRowsInTheirOrderOnABodyForTheirCount)
{
    SettingsBench t;
    const std::vector<CString> expected = {"Default Zoom Level",        "Sample Rate",
                                           "ASIO Frames Prefered Size", "ASIO Frames Min Size",
                                           "ASIO Frames Max Size",      "ASIO Frames Granularity"};
    EXPECT_EQ(t.settings->GetOptions(), expected);
    EXPECT_EQ(t.settings->GetRequiredRows(), 15);
    EXPECT_EQ(t.settings->GetEmptyText(), CString("<no devices>"));
    // -1 stands for no choice, the state of a new component.
    EXPECT_EQ(t.settings->GetSelectedIndex(), -1);
}

// Both no choice (-1) and a row past the end (9) answer 0. The Int answer drops the fraction:
// 44100.5 gives 44100. Without an engine the zoom row still answers 8, but the rate and the ASIO
// rows give 0 even though sizes are installed.
TEST(Settings, TheOutputAnswersTheChosenSettingAsFloatAndInt)
{
    ScopedAsioSizes sizes;
    struct Case {
        int chosen;
        float rate;
        bool engine;
        float asFloat;
        int asInt;
    };
    const Case cases[] = {
        {-1, 48000, true, 0, 0},       {0, 48000, true, 8, 8},    {1, 48000, true, 48000, 48000},
        {1, 44100.5f, true, 44100.5f, 44100}, {2, 48000, true, 256, 256}, {3, 48000, true, 64, 64},
        {4, 48000, true, 2048, 2048},  {5, 48000, true, 32, 32},  {9, 48000, true, 0, 0},
        {0, 0, false, 8, 8},           {1, 0, false, 0, 0},       {2, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.chosen << (c.engine ? "" : " without an engine"));
        SettingsBench t;
        // Built with null pointers instead of through the bench, so it has no engine to ask.
        CInstXSettings alone(kSettings, nullptr, nullptr, 0, 0);
        CInstXSettings& settings = c.engine ? *t.settings : alone;
        // Rows without an engine carry a rate of 0; the bench's synth gets 44100 instead, which
        // must not show in their answers.
        t.Synth().SetSampleRate(c.rate > 0 ? c.rate : 44100, true);
        settings.SetOptionSelected(c.chosen);
        EXPECT_FLOAT_EQ(settings.R2L_GetFloat(1, 0), c.asFloat);
        EXPECT_EQ(settings.R2L_GetInt(2, 0), c.asInt);
        // The component has just output 0; a pull from index 1 gives zero whatever is chosen.
        EXPECT_EQ(settings.R2L_GetFloat(3, 1), 0.0f);
        EXPECT_EQ(settings.R2L_GetInt(4, 1), 0);
    }
}

TEST(Settings, ADriverlessProcessAnswersZeroForTheAsioSizes)
{
    SettingsBench t;
    // Options 2 to 5 are the four ASIO rows.
    for (int option = 2; option <= 5; ++option) {
        t.settings->SetOptionSelected(option);
        EXPECT_EQ(t.settings->R2L_GetInt(1, 0), 0) << option;
    }
}

// Toggling the chosen row deselects it, which leaves the trigger count at 1. The next choice
// brings it to 2, with an id of its own.
TEST(Settings, ChoosingARowFiresTheOutputOnceAndDeselectingFiresNothing)
{
    SettingsBench t;
    t.settings->ToggleOption(0);
    ASSERT_EQ(t.probe->triggers.size(), 1u);
    // Pulls with the trigger's own id, as a receiver would, and has to get the value of the new
    // choice.
    EXPECT_EQ(t.settings->R2L_GetFloat(t.probe->triggers[0].id, 0), 8.0f);
    t.settings->ToggleOption(0);
    EXPECT_EQ(t.settings->GetSelectedIndex(), -1);
    EXPECT_EQ(t.probe->triggers.size(), 1u);
    t.settings->ToggleOption(1);
    EXPECT_EQ(t.probe->triggers.size(), 2u);
    EXPECT_NE(t.probe->triggers[1].id, t.probe->triggers[0].id);
}

} // namespace
