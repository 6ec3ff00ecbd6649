// Band-limited wave tables and mipmaps.
#include "components/data/memory/CInstWaveTables.h"

#include "tests/components/data/memory/MemBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using Floats = std::vector<float>;

// Limits start unfed with values, so a test that leaves them alone gets the default set of tables.
// As in any class, the members are initialised in declaration order, and table has to precede
// everything wired to it.
struct TableRig {
    explicit TableRig(MemBench& bench)
        : bench(bench),
          table(bench.Make<CInstCreateWaveTable>(1178)),
          wave(bench.Feed(table, 0, ctFloatArray)),
          keepDc(bench.Feed(table, 1, ctBoolean)),
          limits(bench.Feed(table, 2, ctIntArray)),
          out0(bench.Probe(table, 0)),
          out1(bench.Probe(table, 1))
    {
        ArrayBench::Forget({out0, out1});
    }
    void Build() { table->L2R_TriggerId(bench.NewId(), 3); }
    CMemBlock* Block() { return table->R2L_GetMem(bench.NewId(), 0); }
    // Tables lie back to back with n floats each, so table 3 of 64 samples is floats 192 to 255.
    // Nothing is checked here: the block must exist and hold at least (k + 1) * n floats.
    Floats Table(int k, int n)
    {
        const Floats all = BlockFloats(Block());
        return Floats(all.begin() + k * n, all.begin() + (k + 1) * n);
    }

    MemBench& bench;
    CInstCreateWaveTable* table;
    CValueInst* wave;
    CValueInst* keepDc;
    CValueInst* limits;
    CProbeInst* out0;
    CProbeInst* out1;
};

// 0.5 + cos(h1) + 0.5 cos(3 h1) + 0.25 cos(4 h1) over n samples.
Floats Harmonics(int n, int upTo, bool dc)
{
    Floats wave(static_cast<size_t>(n));
    // The index is the harmonic number, with 0 for the constant part. The loop below stops at 4 so
    // that a larger upTo does not read past the array.
    const double amplitude[] = {dc ? 0.5 : 0.0, 1, 0, 0.5, 0.25};
    for (int i = 0; i < n; ++i) {
        double v = 0;
        for (int h = 0; h <= std::min(upTo, 4); ++h)
            v += amplitude[h] * (h == 0 ? 1.0 : std::cos(2 * std::numbers::pi * h * i / n));
        wave[size_t(i)] = float(v);
    }
    return wave;
}

void ExpectNear(const Floats& got, const Floats& want)
{
    // A failed ASSERT leaves only this helper, not the calling test. The size check comes first so
    // that the loop cannot index past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_NEAR(got[i], want[i], 1e-5f) << i;
}

