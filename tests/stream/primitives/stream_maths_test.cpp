// The arithmetic, comparison, selection and rounding primitives rendered through the
// engine: every variant, retired ids included, lane by lane and bit for bit.
#include "stream/primitives/CInstStreamCompare.h"
#include "stream/primitives/CInstStreamMath.h"
#include "stream/primitives/CInstStreamRound.h"
#include "stream/primitives/CInstStreamSelect.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each test feeds four-lane inputs to a primitive built under a numeric type id and compares what
// one engine step leaves in its output. The case tables go through CheckLanes, which builds a
// fresh bench, wires the sources, recompiles, fills them, steps once and compares raw bits. One
// row serves the float and the double class, because its values pass through float conversion on
// the float side. The float reciprocal has a test of its own, with a tolerance instead of exact
// bits.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// What the processor writes for an invalid operation (0/0, sqrt of a negative).
const double kDefaultNaN = std::bit_cast<double>(0xfff8000000000000ull);
// -2^31 is what x86 conversions to a 32-bit integer give for an input out of range, whatever its
// sign, so 3e9 and -3e9 both end here. It is exact as float and as double.
constexpr double kIntIndefinite = -2147483648.0;

using Lanes = std::array<double, 4>;

// Builds `T` under typeId (stored as storedId) between two sources (one when unary) and
// checks its lanes. Float classes see the values rounded to float.
template <class T>
void CheckLanes(int typeId, int storedId, bool isDouble, int outputType, const Lanes& in0,
                const Lanes* in1, const Lanes& expected, const Lanes* in2Bits = nullptr)
{
    SCOPED_TRACE(typeId);
    PrimitiveBench bench;
    const int streamType = isDouble ? ctStreamDouble : ctStream;
    std::vector<int> inputs{streamType};
    if (in1)
        inputs.push_back(streamType);
    // A condition needs in1 as well: it is linked to connector 2, which exists only when both
    // operands were declared before it.
    if (in2Bits)
        inputs.push_back(ctStreamBoolean);
    TestCatalogue& c = bench.Catalogue();
    std::vector<TestConnectorEntry> ins, outs{TestConnectorEntry{outputType}};
    for (int type : inputs)
        ins.push_back(TestConnectorEntry{type});
    // A retired id gets the same connectors as the id it is stored as. For 298, both 15 and 298
    // are defined, the class is registered under 298, and the primitive must report 15.
    c.Define(storedId, ins, outs);
    if (typeId != storedId)
        c.Define(typeId, ins, outs);
    c.Register<T>(typeId);
    auto* primitive = bench.Create<T>(typeId);
    EXPECT_EQ(primitive->GetTypeId(), storedId);
    // An absent operand leaves a null source, which the loops below skip. The condition comes from
    // a float source even for the double classes.
    CLaneSource* sources[3] = {bench.Source(isDouble), in1 ? bench.Source(isDouble) : nullptr,
                               in2Bits ? bench.Source(false) : nullptr};
    for (int i = 0; i < 3; ++i)
        if (sources[i])
            Connect(sources[i], 0, primitive, i == 2 ? 2 : i);
    Connect(primitive, 0, bench.output, 0);
    bench.Recompile();
    // A failed ASSERT returns from this helper only, so the caller's loop still runs its remaining
    // cases.
    ASSERT_NE(primitive->GetCodeImage(), nullptr);
    ASSERT_FALSE(primitive->IsErrorMarked());
    const Lanes* values[3] = {&in0, in1, nullptr};
    for (int i = 0; i < 2; ++i) {
        if (!sources[i])
            continue;
        if (isDouble)
            bench.SetDoubles(sources[i], *values[i]);
        else
            bench.SetFloats(sources[i], ToFloats(*values[i]));
    }
    // The condition lanes hold 32-bit patterns written as numbers. A double represents each
    // uint32_t exactly, so the cast restores the pattern: 0.5f arrives as 1056964608.0 and becomes
    // 0x3f000000 again. Copying the bytes avoids a numeric conversion to float.
    if (in2Bits) {
        std::array<uint32_t, 4> bits;
        for (size_t i = 0; i < 4; ++i)
            bits[i] = uint32_t((*in2Bits)[i]);
        std::memcpy(bench.Slot(sources[2], 0), bits.data(), sizeof bits);
    }
    bench.Step();
    // Comparing bits lets an expected NaN match itself and tells 0.0 from -0.0; comparing doubles
    // with == would do neither.
    if (isDouble && outputType == ctStreamDouble)
        EXPECT_EQ(bench.Bits64(primitive), DoubleBits(expected));
    else if (outputType == ctStreamBoolean) {
        // A true lane must have all 32 bits set, for double comparisons too; any nonzero expected
        // value stands for true.
        std::array<uint32_t, 4> masks;
        for (size_t i = 0; i < 4; ++i)
            masks[i] = expected[i] != 0.0 ? 0xffffffffu : 0u;
        EXPECT_EQ(bench.Bits32(primitive), masks);
    } else
        EXPECT_EQ(bench.Bits32(primitive), FloatBits(expected));
}

