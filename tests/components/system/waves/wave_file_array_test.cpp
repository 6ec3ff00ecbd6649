/*
 * Drives the wave file array component through its inputs and checks the sample blocks, rates,
 * frame counts and channel mode it puts out. A rig sets an input value first and then fires the
 * trigger that makes the component use it. The tests cover resizing, loading, the switch between
 * stereo and mono, and clearing. Stored bodies are saved and loaded again, written by hand in
 * older layouts, or given false counts. Entries without a file stay in the array as a null block
 * with rate and frame count 0, so the three output arrays keep the same length.
 */
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

namespace {

// These are connector positions, passed as they are to Feed, Trigger and the R2L calls, so their
// order has to match the component's inputs and outputs.
enum { inSize, inResize, inClearEntry, inIndex, inFile, inLoad, inMono, inClearAll, inDoNotStore };
enum { outMems, outRates, outFrames, outChannelMode };

// The declaration order is also the construction order: the array needs the bench, and the feeds
// need the array.
struct ArrayRig {
    WaveBench bench;
    CInstWaveFileArray* array = bench.Make<CInstWaveFileArray>(kWaveFileArrayId);
    CValueInst* size = bench.Feed(array, inSize, ctInt);
    CValueInst* index = bench.Feed(array, inIndex, ctInt);
    CValueInst* file = bench.Feed(array, inFile, ctString);
    CValueInst* mono = bench.Feed(array, inMono, ctBoolean);
    CValueInst* doNotStore = bench.Feed(array, inDoNotStore, ctBoolean);

    void Resize(int n)
    {
        size->intValue = n;
        bench.Trigger(array, inResize);
    }
    // Index and path must both be set before the trigger, which loads one file into one entry.
    void Load(int entry, const std::string& path)
    {
        index->intValue = entry;
        file->stringValue = CString(path.c_str());
        bench.Trigger(array, inLoad);
    }
    // n entries, each loaded from the file.
    void Fill(int n, const std::string& path)
    {
        Resize(n);
        for (int i = 0; i < n; ++i)
            Load(i, path);
    }
    void SetMono(bool on)
    {
        mono->boolValue = on;
        bench.Trigger(array, inMono);
    }
    // Gives the component's own array, not a copy, so a reference kept across a resize or load
    // shows the new state. Rates and Frames below return copies.
    MemArray& Blocks() { return *array->R2L_GetMemArray(0, outMems); }
    std::vector<float> Entry(size_t i) { return BlockSamples(Blocks().at(i)); }
    std::vector<int> Rates() { return *array->R2L_GetIntArray(0, outRates); }
    std::vector<int> Frames() { return *array->R2L_GetIntArray(0, outFrames); }
    int Mode() { return array->R2L_GetInt(0, outChannelMode); }
};

using WaveBytes::Le32;

} // namespace

TEST(WaveFileArray, ResizesWithEmptyEntriesAndDropsTheRest)
{
    TempAudioFolder folder;
    const std::string file = WriteWave16(folder, "a.wav", 2, {1, 2});
    ArrayRig rig;
    rig.Fill(3, file);
    rig.Resize(5);
    EXPECT_EQ(rig.Blocks().size(), 5u);
    EXPECT_EQ(rig.Blocks()[3], nullptr);
    EXPECT_EQ(rig.Rates(), (std::vector<int>{44100, 44100, 44100, 0, 0}));
    EXPECT_EQ(rig.Frames(), (std::vector<int>{1, 1, 1, 0, 0}));
    rig.Resize(1);
    EXPECT_EQ(rig.Blocks().size(), 1u);
    EXPECT_EQ(rig.Rates(), std::vector<int>{44100});
    EXPECT_EQ(rig.Entry(0), (std::vector<float>{S16(1), S16(2)}));
    // A negative size counts as 0 and empties the array.
    rig.Resize(-4);
    EXPECT_TRUE(rig.Blocks().empty());
    rig.Load(0, file);
    EXPECT_TRUE(rig.Blocks().empty()) << "an index outside the array loads nothing";
}

