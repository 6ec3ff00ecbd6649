// The audio device selection components over the fake back ends: the lists they give,
// the rows a selection toggles on the engine's device end points, what they answer
// without an engine or end point, and what reaches them when the device state changes.
#include "tests/devices/audio/AudioSelectionBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test starts from the same device set, and the expected rows below depend on its order.
// Three DirectSound devices can play (Speakers, 50%s, Phones), two can record (50%s, Mic), and
// three ASIO drivers follow. A combined index therefore runs 0 to 2 for playback and 3 to 5 for
// drivers once both kinds of output end point exist. End points are made by each test, since their
// presence changes the results.
class AudioSelectionTest : public ::testing::Test, protected AudioSelectionBench {
protected:
    AudioSelectionTest()
    {
        devices.dsoundControl.AddDevice("Speakers", 0, 2);
        // The name holds a printf conversion, so code that used a device name as a format string
        // would show up as a wrong text. It is also the one DirectSound device in both the
        // playback and the capture list.
        devices.dsoundControl.AddDevice("50%s", 2, 2);
        devices.dsoundControl.AddDevice("Phones", 0, 2);
        devices.dsoundControl.AddDevice("Mic", 2, 0);
        devices.control.AddDevice("drvA", 2, 2);
        devices.control.AddDevice("drvB", 4, 4);
        devices.control.AddDevice("drvC", 2, 2);
    }
    // As a member it is taken before the constructor body adds the devices, and released before
    // the bench base is destroyed.
    UiLockGuard ui; // the test thread acts as the UI side
};

// A null list becomes "(none)", so a comparison can tell a missing array from an empty one.
std::vector<std::string> Texts(const std::vector<CString>* list)
{
    return list ? Names(*list) : std::vector<std::string>{"(none)"};
}

TEST_F(AudioSelectionTest, TheDeviceListHoldsThePlaybackRowsThenTheDriversAndNamesShowLiterally)
{
    auto* devicesList = Make<CInstAudioDevices>(545);
    auto* capture = Make<CInstDSInDevices>(1061);
    // Without end points both lists are empty, although the devices are already there: rows come
    // from the end points, not straight from the back ends.
    EXPECT_EQ(devicesList->R2L_GetInt(Synth().NextCallId(), 0), 0);
    EXPECT_EQ(capture->R2L_GetInt(Synth().NextCallId(), 0), 0);
    auto* dsOut = Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    Make<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
    ASSERT_EQ(dsOut->GetOptions().size(), 3u);
    // 3 playback rows plus 3 drivers. Mic has no outputs and is not counted.
    EXPECT_EQ(devicesList->R2L_GetInt(Synth().NextCallId(), 0), 6);
    EXPECT_EQ(Texts(devicesList->R2L_GetStringArray(Synth().NextCallId(), 1)),
              (std::vector<std::string>{"Speakers", "50%s", "Phones", "drvA", "drvB", "drvC"}));
    // Output 0 carries the count, so asking it for an array gives null.
    EXPECT_EQ(devicesList->R2L_GetStringArray(Synth().NextCallId(), 0), nullptr);
    EXPECT_EQ(capture->R2L_GetInt(Synth().NextCallId(), 0), 2);
    EXPECT_EQ(Texts(capture->R2L_GetStringArray(Synth().NextCallId(), 1)),
              (std::vector<std::string>{"50%s", "Mic"}));
}

// One schematic, one request after another: each row is the state the request leaves.
TEST_F(AudioSelectionTest, AnIndexTogglesTheRowOfTheEndPointItNamesAndReadsBackCombined)
{
    auto* dsOut = Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    auto* asioOut = Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    auto* select = MakeFed<CInstAudioSelect>(546);
    struct Step {
        const char* name;
        int index;
        int dsRow, asioRow, readBack;
    };
    // The steps build on each other, so their order matters. With 3 DirectSound rows, index 5
    // means driver row 5 - 3 = 2. Index 1 then selects a DirectSound row while driver 2 stays
    // selected, and the DirectSound row wins the read-back. Index 6 would be driver row 3, past
    // the last row 2. Sending 4 twice selects driver row 1 and then clears it.
    const Step steps[] = {
        {"the DirectSound count is the first driver", 3, -1, 0, 3},
        {"driver 2 after 3 DirectSound devices", 5, -1, 2, 5},
        {"a DirectSound row reads back before any driver", 1, 1, 2, 1},
        {"below 0 deselects every end point", -1, -1, -1, -1},
        {"a row beyond the drivers changes nothing", 6, -1, -1, -1},
        {"the same index twice: selected", 4, -1, 1, 4},
        {"the same index twice: deselected", 4, -1, -1, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Send(select, s.index);
        EXPECT_EQ(dsOut->GetSelectedIndex(), s.dsRow);
        EXPECT_EQ(asioOut->GetSelectedIndex(), s.asioRow);
        EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), s.readBack);
    }
}

