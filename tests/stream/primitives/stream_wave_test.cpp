// The wave memory readers and writers rendered through the engine with test memories:
// rounding and clamping of positions, stereo frames, no memory, the hop, writes inside
// and beyond the memory, and a memory replaced (the old one freed) while voices of a poly
// section read it.
#include "engine/protocol/CMemBlock.h"
#include "stream/primitives/CInstStreamWave.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Lanes = std::array<double, 4>;

// A memory component: answers its block, which it owns with the floats in it.
class CMemSource : public CInst {
public:
    using CInst::CInst;
    CMemBlock* R2L_GetMem(CallId, int16_t) override { return block.get(); }
    // A new memory of these floats; the old one is freed.
    void Hold(std::vector<float> values, int channels)
    {
        auto next = std::make_unique<std::vector<float>>(std::move(values));
        auto nextBlock = std::make_unique<CMemBlock>(reinterpret_cast<BYTE*>(next->data()),
                                                     int32_t(next->size() * 4), channels);
        block = std::move(nextBlock);
        floats = std::move(next);
    }
    std::unique_ptr<std::vector<float>> floats;
    std::unique_ptr<CMemBlock> block;
};

constexpr int kMemType = 9401;

std::vector<float> Ramp(size_t count)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = float(i) + 0.5f;
    return values;
}

// A wave primitive with a memory on input 0 and code-less sources or an int value on the
// others; output 0 linked to the bench's output.
struct WaveRig {
    template <class T>
    T* Build(int typeId, std::vector<int> inputs, int outputs)
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kMemType, {}, {ctMem});
        c.Register<CMemSource>(kMemType);
        std::vector<TestConnectorEntry> ins{TestConnectorEntry{ctMem}}, outs;
        for (int type : inputs)
            ins.push_back(TestConnectorEntry{type});
        for (int k = 0; k < outputs; ++k)
            outs.push_back(TestConnectorEntry{ctStream});
        c.Define(typeId, ins, outs);
        c.Register<T>(typeId);
        memory = bench.Create<CMemSource>(kMemType);
        T* primitive = bench.Create<T>(typeId);
        Connect(memory, 0, primitive, 0);
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i] == ctInt) {
                hop = bench.Value(PolyBench::kIntType);
                Connect(hop, 0, primitive, int(i) + 1);
            } else {
                sources.push_back(bench.Source(false));
                Connect(sources.back(), 0, primitive, int(i) + 1);
            }
        }
        Connect(primitive, 0, bench.output, 0);
        under = primitive;
        return primitive;
    }
    void Compile()
    {
        bench.Recompile();
        EXPECT_NE(under->GetCodeImage(), nullptr);
        EXPECT_FALSE(under->IsErrorMarked());
    }
    // A new memory at input 0, announced by a trigger of the input.
    void Replace(std::vector<float> values, int channels)
    {
        memory->Hold(std::move(values), channels);
        under->L2R_TriggerId(under->NextTriggerId(), 0);
    }
    Lanes Out(int output)
    {
        std::array<float, 4> lanes;
        std::memcpy(lanes.data(), bench.Slot(under, output), sizeof lanes);
        return {lanes[0], lanes[1], lanes[2], lanes[3]};
    }

    PrimitiveBench bench;
    CMemSource* memory = nullptr;
    CValueInst* hop = nullptr;
    std::vector<CLaneSource*> sources;
    CInstStreamBase* under = nullptr;
};

TEST(StreamWaveTest, TheReaderRoundsAndClampsThePosition)
{
    ScopedEngineSettings settings;
    WaveRig rig;
    rig.Build<CInstStreamWaveRead>(451, {ctStream}, 2);
    rig.memory->Hold(Ramp(100), 1);
    rig.Compile();
    rig.bench.SetFloats(rig.sources[0], {99.4f, 150.0f, -3.0f, 10.5f});
    rig.bench.Step();
    const Lanes expected{99.5, 99.5, 0.5, 10.5}; // entries 99, 99, 0, 10 (ties to even)
    EXPECT_EQ(rig.Out(0), expected);
    EXPECT_EQ(rig.Out(1), expected);

    // Stereo: the frame's left and right.
    rig.Replace(Ramp(40), 2);
    rig.bench.Step();
    EXPECT_EQ(rig.Out(0), (Lanes{38.5, 38.5, 0.5, 20.5}));
    EXPECT_EQ(rig.Out(1), (Lanes{39.5, 39.5, 1.5, 21.5}));
}

