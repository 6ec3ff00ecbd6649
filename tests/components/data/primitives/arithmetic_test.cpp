/*
 * Pulls the outputs of the two-operand maths components, Abs and Sum, and compares them with exact
 * expected values. MakeWith builds a component on a DataBench with a value source at each of its
 * two inputs; a test then writes the sources' fields and pulls output 0 through an R2L_ call. Each
 * pull carries a call id, and array results and sums are held per id, so a changed source shows
 * only under a fresh NewId. Triggers go the other way, in through L2R_TriggerId and out to a
 * probe.
 */
#include "components/data/primitives/CInstAllAbs.h"
#include "components/data/primitives/CInstAllArithmetic.h"
#include "components/data/primitives/CInstAllSum.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Same value, NaN equal to NaN and -0.0 apart from 0.0.
bool SameFloat(float a, float b)
{
    // NaN is unequal even to itself, so == alone would fail each case that expects NaN.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // -0.0 == 0.0 holds, so the sign bits are compared too; otherwise a result of -0.0 would pass
    // where 0.0 is expected.
    return a == b && std::signbit(a) == std::signbit(b);
}

// Ties a component class's create function to the type id it is made under; MakeWith hands both to
// the bench. The case tables hold references to the constants below, so those must outlive the
// tests' loops.
struct Operation {
    const char* name;
    InstCreateFunc create;
    int typeId;
};
const Operation kAdd{"Add", &CreateInstOf<CInstAllAdd>, 1042};
const Operation kSub{"Sub", &CreateInstOf<CInstAllSubtract>, 1043};
const Operation kMult{"Mult", &CreateInstOf<CInstAllMultiply>, 1044};
const Operation kDiv{"Div", &CreateInstOf<CInstAllDivide>, 1045};
const Operation kMax{"Max", &CreateInstOf<CInstAllMax>, 1046};
const Operation kMin{"Min", &CreateInstOf<CInstAllMin>, 1047};
const Operation kMod{"Mod", &CreateInstOf<CInstAllModulo>, 1170};
const Operation kAtan2{"Atan2", &CreateInstOf<CInstAllAtan2>, 1194};
const Operation kHypot{"Hypot", &CreateInstOf<CInstAllHypot>, 1199};

// A maths component with two sources of the given types linked to its operands.
struct Operands {
    CInst* maths;
    CValueInst* a;
    CValueInst* b;
};
// Links input 0 before input 1. The source types decide which types the component works in: two
// ctInt sources give it Int connectors throughout, and an array source makes the output an array.
// Callers set the sources' values afterwards, before the first pull.
Operands MakeWith(DataBench& bench, const Operation& op, int typeA, int typeB)
{
    CInst* maths = bench.Make(op.create, op.typeId);
    CValueInst* a = bench.Feed(maths, 0, typeA);
    CValueInst* b = bench.Feed(maths, 1, typeB);
    return {maths, a, b};
}

TEST(Arithmetic, FloatOperationsGiveExactValues)
{
    struct Case {
        const Operation& op;
        float a, b, expected;
    };
    const float pi = std::numbers::pi_v<float>;
    // A zero divisor gives +infinity whatever the signs, so -1/0, 0/0 and 1/-0.0 all expect kInf,
    // unlike IEEE division; a zero divisor in Mod gives 0. Mod keeps the sign of a: -5.5 mod 2 is
    // -1.5. Max and Min keep a when either side is NaN, so Max(NaN, 1) is NaN but Max(1, NaN) is
    // 1. Atan2 takes x as a and y as b: (0, 1) gives pi/2 and (-1, 0) gives pi.
    const Case cases[] = {
        {kAdd, 1.5f, 2.0f, 3.5f},    {kSub, 1.0f, 3.0f, -2.0f},    {kMult, 1.5f, -2.0f, -3.0f},
        {kDiv, 1.0f, 0.0f, kInf},    {kDiv, -1.0f, 0.0f, kInf},    {kDiv, 0.0f, 0.0f, kInf},
        {kDiv, 1.0f, -0.0f, kInf},   {kDiv, 1.0f, kNaN, kNaN},     {kDiv, 3.0f, 2.0f, 1.5f},
        {kMod, 5.5f, 0.0f, 0.0f},    {kMod, -5.5f, 2.0f, -1.5f},   {kMax, kNaN, 1.0f, kNaN},
        {kMax, 1.0f, kNaN, 1.0f},    {kMax, 1.0f, 2.0f, 2.0f},     {kMin, kNaN, 1.0f, kNaN},
        {kMin, 1.0f, kNaN, 1.0f},    {kMin, 1.0f, 2.0f, 1.0f},     {kAtan2, 0.0f, 1.0f, pi / 2},
        {kAtan2, -1.0f, 0.0f, pi},   {kAtan2, 1.0f, 0.0f, 0.0f},   {kHypot, 3.0f, 4.0f, 5.0f},
    };
    DataBench bench;
    for (const Case& c : cases) {
        Operands m = MakeWith(bench, c.op, ctFloat, ctFloat);
        m.a->floatValue = c.a;
        m.b->floatValue = c.b;
        const float got = m.maths->R2L_GetFloat(bench.NewId(), 0);
        EXPECT_TRUE(SameFloat(got, c.expected))
            << c.op.name << "(" << c.a << ", " << c.b << ") gave " << got;
    }
}

