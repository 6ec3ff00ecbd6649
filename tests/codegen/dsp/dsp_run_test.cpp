// Translated code run as a sound process runs it: the per-sample behaviour of blocks,
// the built-in functions at table points, array scatter and gather with lane
// selections, loops, and the guarded integer operations.
#include "DspRunKit.h"

#include "codegen/asm/image/WaveTables.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// T is deduced from the pointer alone, since a braced list takes no part in deduction. The listed
// values must therefore fit the variable's type without narrowing, and the pointer must have four
// lanes behind it.
template <class T> void SetLanes(T* lanes, std::array<T, 4> values)
{
    std::memcpy(lanes, values.data(), sizeof(T) * 4);
}

// Returned as an array so that one comparison covers all four lanes. It compares values, not bits:
// 0 equals -0, and a NaN would never match.
template <class T> std::array<T, 4> Lanes(const T* lanes)
{
    std::array<T, 4> values;
    std::memcpy(values.data(), lanes, sizeof(T) * 4);
    return values;
}

// Distance in units in the last place between two floats of the same sign.
int FloatUlps(float a, float b)
{
    // Neighbouring floats of one sign have neighbouring bit patterns, so the integer difference
    // counts the steps between them: 1.0f is 0x3F800000 and the next float 0x3F800001, one apart.
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    return std::abs(ia - ib);
}

// Lane 0 starts from the 10 that the stage block sets, adds 1 per sample and is held at samples 0
// and 4: 10 + 1 = 11, then 10 + 5 = 15. Samples between show the held value while acc goes on
// growing. Had the stage block run on each sample, the output would stay at 11.
TEST(DspRun, StageZeroRunsOnceAndHopBlockEveryFourthSample)
{
    DspProgram p;
    ASSERT_EQ(p.Build("streamin in0;\nstreamout out0;\nfloat acc = 0;\nfloat held;\n"
                      "stage(0) { acc = 10; }\nacc = acc + in0;\nhop(4) { held = acc; }\n"
                      "out0 = held;\n"),
              "");
    SetLanes(p.Float("in0"), {1.0f, 2.0f, 0.5f, -1.0f});
    // Has to precede the samples: it runs the stage block, without which acc would count up from
    // its declared 0.
    p.RunInit();
    for (int sample = 0; sample < 8; ++sample) {
        p.RunSample(sample);
        const std::array<float, 4> expected = sample < 4
                                                  ? std::array<float, 4>{11, 12, 10.5f, 9}
                                                  : std::array<float, 4>{15, 20, 12.5f, 5};
        EXPECT_EQ(Lanes(p.Float("out0")), expected) << "sample " << sample;
    }
}

TEST(DspRun, RoundingFunctionsAndSignOfNegativeZero)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float a, z; int fl, ce, ro, tr; float sg, sf;\n"
                      "fl = floor(a); ce = ceil(a); ro = round(a); tr = trunc(a);\n"
                      "sg = sign(z); sf = sign(-0.0);"),
              "");
    // Negative halves tell the four functions apart: -2.5 gives -3 by floor but -2 by ceil, round
    // and trunc, while 2.5 rounds to 2 and has a ceiling of 3.
    SetLanes(p.Float("a"), {-1.5f, 1.5f, 2.5f, -2.5f});
    SetLanes(p.Float("z"), {-0.0f, 0.0f, -3.0f, 5.0f});
    p.RunSample(0);
    EXPECT_EQ(Lanes(p.Int("fl")), (std::array<int32_t, 4>{-2, 1, 2, -3}));
    EXPECT_EQ(Lanes(p.Int("ce")), (std::array<int32_t, 4>{-1, 2, 3, -2}));
    // Halves go to the even neighbour at run time.
    EXPECT_EQ(Lanes(p.Int("ro")), (std::array<int32_t, 4>{-2, 2, 2, -2}));
    EXPECT_EQ(Lanes(p.Int("tr")), (std::array<int32_t, 4>{-1, 1, 2, -2}));
    // The result follows the sign bit, so zero gives 1 or -1 and never 0. The literal -0.0 in the
    // text has to keep its sign through translation for the next line to hold.
    EXPECT_EQ(Lanes(p.Float("sg")), (std::array<float, 4>{-1, 1, -1, 1}));
    EXPECT_EQ(Lanes(p.Float("sf")), (std::array<float, 4>{-1, -1, -1, -1}));
}

