// The ASIO end points as components: their rows are the back end's drivers, their channel
// connectors follow the open driver and the stored count, the input's code copies the
// driver's channels into a rendering schematic, the output collects what reaches its
// inputs for the driver, and selection reaches the engine's device paths in order.
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CSynth.h"
#include "tests/devices/audio/RecordingDevicePaths.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/devices/audio/AudioDeviceBench.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/StoredCountCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace {

// Runs the two end points in a test engine whose drivers come from the fake back end. For sound, a
// test opens a driver, gives its index to the end point so that the channel connectors appear,
// links them, recompiles, and then copies a block in, renders and compares. For selection, a
// RecordingDevicePaths takes the place of the engine's device paths, so requests are only written
// down and no driver is opened. The stored form is tested by passing hand-made archive bytes to
// the component's own load.
constexpr int kStringProbe = 970; // one String input: pulls and counts the listing
constexpr int kMonoSource = 971;  // one Mono output
constexpr int kKeeper = 972;      // one Mono input, one Mono output: a stream with a variable

// The component's own stored part, as a schematic holds it after the common fields.
void LoadOwnPart(CInst& component, const std::vector<BYTE>& bytes)
{
    ReadArchive(bytes, [&](CArchive& ar) { component.LoadBin(ar, 200); });
}
// The counterpart of LoadOwnPart: its bytes can be loaded straight into another component of the
// same kind.
std::vector<BYTE> SaveOwnPart(CInst& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.SaveBin(ar); });
}

std::string Text(const CString& text)
{
    return text.GetString();
}

// The engine and its schematic come from RenderBench. The constructor describes the component
// types to the catalogue before a test makes the first one.
class AsioEndPointsTest : public ::testing::Test, protected RenderBench {
protected:
    AsioEndPointsTest()
    {
        TestCatalogue& c = bench.Catalogue();
        // Both end points are defined without channel connectors. The String output is the one
        // fixed connector, at output 0 of the ASIO output.
        c.Define(CInstStreamAsioIn::kTypeId, {}, {});
        c.Define(CInstStreamAsioOut::kTypeId, {}, {ctString});
        c.Define(kStringProbe, {ctString}, {});
        c.Define(kMonoSource, {}, {ctMono});
        c.Define(kKeeper, {ctMono}, {ctMono});
        c.Register<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
        c.Register<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    }
    // Tests install a RecordingDevicePaths from their own stack. If an assertion leaves a test
    // early, this still takes the pointer to it out of the engine before the engine is torn down.
    ~AsioEndPointsTest() override { Synth().SetAudioDevicePaths(nullptr); }

    CInstStreamAsioIn* MakeIn() { return bench.Make<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId); }
    CInstStreamAsioOut* MakeOut() { return bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId); }
    // Output 0 is the listing. Pulling the probe fetches the text, and its trigger count tells how
    // often a new listing was announced.
    CProbeInst* ProbeListing(CInstStreamAsioOut* out)
    {
        auto* probe = bench.Make<CProbeInst>(kStringProbe);
        Link(out, 0, probe, 0);
        return probe;
    }
    // What the engine's ASIO path does for a driver: open it, then hand its index over.
    template <class EndPoint> void OpenDriver(EndPoint* endPoint, int index)
    {
        // The open has to come first, because the end point takes its channel count and names from
        // the driver that is open. A failed assertion here ends just this helper, not the test
        // that called it.
        ASSERT_TRUE(AsioOpenDriver(index, nullptr));
        endPoint->SetDriverIndex(index);
    }

    // In this run mode the output accepts a selection; in kRunModeFLStudio it does not, as the
    // selection table below shows.
    ScopedRunMode mode{kRunModeVst3};
    AudioDeviceBench devices;
};