TEST_F(AudioSelectionTest, DriversGoToTheAsioInputWhenThereIsOneAndWithoutEndPointsNothingChanges)
{
    auto* select = MakeFed<CInstAudioSelect>(546);
    Send(select, 0);
    EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), -1);
    auto* asioIn = Make<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
    auto* asioOut = Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    // With no DirectSound rows to subtract, index 1 is driver row 1. Both ASIO end points exist
    // here, and only the input takes the selection.
    Send(select, 1); // no DirectSound output: every index is a driver
    EXPECT_EQ(asioIn->GetSelectedIndex(), 1);
    EXPECT_EQ(asioOut->GetSelectedIndex(), -1);
    EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), 1);
}

TEST_F(AudioSelectionTest, TheCaptureSelectionTogglesTheSameIndexOffAndBelowZeroDeselects)
{
    auto* select = MakeFed<CInstDSInSelect>(1062);
    Send(select, 0);
    EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), -1); // no DirectSound input
    auto* dsIn = Make<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
    struct Step {
        int index, row;
    };
    // The capture list has rows 0 and 1. Index 1 goes on, then off when repeated; 0 goes on and -1
    // clears it; 5 is past the end and selects nothing.
    for (const Step s : {Step{1, 1}, Step{1, -1}, Step{0, 0}, Step{-1, -1}, Step{5, -1}}) {
        Send(select, s.index);
        EXPECT_EQ(dsIn->GetSelectedIndex(), s.row) << s.index;
        EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), s.row) << s.index;
    }
}