// The flag `binary` is needed because an all-zero in1 is also a real operand, as in the division
// rows. A floatId of 0 skips the float class.
struct MathCase {
    int floatId, floatStored, doubleId; // doubleId 0: the float class only
    Lanes in0;
    bool binary;
    Lanes in1;
    Lanes expected;
};

// Inputs and finite results are exact in float, so no row depends on rounding. Row 1135 expects
// 0.0 from both 0.0 and -0.0, as 0 - x gives; flipping the sign bit would turn 0.0 into -0.0.
const MathCase kMathCases[] = {
    {15, 15, 522, {1, 2, -3, 0.5}, true, {2, 0.25, 3, -0.5}, {3, 2.25, 0, 0}},
    {298, 15, 0, {1, 2, -3, 0.5}, true, {2, 0.25, 3, -0.5}, {3, 2.25, 0, 0}},
    {295, 295, 524, {1, 2, -3, 0.5}, true, {2, 0.25, 3, -0.5}, {-1, 1.75, -6, 1}},
    {297, 295, 0, {1, 2, -3, 0.5}, true, {2, 0.25, 3, -0.5}, {-1, 1.75, -6, 1}},
    {20, 20, 525, {1, 2, -3, 0.5}, true, {2, 0.25, 3, -0.5}, {2, 0.5, -9, -0.25}},
    {78, 20, 0, {1, 2, -3, 0.5}, true, {2, 0.25, 3, -0.5}, {2, 0.5, -9, -0.25}},
    {294, 294, 1114, {1, -1, 0, 6}, true, {0.0, 0.0, 0.0, -0.0}, {kInf, -kInf, kDefaultNaN, -kInf}},
    {296, 294, 0, {1, -1, 0, 6}, true, {0.0, 0.0, 0.0, -0.0}, {kInf, -kInf, kDefaultNaN, -kInf}},
    // A NaN in either operand, and two zeros, give in1.
    {86, 86, 1118, {1, kNaN, 3, -0.0}, true, {2, 5, kNaN, 0.0}, {1, 5, kNaN, 0.0}},
    {307, 86, 0, {1, kNaN, 3, -0.0}, true, {2, 5, kNaN, 0.0}, {1, 5, kNaN, 0.0}},
    {85, 85, 1119, {1, kNaN, 3, -0.0}, true, {2, 5, kNaN, 0.0}, {2, 5, kNaN, 0.0}},
    {308, 85, 0, {1, kNaN, 3, -0.0}, true, {2, 5, kNaN, 0.0}, {2, 5, kNaN, 0.0}},
    {1133, 1133, 1134, {-1.5, 2, -0.0, -kInf}, false, {}, {1.5, 2, 0.0, kInf}},
    {1135, 1135, 1136, {0.0, 1, -2, -0.0}, false, {}, {0.0, -1, 2, 0.0}},
    {1137, 1137, 1138, {4, 2.25, 0, -1}, false, {}, {2, 1.5, 0, kDefaultNaN}},
    {0, 0, 1132, {4, -0.5, 8, 1}, false, {}, {0.25, -2, 0.125, 1}}, // double reciprocal: exact
};

TEST(StreamMathsTest, EveryArithmeticVariantGivesExactLanes)
{
    ScopedEngineSettings settings;
    for (const MathCase& c : kMathCases) {
        const Lanes* in1 = c.binary ? &c.in1 : nullptr;
        if (c.floatId != 0)
            CheckLanes<CInstStreamMath>(c.floatId, c.floatStored, false, ctStream, c.in0, in1,
                                        c.expected);
        if (c.doubleId != 0)
            CheckLanes<CInstStreamMathDouble>(c.doubleId, c.doubleId, true, ctStreamDouble,
                                              c.in0, in1, c.expected);
    }
}