TEST_F(AsioEndPointsTest, RowsAreTheDriversAndWithoutDriversNothingIsSelected)
{
    {
        CInstStreamAsioIn* in = MakeIn();
        EXPECT_TRUE(in->GetOptions().empty());
        EXPECT_EQ(Text(in->GetEmptyText()), "<no devices>");
        // Row 0 does not exist in an empty list, so the request is ignored and the row stays at
        // -1.
        in->SelectOption(0, true);
        EXPECT_EQ(in->GetSelectedIndex(), -1);
    }
    // The list of drivers is kept from its first use, and the block above already took an empty
    // one. Without this reset the two devices added next would not appear.
    AsioDevices_ResetForTests(nullptr);
    AudioDeviceBench listed;
    listed.control.AddDevice("system", 2, 2);
    listed.control.AddDevice("tester", 2, 0);
    CInstStreamAsioOut* out = MakeOut();
    ASSERT_EQ(Names(out->GetOptions()), (std::vector<std::string>{"system", "tester"}));
    out->SelectOption(1, true);
    EXPECT_EQ(out->GetSelectedIndex(), 1);
    out->SelectOption(2, true); // beyond the list
    EXPECT_EQ(out->GetSelectedIndex(), 1);
}

TEST_F(AsioEndPointsTest, ChannelsFollowTheOpenDriverAndLinkedOnesOutliveAShorterOne)
{
    devices.control.AddDevice("eight", 8, 8);
    devices.control.AddDevice("two", 2, 2);
    CInstStreamAsioIn* in = MakeIn();
    CInstStreamAsioOut* out = MakeOut();
    OpenDriver(in, 0);
    // The driver is already open for the input, so the output just needs the index.
    out->SetDriverIndex(0);
    ASSERT_EQ(in->GetOutputCount(), 8);
    ASSERT_EQ(out->GetInputCount(), 8);
    EXPECT_EQ(Text(in->GetOutput(5)->GetName()), "eight out_6");
    EXPECT_EQ(Text(out->GetInputConnector(5)->GetName()), "eight in_6");
    // Links at 3 and 7 on both sides. The one at 7 decides how many connectors stay, and the one
    // at 3 sits between channels that lose their driver.
    for (int k : {3, 7}) {
        Link(in, k, bench.Make<CProbeInst>(kStringProbe), 0);
        Link(bench.Make<CValueInst>(kMonoSource), 0, out, k);
    }
    // Closed first, then opened as the second driver. Both end points must be told the new index,
    // or one would keep the old names and types.
    AsioCloseDriver();
    OpenDriver(in, 1);
    out->SetDriverIndex(1);

    // Lets one loop check outputs and inputs alike. The count is read when the table is built, so
    // the table has to come after the change of driver.
    struct Side {
        const char* name;
        std::function<CConnectorBase*(int)> connector;
        int count;
        const char* firstName;
    };
    const Side sides[] = {
        {"input's outputs", [&](int k) { return in->GetOutput(k); }, in->GetOutputCount(), "two out_1"},
        {"output's inputs", [&](int k) { return out->GetInputConnector(int16_t(k)); }, out->GetInputCount(),
         "two in_1"},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        ASSERT_EQ(side.count, 8); // the last linked one keeps everything before it
        EXPECT_EQ(Text(side.connector(0)->GetName()), side.firstName);
        for (int k = 0; k < 8; ++k) {
            CConnectorBase* connector = side.connector(k);
            // Channels 0 and 1 exist in the new driver and are Mono. Channels 2 to 7 remain for
            // the links and are untyped, whether linked themselves or not.
            EXPECT_EQ(connector->GetType(), k < 2 ? ctMono : ctTemplate) << k;
            if (k >= 2) {
                EXPECT_EQ(Text(connector->GetName()), "*not applicable") << k;
            }
        }
        EXPECT_EQ(side.connector(3)->GetLinkCount(), 1);
        EXPECT_EQ(side.connector(7)->GetLinkCount(), 1);
    }
    // 16 bytes per output, four float lanes each. The untyped outputs count as well, so the size
    // is 128 and not 32.
    EXPECT_EQ(in->GetOutputsByteSize(), 8 * 16);
}