TEST(WaveFileArray, ConvertsFilesToTheChannelMode)
{
    TempAudioFolder folder;
    const std::string mono = WriteWave16(folder, "m.wav", 1, {100, 200}, 8000);
    const std::string five = WriteWave16(folder, "5.wav", 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ArrayRig rig;
    rig.Resize(2);
    rig.Load(0, mono);
    rig.Load(1, five);
    // The array starts in stereo mode. A mono file has each sample doubled, and the five-channel
    // file keeps its first two channels: 1 and 2 from the first frame, 6 and 7 from the second.
    EXPECT_EQ(rig.Entry(0), (std::vector<float>{S16(100), S16(100), S16(200), S16(200)}));
    EXPECT_EQ(rig.Entry(1), (std::vector<float>{S16(1), S16(2), S16(6), S16(7)}));
    // Files are not resampled, so each entry keeps the rate of its own file.
    EXPECT_EQ(rig.Rates(), (std::vector<int>{8000, 44100}));
    EXPECT_EQ(rig.Frames(), (std::vector<int>{2, 2}));
    EXPECT_EQ(rig.Blocks()[1]->GetChannels(), 2);
}

TEST(WaveFileArray, SwitchesToMonoAndBackKeepingRatesAndFrames)
{
    TempAudioFolder folder;
    ArrayRig rig;
    CProbeInst* mode = rig.bench.Probe(rig.array, outChannelMode);
    rig.Resize(2);
    rig.Load(1, WriteWave16(folder, "s.wav", 2, {1000, 3000, -2000, 0}, 22050));
    rig.SetMono(true);
    EXPECT_EQ(rig.Mode(), 1);
    EXPECT_EQ(rig.Blocks()[0], nullptr);
    // Mono is the mean of the two channels: 1000 and 3000 give 2000, -2000 and 0 give -1000.
    EXPECT_EQ(rig.Entry(1), (std::vector<float>{(S16(1000) + S16(3000)) * 0.5f, S16(-2000) * 0.5f}));
    EXPECT_EQ(rig.Blocks()[1]->GetChannels(), 1);
    const size_t fired = mode->triggers.size();
    rig.SetMono(true);
    EXPECT_EQ(mode->triggers.size(), fired) << "no change, nothing fires";
    rig.SetMono(false);
    EXPECT_EQ(rig.Mode(), 2);
    // Going back only doubles the mono samples, because the separate channels were lost in the
    // first switch. Two frames of two samples become two of one and then two of two, so the frame
    // count stays 2.
    const float a = (S16(1000) + S16(3000)) * 0.5f, b = S16(-2000) * 0.5f;
    EXPECT_EQ(rig.Entry(1), (std::vector<float>{a, a, b, b}));
    EXPECT_EQ(rig.Rates(), (std::vector<int>{0, 22050}));
    EXPECT_EQ(rig.Frames(), (std::vector<int>{0, 2}));
}

TEST(WaveFileArray, ClearsOneEntryOrAll)
{
    TempAudioFolder folder;
    const std::string file = WriteWave16(folder, "a.wav", 2, {1, 2});
    ArrayRig rig;
    rig.Fill(3, file);
    rig.index->intValue = 1;
    rig.bench.Trigger(rig.array, inClearEntry);
    EXPECT_EQ(rig.Blocks()[1], nullptr);
    EXPECT_EQ(rig.Frames(), (std::vector<int>{1, 0, 1}));
    // Index 7 is outside the three entries and must do no harm. Clearing all then empties the
    // entries but keeps the array's length.
    rig.index->intValue = 7;
    rig.bench.Trigger(rig.array, inClearEntry);
    rig.bench.Trigger(rig.array, inClearAll);
    EXPECT_EQ(rig.Blocks(), (MemArray{nullptr, nullptr, nullptr}));
    EXPECT_EQ(rig.Rates(), (std::vector<int>{0, 0, 0}));
}

TEST(WaveFileArray, StoresItsEntriesOrOnlyTheirShape)
{
    TempAudioFolder folder;
    ArrayRig rig;
    // Entry 1 is left without a file, so the round trip also covers an empty entry between two
    // loaded ones.
    rig.Resize(3);
    rig.Load(0, WriteWave16(folder, "a.wav", 2, {1, 2, 3, 4}, 48000));
    rig.Load(2, WriteWave16(folder, "b.wav", 1, {5}));
    const std::vector<BYTE> body = WaveBench::SaveBody(rig.array);
    ArrayRig restored;
    WaveBench::LoadBody(restored.array, body, 157);
    EXPECT_EQ(WaveBench::SaveBody(restored.array), body) << "byte-exact round trip";
    EXPECT_EQ(restored.Entry(0), rig.Entry(0));
    EXPECT_EQ(restored.Blocks()[1], nullptr);
    EXPECT_EQ(restored.Rates(), (std::vector<int>{48000, 0, 44100}));
    EXPECT_EQ(restored.Frames(), (std::vector<int>{2, 0, 1}));

    // Setting the value is enough and no trigger follows, as saving reads this input. The body
    // then keeps the number of entries and the channel mode, but no samples, rates or frames.
    rig.doNotStore->boolValue = true;
    ArrayRig shapeOnly;
    WaveBench::LoadBody(shapeOnly.array, WaveBench::SaveBody(rig.array), 157);
    EXPECT_EQ(shapeOnly.Blocks(), (MemArray{nullptr, nullptr, nullptr}));
    EXPECT_EQ(shapeOnly.Rates(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(shapeOnly.Mode(), 2);
}

TEST(WaveFileArray, LoadsTheOlderBodies)
{
    // Version 84: no channel mode (stereo), no rates or frames.
    std::vector<BYTE> v84;
    // One entry with 4 floats. Without a stored frame count it is derived: 4 floats in two
    // channels are 2 frames.
    Le32(v84, 1);
    Le32(v84, 4);
    WaveBytes::Append(v84, WaveBytes::Floats({0.1f, 0.2f, 0.3f, 0.4f}));
    // Version 87: the channel mode, still no rates or frames.
    std::vector<BYTE> v87;
    // Mode 1 (mono), then two entries: one with 3 floats, which are 3 frames, and one with none.
    // The rates cannot be derived and stay 0 in both versions.
    Le32(v87, 1);
    Le32(v87, 2);
    Le32(v87, 3);
    WaveBytes::Append(v87, WaveBytes::Floats({0.1f, 0.2f, 0.3f}));
    Le32(v87, 0);
    struct Case {
        std::vector<BYTE>* body;
        int16_t version;
        int mode;
        std::vector<int> frames;
        size_t firstSamples;
    };
    for (const Case& c : {Case{&v84, 84, 2, {2}, 4}, Case{&v87, 87, 1, {3, 0}, 3}}) {
        SCOPED_TRACE(c.version);
        ArrayRig rig;
        WaveBench::LoadBody(rig.array, *c.body, c.version);
        EXPECT_EQ(rig.Mode(), c.mode);
        EXPECT_EQ(rig.Frames(), c.frames);
        EXPECT_EQ(rig.Rates(), std::vector<int>(c.frames.size(), 0));
        EXPECT_EQ(rig.Entry(0).size(), c.firstSamples);
    }
}

TEST(WaveFileArray, ABodyThatLiesFailsAndKeepsTheArray)
{
    TempAudioFolder folder;
    ArrayRig rig;
    rig.Resize(1);
    rig.Load(0, WriteWave16(folder, "a.wav", 2, {1, 2}));
    // A version 157 body starts with the channel mode and the number of entries. The first body
    // claims 0x7FFFFFFF entries and ends there, the second gives its one entry a negative float
    // count, and the third has 9 as its mode.
    std::vector<BYTE> entries{2, 0, 0, 0};
    Le32(entries, 0x7FFFFFFF);
    std::vector<BYTE> floats{2, 0, 0, 0, 1, 0, 0, 0};
    Le32(floats, 0xFFFFFFF0); // negative float count
    std::vector<BYTE> mode{9, 0, 0, 0, 0, 0, 0, 0};
    for (const std::vector<BYTE>* body : {&entries, &floats, &mode}) {
        EXPECT_ANY_THROW(WaveBench::LoadBody(rig.array, *body, 157));
        // Checked after each body, since a failed load must leave the earlier entry whole and not
        // half replaced.
        EXPECT_EQ(rig.Entry(0), (std::vector<float>{S16(1), S16(2)}));
    }
}
