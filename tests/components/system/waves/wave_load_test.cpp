/*
 * Loads single wave files through the wave load component and checks its samples, rate, channel
 * and frame counts and the status it reports. A rig sets the path and channel choice, fires the
 * load trigger and pulls the outputs. As a load can pass through two statuses, a recorder
 * component reads the status during each firing. Further tests cover how relative names find their
 * folder, which depends on the schematic path and, in a plug-in, on the module path. The last one
 * saves and restores the stored body, then alters its counts. Status 0 means empty, 1 started, 2
 * loaded, 3 failed after opening and 4 not opened.
 */
#include "base/ModulePath.h"
#include "tests/components/system/waves/WaveBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

enum { inFile, inLoad, inClear, inChannel };
enum { outMem, outRate, outChannels, outFrames, outStatus };

// The load component is built from the bench, and the feeds and the probe attach to it, so these
// members must stay in this order.
struct LoadRig {
    WaveBench bench;
    CInstWaveLoad* load = bench.Make<CInstWaveLoad>(kWaveLoadId);
    CValueInst* file = bench.Feed(load, inFile, ctString);
    CValueInst* channel = bench.Feed(load, inChannel, ctInt);
    CProbeInst* status = bench.Probe(load, outStatus);

    void Load(const std::string& name, int choice = 0)
    {
        file->stringValue = CString(name.c_str());
        channel->intValue = choice;
        bench.Trigger(load, inLoad);
    }
    std::vector<float> Samples() { return BlockSamples(load->R2L_GetMem(0, outMem)); }
    int Int(int output) { return load->R2L_GetInt(0, int16_t(output)); }
};

// Records the status at each firing of the status output.
class StatusRecorder : public CInst {
public:
    using CInst::CInst;
    // The status is pulled inside the firing, because a read after the load would show only the
    // last value. The source must be set before the first trigger arrives, as it is used without a
    // check.
    void L2R_TriggerId(CallId, int16_t) override { seen.push_back(source->R2L_GetInt(0, outStatus)); }
    CInst* source = nullptr;
    std::vector<int> seen;
};

} // namespace