// Integer maths wraps in 32 bits and never traps.
TEST(Arithmetic, IntOperationsWrapAndNeverOverflow)
{
    struct Case {
        const Operation& op;
        int a, b, expected;
    };
    // 65536 * 65536 is 2^32, whose low 32 bits are 0. INT_MIN / -1 has no 32-bit result and wraps
    // to INT_MIN, with remainder 0. Dividing by 0 gives 0, as does its remainder. Quotients are
    // cut towards zero (-7 / 2 is -3) and remainders take the sign of a: -7 mod 3 is -1, 7 mod -3
    // is 1.
    const Case cases[] = {
        {kAdd, INT_MAX, 1, INT_MIN},    {kSub, INT_MIN, 1, INT_MAX},   {kMult, 65536, 65536, 0},
        {kMult, INT_MIN, -1, INT_MIN},  {kDiv, 7, 0, 0},               {kDiv, -7, 2, -3},
        {kDiv, INT_MIN, -1, INT_MIN},   {kDiv, 7, -1, -7},             {kMod, INT_MIN, -1, 0},
        {kMod, -7, 3, -1},              {kMod, 7, -3, 1},              {kMod, 7, 0, 0},
        {kMax, -3, 2, 2},               {kMin, -3, 2, -3},             {kMax, INT_MIN, INT_MAX, INT_MAX},
    };
    DataBench bench;
    for (const Case& c : cases) {
        Operands m = MakeWith(bench, c.op, ctInt, ctInt);
        // Both inputs and the output must have become Int; a component of another type would
        // answer the Int pull below with a neutral 0, which some cases expect anyway.
        ASSERT_EQ(ConnectorTypes(m.maths), (std::vector<int>{3, 3, 3})) << c.op.name;
        m.a->intValue = c.a;
        m.b->intValue = c.b;
        EXPECT_EQ(m.maths->R2L_GetInt(bench.NewId(), 0), c.expected)
            << c.op.name << "(" << c.a << ", " << c.b << ")";
    }
}

TEST(Arithmetic, ArraysCombineElementByElement)
{
    struct Case {
        const Operation& op;
        int typeA, typeB;
        std::vector<float> a, b;
        float scalarB;
        std::vector<float> expected;
    };
    // The result is as long as the longer array, and the shorter one counts as 0 beyond its end:
    // {10} - {1, 2, 3} gives {9, -2, -3}, and 2 / 0 gives infinity. Min differs: {1, 5, 3} with
    // {2} keeps 5 and 3 instead of dropping to 0. A scalar b applies to each element of a.
    const Case cases[] = {
        {kAdd, ctFloatArray, ctFloatArray, {1, 2, 3}, {10}, 0, {11, 2, 3}},
        {kMult, ctFloatArray, ctFloatArray, {1, 2, 3}, {10}, 0, {10, 0, 0}},
        {kSub, ctFloatArray, ctFloatArray, {1, 2, 3}, {10}, 0, {-9, 2, 3}},
        {kSub, ctFloatArray, ctFloatArray, {10}, {1, 2, 3}, 0, {9, -2, -3}},
        {kDiv, ctFloatArray, ctFloatArray, {1, 2, 3}, {10}, 0, {0.1f, kInf, kInf}},
        {kMax, ctFloatArray, ctFloatArray, {1, 5, 3}, {2}, 0, {2, 5, 3}},
        {kMin, ctFloatArray, ctFloatArray, {1, 5, 3}, {2}, 0, {1, 5, 3}},
        {kMult, ctFloatArray, ctFloat, {1, 2, 3}, {}, 2, {2, 4, 6}},
        {kAdd, ctFloatArray, ctFloat, {}, {}, 2, {}},
    };
    DataBench bench;
    for (const Case& c : cases) {
        Operands m = MakeWith(bench, c.op, c.typeA, c.typeB);
        ASSERT_EQ(m.maths->GetOutputConnector(0)->GetType(), ctFloatArray) << c.op.name;
        m.a->floats = c.a;
        // An array b comes from the case's list and a scalar b from scalarB, which is 0 in the
        // array pairs.
        if (c.typeB == ctFloatArray)
            m.b->floats = c.b;
        m.b->floatValue = c.scalarB;
        std::vector<float>* got = m.maths->R2L_GetFloatArray(bench.NewId(), 0);
        // An empty operand must give an empty array, not null: the last case expects size 0.
        ASSERT_NE(got, nullptr) << c.op.name;
        ASSERT_EQ(got->size(), c.expected.size()) << c.op.name;
        for (size_t e = 0; e < got->size(); ++e)
            EXPECT_TRUE(SameFloat((*got)[e], c.expected[e])) << c.op.name << " element " << e;
    }
}