TEST(DspRun, PowerExponentialAndLogarithmsAtTablePoints)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float b, e, x, l; float pw, ex, ln_, l2, l10;\n"
                      "pw = pow(b, e); ex = exp(x); ln_ = ln(l); l2 = log2(l); l10 = log10(l);"),
              "");
    SetLanes(p.Float("b"), {2.0f, 2.0f, 9.0f, 10.0f});
    SetLanes(p.Float("e"), {10.0f, 0.5f, 0.5f, -1.0f});
    SetLanes(p.Float("x"), {0.0f, 1.0f, -1.0f, 2.0f});
    SetLanes(p.Float("l"), {1.0f, 2.0f, 8.0f, 100.0f});
    p.RunSample(0);
    // Expected values are computed in double and rounded to float once, and each row states how
    // many float steps its function may be off. None of them is negative, as the distance function
    // needs both sides to have the same sign.
    const struct {
        const char* name;
        std::array<double, 4> expected;
        int ulps;
    } rows[] = {
        {"pw", {1024, std::sqrt(2.0), 3, 0.1}, 2},
        // exp goes through e as a float constant.
        {"ex", {1, std::exp(1.0), std::exp(-1.0), std::exp(2.0)}, 4},
        {"ln_", {0, std::log(2.0), std::log(8.0), std::log(100.0)}, 1},
        {"l2", {0, 1, 3, std::log2(100.0)}, 1},
        {"l10", {0, std::log10(2.0), std::log10(8.0), 2}, 1},
    };
    for (const auto& row : rows) {
        const std::array<float, 4> got = Lanes(p.Float(row.name));
        for (int lane = 0; lane < 4; ++lane) {
            EXPECT_LE(FloatUlps(got[lane], float(row.expected[lane])), row.ulps)
                << row.name << " lane " << lane << ": " << got[lane];
        }
    }
}

TEST(DspRun, PeriodicFunctionsReadTheSineTable)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float ph, s, c, t; s = sin1(ph); c = cos1(ph); t = tan1(ph);"), "");
    // A phase of 1 spans 65536 table steps, so 1/16 lands on 4096 and 3/16 on 12288. These phases
    // are exact in binary, which is why the results can be compared for equality.
    const std::array<int, 4> index = {0, 4096, 8192, 12288};
    SetLanes(p.Float("ph"), {0.0f, 1.0f / 16, 1.0f / 8, 3.0f / 16});
    p.RunSample(0);
    const float* sine = GetSineTableFloat();
    for (int lane = 0; lane < 4; ++lane) {
        const float sinValue = sine[index[lane]];
        // The cosine is the same table read a quarter of 65536 further on, so the last lane reads
        // entry 12288 + 16384 = 28672.
        const float cosValue = sine[index[lane] + 16384];
        EXPECT_EQ(p.Float("s")[lane], sinValue) << lane;
        EXPECT_EQ(p.Float("c")[lane], cosValue) << lane;
        EXPECT_EQ(p.Float("t")[lane], sinValue / cosValue) << lane;
    }
}

TEST(DspRun, ArrayScatterAndGatherFollowTheLaneSelections)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float buf[4], x, g1, g2, g3; int i; double dbuf[4], dg;\n"
                      "buf[i]{0,2} = x; g1 = buf[i]{0,2}; g2 = buf[i](3); g3 = buf[2](3);\n"
                      "dg = dbuf[i]{1,2};"),
              "");
    float* buf = p.Float("buf");
    double* dbuf = p.Double("dbuf");
    // An array element takes four consecutive lanes, so lane k of element e is at 4 * e + k. The
    // value names its own place: 203 is lane 3 of element 2.
    for (int element = 0; element < 4; ++element) {
        for (int lane = 0; lane < 4; ++lane) {
            buf[4 * element + lane] = float(100 * element + lane);
            dbuf[4 * element + lane] = 1000.0 * element + lane;
        }
    }
    SetLanes(p.Int("i"), {0, 1, 2, 3});
    SetLanes(p.Float("x"), {10.0f, 11.0f, 12.0f, 13.0f});
    p.RunSample(0);
    // Lane k goes to lane k of element i[k]; lanes 1 and 3 keep their values.
    EXPECT_EQ(buf[0], 10.0f);
    EXPECT_EQ(buf[4 + 1], 101.0f);
    EXPECT_EQ(buf[8 + 2], 12.0f);
    EXPECT_EQ(buf[12 + 3], 303.0f);
    // Lanes left out of a selection read as zero, whereas the store above left them untouched in
    // memory.
    EXPECT_EQ(Lanes(p.Float("g1")), (std::array<float, 4>{10, 0, 12, 0}));
    // A single lane in parentheses is read for all four results, but each result still uses its
    // own index: lane 3 of elements 0, 1, 2 and 3. With the constant index on the next line, all
    // four get the same 203.
    EXPECT_EQ(Lanes(p.Float("g2")), (std::array<float, 4>{3, 103, 203, 303}));
    EXPECT_EQ(Lanes(p.Float("g3")), (std::array<float, 4>{203, 203, 203, 203}));
    EXPECT_EQ(Lanes(p.Double("dg")), (std::array<double, 4>{0, 1001, 2002, 0}));
}