TEST(CreateWaveTable, SizesFromTheWaveLength)
{
    struct Case {
        int samples;
        int wantN; // 0: no block
        int wantTables;
    };
    // The table length is the largest power of two that fits in the wave, and there are half as
    // many tables: 1000 samples give 512 and 256. One sample is too few for a table.
    const Case cases[] = {{1000, 512, 256}, {64, 64, 32}, {2, 2, 1}, {1, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        MemBench bench;
        TableRig rig(bench);
        rig.wave->floats = Floats(size_t(c.samples), 0.5f);
        rig.Build();
        EXPECT_EQ(rig.out0->triggers.size(), 1u);
        ASSERT_EQ(rig.out1->triggers.size(), 1u);
        // Both outputs must carry the same trigger id, so that listeners can see the two as one
        // event.
        EXPECT_EQ(rig.out0->triggers[0].id, rig.out1->triggers[0].id);
        CMemBlock* block = rig.Block();
        ASSERT_EQ(block != nullptr, c.wantN > 0);
        if (block) {
            EXPECT_EQ(block->GetSize(), 4 * c.wantN * c.wantTables);
            EXPECT_EQ(block->GetChannels(), 1);
        }
    }
}

TEST(CreateWaveTable, TablesKeepHarmonicsUpToTheirLimit)
{
    const int n = 64;
    MemBench bench;
    TableRig rig(bench);
    rig.wave->floats = Harmonics(n, 4, true);
    rig.Build();
    // Without limits table k keeps harmonics up to k, so table 0 has only the constant part, and
    // that is removed while keepDc is off.
    ExpectNear(rig.Table(0, n), Floats(n, 0.0f));
    ExpectNear(rig.Table(1, n), Harmonics(n, 1, false));
    ExpectNear(rig.Table(3, n), Harmonics(n, 3, false));
    rig.keepDc->boolValue = true;
    rig.Build();
    ExpectNear(rig.Table(0, n), Floats(n, 0.5f));
    ExpectNear(rig.Table(31, n), Harmonics(n, 4, true));

    // Limits are raised to 0 and lowered to N / 2.
    rig.keepDc->boolValue = false;
    // Three limits give three tables in the same order. They act as 3, 0 and 32, and 32 keeps the
    // whole wave because its highest harmonic is 4.
    rig.limits->ints = std::vector<int>{3, -2, 1000};
    rig.Build();
    ASSERT_EQ(rig.Block()->GetSize(), 4 * n * 3);
    ExpectNear(rig.Table(0, n), Harmonics(n, 3, false));
    ExpectNear(rig.Table(1, n), Floats(n, 0.0f));
    ExpectNear(rig.Table(2, n), Harmonics(n, 4, false));
}

// The tables are rebuilt into the other of two buffers; the same N and T alternate
// between the two, a new table count makes a new one.
TEST(CreateWaveTable, RebuildsAlternateBetweenTwoBuffers)
{
    MemBench bench;
    TableRig rig(bench);
    rig.wave->floats = Harmonics(64, 4, true);
    rig.Build();
    // The pointer is kept for comparing addresses only; the bytes behind it are not read after
    // later builds.
    const BYTE* first = rig.Block()->GetData();
    rig.Build();
    const BYTE* second = rig.Block()->GetData();
    EXPECT_NE(first, second);
    rig.Build();
    EXPECT_EQ(rig.Block()->GetData(), first);
    rig.limits->ints = std::vector<int>{1, 2};
    rig.Build();
    EXPECT_EQ(rig.Block()->GetSize(), 4 * 64 * 2);
}

// 4 x T x N above a block's int32 size gives no block, and both outputs still fire.
TEST(CreateWaveTable, ATableSetTooLargeForABlockGivesNone)
{
    MemBench bench;
    TableRig rig(bench);
    rig.wave->floats = Floats(16384, 0.5f);
    // 4 x 40000 x 16384 is 2,621,440,000 bytes, above the int32 limit of 2,147,483,647.
    rig.limits->ints = std::vector<int>(40000, 1);
    rig.Build();
    EXPECT_EQ(rig.Block(), nullptr);
    EXPECT_EQ(rig.out0->triggers.size(), 1u);
    EXPECT_EQ(rig.out1->triggers.size(), 1u);
}

struct MipmapRig {
    explicit MipmapRig(MemBench& bench)
        : bench(bench),
          mipmap(bench.Make<CInstMemToMipmap>(448)),
          source(bench.FeedMem(mipmap, 0)),
          samples(bench.Feed(mipmap, 1, ctInt)),
          cutoff(bench.Feed(mipmap, 2, ctFloat)),
          perOctave(bench.Feed(mipmap, 3, ctFloat)),
          stages(bench.Feed(mipmap, 4, ctInt)),
          spectrum(bench.Feed(mipmap, 5, ctBoolean)),
          probe(bench.Probe(mipmap))
    {
        ArrayBench::Forget({probe});
    }
    void Build() { mipmap->L2R_TriggerId(bench.NewId(), 0); }
    MemArray* Waves() { return mipmap->R2L_GetMemArray(bench.NewId(), 0); }

    MemBench& bench;
    CInstMemToMipmap* mipmap;
    CMemSourceInst* source;
    CValueInst* samples;
    CValueInst* cutoff;
    CValueInst* perOctave;
    CValueInst* stages;
    CValueInst* spectrum;
    CProbeInst* probe;
};

// Despite the name this is a sine, advancing 0.37 radians a sample, or about 17 samples a period.
// It gives the filters something to change, and calling it again gives the same values.
Floats Ramp(size_t n)
{
    Floats v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = std::sin(float(i) * 0.37f);
    return v;
}

TEST(MemToMipmap, LevelCounts)
{
    struct Case {
        int samples;
        float perOctave;
        size_t wantWaves;
    };
    // 900 samples: 3 waves of 300 give log2(150) = 7.2 octaves.
    const Case cases[] = {{300, 1, 21}, {300, 2, 42}, {1, 1, 0}, {300, -1, 0}, {300, NAN, 0},
                          {300, INFINITY, 0}, {0, 1, 0}, {1000, 1, 0},
                          // levels x waves x samples above a block's int32 size: none
                          {300, 1e6f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " " << c.perOctave);
        MemBench bench;
        TestBlock block = TestBlock::Floats(Ramp(900), 1);
        MipmapRig rig(bench);
        rig.source->block = block.block.get();
        rig.samples->intValue = c.samples;
        rig.perOctave->floatValue = c.perOctave;
        rig.Build();
        EXPECT_EQ(rig.probe->triggers.size(), 1u);
        MemArray* waves = rig.Waves();
        // A null array and an empty one both count as no waves, so the test does not fix which of
        // them is returned.
        ASSERT_EQ(waves ? waves->size() : 0u, c.wantWaves);
        for (size_t i = 0; i < c.wantWaves; ++i) {
            EXPECT_EQ((*waves)[i]->GetSize(), 4 * c.samples);
            EXPECT_EQ((*waves)[i]->GetChannels(), 0);
        }
    }
}

TEST(MemToMipmap, FilterAndSpectrumLevels)
{
    MemBench bench;
    const Floats source = Ramp(900);
    TestBlock block = TestBlock::Floats(source, 1);
    MipmapRig rig(bench);
    rig.source->block = block.block.get();
    rig.samples->intValue = 300;
    rig.perOctave->floatValue = 1;
    rig.cutoff->floatValue = 5000;
    rig.Build();
    // Waves are stored level by level, so wave w of level l is at l * 3 + w. With 0 stages each
    // level must equal the source exactly, whatever the cutoff.
    for (size_t level = 0; level < 7; ++level)
        for (size_t wave = 0; wave < 3; ++wave)
            EXPECT_EQ(BlockFloats(rig.Waves()->at(level * 3 + wave)),
                      Floats(source.begin() + long(wave * 300), source.begin() + long(wave * 300 + 300)))
                << "0 stages copy, level " << level;
    rig.stages->intValue = 9; // lowered to 5
    rig.Build();
    const Floats filtered = BlockFloats(rig.Waves()->at(6 * 3));
    EXPECT_NE(filtered, Floats(source.begin(), source.begin() + 300));
    rig.spectrum->boolValue = true;
    rig.Build();
    // This is the third wave of the last level, which covers source samples 600 to 899.
    const Floats cut = BlockFloats(rig.Waves()->at(6 * 3 + 2));
    for (float v : cut)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_NE(cut, Floats(source.begin() + 600, source.end()));
}

TEST(MemToMipmap, TextsAndUnlinking)
{
    MemBench bench;
    TestBlock block = TestBlock::Floats(Ramp(8), 1);
    auto* mipmap = bench.Make<CInstMemToMipmap>(448);
    auto* source = bench.Make<CMemSourceInst>(MemBench::kMemSource);
    source->block = block.block.get();
    CLink* link = bench.Connect(source, 0, mipmap, 0);
    bench.Feed(mipmap, 1, ctInt)->intValue = 4;
    bench.Feed(mipmap, 3, ctFloat)->floatValue = 1.5f; // trunc(log2(2) * 1.5) = 1 level
    CProbeInst* probe = bench.Probe(mipmap);
    mipmap->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(mipmap->R2L_GetString(bench.NewId(), 0),
              CString("n waves=2\r\nindex\tsize in bytes\r\n0\t\t16\t\r\n1\t\t16\t\r\n"));
    // While the levels stand, the mipmap is registered once as a user of the source block;
    // unlinking has to take that entry away again.
    EXPECT_EQ(block.block->GetUsers().size(), 1u);
    ArrayBench::Forget({probe});
    // The input is fetched before the link is destroyed, because the link must not be asked for it
    // afterwards.
    CConnectorIn* input = link->GetEnd();
    link->Destroy();
    input->OnLinksChanged();
    EXPECT_EQ(mipmap->R2L_GetMemArray(bench.NewId(), 0), nullptr);
    EXPECT_EQ(probe->triggers.size(), 1u);
    EXPECT_TRUE(block.block->GetUsers().empty());
    EXPECT_EQ(mipmap->R2L_GetString(bench.NewId(), 0), CString("n waves=0\r\nindex\tsize in bytes\r\n"));
}

TEST(MemToMipmap, ASourceDestroyedFirstLeavesTheLevelsValid)
{
    MemBench bench;
    // Held by pointer so that the block can be destroyed while the mipmap built from it is still
    // alive.
    auto block = std::make_unique<TestBlock>(TestBlock::Floats(Ramp(8), 1));
    MipmapRig rig(bench);
    rig.source->block = block->block.get();
    rig.samples->intValue = 4;
    rig.perOctave->floatValue = 1;
    rig.Build();
    const Floats before = BlockFloats(rig.Waves()->at(1));
    // The source must let go of the block before it is destroyed, or it would keep a dangling
    // pointer. The levels hold their own samples, so they read the same afterwards.
    rig.source->block = nullptr;
    block.reset();
    EXPECT_EQ(BlockFloats(rig.Waves()->at(1)), before);
}

} // namespace