TEST_F(AsioEndPointsTest, AStoredCountMakesMonoConnectorsForTheLinksBeforeAnyDriver)
{
    // The selector's width, height and row, then the channel count.
    const auto stored = [](INT count) {
        return ArchiveBytes([count](CArchive& ar) { ar << 12.0f << 8.0f << INT(-1) << count; });
    };
    // Reads the channel side of either end point through plain CInst pointers, so that both run
    // through the same checks.
    struct Kind {
        const char* name;
        std::function<CInst*()> make;
        std::function<int(CInst*)> count;
        std::function<int(CInst*, int)> type;
    };
    const Kind kinds[] = {
        {"input", [&] { return static_cast<CInst*>(MakeIn()); }, [](CInst* c) { return c->GetOutputCount(); },
         [](CInst* c, int k) { return c->GetOutput(k)->GetType(); }},
        {"output", [&] { return static_cast<CInst*>(MakeOut()); }, [](CInst* c) { return c->GetInputCount(); },
         [](CInst* c, int k) { return c->GetInputConnector(int16_t(k))->GetType(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CInst* component = kind.make();
        // No device was added, so the count in the archive is the sole source of these connectors.
        // The stored links need them before a driver is known.
        LoadOwnPart(*component, stored(8));
        ASSERT_EQ(kind.count(component), 8);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(kind.type(component, k), ctMono) << k;

        // A round trip: what the first component saves must give a second one the same 8
        // connectors.
        CInst* again = kind.make();
        LoadOwnPart(*again, SaveOwnPart(*component));
        EXPECT_EQ(kind.count(again), 8);

        for (INT bad : {-1, 33, INT(0x7FFFFFFF)}) {
            CInst* refused = kind.make();
            // The load must throw, not cut the count to a legal value, and the line after it shows
            // that no connector was made before the throw.
            EXPECT_THROW(LoadOwnPart(*refused, stored(bad)), CArchiveException) << bad;
            EXPECT_EQ(kind.count(refused), 0) << bad;
        }
    }
}

TEST_F(AsioEndPointsTest, WithoutADriverTheFirstRefreshLeavesTheStoredLinkedOutputsUntyped)
{
    CInstStreamAsioIn* in = MakeIn();
    LoadOwnPart(*in, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(-1) << INT(8); }));
    // A single link on the last output is enough to keep all eight through the refresh.
    Link(in, 7, bench.Make<CProbeInst>(kStringProbe), 0);
    // With no driver open the refresh sees zero channels, so the Mono type from the load is taken
    // away.
    in->RefreshChannels();
    ASSERT_EQ(in->GetOutputCount(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(in->GetOutput(k)->GetType(), ctTemplate) << k;
        EXPECT_EQ(Text(in->GetOutput(k)->GetName()), "*not applicable") << k;
    }
}

TEST_F(AsioEndPointsTest, TheInputsCodeCopiesEachChannelAndWrapsAtTheBlockLength)
{
    devices.control.AddDevice("tester", 2, 0);
    CInstStreamAsioIn* in = MakeIn();
    OpenDriver(in, 0);
    // No host inputs and two host outputs; the rendered samples of the latter arrive in out[0] and
    // out[1].
    MakeEndPoints(0, 2);
    Link(in, 0, hostOut, 0);
    Link(in, 1, hostOut, 1);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());

    // A block of 100 frames after a longer one: the code never reads past its end.
    std::vector<float> longer(300, 9.0f);
    const float* longerChannels[2] = {longer.data(), longer.data()};
    // Leaves 9.0 in frames 0 to 299. The next block covers just the first 100, so a read past its
    // end would bring a 9.0 into the result.
    in->CopyInputBuffers(longerChannels, 300, 2);
    std::vector<float> block[2];
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 100; ++i)
            block[ch].push_back(float(ch == 0 ? i : -i));
    const float* channels[2] = {block[0].data(), block[1].data()};
    // A new block sets the block length to 100 and the read counter back to 0, so rendering starts
    // at its first frame.
    in->CopyInputBuffers(channels, 100, 2);
    Render(0, kBlock);
    for (int i = 0; i < kBlock; ++i) {
        // More frames are rendered than the block holds, so the code starts over: frame 99 gives
        // 99, frame 100 gives 0 again and frame 250 gives 50.
        ASSERT_EQ(out[0][size_t(i)], float(i % 100)) << i;
        ASSERT_EQ(out[1][size_t(i)], -float(i % 100)) << i;
    }
}