TEST(Arithmetic, AddJoinsTextsAndIntArrays)
{
    DataBench bench;
    Operands texts = MakeWith(bench, kAdd, ctString, ctString);
    texts.a->stringValue = "ab";
    texts.b->stringValue = "cd";
    EXPECT_EQ(texts.maths->R2L_GetString(bench.NewId(), 0), CString("abcd"));

    // A single text is joined to each element and keeps its side: "x" as a goes in front, giving
    // "xa" and "xb".
    Operands scalarFirst = MakeWith(bench, kAdd, ctString, ctStringArray);
    scalarFirst.a->stringValue = "x";
    scalarFirst.b->strings = std::vector<CString>{"a", "b"};
    EXPECT_EQ(*scalarFirst.maths->R2L_GetStringArray(bench.NewId(), 0),
              (std::vector<CString>{"xa", "xb"}));

    // Elements beyond the end of the shorter array pass unchanged, so only "a" gets the "x".
    Operands longer = MakeWith(bench, kAdd, ctStringArray, ctStringArray);
    longer.a->strings = std::vector<CString>{"a", "b", "c"};
    longer.b->strings = std::vector<CString>{"x"};
    EXPECT_EQ(*longer.maths->R2L_GetStringArray(bench.NewId(), 0),
              (std::vector<CString>{"ax", "b", "c"}));

    // Each element wraps on its own, as a single Int does: INT_MAX + 1 becomes INT_MIN.
    Operands ints = MakeWith(bench, kAdd, ctIntArray, ctInt);
    ints.a->ints = std::vector<int>{1, INT_MAX};
    ints.b->intValue = 1;
    EXPECT_EQ(*ints.maths->R2L_GetIntArray(bench.NewId(), 0), (std::vector<int>{2, INT_MIN}));
}