TEST(WaveLoad, ChannelChoicesOnStereoAndMonoFiles)
{
    TempAudioFolder folder;
    const std::string stereo = WriteWave16(folder, "s.wav", 2, {1000, 2000, 3000, -4000});
    const std::string mono = WriteWave16(folder, "m.wav", 1, {1000, -3000});
    struct Case {
        const std::string* path;
        int choice;
        int channels;
        std::vector<float> samples;
    };
    // Choices 1 and 2 take that channel alone, and -1 takes the mean: 1000 and 2000 give 1500,
    // 3000 and -4000 give -500. Choice 0, and 3 on a file with two channels, leave the file as it
    // is. A mono file gives its one channel for each choice. Both files hold 2 frames, which no
    // choice changes.
    const Case cases[] = {
        {&stereo, 0, 2, {S16(1000), S16(2000), S16(3000), S16(-4000)}},
        {&stereo, 2, 1, {S16(2000), S16(-4000)}},
        {&stereo, 1, 1, {S16(1000), S16(3000)}},
        {&stereo, -1, 1, {(S16(1000) + S16(2000)) / 2, (S16(3000) + S16(-4000)) / 2}},
        {&stereo, 3, 2, {S16(1000), S16(2000), S16(3000), S16(-4000)}},
        {&mono, 0, 1, {S16(1000), S16(-3000)}},
        {&mono, 1, 1, {S16(1000), S16(-3000)}},
        {&mono, 2, 1, {S16(1000), S16(-3000)}},
        {&mono, -1, 1, {S16(1000), S16(-3000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.path + " choice " + std::to_string(c.choice));
        LoadRig rig;
        rig.Load(*c.path, c.choice);
        EXPECT_EQ(rig.Samples(), c.samples);
        EXPECT_EQ(rig.Int(outChannels), c.channels);
        EXPECT_EQ(rig.Int(outFrames), 2);
        EXPECT_EQ(rig.Int(outRate), 44100);
        EXPECT_EQ(rig.Int(outStatus), 2);
        EXPECT_EQ(rig.load->R2L_GetMem(0, outMem)->GetChannels(), c.channels);
    }
}

TEST(WaveLoad, ReportsEachFailureByStatusAndKeepsThePreviousData)
{
    using namespace WaveBytes;
    TempAudioFolder folder;
    const std::string good = WriteWave16(folder, "good.wav", 1, {100, 200});
    // The format chunk is whole, but the data chunk claims 4000 bytes and holds 2. The file
    // therefore opens, giving status 1, and fails afterwards with 3. A missing file goes straight
    // to 4.
    const std::string empty = folder.Write(
        "nothing.wav", Riff({Chunk("fmt ", FormatBody(Format{})), Chunk("data", Samples16({1}), 4000)}));
    struct Case {
        std::string name;
        std::vector<int> statuses;
    };
    const Case cases[] = {
        {folder.Path("missing.wav"), {4}},
        {empty, {1, 3}},
        {good, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRig rig;
        auto* recorder = rig.bench.Make<StatusRecorder>(9200);
        recorder->source = rig.load;
        rig.bench.Connect(rig.load, outStatus, recorder, 0);
        // A first good load provides the data that must survive. Its statuses are cleared from the
        // recorder so that only the second load is compared.
        rig.Load(good);
        recorder->seen.clear();
        const size_t before = rig.status->triggers.size();
        rig.Load(c.name);
        EXPECT_EQ(recorder->seen, c.statuses);
        EXPECT_EQ(rig.status->triggers.size() - before, c.statuses.size());
        // One expectation fits the three cases: a failure keeps the samples of good.wav, and the
        // successful case loads that same file again.
        EXPECT_EQ(rig.Samples(), (std::vector<float>{S16(100), S16(200)}));
    }
}

TEST(WaveLoad, ClearEmptiesAndFiresEveryOutput)
{
    TempAudioFolder folder;
    LoadRig rig;
    CProbeInst* mem = rig.bench.Probe(rig.load, outMem);
    rig.Load(WriteWave16(folder, "a.wav", 2, {1, 2}));
    const size_t fired = mem->triggers.size();
    rig.bench.Trigger(rig.load, inClear);
    EXPECT_EQ(mem->triggers.size(), fired + 1);
    EXPECT_EQ(rig.load->R2L_GetMem(0, outMem), nullptr);
    for (int output : {outRate, outChannels, outFrames, outStatus})
        EXPECT_EQ(rig.Int(output), 0) << output;
}

TEST(WaveLoad, TakesRelativeAndBareNamesFromTheBaseFolder)
{
    TempAudioFolder folder;
    std::filesystem::create_directory(folder.Path("sub"));
    WriteWave16(folder, "sub/take.wav", 1, {7});
    WriteWave16(folder, "bare.wav", 1, {9});
    LoadRig rig;
    // The schematic need not exist as a file; its path only sets the base folder, which is the
    // folder it would lie in.
    rig.bench.Synth().SetSchematicPath(CString(folder.Path("song.fsm").c_str()));
    rig.Load("sub\\take.wav");
    EXPECT_EQ(rig.Samples(), std::vector<float>{S16(7)});
    rig.Load("bare.wav");
    EXPECT_EQ(rig.Samples(), std::vector<float>{S16(9)});
    rig.Load("sub/../bare.wav");
    EXPECT_EQ(rig.Samples(), std::vector<float>{S16(9)});
    rig.Load(folder.Path("sub/take.wav"));
    EXPECT_EQ(rig.Samples(), std::vector<float>{S16(7)}) << "an absolute name as it stands";
    rig.Load("C:\\sub\\take.wav");
    EXPECT_EQ(rig.Int(outStatus), 4) << "a drive letter names no file here";
}

TEST(WaveLoad, InAPlugInRunModeTheBaseFolderIsTheDeliverablesFolder)
{
    TempAudioFolder folder;
    std::filesystem::create_directory(folder.Path("Name.vst3"));
    // Both folders hold a take.wav with a different sample, so the value read tells which folder
    // was used: 5 for the one beside the module, 6 for the schematic's.
    WriteWave16(folder, "Name.vst3/take.wav", 1, {5});
    WriteWave16(folder, "take.wav", 1, {6});
    // The module path outlives this test, so the old one is kept and put back at the end.
    const CString savedModule = GetModulePath();
    SetModulePath(CString(folder.Path("Name.vst3/Name.so").c_str()));
    {
        // The inner block ends the run mode and the rig before the module path is restored.
        ScopedRunMode mode(3);
        LoadRig rig;
        rig.bench.Synth().SetSchematicPath(CString(folder.Path("song.fsm").c_str()));
        rig.Load("take.wav");
        EXPECT_EQ(rig.Samples(), std::vector<float>{S16(5)});
    }
    // The check above is an EXPECT, which does not leave the function. An ASSERT there could
    // return early and leave the changed path to later tests.
    SetModulePath(savedModule);
}

TEST(WaveLoad, StoresItsSamplesAndRefusesABodyThatLies)
{
    TempAudioFolder folder;
    LoadRig rig;
    rig.Load(WriteWave16(folder, "a.wav", 2, {10, 20, 30, 40}, 22050));
    const std::vector<BYTE> body = WaveBench::SaveBody(rig.load);
    // Three 32-bit fields, the rate, the channels and the float count, come before 4 floats of 4
    // bytes.
    EXPECT_EQ(body.size(), 12u + 16);

    LoadRig restored;
    WaveBench::LoadBody(restored.load, body, 157);
    EXPECT_EQ(restored.Samples(), rig.Samples());
    EXPECT_EQ(restored.Int(outRate), 22050);
    EXPECT_EQ(restored.Int(outStatus), 2);
    EXPECT_EQ(WaveBench::SaveBody(restored.load), body);

    // The float count starts at byte 8. Setting its two low bytes makes it 65535 where only 16
    // bytes follow, and 0x80 in byte 11 sets its sign bit.
    std::vector<BYTE> lying = body;
    lying[8] = 0xFF; // a count of floats beyond the bytes left
    lying[9] = 0xFF;
    EXPECT_ANY_THROW(WaveBench::LoadBody(restored.load, lying, 157));
    std::vector<BYTE> negative = body;
    negative[11] = 0x80;
    EXPECT_ANY_THROW(WaveBench::LoadBody(restored.load, negative, 157));
    EXPECT_EQ(restored.Samples(), rig.Samples()) << "a failed load keeps the data";

    // Rate 44100 (0xAC44), 2 channels and no floats: a valid body that empties the component and
    // takes its status from 2 back to 0.
    const std::vector<BYTE> none = {0x44, 0xAC, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    WaveBench::LoadBody(restored.load, none, 157);
    EXPECT_EQ(restored.load->R2L_GetMem(0, outMem), nullptr);
    EXPECT_EQ(restored.Int(outStatus), 0);
}