// A mono stream carries its sample in all four lanes, and downstream code may read any of
// them: each lane of each channel holds that channel's sample, never a neighbour's or 0.
class AsioInputLaneTest : public AsioEndPointsTest,
                          public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(AsioInputLaneTest, EveryLaneOfEveryChannelHoldsThatChannelsSample)
{
    const auto [channel, lane] = GetParam();
    devices.control.AddDevice("tester", 3, 0);
    CInstStreamAsioIn* in = MakeIn();
    OpenDriver(in, 0);
    MakeEndPoints(0, 1);
    CPassStream* picker = bench.Make<CPassStream>(kKeeper);
    CString key, text;
    key.Format("test:lane%d", lane); // compiled code is cached by key
    // Copies one lane into all four. The shufps operand has two bits per lane, and multiplying by
    // 0x55 repeats them four times: lane 2 gives 170, binary 10 10 10 10.
    text.Format("streamin in0;streamout out0;movaps xmm0,in0;shufps xmm0,xmm0,%d;"
                "movaps out0,xmm0;",
                lane * 0x55);
    picker->UseText(key.GetString(), text.GetString());
    Link(in, channel, picker, 0);
    Link(picker, 0, hostOut, 0);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());

    std::vector<float> block[3];
    // Channel 0 starts at 1.0, channel 1 at 2.0 and channel 2 at 3.0, and the ramp adds less than
    // 1.0 over a block. A neighbour's sample or a zero can therefore not pass for the right one.
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < kBlock; ++i)
            block[ch].push_back(float(ch + 1) + 0.001f * float(i));
    const float* channels[3] = {block[0].data(), block[1].data(), block[2].data()};
    in->CopyInputBuffers(channels, kBlock, 3);
    Render(0, kBlock);
    // The picked lane was spread over the whole stream, so the host output shows exactly that lane
    // whichever one it reads itself.
    EXPECT_EQ(out[0], block[channel]);
}

// Three channels by four lanes make twelve tests.
INSTANTIATE_TEST_SUITE_P(ChannelsAndLanes, AsioInputLaneTest,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(0, 1, 2, 3)));

// The code stores every channel's sample into the four lanes of its own slot: with all
// 32 channels, what follows the array in the data block (here the variable of the
// stream downstream) must not be hit.
TEST_F(AsioEndPointsTest, ThirtyTwoChannelsLeaveTheDataAfterTheirOutputsAlone)
{
    devices.control.AddDevice("wide", 32, 0);
    CInstStreamAsioIn* in = MakeIn();
    // The full 32 channels fill 32 * 16 = 512 bytes of outputs, so a store that runs over the last
    // slot lands in whatever follows.
    OpenDriver(in, 0);
    ASSERT_EQ(in->GetOutputCount(), 32);
    MakeEndPoints(0, 1);
    CPassStream* keeper = bench.Make<CPassStream>(kKeeper);
    // The input is declared so that the stream can be linked after the ASIO input, but its samples
    // are not used: the output is the variable alone.
    keeper->UseText("test:keeper", "streamin in0;streamout out0;float keep=0.5;movaps xmm0,keep;movaps out0,xmm0;");
    Link(in, 0, keeper, 0);
    Link(keeper, 0, hostOut, 0);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());

    std::vector<float> loud(kBlock, 9.0f);
    // All 32 channels may share one source because it is only read.
    std::vector<const float*> channels(32, loud.data());
    in->CopyInputBuffers(channels.data(), kBlock, 32);
    Render(0, kBlock, 1);
    // An overwritten variable would show as 9.0 from the loud input instead of 0.5.
    EXPECT_EQ(out[0], std::vector<float>(kBlock, 0.5f));
}