TEST(StreamMathsTest, FloatReciprocalIsTheEstimate)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* rcp = bench.Primitive<CInstStreamMath>(38, {ctStream}, {ctStream});
    CLaneSource* source = bench.Source(false);
    Connect(source, 0, rcp, 0);
    Connect(rcp, 0, bench.output, 0);
    bench.Recompile();
    bench.SetFloats(source, {4.0f, 4.0f, 0.5f, -8.0f});
    bench.Step();
    const std::array<uint32_t, 4> bits = bench.Bits32(rcp);
    const float exact[4] = {0.25f, 0.25f, 2.0f, -0.125f};
    // Dividing by the exact value makes the bound relative, so one limit fits 2.0 and -0.125
    // alike. For 4.0 the result may lie about 0.00009 either side of 0.25. A wrong sign gives a
    // ratio near -1 and fails.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LE(std::fabs(std::bit_cast<float>(bits[i]) / exact[i] - 1.0f), 1.5f / 4096.0f);
}

struct CompareCase {
    int floatId, floatStored, doubleId;
    Lanes expected; // lanes: 1 vs NaN, 1 vs 1, 2 vs 1, 1 vs 2
};

// Rows 320 and 321 are the lane-by-lane complements of 319 and 318, so they are true for the NaN
// lane, where an ordered greater-than would be false.
const CompareCase kCompareCases[] = {
    {318, 318, 1125, {0, 0, 0, 1}}, {322, 318, 0, {0, 0, 0, 1}},
    {319, 319, 1126, {0, 1, 0, 1}}, {323, 319, 0, {0, 1, 0, 1}},
    {320, 320, 1127, {1, 0, 1, 0}}, {324, 320, 0, {1, 0, 1, 0}},
    {321, 321, 1128, {1, 1, 1, 0}}, {325, 321, 0, {1, 1, 1, 0}},
    {1123, 1123, 1124, {0, 1, 0, 0}},
};

TEST(StreamMathsTest, EveryComparisonGivesLaneMasks)
{
    ScopedEngineSettings settings;
    // The last two lanes hold the same pair in both orders, so swapped operands would show in the
    // ordering rows.
    const Lanes in0{1, 1, 2, 1}, in1{kNaN, 1, 1, 2};
    for (const CompareCase& c : kCompareCases) {
        CheckLanes<CInstStreamCompare>(c.floatId, c.floatStored, false, ctStreamBoolean, in0,
                                       &in1, c.expected);
        if (c.doubleId != 0)
            CheckLanes<CInstStreamCompareDouble>(c.doubleId, c.doubleId, true, ctStreamBoolean,
                                                 in0, &in1, c.expected);
    }
}

TEST(StreamMathsTest, SelectTakesInput1WhereTheConditionIsNotZero)
{
    ScopedEngineSettings settings;
    // A true mask, false, 0.5 (not a mask) and -0.0.
    const Lanes condition{double(0xffffffffu), 0, double(std::bit_cast<uint32_t>(0.5f)),
                          double(0x80000000u)};
    // The condition is compared with zero as a float, not used as a bit mask: 0.5 picks the whole
    // 30 instead of mixing bits of 3 and 30, and -0.0 equals zero and keeps 4. The true mask is a
    // NaN as a float, which also counts as not zero.
    const Lanes in0{1, 2, 3, 4}, in1{10, 20, 30, 40}, expected{10, 2, 30, 4};
    CheckLanes<CInstStreamSelect>(1139, 1139, false, ctStream, in0, &in1, expected, &condition);
    CheckLanes<CInstStreamSelectDouble>(1140, 1140, true, ctStreamDouble, in0, &in1, expected,
                                        &condition);
}

TEST(StreamMathsTest, RoundingNearestAndTowardZero)
{
    ScopedEngineSettings settings;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The -0.5 lane must give positive
    // zero, since an integer on the way keeps no sign for zero.
    const Lanes nearestIn{2.5, 3.5, -0.5, 3e9}, nearest{2, 4, 0.0, kIntIndefinite};
    // These lanes drop the fraction: -1.5 gives -1, where rounding down would give -2.
    const Lanes floorIn{-0.5, -1.5, 1.9, -3e9}, floor{0.0, -1, 1, kIntIndefinite};
    // One class serves both roundings, and the type id it is built under selects which.
    CheckLanes<CInstStreamRound>(1121, 1121, false, ctStream, nearestIn, nullptr, nearest);
    CheckLanes<CInstStreamRound>(1122, 1122, false, ctStream, floorIn, nullptr, floor);
    CheckLanes<CInstStreamRoundDouble>(523, 523, true, ctStreamDouble, nearestIn, nullptr, nearest);
    CheckLanes<CInstStreamRoundDouble>(1120, 1120, true, ctStreamDouble, floorIn, nullptr, floor);
}

} // namespace