TEST(Arithmetic, ArrayResultsAreComputedOncePerCallId)
{
    DataBench bench;
    Operands m = MakeWith(bench, kAdd, ctFloatArray, ctFloatArray);
    m.a->floats = std::vector<float>{1, 2};
    m.b->floats = std::vector<float>{3};
    const CallId id = bench.NewId();
    // Starts the record of pulls afresh, so that the comparisons below count only the pulls made
    // from here on.
    m.a->pullIds.clear();
    std::vector<float>* first = m.maths->R2L_GetFloatArray(id, 0);
    // The source changes while the id stays the same, so the second pull must return the same
    // array, still {1 + 3, 2 + 0}.
    m.a->floats = std::vector<float>{100};
    std::vector<float>* second = m.maths->R2L_GetFloatArray(id, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(*second, (std::vector<float>{4, 2}));
    EXPECT_EQ(m.a->pullIds, (std::vector<CallId>{id}));

    // A new id computes again from the current sources, 100 + 3, and the result shrinks to one
    // element. pullIds also shows that the component pulls its source under the id it was itself
    // pulled with.
    const CallId next = bench.NewId();
    EXPECT_EQ(*m.maths->R2L_GetFloatArray(next, 0), (std::vector<float>{103}));
    EXPECT_EQ(m.a->pullIds, (std::vector<CallId>{id, next}));
}

TEST(Arithmetic, PullsOfAnotherTypeAnswerNeutrallyWithoutReadingInputs)
{
    DataBench bench;
    Operands m = MakeWith(bench, kAdd, ctInt, ctInt);
    m.a->intValue = 5;
    // Setting a to 5 and both counters to 0 lets the end of the test prove that no source was
    // asked: Float and text pulls answer 0 and an empty text, an array pull null, and output 1,
    // which the component lacks, 0.
    m.a->asked = m.b->asked = 0;
    const CallId id = bench.NewId();
    EXPECT_EQ(m.maths->R2L_GetFloat(id, 0), 0.0f);
    EXPECT_EQ(m.maths->R2L_GetString(id, 0), CString());
    EXPECT_EQ(m.maths->R2L_GetFloatArray(id, 0), nullptr);
    EXPECT_EQ(m.maths->R2L_GetInt(id, 1), 0);
    EXPECT_EQ(m.a->asked + m.b->asked, 0);
}

TEST(Arithmetic, TriggersPassOncePerCallId)
{
    DataBench bench;
    for (const Operation* op : {&kAdd, &kDiv, &kHypot}) {
        Operands m = MakeWith(bench, *op, ctFloat, ctFloat);
        CProbeInst* probe = bench.Probe(m.maths);
        probe->triggers.clear();
        const CallId id = bench.NewId();
        m.maths->L2R_TriggerId(id, 0);
        // A repeat of the id that came in at input 0, so it is dropped; the third trigger has its
        // own id and passes, which makes two in all. The first one leaves under the id it arrived
        // with.
        m.maths->L2R_TriggerId(id, 1);
        m.maths->L2R_TriggerId(bench.NewId(), 1);
        ASSERT_EQ(probe->triggers.size(), 2u) << op->name;
        EXPECT_EQ(probe->triggers[0].id, id) << op->name;
    }
}

TEST(Arithmetic, AbsKeepsIntMinAndClearsTheSignOfZero)
{
    DataBench bench;
    // Made under their older ids, as only loading makes them: the load settles the output.
    auto* absInt = bench.Make<CInstAllAbs>(302);
    DataBench::LoadBody(absInt, {}, kCurrentVersion);
    CValueInst* i = bench.Feed(absInt, 0, ctInt);
    // INT_MIN has no positive counterpart in 32 bits, so its absolute value stays INT_MIN.
    i->intValue = INT_MIN;
    EXPECT_EQ(absInt->R2L_GetInt(bench.NewId(), 0), INT_MIN);
    i->intValue = -3;
    EXPECT_EQ(absInt->R2L_GetInt(bench.NewId(), 0), 3);

    auto* absFloat = bench.Make<CInstAllAbs>(304);
    DataBench::LoadBody(absFloat, {}, kCurrentVersion);
    bench.Feed(absFloat, 0, ctFloat)->floatValue = -0.0f;
    // A plain == would accept -0.0 here; SameFloat shows that the sign was cleared.
    EXPECT_TRUE(SameFloat(absFloat->R2L_GetFloat(bench.NewId(), 0), 0.0f));

    auto* absArray = bench.Make<CInstAllAbs>(547);
    DataBench::LoadBody(absArray, {}, kCurrentVersion);
    CValueInst* a = bench.Feed(absArray, 0, ctFloatArray);
    // The source has not been given an array yet; the answer is an empty array, not null.
    std::vector<float>* none = absArray->R2L_GetFloatArray(bench.NewId(), 0);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());
    a->floats = std::vector<float>{-1, 2, -0.5f};
    EXPECT_EQ(*absArray->R2L_GetFloatArray(bench.NewId(), 0), (std::vector<float>{1, 2, 0.5f}));
}

TEST(Arithmetic, SumAddsInSinglePrecisionAndSharesOneSumPerCallId)
{
    DataBench bench;
    auto* sum = bench.Make<CInstAllSum>(1168);
    CValueInst* floats = bench.Feed(sum, 0, ctFloatArray);
    ASSERT_EQ(ConnectorTypes(sum), (std::vector<int>{23, 2}));
    EXPECT_EQ(sum->R2L_GetFloat(bench.NewId(), 0), 0.0f) << "an absent array sums to 0";
    floats->floats = std::vector<float>{1.5f, 2.5f};
    const CallId id = bench.NewId();
    EXPECT_EQ(sum->R2L_GetFloat(id, 0), 4.0f);
    // Replaces the array under an id already answered: the Int pull converts the held 4.0 and must
    // not see the 7.
    floats->floats = std::vector<float>{7};
    EXPECT_EQ(sum->R2L_GetInt(id, 0), 4) << "the same call id answers the cached sum";

    auto* intSum = bench.Make<CInstAllSum>(1168);
    // 16777216 is 2^24, beyond which a float cannot hold every whole number: adding 1 rounds back
    // to 16777216, where an integer sum would give 16777217.
    bench.Feed(intSum, 0, ctIntArray)->ints = std::vector<int>{16777216, 1};
    EXPECT_EQ(intSum->R2L_GetInt(bench.NewId(), 0), 16777216);
    auto* hugeSum = bench.Make<CInstAllSum>(1168);
    // INT_MAX becomes 2^31 as a float, so the sum is 2^32 and does not fit an int. Such a cast is
    // undefined in C++, so the component needs a defined answer of its own, INT_MIN.
    bench.Feed(hugeSum, 0, ctIntArray)->ints = std::vector<int>{INT_MAX, INT_MAX};
    EXPECT_EQ(hugeSum->R2L_GetInt(bench.NewId(), 0), INT_MIN) << "out of range converts as x86 does";
}

} // namespace