TEST_F(AsioEndPointsTest, TheInputThroughTheOutputArrivesExactlyInTheDriversBuffers)
{
    devices.control.AddDevice("tester", 2, 2);
    CInstStreamAsioIn* in = MakeIn();
    CInstStreamAsioOut* asioOut = MakeOut();
    OpenDriver(in, 0);
    asioOut->SetDriverIndex(0);
    Link(in, 0, asioOut, 1); // crossed, so a channel mix-up shows
    Link(in, 1, asioOut, 0);
    // The ASIO output is compiled and run by itself here, without a host output and without the
    // engine's render call.
    asioOut->Recompile();
    ASSERT_TRUE(asioOut->IsCompiled());

    constexpr int kFrames = 256;
    std::vector<float> source[2], sink[2];
    for (int ch = 0; ch < 2; ++ch) {
        sink[ch].assign(kFrames, -1.0f);
        for (int i = 0; i < kFrames; ++i)
            source[ch].push_back(0.25f * float(ch + 1) + 0.001f * float(i));
    }
    const float* inputs[2] = {source[0].data(), source[1].data()};
    float* outputs[2] = {sink[0].data(), sink[1].data()};
    // The order of one driver period: fill the input's buffers, run the code that reads them and
    // collects into the output's buffers, then copy those to the driver. The first call takes
    // frames before channels, the last one channels before frames.
    in->CopyInputBuffers(inputs, kFrames, 2);
    asioOut->ProcessSamples(0, kFrames, 2);
    asioOut->CopyOutputBuffers(outputs, 2, kFrames);
    // Compared exactly, without a tolerance: on this path samples are moved and not scaled.
    EXPECT_EQ(sink[0], source[1]);
    EXPECT_EQ(sink[1], source[0]);
}

TEST_F(AsioEndPointsTest, TheListingSaysNoCodeWithoutASelectionAndListsTheCodeWithOne)
{
    devices.control.AddDevice("tester", 2, 2);
    CInstStreamAsioIn* in = MakeIn();
    CInstStreamAsioOut* asioOut = MakeOut();
    CProbeInst* probe = ProbeListing(asioOut);
    Link(in, 0, asioOut, 0);
    // No driver was opened and no index set, so the text says so instead of showing an empty
    // listing.
    EXPECT_EQ(Text(PullString(probe)), "No audio code compiled");

    OpenDriver(in, 0);
    asioOut->SetDriverIndex(0);
    // Linked after both end points know the driver, since their channel connectors follow its
    // channels.
    Link(in, 0, asioOut, 0);
    asioOut->Recompile();
    const std::string listing = Text(PullString(probe));
    // A search from the back limited to position 0 means the listing must begin with this text.
    EXPECT_EQ(listing.rfind("in0=", 0), 0u) << listing;
    EXPECT_NE(listing.find("\r\nin1="), std::string::npos) << listing;
    const size_t init = listing.find("\r\n***** Init ***** \r\n");
    const size_t perSample = listing.find("\r\n***** Sample Rate ***** \r\n");
    ASSERT_NE(init, std::string::npos);
    ASSERT_NE(perSample, std::string::npos);
    // The code that runs once is listed before the code that runs for each sample.
    EXPECT_LT(init, perSample);
    // The heading itself takes 28 characters, so going past 30 means that code follows it.
    EXPECT_GT(listing.size(), perSample + 30); // the per-sample code holds the input's copy
}