TEST(DspRun, LoopsRunTheirCountClampedToOneAndTo32768)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float n, c, big, zero; int m; float ci, cb, cz, cl;\n"
                      "c = 0; loop(n) { c = c + 1; }\n"
                      "ci = 0; loop(m) { ci = ci + 1; }\n"
                      "cb = 0; loop(big) { cb = cb + 1; }\n"
                      "cz = 0; loop(zero) { cz = cz + 1; }\n"
                      "cl = 0; loop(3) { loop(2) { cl = cl + 1; } }"),
              "");
    // Lane 0 carries the count under test and is the one lane checked below. The counts cover a
    // float, an integer, one above the upper limit (40000 becomes 32768) and one below the lower
    // (-2 becomes 1). The nested loops must give 3 * 2 = 6, so the inner count may not disturb the
    // outer.
    SetLanes(p.Float("n"), {5.0f, 0.0f, 0.0f, 0.0f});
    SetLanes(p.Int("m"), {3, 0, 0, 0});
    SetLanes(p.Float("big"), {40000.0f, 0.0f, 0.0f, 0.0f});
    SetLanes(p.Float("zero"), {-2.0f, 0.0f, 0.0f, 0.0f});
    p.RunSample(0);
    EXPECT_EQ(p.Float("c")[0], 5.0f);
    EXPECT_EQ(p.Float("ci")[0], 3.0f);
    EXPECT_EQ(p.Float("cb")[0], 32768.0f);
    EXPECT_EQ(p.Float("cz")[0], 1.0f);
    EXPECT_EQ(p.Float("cl")[0], 6.0f);
}

TEST(DspRun, IntegerDivideModuloAndPowerNeverFault)
{
    DspProgram p;
    ASSERT_EQ(p.Build("int i, j, q, r, b, e, pw;\n"
                      "q = i / j; r = i % j; pw = pow(b, e);"),
              "");
    // Division by zero gives 0 for both quotient and remainder. INT_MIN / -1 does not fit in an
    // int and would fault in the processor's divide instruction; here it gives INT_MIN with
    // remainder 0. Otherwise division truncates, so -7 / 2 is -3 with remainder -1.
    SetLanes(p.Int("i"), {7, -7, INT_MIN, 5});
    SetLanes(p.Int("j"), {0, 2, -1, -1});
    SetLanes(p.Int("b"), {2, 1, -1, 3});
    SetLanes(p.Int("e"), {-1, -5, -3, 4});
    p.RunSample(0);
    EXPECT_EQ(Lanes(p.Int("q")), (std::array<int32_t, 4>{0, -3, INT_MIN, -5}));
    EXPECT_EQ(Lanes(p.Int("r")), (std::array<int32_t, 4>{0, -1, 0, 0}));
    // A negative exponent truncates the fraction to 0 unless the base is 1 or -1, where the parity
    // of the exponent decides the sign: -1 to the power -3 is -1.
    EXPECT_EQ(Lanes(p.Int("pw")), (std::array<int32_t, 4>{0, 1, -1, 81}));
    SetLanes(p.Int("b"), {0, -1, 0, -2});
    // INT_MIN has no positive counterpart, so a power that simply negated its exponent would go
    // wrong on the last lane. Zero to a negative power gives 0, and zero to the power 0 gives 1.
    SetLanes(p.Int("e"), {-1, -2, 0, INT_MIN});
    p.RunSample(1);
    EXPECT_EQ(Lanes(p.Int("pw")), (std::array<int32_t, 4>{0, 1, 1, 0}));
}