TEST(StreamWaveTest, WithoutAMemoryOrChannelsTheOutputsHold)
{
    ScopedEngineSettings settings;
    WaveRig rig;
    rig.Build<CInstStreamWaveRead>(451, {ctStream}, 2);
    rig.Compile();
    rig.bench.SetFloats(rig.sources[0], {1, 2, 3, 4});
    rig.bench.Step();
    EXPECT_EQ(rig.Out(0), (Lanes{0, 0, 0, 0}));
    rig.Replace(Ramp(8), 1);
    rig.bench.Step();
    EXPECT_EQ(rig.Out(0), (Lanes{1.5, 2.5, 3.5, 4.5}));
    for (int channels : {0, -1}) {
        rig.Replace(Ramp(8), channels);
        rig.bench.SetFloats(rig.sources[0], {0, 0, 0, 0});
        rig.bench.Step();
        EXPECT_EQ(rig.Out(0), (Lanes{1.5, 2.5, 3.5, 4.5})) << channels;
    }
    // Three channels read as frames of two, never past the end; too small for a frame
    // reads nothing.
    rig.Replace(Ramp(9), 3);
    rig.bench.SetFloats(rig.sources[0], {100, 0, 1, 2});
    rig.bench.Step();
    EXPECT_EQ(rig.Out(1), (Lanes{7.5, 1.5, 3.5, 5.5}));
    rig.Replace(Ramp(1), 2);
    rig.bench.Step();
    EXPECT_EQ(rig.Out(1), (Lanes{7.5, 1.5, 3.5, 5.5}));
}

TEST(StreamWaveTest, TheHopReaderSamplesEveryTwoToTheNthSample)
{
    ScopedEngineSettings settings;
    const struct {
        int hop;
        int32_t mask;
    } cases[] = {{4, 15}, {20, 4095}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hop);
        WaveRig rig;
        auto* reader = rig.Build<CInstStreamWaveReadHop>(532, {ctStream, ctInt}, 2);
        rig.memory->Hold(Ramp(4096), 1);
        rig.hop->intValue = c.hop;
        rig.Compile();
        reader->L2R_TriggerId(reader->NextTriggerId(), 2);
        EXPECT_EQ(reader->GetHopMask(), c.mask);
        for (int n = 0; n < 40; ++n) {
            rig.bench.SetFloats(rig.sources[0], {float(n), 0, 0, 0});
            rig.bench.Step();
            const int sampled = n & ~c.mask;
            ASSERT_EQ(rig.Out(0)[0], sampled + 0.5) << n;
        }
    }
}

TEST(StreamWaveTest, TheMonoWriterWritesOnlyInsideTheMemory)
{
    ScopedEngineSettings settings;
    WaveRig rig;
    rig.Build<CInstStreamWaveWriteMono>(355, {ctStream, ctStream}, 1);
    rig.memory->Hold(std::vector<float>(10, 0.0f), 1);
    rig.Compile();
    rig.bench.SetFloats(rig.sources[1], {7, 8, 9, 6});
    // Beyond the memory: nothing written, the value still passes.
    rig.bench.SetFloats(rig.sources[0], {10, 11, 1e9f, 9.6f});
    rig.bench.Step();
    EXPECT_EQ(rig.Out(0), (Lanes{7, 8, 9, 6}));
    EXPECT_EQ(*rig.memory->floats, std::vector<float>(10, 0.0f));
    // Inside: position 3.4 writes entry 3; a mono process stops after lane 0.
    rig.bench.SetFloats(rig.sources[0], {3.4f, 5, 6, -2});
    rig.bench.Step();
    std::vector<float> expected(10, 0.0f);
    expected[3] = 7;
    EXPECT_EQ(*rig.memory->floats, expected);
}

TEST(StreamWaveTest, TheStereoWriterWritesFrames)
{
    ScopedEngineSettings settings;
    WaveRig rig;
    rig.Build<CInstStreamWaveWriteStereo>(345, {ctStream, ctStream, ctStream}, 2);
    rig.memory->Hold(std::vector<float>(8, 0.0f), 2);
    rig.Compile();
    rig.bench.SetFloats(rig.sources[0], {2, 0, 0, 0});
    rig.bench.SetFloats(rig.sources[1], {1, 1, 1, 1});
    rig.bench.SetFloats(rig.sources[2], {2, 2, 2, 2});
    rig.bench.Step();
    EXPECT_EQ(rig.Out(1), (Lanes{2, 2, 2, 2}));
    EXPECT_EQ(*rig.memory->floats, (std::vector<float>{0, 0, 0, 0, 1, 2, 0, 0}));
    rig.bench.SetFloats(rig.sources[0], {4, 4, 4, 4}); // frame 4 of 4: beyond
    rig.bench.Step();
    EXPECT_EQ(*rig.memory->floats, (std::vector<float>{0, 0, 0, 0, 1, 2, 0, 0}));
}

} // namespace