TEST_F(AsioEndPointsTest, SelectionRequestsTakeTheEnginesDevicePathsInOrder)
{
    devices.control.AddDevice("system", 2, 2);
    devices.control.AddDevice("tester", 2, 2);
    // A deselect acts just when it names the selected row: with row 1 selected, a request for row
    // 0 takes no path. The output resets the CPU meter between closing and refreshing the rate,
    // the input does not. In kRunModeFLStudio the output refuses the row and stays at -1, while
    // the input still opens.
    ExpectSelectionPaths(Synth(), {
        {"input selects", false, kRunModeVst3, -1, true, 1, 1, {"OpenAsio(input)", "RefreshSampleRate"}},
        {"output selects", true, kRunModeVst3, -1, true, 0, 0, {"OpenAsio(output)", "RefreshSampleRate"}},
        {"input deselects its row", false, kRunModeVst3, 1, false, 1, -1,
         {"CloseAsio(deselect)", "RefreshSampleRate"}},
        {"input deselects another row", false, kRunModeVst3, 1, false, 0, 1, {}},
        {"output deselects", true, kRunModeVst3, 0, false, 0, -1,
         {"CloseAsio(deselect)", "ResetCpuMeter", "RefreshSampleRate"}},
        {"row beyond the list", false, kRunModeVst3, -1, true, 2, -1, {}},
        {"output in the host's own run mode", true, kRunModeFLStudio, -1, true, 0, -1, {}},
        {"input in the host's own run mode", false, kRunModeFLStudio, -1, true, 0, 0,
         {"OpenAsio(input)", "RefreshSampleRate"}},
    }, [this] {
        CInstStreamAsioIn* in = MakeIn();
        CInstStreamAsioOut* out = MakeOut();
        // The order input, output, probe is the one in which ExpectSelectionPaths unpacks them.
        return std::tuple(in, out, ProbeListing(out));
    });
}