TEST(DspRun, IndexOfAnyTypeAddressesTheElementItNames)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float buf[4], fromInt, fromDouble, clamped; int k; double d; float f;\n"
                      "fromInt = buf[k]; fromDouble = buf[d]; clamped = buf[f];"),
              "");
    float* buf = p.Float("buf");
    for (int i = 0; i < 16; ++i)
        buf[i] = float(i);
    SetLanes(p.Int("k"), {3, 2, 1, 0});
    SetLanes(p.Double("d"), {1.9, 0.0, 3.0, 2.5});
    SetLanes(p.Float("f"), {7.9f, -2.0f, NAN, 1.0f});
    p.RunSample(0);
    // Every result is 4 * index + lane, so lane 1 with index 2 reads 9. Doubles are truncated,
    // which takes 1.9 to element 1 and 2.5 to element 2.
    EXPECT_EQ(Lanes(p.Float("fromInt")), (std::array<float, 4>{12, 9, 6, 3}));
    EXPECT_EQ(Lanes(p.Float("fromDouble")), (std::array<float, 4>{4, 1, 14, 11}));
    // Indexes are held to elements 0 to 3: 7.9 reads element 3, while -2 and NaN both read element
    // 0.
    EXPECT_EQ(Lanes(p.Float("clamped")), (std::array<float, 4>{12, 1, 2, 7}));
}

TEST(DspRun, DoubleConditionalKeepsEveryBitOfTheChosenValue)
{
    DspProgram p;
    ASSERT_EQ(p.Build("double d1, d2, r; float x, y; r = x < y ? d1 : d2;"), "");
    // The added 2^-40 fits a double but is far below a float's precision, so a value that passed
    // through float on the way would come back as exactly 1.
    const double fine = 1.0 + std::ldexp(1.0, -40);
    SetLanes(p.Double("d1"), {fine, fine, -fine, fine});
    SetLanes(p.Double("d2"), {2.0, 3.0, 4.0, 5.0});
    // The comparison is made on float lanes but has to choose among double lanes. Alternating
    // outcomes show that each decision reaches its own lane: true in lanes 0 and 2, false in 1 and
    // 3.
    SetLanes(p.Float("x"), {0.0f, 1.0f, 0.0f, 1.0f});
    SetLanes(p.Float("y"), {1.0f, 0.0f, 1.0f, 0.0f});
    p.RunSample(0);
    EXPECT_EQ(Lanes(p.Double("r")), (std::array<double, 4>{fine, 3.0, -fine, 5.0}));
}

TEST(DspRun, SelectionsAndFailedCallsLeaveNothingBehind)
{
    DspProgram p;
    ASSERT_EQ(p.Build("float buf[4], min, b, a, i, x, y, c1, c0;\n"
                      // min(2) is first tried as the function and then read as lane 2.
                      "x = b + min(2);\n"
                      // The lane read inside the index belongs to the index.
                      "y = buf[i(2)];\n"
                      "c1 = (1 < 2) ? a : b; c0 = 0 ? a : b;"),
              "");
    float* buf = p.Float("buf");
    for (int i = 0; i < 16; ++i)
        buf[i] = float(100 * (i / 4) + i % 4);
    // The variable shares its name with a function, so the call is tried and given up before lane
    // 2, the 5, is read. Nothing from the attempt may stay behind, and b plus 5 gives 6 to 9.
    SetLanes(p.Float("min"), {0.0f, 0.0f, 5.0f, 0.0f});
    SetLanes(p.Float("b"), {1.0f, 2.0f, 3.0f, 4.0f});
    SetLanes(p.Float("a"), {-1.0f, -2.0f, -3.0f, -4.0f});
    SetLanes(p.Float("i"), {0.0f, 1.0f, 2.0f, 3.0f});
    p.RunSample(0);
    EXPECT_EQ(Lanes(p.Float("x")), (std::array<float, 4>{6, 7, 8, 9}));
    // Lane 2 of i picks element 2 for all lanes, and each lane then reads its own value. Had the
    // selection also applied to the array read, all four would be 202.
    EXPECT_EQ(Lanes(p.Float("y")), (std::array<float, 4>{200, 201, 202, 203}));
    // Both conditions are constants, and the chosen variable must still arrive with all four
    // lanes: a for the true one, b for the false one.
    EXPECT_EQ(Lanes(p.Float("c1")), (std::array<float, 4>{-1, -2, -3, -4}));
    EXPECT_EQ(Lanes(p.Float("c0")), (std::array<float, 4>{1, 2, 3, 4}));
}

} // namespace
