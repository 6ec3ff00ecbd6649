// The plug-in object built from schematics made in code: its load and buses, damaged
// schematics, and what the host sees after initialize.
#include "base/ModulePath.h"
#include "codegen/asm/image/WaveTables.h"
#include "tests/shell/plugin/PluginBench.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/Vst3Strings.h"
#include "shell/plugin/PluginEngineServices.h"

#include <gtest/gtest.h>

using namespace vst3;

namespace {

// Builds small schematics in memory with PluginBench, turns their stream into plug-in objects and
// checks what the VST3 interface and the engine behind it report. PluginBench::Install puts a
// stream in place and CVst3Synth::Create loads it, so a test can write good, cut or hand-made
// bytes; bench.Build() gives an instance of the bench's own schematic. The wave table switch and
// the module path belong to the whole process, so the tests that change them put them back at the
// end.
std::string BusName(CVst3Synth* plugin, MediaType type, BusDirection dir, int index)
{
    // Zeroed because EXPECT_EQ does not stop on a refused call: the name is converted all the same
    // and then reads as empty.
    BusInfo info = {};
    EXPECT_EQ(plugin->getBusInfo(type, dir, index, info), kResultOk);
    return Utf16ToUtf8(FieldText(info.name));
}

TEST(PluginObject, RootConnectorsBecomeHostBuses)
{
    PluginBench bench;
    bench.AddInput(PluginBench::kMonoIn, "a", 1);
    bench.AddInput(PluginBench::kMonoIn, "b", 2);
    bench.AddInput(PluginBench::kMonoIn, "c  ", 3); // trailing blanks are not shown
    bench.AddInput(PluginBench::kFloatIn, "level", 4);
    bench.AddInput(PluginBench::kMidiIn, "notes", 5);
    bench.AddOutput(PluginBench::kMonoOut, "out", 1);
    bench.AddOutput(PluginBench::kMidiOut, "midi out", 2);
    PluginRef plugin(bench.Build());
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);

