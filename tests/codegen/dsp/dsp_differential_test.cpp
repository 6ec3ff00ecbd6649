// Folding against run time. Every expression of a generated table is translated twice:
// once over variables, assembled and run, and once over the same values written as
// literals, which the translator folds at translation time into a constant of the
// result's type. Lane by lane the two must agree within the stated tolerance (masks and
// NaNs bit for bit, no tolerance for ints). Where folding and run time are meant to
// differ, each difference has its own case with both results.
#include "DspRunKit.h"

#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/dsp/DspConstantText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Distance in units in the last place; the two zeros are equal, and a NaN is equal
// only to the same bits.
template <class T, class Bits> int64_t Ulps(T a, T b)
{
    Bits ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    if (std::isnan(a) || std::isnan(b))
        return ia == ib ? 0 : INT64_MAX;
    if (a == b)
        return 0;
    if (std::signbit(a) != std::signbit(b))
        return INT64_MAX;
    return ia > ib ? int64_t(ia - ib) : int64_t(ib - ia);
}

struct Pair {
    double a;
    double b;
};

struct DiffCase {
    const char* type;       // "float", "double", "int"
    const char* expression; // over A and B
    std::vector<Pair> values;
    int ulps;
};

std::string Substitute(std::string expression, const std::string& a, const std::string& b)
{
    std::string out;
    for (const char c : expression)
        out += c == 'A' ? a : c == 'B' ? b : std::string(1, c);
    return out;
}

// A double constant whose value is exactly a float is written as that float's shortest
// text, and so reads back as the decimal number the float shows.
double AsDoubleConstant(double value)
{
    if (!std::isfinite(value) || double(float(value)) != value)
        return value;
    return ParseDoubleLiteral(DspConstantText(value, 1).c_str());
}

std::string Literal(double value)
{
    return "(" + DspConstantText(value, 0) + ")";
}

// Every decimal literal is a float, so the variables hold the literals' values.
template <class T> void SetLane(T* lanes, int lane, double value)
{
    lanes[lane] = T(float(value));
}

template <class T> std::array<T, 4> Read(T* lanes)
{
    std::array<T, 4> out;
    std::memcpy(out.data(), lanes, sizeof out);
    return out;
}

// The results of the expression over variables and over literals, four pairs at a time.
template <class T>
void RunBoth(const DiffCase& c, size_t first, std::array<T, 4>& run, std::array<T, 4>& fold)
{
    const std::string type = c.type;
    DspProgram variables;
    ASSERT_EQ(variables.Build(type + " A_, B_, r; r = " + Substitute(c.expression, "A_", "B_") + ";"),
              "")
        << c.expression;
    std::string folded = type + " r;";
    for (int lane = 0; lane < 4; ++lane) {
        const Pair& v = c.values[std::min(first + size_t(lane), c.values.size() - 1)];
        SetLane(variables.Lanes<T>("A_"), lane, v.a);
        SetLane(variables.Lanes<T>("B_"), lane, v.b);
        folded += " r{" + std::to_string(lane) + "} = " +
                  Substitute(c.expression, Literal(v.a), Literal(v.b)) + ";";
    }
    variables.RunSample(0);
    DspProgram constants;
    ASSERT_EQ(constants.Build(folded), "") << folded;
    EXPECT_EQ(constants.Text().find(" Operator\r\nmov"), std::string::npos) << "not folded: " << folded;
    constants.RunSample(0);
    run = Read(variables.Lanes<T>("r"));
    fold = Read(constants.Lanes<T>("r"));
}

const std::vector<Pair> kFloats = {{1.5, 2},     {-3.25, 0.5},   {1e10, 3},  {0.1, 0.2},
                                   {-7, -7},     {123.456, -1e-3}, {2, 8},   {1e-20, 1e20}};
const std::vector<Pair> kPositive = {{2, 10}, {2, 0.5}, {9, 0.5}, {10, -1},
                                     {0.5, 3}, {3.7, 1.3}, {100, -0.25}, {1.01, 2}};
const std::vector<Pair> kSmall = {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {-3.5, 0}, {4.25, 0}, {0.001, 0}, {-5, 0}};
const std::vector<Pair> kInts = {{7, 2},   {-7, 2},  {7, -2},  {-7, -2},
                                 {1000, 37}, {-65536, 255}, {0, 5}, {123456, -789}};
const std::vector<Pair> kSmallInts = {{2, 0}, {-3, 0}, {0, 0}, {1, 0}, {-1, 0}, {1000, 0}, {-1290, 0}, {7, 0}};
const std::vector<Pair> kNoHalves = {{1.2, 0}, {-1.7, 0}, {2.49, 0}, {-2.51, 0},
                                     {0.0, 0}, {1e6, 0}, {-123.9, 0}, {7.5001, 0}};

