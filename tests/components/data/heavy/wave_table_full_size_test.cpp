// The largest wave table set: 20000 samples give N = 16384 and 8192 tables, 512 MiB.
#include "components/data/memory/CInstWaveTables.h"

#include "tests/components/data/memory/MemBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Both cosines have a period that divides n, so samples 16384 to 19999 repeat the start of the
// wave and the first n samples hold whole periods.
TEST(WaveTableFullSize, TwentyThousandSamples)
{
    MemBench bench;
    auto* table = bench.Make<CInstCreateWaveTable>(1178);
    CValueInst* wave = bench.Feed(table, 0, ctFloatArray);
    const int n = 16384;
    std::vector<float> samples(20000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(std::cos(2 * std::numbers::pi * double(i) / n) + 0.5 * std::cos(6 * std::numbers::pi * double(i) / n));
    wave->floats = samples;
    table->L2R_TriggerId(bench.NewId(), 3);
    const CMemBlock* block = table->R2L_GetMem(bench.NewId(), 0);
    ASSERT_NE(block, nullptr);
    // 4 bytes * 16384 samples * 8192 tables = 536870912 bytes.
    EXPECT_EQ(int64_t(block->GetSize()), int64_t(4) * n * (n / 2));
    const auto* tables = reinterpret_cast<const float*>(block->GetData());
    // A step of 97 checks 169 positions in each of the two tables compared.
    for (int i = 0; i < n; i += 97) {
        const double fundamental = std::cos(2 * std::numbers::pi * i / n);
        // The table at offset n holds the fundamental alone; the third harmonic of the input must
        // be gone from it.
        ASSERT_NEAR(tables[n + i], fundamental, 1e-5) << i;                       // table 1
        // Table 8191 starts at float 8191 * 16384 = 134201344 and must still carry both harmonics,
        // so it equals the input.
        ASSERT_NEAR(tables[int64_t(8191) * n + i], samples[size_t(i)], 1e-5) << i; // the last
    }
}

} // namespace