namespace {

// Six voices (two voice blocks) read a memory at their note number; the memory is
// replaced and the old one freed while they sound. Every voice reads the new memory.
TEST(StreamWaveTest, AMemoryReplacedWhileVoicesSoundReachesEveryVoice)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    TestCatalogue& c = bench.Catalogue();
    c.Define(kMemType, {}, {ctMem});
    c.Register<CMemSource>(kMemType);
    c.Define(451, {ctMem, ctStream}, {ctStream, ctStream});
    c.Register<CInstStreamWaveRead>(451);
    CInstVoicesToPoly* voices = bench.Voices();
    auto* memory = bench.Create<CMemSource>(kMemType);
    auto* reader = bench.Create<CInstStreamWaveRead>(451);
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(memory, 0, reader, 0);
    Connect(voices, 1, reader, 1); // position: the note number
    Connect(reader, 0, sum, 0);
    Connect(sum, 0, output, 0);
    memory->Hold(Ramp(128), 1);
    bench.Recompile();
    ASSERT_TRUE(sum->IsSectionCompiled());
    const int notes[] = {10, 20, 30, 40, 50, 60};
    for (int v = 0; v < 6; ++v)
        voices->L2R_VoiceNew(voices->NextTriggerId(), v + 1, notes[v], 100, 0, nullptr, 0);
    float expected = 0;
    for (int note : notes)
        expected += float(note) + 0.5f;
    EXPECT_EQ(bench.Run(output, 4).back(), expected);

    std::vector<float> replacement(128);
    for (size_t i = 0; i < replacement.size(); ++i)
        replacement[i] = 1000.0f + float(i);
    memory->Hold(replacement, 1); // the old memory is freed here
    reader->L2R_TriggerId(reader->NextTriggerId(), 0);
    expected = 0;
    for (int note : notes)
        expected += 1000.0f + float(note);
    EXPECT_EQ(bench.Run(output, 4).back(), expected);
}

} // namespace

#include "stream/primitives/CInstStreamFloatArrayRead.h"
#include "stream/primitives/CInstStreamTableRead.h"

namespace {

constexpr int kFloatArraySource = 9402;

TEST(StreamWaveTest, TheFloatArrayReaderCopiesAtMost2048Entries)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    TestCatalogue& c = bench.Catalogue();
    c.Define(kFloatArraySource, {}, {ctFloatArray});
    c.Register<CValueInst>(kFloatArraySource);
    c.Define(1129, {ctFloatArray, ctStream}, {ctStream});
    c.Register<CInstStreamFloatArrayRead>(1129);
    auto* array = bench.Create<CValueInst>(kFloatArraySource);
    auto* reader = bench.Create<CInstStreamFloatArrayRead>(1129);
    CLaneSource* index = bench.Source(false);
    Connect(array, 0, reader, 0);
    Connect(index, 0, reader, 1);
    Connect(reader, 0, bench.output, 0);
    bench.Recompile();

    std::vector<float> long_(5000);
    for (size_t i = 0; i < long_.size(); ++i)
        long_[i] = float(i) + 0.5f;
    array->floats = long_;
    reader->L2R_TriggerId(reader->NextTriggerId(), 1);
    array->floats = std::vector<float>{-1, -2, -3};
    reader->L2R_TriggerId(reader->NextTriggerId(), 0);
    array->floats = std::vector<float>{};
    reader->L2R_TriggerId(reader->NextTriggerId(), 0); // empty: nothing changes
    array->floats.reset();
    reader->L2R_TriggerId(reader->NextTriggerId(), 0); // missing: nothing changes
    EXPECT_EQ(reader->GetTable()[2], -3.0f);
    EXPECT_EQ(reader->GetTable()[3], 3.5f);
    EXPECT_EQ(reader->GetTable()[2047], 2047.5f);
    bench.SetFloats(index, {2.6f, -1.0f, 1.0f, 2048.0f});
    bench.Step();
    EXPECT_EQ(bench.Bits32(reader), FloatBits({3.5, 2047.5, -2, -1}));
}