// The tolerances: none where both sides round one exact result to the type; the
// x87 sequences of power, exponential and logarithms a few units in the last place.
const DiffCase kCases[] = {
    {"float", "A + B", kFloats, 0},
    {"float", "A - B", kFloats, 0},
    {"float", "A * B", kFloats, 0},
    {"float", "A / B", kFloats, 0},
    {"float", "min(A, B) + max(B, A)", kFloats, 0},
    {"float", "A < B", kFloats, 0},
    {"float", "A <= B", kFloats, 0},
    {"float", "A > B", kFloats, 0},
    {"float", "A >= B", kFloats, 0},
    {"float", "A == B", kFloats, 0},
    {"float", "A != B", kFloats, 0},
    {"float", "A < B ? A : B", kFloats, 0},
    {"float", "sqrt(abs(A))", kFloats, 0},
    {"float", "-A + sign(B)", kFloats, 0},
    {"float", "floor(A) + ceil(B)", kSmall, 0},
    {"float", "trunc(A) + round(A)", kNoHalves, 0},
    {"float", "pow(A, B)", kPositive, 2},
    {"float", "A ^ B", kPositive, 2},
    {"float", "exp(A)", kSmall, 4},
    {"float", "ln(A) + log2(B)", kPositive, 2},
    {"float", "log10(A)", kPositive, 2},
    {"double", "A + B", kFloats, 0},
    {"double", "A * B - A / B", kFloats, 0},
    {"double", "min(A, B) + max(A, B)", kFloats, 0},
    {"double", "A < B", kFloats, 0},
    {"double", "A >= B", kFloats, 0},
    {"double", "A < B ? A : B", kFloats, 0},
    {"double", "sqrt(abs(A)) + sign(B)", kFloats, 0},
    {"double", "floor(A) + ceil(A)", kSmall, 0},
    {"double", "pow(A, B)", kPositive, 16},
    {"double", "A % B", kInts, 0},
    {"int", "A + B", kInts, 0},
    {"int", "A - B", kInts, 0},
    {"int", "A * B", kInts, 0},
    {"int", "A / B", kInts, 0},
    {"int", "A % B", kInts, 0},
    {"int", "min(A, B) + max(A, B)", kInts, 0},
    {"int", "abs(A) + sign(B)", kInts, 0},
    {"int", "-A", kInts, 0},
    {"int", "(A << 3) + (A >> 2) + (A >>> 1)", kInts, 0},
    {"int", "A < B ? A : B", kInts, 0},
    {"int", "pow(A, 3)", kSmallInts, 0},
    {"int", "float(A) / 4", kInts, 0},
};

void PrintTo(const DiffCase& c, std::ostream* os)
{
    *os << c.type << " " << c.expression;
}

class DspDifferential : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DspDifferential, RunTimeAgreesWithTheFold)
{
    const DiffCase& c = GetParam();
    const std::string type = c.type;
    for (size_t first = 0; first < c.values.size(); first += 4) {
        if (type == "float") {
            std::array<float, 4> run, fold;
            RunBoth(c, first, run, fold);
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_LE((Ulps<float, uint32_t>(run[lane], fold[lane])), c.ulps)
                    << c.expression << " pair " << first + size_t(lane) << ": " << run[lane]
                    << " vs " << fold[lane];
        } else if (type == "double") {
            std::array<double, 4> run, fold;
            RunBoth(c, first, run, fold);
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_LE((Ulps<double, uint64_t>(AsDoubleConstant(run[lane]), fold[lane])), c.ulps)
                    << c.expression << " pair " << first + size_t(lane) << ": " << run[lane]
                    << " vs " << fold[lane];
        } else {
            std::array<int32_t, 4> run, fold;
            RunBoth(c, first, run, fold);
            EXPECT_EQ(run, fold) << c.expression << " from pair " << first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DspDifferential, ::testing::ValuesIn(kCases));

// Where the fold and the generated code are meant to give different results.
struct Difference {
    const char* name;
    const char* type;
    const char* expression;
    Pair values;
    double folded;
    double atRunTime;
};

const Difference kDifferences[] = {
    // The fold works on the bits of doubles, the code on the bits of floats.
    {"BitwiseOnDoublePatterns", "float", "A & B", {1.5, 3}, 0.0, 5.877471754111438e-39},
    // A fold's true is a NaN, which no int holds; the code's true is -1.
    {"ComparisonStoredAsInt", "int", "A < B", {1, 2}, -2147483648.0, -1},
    {"IntOverflow", "int", "A * B", {65536, 65536}, -2147483648.0, 0},
    {"ShiftCountOf32OrMore", "int", "A << 40", {1, 0}, 256, 0},
    {"RoundOfHalves", "float", "round(A)", {2.5, 0}, 3, 2},
    {"FloatModulo", "float", "A % B", {1e9, 7}, 6, 64},
    {"IntDivideByZero", "int", "A / B", {7, 0}, -2147483648.0, 0},
};

class DspFoldDifference : public ::testing::TestWithParam<Difference> {};

TEST_P(DspFoldDifference, FoldAndRunTimeEachGiveTheirOwnResult)
{
    const Difference& d = GetParam();
    const DiffCase c{d.type, d.expression, {d.values}, 0};
    const std::string type = d.type;
    if (type == "float") {
        std::array<float, 4> run, fold;
        RunBoth(c, 0, run, fold);
        EXPECT_EQ(fold[0], float(d.folded));
        EXPECT_EQ(run[0], float(d.atRunTime));
    } else {
        std::array<int32_t, 4> run, fold;
        RunBoth(c, 0, run, fold);
        EXPECT_EQ(fold[0], int32_t(d.folded));
        EXPECT_EQ(run[0], int32_t(d.atRunTime));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DspFoldDifference, ::testing::ValuesIn(kDifferences),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