TEST_F(AsioEndPointsTest, LeavingTheEngineClosesAsioOnlyWhenTheOtherEndHasNoSelection)
{
    devices.control.AddDevice("tester", 2, 2);
    // Both end points share one driver, so who leaves and whether the other still has a row decide
    // together if it is closed. otherRow is the row of the end point that stays, -1 for none.
    struct Case {
        const char* name;
        bool outputLeaves;
        int otherRow;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"output leaves, input selected", true, 0, {"ResetCpuMeter", "RefreshSampleRate"}},
        {"output leaves, input unselected", true, -1, {"CloseAsio", "ResetCpuMeter", "RefreshSampleRate"}},
        {"input leaves, output selected", false, 0, {"RefreshSampleRate"}},
        {"input leaves, output unselected", false, -1, {"CloseAsio", "RefreshSampleRate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevicePaths paths;
        Synth().SetAudioDevicePaths(&paths);
        CInstStreamAsioIn* in = MakeIn();
        CInstStreamAsioOut* asioOut = MakeOut();
        (c.outputLeaves ? static_cast<CInstOptionSelector*>(in) : asioOut)->SetOptionSelected(c.otherRow);
        // Drops whatever the making of the pair and the row have recorded, leaving the paths of
        // the departure alone.
        paths.calls.clear();
        if (c.outputLeaves)
            asioOut->Unregister();
        else
            in->Unregister();
        // Leaving closes without the deselect form that a deselected row uses, and the rate is
        // refreshed in all four cases, even when the driver stays open.
        EXPECT_EQ(paths.calls, c.paths);
        // The engine must have let go of the end point that left. The cast to void* gives the two
        // different pointer types a common one.
        EXPECT_EQ(c.outputLeaves ? static_cast<void*>(Synth().GetAsioOut()) : Synth().GetAsioIn(), nullptr);
        // Leaving again changes nothing: the engine knows the component no more.
        paths.calls.clear();
        if (c.outputLeaves)
            asioOut->Unregister();
        else
            in->Unregister();
        EXPECT_TRUE(paths.calls.empty());
        // Taken out before paths goes out of scope at the end of this round, as the engine holds a
        // plain pointer to it.
        Synth().SetAudioDevicePaths(nullptr);
    }
}

// The button sits at (width - 2.1, rows - 2), 1.6 units square, only while a row is
// selected; a press opens the driver's panel, and the output then opens the driver again.
TEST_F(AsioEndPointsTest, TheControlPanelButtonShowsWhileARowIsSelectedAndReopensTheOutput)
{
    // Drawing on the canvas below needs GDI+ to be running in the process.
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    constexpr float kZoom = 8;
    devices.control.AddDevice("two", 2, 2);
    struct Case {
        bool output;
        std::vector<std::string> paths;
    };
    // The input just refreshes the rate after the panel. The output also closes and opens again,
    // so that settings changed in the panel can take effect on the stream.
    const Case cases[] = {
        {false, {"RefreshSampleRate"}},
        {true, {"RefreshSampleRate", "CloseAsio", "OpenAsio(output)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output ? "output" : "input");
        RecordingDevicePaths paths;
        Synth().SetAudioDevicePaths(&paths);
        CInstAudioDeviceSelector* endPoint = c.output ? static_cast<CInstAudioDeviceSelector*>(MakeOut())
                                                      : static_cast<CInstAudioDeviceSelector*>(MakeIn());
        // The button's place depends on the component's size, so the test asks for both instead of
        // assuming numbers.
        const float rows = float(endPoint->GetRequiredRows());
        const float width = endPoint->GetWidth();
        // Inside the disc, clear of its emblem.
        const Gdiplus::PointF onDisc(width - 2.1f + 0.25f, rows - 2.0f + 0.8f);
        // Unselected first and selected last, because the press after the loop needs a selected
        // row.
        for (const bool selected : {false, true}) {
            endPoint->SetOptionSelected(selected ? 0 : -1);
            const Gdiplus::RectF box = endPoint->PanelButtonBox();
            // Without a selection the box has no width, so there is nothing to hit.
            EXPECT_EQ(box.Width, selected ? 1.6f : 0.0f);
            if (selected) {
                EXPECT_EQ(box.X, width - 2.1f);
                EXPECT_EQ(box.Y, rows - 2.0f);
            }
            // Two units wider and higher than the component, in pixels at 8 per unit.
            Canvas canvas(int((width + 2) * kZoom), int((rows + 2) * kZoom));
            endPoint->Draw(&canvas.graphics, 0, 0, kZoom, 0);
            // The same pixel is the lighter grey of the disc with a row selected and the darker
            // grey beneath it without one.
            EXPECT_EQ(canvas.At(int(onDisc.X * kZoom), int(onDisc.Y * kZoom)), selected ? 0xFF808080u : 0xFF606060u);
            // Hit tests and mouse events take schematic units that include the component's own
            // position, while the pixel above is relative to the component and multiplied by the
            // zoom.
            Gdiplus::PointF point(float(endPoint->GetX()) + onDisc.X, float(endPoint->GetY()) + onDisc.Y);
            EXPECT_EQ(endPoint->SchematicHitTest(&point) != nullptr, selected);
        }
        // Keeps the paths of the press apart from anything recorded while the rows were set and
        // drawn.
        paths.calls.clear();
        CMouseEvent press;
        press.x = float(endPoint->GetX()) + onDisc.X;
        press.y = float(endPoint->GetY()) + onDisc.Y;
        endPoint->SchematicMouseEvent(&press);
        EXPECT_EQ(paths.calls, c.paths);
        EXPECT_TRUE(devices.boxes.texts.empty()) << "no driver is open: no panel and no box";
        // The press went to the button and did not change the selected row.
        EXPECT_EQ(endPoint->GetSelectedIndex(), 0);
        Synth().SetAudioDevicePaths(nullptr);
    }
}

} // namespace