    // Five input connectors give two audio buses and one event bus: "a" and "b" pair up as stereo,
    // "c" is left over as mono, and the float input "level" appears in neither count.
    ASSERT_EQ(plugin->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(BusName(plugin.plugin, kAudio, kInput, 0), "a+b");
    EXPECT_EQ(BusName(plugin.plugin, kAudio, kInput, 1), "c");
    // The result of getBusArrangement is not looked at, so the variable must show the write: it
    // starts as 0, then still holds kStereo when kMono is expected.
    SpeakerArrangement arrangement = 0;
    plugin->getBusArrangement(kInput, 0, arrangement);
    EXPECT_EQ(arrangement, speaker::kStereo);
    plugin->getBusArrangement(kInput, 1, arrangement);
    EXPECT_EQ(arrangement, speaker::kMono);
    ASSERT_EQ(plugin->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(BusName(plugin.plugin, kAudio, kOutput, 0), "out");
    ASSERT_EQ(plugin->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(BusName(plugin.plugin, kEvent, kInput, 0), "notes");
    ASSERT_EQ(plugin->getBusCount(kEvent, kOutput), 1);
    EXPECT_EQ(BusName(plugin.plugin, kEvent, kOutput, 0), "midi out");

    // The arrangement has to match the schematic exactly. The right one is accepted; a stereo
    // output in place of the mono one, or one input bus where there are two, gets kResultFalse.
    SpeakerArrangement ins[] = {speaker::kStereo, speaker::kMono};
    SpeakerArrangement outs[] = {speaker::kMono};
    SpeakerArrangement wrong[] = {speaker::kStereo};
    EXPECT_EQ(plugin->setBusArrangements(ins, 2, outs, 1), kResultOk);
    EXPECT_EQ(plugin->setBusArrangements(ins, 2, wrong, 1), kResultFalse);
    EXPECT_EQ(plugin->setBusArrangements(ins, 1, outs, 1), kResultFalse);
    EXPECT_EQ(plugin->terminate(), kResultOk);
    // After terminate the object can still be asked, but it has no buses left.
    EXPECT_EQ(plugin->getBusCount(kAudio, kInput), 0);
}

TEST(PluginObject, WithoutPresetManagerThereAreNoParametersAndNoState)
{
    PluginBench bench;
    PluginRef plugin(bench.Build());
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    EXPECT_EQ(plugin->getParameterCount(), 0);
    // 0x8000 is where the numbers of the value parameters start; with no preset manager not even
    // the first of them exists.
    EXPECT_EQ(plugin->setParamNormalized(0x8000, 0.5), kResultFalse);
    EXPECT_EQ(plugin->getState(nullptr), kResultFalse);
    // The root unit and its program list are there without a preset manager; just the list is
    // empty.
    EXPECT_EQ(plugin->getUnitCount(), 1);
    UnitInfo unit = {};
    ASSERT_EQ(plugin->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(FieldText(unit.name)), "Root");
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    ProgramListInfo list = {};
    ASSERT_EQ(plugin->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(FieldText(list.name)), "Programs");
    EXPECT_EQ(list.programCount, 0);
}

// Every cut of a good stream is a damaged schematic: no instance, and the process is
// left as it was.
TEST(PluginObject, ADamagedSchematicGivesNoInstanceAndLeavesNoFlagSet)
{
    PluginBench bench;
    bench.AddInput(PluginBench::kMonoIn, "in", 1);
    bench.AddOutput(PluginBench::kMonoOut, "out", 1);
    const std::vector<BYTE> good = bench.Stream();
    // Starts from false, so that a load which fails part way and leaves the switch set is seen by
    // the check in the loop.
    SetNoWaveTableFiles(false);
    // For a stream of 100 bytes the cuts are 0, 5, 33, 50, 95 and 99: nothing at all, a broken
    // beginning, a broken middle, and an end that lacks only its last bytes.
    for (size_t length : {size_t(0), size_t(5), good.size() / 3, good.size() / 2,
                          good.size() - 5, good.size() - 1}) {
        PluginBench::Install(std::vector<BYTE>(good.begin(), good.begin() + long(length)));
        CVst3Synth* plugin = CVst3Synth::Create();
        EXPECT_EQ(plugin, nullptr) << "cut at " << length;
        if (plugin)
            plugin->release();
        // Checked after each cut, since a loading flag left up would stay up for the next load in
        // this process.
        EXPECT_FALSE(IsSchematicLoading());
        EXPECT_FALSE(GetNoWaveTableFiles());
    }
    // The whole stream loads after all the failures, which shows that the cuts caused them and
    // that they left nothing behind that blocks a later load.
    PluginBench::Install(good);
    PluginRef plugin(CVst3Synth::Create());
    EXPECT_TRUE(plugin);
}

TEST(PluginObject, TheNoCacheByteSetsAndClearsTheProcessSwitch)
{
    PluginBench bench;
    // Both directions in one process: the switch has to go on, off and on again from one instance
    // to the next.
    for (bool files : {false, true, false}) {
        Vst3ExportSettings settings;
        settings.wavetableFiles = files;
        // With files true the switch starts as true and must end as false, and the other way
        // round, so the check passes only if loading wrote it.
        SetNoWaveTableFiles(files); // the opposite of what the schematic says
        PluginBench::Install(bench.Stream(settings));
        PluginRef plugin(CVst3Synth::Create());
        ASSERT_TRUE(plugin);
        EXPECT_EQ(GetNoWaveTableFiles(), !files);
    }
    SetNoWaveTableFiles(false);
}

TEST(PluginObject, TheHostNameReachesTheEngine)
{
    struct Host : ComObject<IHostApplication> {
        tresult getName(String128 name) override
        {
            CopyText(name, 128, u"Test Host");
            return kResultOk;
        }
        tresult createInstance(TUID, TUID, void**) override { return kNotImplemented; }
    };
    PluginBench bench;
    // The recorder is handed to nobody; being alive while the plug-in is built and initialized is
    // enough for the engine's calls to arrive in it.
    RecordingServices services;
    PluginRef plugin(bench.Build());
    ASSERT_TRUE(plugin);
    ComPtr<Host> host = ComPtr<Host>::Adopt(new Host);
    ASSERT_EQ(plugin->initialize(static_cast<IHostApplication*>(host.get())), kResultOk);
    ASSERT_EQ(services.hostInfo.size(), 1u);
    EXPECT_EQ(services.hostInfo[0], "Test Host");
}

// Relative file names of a product start from the folder of its library file, not from
// the library file itself.
TEST(PluginObject, TheBaseFolderIsTheLibrarysFolder)
{
    const ::CString savedModule = GetModulePath();
    SetModulePath(::CString("/plugins/Name.vst3/Contents/x86_64-linux/Name.so"));
    {
        // The inner block ends the plug-in's life before the old module path is put back.
        PluginBench bench;
        PluginRef plugin(bench.Build());
        ASSERT_TRUE(plugin);
        // The file name goes together with the slash before it: "x86_64-linux/Name.so" leaves
        // "x86_64-linux".
        EXPECT_STREQ(plugin->GetSynth()->GetBaseFolder().GetString(),
                     "/plugins/Name.vst3/Contents/x86_64-linux");
    }
    SetModulePath(savedModule);
}

TEST(PluginObject, TwoInstancesHaveEnginesOfTheirOwn)
{
    PluginBench bench;
    bench.AddOutput(PluginBench::kMonoOut, "out", 1);
    PluginRef first(bench.Build());
    // Build left its stream installed, so Create loads the same schematic a second time.
    PluginRef second(CVst3Synth::Create());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first->GetSynth(), second->GetSynth());
    EXPECT_EQ(first->GetSynth()->GetVstPlugin(), static_cast<IVstPlugin*>(first.plugin));
    EXPECT_EQ(second->GetSynth()->GetVstPlugin(), static_cast<IVstPlugin*>(second.plugin));
    first->Mute();
    EXPECT_TRUE(first->IsMuted());
    EXPECT_FALSE(second->IsMuted());
}

// The stream of a product whose delay-compensation path is written by hand.
std::vector<BYTE> StreamWithDelayPath(PluginBench& bench, std::vector<INT> path)
{
    // The order of the writes is the format: the loader reads the parts one after the other, so a
    // part left out or moved shifts everything behind it.
    return ArchiveBytes([&](CArchive& ar) {
        CPluginInfo().Save(ar);
        ar << BYTE(0) << INT(500000) << INT(8000);
        ar << INT(0); // no bitmaps
        bench.Root()->Save(ar);
        ar << INT(0); // no preset manager
        // The path goes out as given, its first number being the count of steps: {2, 0, 0}
        // announces two steps, 0 and 0. Nothing corrects a wrong count here, which is what the
        // damaged cases rely on.
        for (INT step : path)
            ar << step;
    });
}

TEST(PluginObject, TheDelayCompensationPathSetsTheLatency)
{
    constexpr int kPlain = 950;
    PluginBench bench;
    bench.Catalogue().Define(kPlain, {}, {});
    bench.Catalogue().Define(kDelayCompensationTypeId, {}, {});
    // The module is child 0 of the root. The plain component is made in it first and is its child
    // 0, so the path 0, 0 ends at the wrong component.
    CInstCustom* inner = bench.MakeModule(bench.Root());
    bench.Make(kPlain, inner);
    bench.Make(kDelayCompensationTypeId, inner);
    RecordingServices services;
    // Stays 480 for the whole test, so a latency of 0 further down means that the path led to no
    // delay compensation.
    services.latency = 480;
    {
        PluginRef plugin(bench.Build()); // the path the writer found
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->getLatencySamples(), 480u);
    }
    struct Case {
        std::vector<INT> path;
        bool built;
        uint32_t latency;
        const char* message;
    } cases[] = {
        {{2, 0, 0}, true, 0, "Could not find delay compensation"}, // the plain component
        {{2, 0, 9}, true, 0, nullptr},                                // reaches nothing
        {{0}, true, 0, nullptr},
        {{-3}, true, 0, nullptr},
        {{0x7FFFFFFF, 0}, false, 0, nullptr}, // more steps than the stream holds
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message of an earlier case cannot be counted again.
        MessageBoxCapture boxes;
        PluginBench::Install(StreamWithDelayPath(bench, c.path));
        PluginRef plugin(CVst3Synth::Create());
        ASSERT_EQ(bool(plugin), c.built) << c.path[0];
        if (plugin) {
            EXPECT_EQ(plugin->getLatencySamples(), c.latency);
        }
        // No message means that no box at all may appear, also for the path whose load fails.
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(boxes.Texts(), expected);
    }
}

} // namespace