// DirectSound names take precedence over every ASIO name; without them the open driver's
// channel names are listed for each ASIO end point with a selection.
TEST_F(AudioSelectionTest, ChannelNamesFollowTheSelectedDevicesAfterEachStateChange)
{
    auto* inOuts = Make<CInstAudioInOuts>(1162);
    CProbeInst* probe = Probe(inOuts, 1, kArrayProbe);
    auto* dsOut = Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    auto* dsIn = Make<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
    auto* asioIn = Make<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
    // Channel names are read from the open driver, so it has to be the one the cases select: row 1
    // is drvB, whose 4 inputs are checked below.
    ASSERT_TRUE(AsioOpenDriver(1, nullptr));
    std::vector<std::string> driverInputs;
    for (int c = 0; c < AsioGetInputChannelCount(); ++c)
        driverInputs.push_back(AsioGetInputChannelName(c).GetString());
    ASSERT_EQ(driverInputs.size(), 4u);
    struct Case {
        const char* name;
        int dsOutRow, dsInRow, asioInRow;
        std::vector<std::string> inputs, outputs;
    };
    // In the first case the ASIO input has a selection too, yet the inputs stay empty: one
    // DirectSound selection hides the ASIO names on both sides. The driver alone gives no outputs
    // because this test makes no ASIO output.
    const Case cases[] = {
        {"Speakers and a driver", 0, -1, 1, {}, {"Speakers - Left", "Speakers - Right"}},
        {"a name with a format sign", 1, 0, 1, {"50%s - Left", "50%s - Right"}, {"50%s - Left", "50%s - Right"}},
        {"a driver alone", -1, -1, 1, driverInputs, {}},
        {"nothing selected", -1, -1, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dsOut->SetOptionSelected(c.dsOutRow);
        dsIn->SetOptionSelected(c.dsInRow);
        asioIn->SetOptionSelected(c.asioInRow);
        // Taken after the rows are set, so only the trigger caused by the state change is counted.
        const size_t before = probe->triggers.size();
        inOuts->OnAudioStateChanged();
        EXPECT_EQ(probe->triggers.size(), before + 1);
        EXPECT_EQ(Texts(inOuts->R2L_GetStringArray(Synth().NextCallId(), 0)), c.inputs);
        EXPECT_EQ(Texts(inOuts->R2L_GetStringArray(Synth().NextCallId(), 1)), c.outputs);
    }
    AsioCloseDriver();
}

TEST_F(AudioSelectionTest, DeviceEventsTriggerTheOutputsThatFollowThem)
{
    auto* devicesList = Make<CInstAudioDevices>(545);
    auto* select = Make<CInstAudioSelect>(546);
    auto* panel = Make<CInstASIOPanel>(1004);
    CProbeInst* count = Probe(devicesList, 0, kIntProbe);
    CProbeInst* names = Probe(devicesList, 1, kArrayProbe);
    CProbeInst* selected = Probe(select, 0, kIntProbe);
    CProbeInst* asio = Probe(panel, 0, kBooleanProbe);
    // With an ASIO output as the only end point, the list below holds the drivers and no
    // DirectSound names.
    Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    devicesList->OnAudioDevicesChanged();
    // The total is still 1, so making the end point sent no trigger of its own.
    EXPECT_EQ(count->triggers.size(), 1u);
    ASSERT_EQ(names->triggers.size(), 1u);
    EXPECT_EQ(count->triggers[0].id, names->triggers[0].id); // one fresh call id for both
    EXPECT_EQ(Texts(devicesList->R2L_GetStringArray(Synth().NextCallId(), 1)),
              (std::vector<std::string>{"drvA", "drvB", "drvC"}));
    select->OnAudioStateChanged();
    panel->OnAudioStateChanged();
    EXPECT_EQ(selected->triggers.size(), 1u);
    EXPECT_EQ(asio->triggers.size(), 1u);
    // Events a component does not follow do nothing.
    select->OnAudioDevicesChanged();
    devicesList->OnAudioStateChanged();
    EXPECT_EQ(selected->triggers.size(), 1u);
    EXPECT_EQ(count->triggers.size(), 1u);
}

TEST_F(AudioSelectionTest, ThePanelAnswersWhetherADriverIsSelected)
{
    auto* panel = Make<CInstASIOPanel>(1004);
    EXPECT_FALSE(panel->R2L_GetBoolean(Synth().NextCallId(), 0));
    auto* asioIn = Make<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
    auto* asioOut = Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    struct Case {
        int inRow, outRow;
        bool selected;
    };
    // A selection on either ASIO end point is enough. The last case leaves output row 2 selected,
    // which the panel triggers below rely on; the driver opened there is that same row.
    for (const Case c : {Case{-1, -1, false}, Case{0, -1, true}, Case{-1, 2, true}}) {
        asioIn->SetOptionSelected(c.inRow);
        asioOut->SetOptionSelected(c.outRow);
        EXPECT_EQ(panel->R2L_GetBoolean(Synth().NextCallId(), 0), c.selected) << c.inRow << " " << c.outRow;
    }
    // A selected row with no driver open (as in every plug-in) shows no error box; with
    // the driver open its panel re-reads the rate.
    for (const bool open : {false, true}) {
        if (open) {
            ASSERT_TRUE(AsioOpenDriver(2, nullptr));
        }
        panel->L2R_TriggerId(Synth().NextCallId(), 0);
        // The error boxes are checked after the drain, so a box raised by posted work would be
        // seen too.
        UiThread::RunOneDrain();
        EXPECT_TRUE(devices.boxes.texts.empty()) << open;
    }
    AsioCloseDriver();
}

class CountingPreCompile final : public IPreCompileListener {
public:
    using IPreCompileListener::IPreCompileListener;
    void OnPreCompile() override { ++count; }
    int count = 0;
};

TEST_F(AudioSelectionTest, ClearAudioTellsThePreCompileListenersOnTheUiSideOnly)
{
    CountingPreCompile listener(&Synth());
    listener.Register();
    auto* clear = Make<CInstClearAudio>(501);
    clear->L2R_TriggerId(Synth().NextCallId(), 0);
    EXPECT_EQ(listener.count, 0); // posted: the test thread is not the UI thread
    UiThread::RunOneDrain();
    EXPECT_EQ(listener.count, 1);
    // The listener is a local object, so its registration ends while it still exists.
    listener.Unregister();
}

// Requests posted before a component leaves its engine never reach it; joining again
// lets the next ones through.
TEST_F(AudioSelectionTest, APostedRequestOfAComponentThatLeftTheEngineNeverRuns)
{
    auto* dsOut = Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    auto* select = MakeFed<CInstAudioSelect>(546);
    index->intValue = 0;
    // The trigger only posts the request. Leaving the engine before the drain is what has to
    // cancel it.
    select->L2R_TriggerId(Synth().NextCallId(), 0);
    select->Unregister();
    UiThread::RunOneDrain();
    EXPECT_EQ(dsOut->GetSelectedIndex(), -1);
    select->Register();
    Send(select, 0);
    // Row 0 also shows that the old request was dropped and not just delayed: both running would
    // toggle the row on and off again, leaving -1.
    EXPECT_EQ(dsOut->GetSelectedIndex(), 0);
}

TEST_F(AudioSelectionTest, WithoutAnEngineTheyAnswerNothingSelectedAndIgnoreTriggers)
{
    // Built directly with null pointers and not through Make, so no engine is attached; the
    // literal call id 1 stands in for one from the engine.
    CInstAudioSelect select(546, nullptr, nullptr, 0, 0);
    CInstDSInSelect captureSelect(1062, nullptr, nullptr, 0, 0);
    CInstASIOPanel panel(1004, nullptr, nullptr, 0, 0);
    CInstAudioDevices list(545, nullptr, nullptr, 0, 0);
    CInstAudioInOuts inOuts(1162, nullptr, nullptr, 0, 0);
    CInstClearAudio clear(501, nullptr, nullptr, 0, 0);
    EXPECT_EQ(select.R2L_GetInt(1, 0), -1);
    EXPECT_EQ(captureSelect.R2L_GetInt(1, 0), -1);
    EXPECT_FALSE(panel.R2L_GetBoolean(1, 0));
    EXPECT_EQ(list.R2L_GetInt(1, 0), 0);
    // An empty list is expected, not null, which Texts would turn into "(none)".
    EXPECT_EQ(Texts(inOuts.R2L_GetStringArray(1, 1)), std::vector<std::string>{});
    for (CInst* component : std::initializer_list<CInst*>{&select, &captureSelect, &panel, &clear})
        component->L2R_TriggerId(1, 0);
    // Anything the triggers posted would run here, while the components are still alive.
    UiThread::RunOneDrain();
}

} // namespace
