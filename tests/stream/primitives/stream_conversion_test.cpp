// The precision conversions and lane packing rendered through the engine.
#include "stream/primitives/CInstStreamPack.h"
#include "stream/primitives/CInstStreamToDouble.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A signalling NaN comes back quiet from the x87 unit, so the sweep leaves them out.
bool IsSignallingNaN(uint32_t bits)
{
    // The exponent is all ones, the mantissa is not zero and its top bit, the quiet bit, is clear.
    // So 0x7f800001 matches, while 0x7f800000 (infinity) fails the second test and 0x7fc00000
    // (quiet) the third.
    return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0 &&
           (bits & 0x00400000u) == 0;
}

TEST(StreamConversionTest, WideningThenNarrowingKeepsEveryFloat)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* widen = bench.Primitive<CInstStreamToDouble>(520, {ctStream}, {ctStreamDouble});
    auto* narrow = bench.Primitive<CInstStreamDoubleToStream>(521, {ctStreamDouble}, {ctStream});
    CLaneSource* source = bench.Source(false);
    Connect(source, 0, widen, 0);
    Connect(widen, 0, narrow, 0);
    Connect(narrow, 0, bench.output, 0);
    bench.Recompile();
    // Zeros, denormals, the extremes, infinities and a stride through all patterns.
    std::vector<uint32_t> sweep{0u, 0x80000000u, 1u, 0x807fffffu, 0x7f7fffffu, 0xff7fffffu,
                                0x7f800000u, 0xff800000u, 0x7fc00000u};
    // The counter has 64 bits because the bound 2^32 does not fit in 32, where it would wrap and
    // never end. The stride adds 4295 patterns to the 9 above: 4304 in all, so the groups of four
    // below leave none over.
    for (uint64_t bits = 12345; bits < (1ull << 32); bits += 1000003)
        sweep.push_back(uint32_t(bits));
    for (size_t i = 0; i + 4 <= sweep.size(); i += 4) {
        std::array<uint32_t, 4> lanes{sweep[i], sweep[i + 1], sweep[i + 2], sweep[i + 3]};
        // A signalling NaN is replaced by 1.0f rather than skipped, which keeps four lanes in each
        // group.
        for (uint32_t& lane : lanes)
            if (IsSignallingNaN(lane))
                lane = 0x3f800000u;
        std::memcpy(bench.Slot(source, 0), lanes.data(), sizeof lanes);
        bench.Step();
        // Comparing bits instead of floats lets a NaN equal itself and tells -0 from +0.
        ASSERT_EQ(bench.Bits32(narrow), lanes);
    }
}

TEST(StreamConversionTest, NarrowingRoundsOutOfRangeValues)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* narrow = bench.Primitive<CInstStreamDoubleToStream>(521, {ctStreamDouble}, {ctStream});
    CLaneSource* source = bench.Source(true);
    Connect(source, 0, narrow, 0);
    Connect(narrow, 0, bench.output, 0);
    bench.Recompile();
    // 1e300 is past the largest float, about 3.4e38, and becomes infinity with its sign kept;
    // 1e-50 is below the smallest denormal, about 1.4e-45, and becomes 0; 0.1 has no exact float
    // and is rounded.
    bench.SetDoubles(source, {1e300, 1e-50, -1e300, 0.1});
    bench.Step();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(bench.Bits32(narrow), FloatBits({inf, 0.0, -inf, 0.1}));
}

// Four sources with their own value in lane 0 and noise elsewhere, packed and unpacked:
// each comes back in lane 0 of its output, whose other lanes read 0.
template <class Pack, class Unpack>
void CheckPackRoundTrip(bool isDouble)
{
    PrimitiveBench bench;
    const int mono = isDouble ? ctMonoDouble : ctMono;
    const int mono4 = isDouble ? ctMono4Double : ctMono4;
    auto* pack = bench.Primitive<Pack>(isDouble ? 1130 : 205, {mono, mono, mono, mono}, {mono4});
    auto* unpack = bench.Primitive<Unpack>(isDouble ? 1131 : 206, {mono4}, {mono, mono, mono, mono});
    CLaneSource* sources[4];
    for (int k = 0; k < 4; ++k) {
        sources[k] = bench.Source(isDouble);
        Connect(sources[k], 0, pack, k);
    }
    Connect(pack, 0, unpack, 0);
    // Unpack outputs 0 and 2 share input 0 of the bench output, and 1 and 3 share input 1, so all
    // four are linked before the compile.
    for (int k = 0; k < 4; ++k)
        Connect(unpack, k, bench.output, k % 2);
    bench.Recompile();
    for (int k = 0; k < 4; ++k) {
        // Lane 0 holds 1.5, 2.5, 3.5 and 4.5 for the four sources, so swapped signals would show,
        // as would a 99, 98 or 97 leaking from another lane. Floats hold these values exactly, so
        // one table serves both precisions.
        const std::array<double, 4> lanes{1.5 + k, 99, 98, 97};
        if (isDouble)
            bench.SetDoubles(sources[k], lanes);
        else
            bench.SetFloats(sources[k], ToFloats(lanes));
    }
    bench.Step();
    for (int k = 0; k < 4; ++k) {
        const std::array<double, 4> expected{1.5 + k, 0, 0, 0};
        if (isDouble)
            EXPECT_EQ(bench.Bits64(unpack, k), DoubleBits(expected)) << k;
        else
            EXPECT_EQ(bench.Bits32(unpack, k), FloatBits(expected)) << k;
    }
}

TEST(StreamConversionTest, PackThenUnpackReturnsEachSignalInLane0)
{
    ScopedEngineSettings settings;
    CheckPackRoundTrip<CInstStreamPack, CInstStreamUnpack>(false);
    CheckPackRoundTrip<CInstStreamPackDouble, CInstStreamUnpackDouble>(true);
}

} // namespace