TEST(StreamWaveTest, TheTableReaderTakesItsGeometryFromTheMemorySize)
{
    ScopedEngineSettings settings;
    WaveRig rig;
    auto* reader = rig.Build<CInstStreamTableRead>(1184, {ctStream, ctStream, ctStreamBoolean}, 1);
    rig.memory->Hold(std::vector<float>(8388608 / 4, 0.0f), 1);
    rig.Compile();
    reader->L2R_TriggerId(reader->NextTriggerId(), 0);
    const CInstStreamTableRead::Geometry& g = reader->GetGeometry();
    EXPECT_EQ(g.sampleMultiplier[3], 2048.0f);
    EXPECT_EQ(g.sampleMask[0], 2047);
    EXPECT_EQ(g.waveMask[1], 1023);
    EXPECT_EQ(g.waveLimit[2], 1023.0f);
    EXPECT_EQ(g.shift[0], 11);

    // Four waves of eight floats: frequency 0 reads wave round(3 - 0.5) = 2; offset 0.25
    // is position 2, weighted halfway toward entry 3.
    rig.Replace(Ramp(32), 1);
    EXPECT_EQ(g.shift[0], 3);
    rig.bench.SetFloats(rig.sources[0], {0, 0, 0, 0});
    rig.bench.SetFloats(rig.sources[1], {0.25f, 0, 0.25f, 0});
    rig.bench.Step();
    const float lower = 18.5f, upper = 19.5f;
    EXPECT_EQ(rig.Out(0)[0], double(lower + (lower - upper) * -0.5f));
    EXPECT_EQ(rig.Out(0)[1], double(16.5f + (16.5f - 17.5f) * -0.5f));

    // Too small for a wave pair: output and phase hold.
    rig.Replace(Ramp(1), 1);
    rig.bench.Step();
    EXPECT_EQ(rig.Out(0)[0], double(lower + (lower - upper) * -0.5f));
}

} // namespace

namespace {

constexpr int kMemArrayType = 9403;

// A memory array component: answers the blocks of memories it owns.
class CMemArraySource : public CInst {
public:
    using CInst::CInst;
    MemArray* R2L_GetMemArray(CallId, int16_t) override { return &array; }
    void Add(std::vector<float> values, int channels)
    {
        floats.push_back(std::make_unique<std::vector<float>>(std::move(values)));
        blocks.push_back(std::make_unique<CMemBlock>(reinterpret_cast<BYTE*>(floats.back()->data()),
                                                     int32_t(floats.back()->size() * 4), channels));
        array.push_back(blocks.back().get());
    }
    std::vector<std::unique_ptr<std::vector<float>>> floats;
    std::vector<std::unique_ptr<CMemBlock>> blocks;
    MemArray array;
};

TEST(StreamWaveTest, TheArrayReaderStopsAtALaneWithoutChannels)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    TestCatalogue& c = bench.Catalogue();
    c.Define(kMemArrayType, {}, {ctMemArray});
    c.Register<CMemArraySource>(kMemArrayType);
    c.Define(1183, {ctMemArray, ctStream, ctStream}, {ctStream, ctStream});
    c.Register<CInstStreamWaveArrayRead>(1183);
    auto* memories = bench.Create<CMemArraySource>(kMemArrayType);
    auto* reader = bench.Create<CInstStreamWaveArrayRead>(1183);
    CLaneSource* wave = bench.Source(false);
    CLaneSource* position = bench.Source(false);
    Connect(memories, 0, reader, 0);
    Connect(wave, 0, reader, 1);
    Connect(position, 0, reader, 2);
    Connect(reader, 0, bench.output, 0);
    memories->Add(Ramp(10), 1);                   // memory 0: mono
    memories->Add(Ramp(10), 2);                   // memory 1: stereo, 5 frames
    memories->Add(Ramp(10), 0);                   // memory 2: no channels
    bench.Recompile();
    // Lane 0 memory 1 at 7 (clamped to frame 4), lane 1 memory 0 at 3.4, lane 2 memory 5
    // (clamped to 2), lane 3 memory -1 (clamped to 0) at 2.
    bench.SetFloats(wave, {1, 0, 2, -1});
    bench.SetFloats(position, {7, 3.4f, 1, 2});
    bench.Step();
    EXPECT_EQ(bench.Bits32(reader, 0), FloatBits({0, 0, 0, 2.5}));
    EXPECT_EQ(bench.Bits32(reader, 1), FloatBits({0, 0, 0, 2.5}));
    // With lane 2 on a memory with channels every lane reads.
    bench.SetFloats(wave, {1, 0, 1, -1});
    bench.Step();
    EXPECT_EQ(bench.Bits32(reader, 0), FloatBits({8.5, 3.5, 2.5, 2.5}));
    EXPECT_EQ(bench.Bits32(reader, 1), FloatBits({9.5, 3.5, 3.5, 2.5}));
    // Lane 2 without channels again: lane 3 updates, lanes 2 to 0 keep their values.
    bench.SetFloats(wave, {0, 0, 2, 0});
    bench.SetFloats(position, {0, 0, 0, 9});
    bench.Step();
    EXPECT_EQ(bench.Bits32(reader, 0), FloatBits({8.5, 3.5, 2.5, 9.5}));
    EXPECT_EQ(reader->GetTypeId(), 1183);
}

} // namespace
