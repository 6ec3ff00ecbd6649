// Boolean and integer logic through the engine bench: exact results of the shifts and the
// bitwise members, which inputs the Boolean members pull, one trigger per call id, the edge
// detectors' stored state and the text-keyed conditional.
#include "components/data/primitives/CInstBooleanLogic.h"
#include "tests/components/data/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// in1 is not used for a component with a single input, such as 1023.
struct IntCase {
    int typeId;
    int in0;
    int in1;
    int expected;
};

CInst* MakeLogic(PrimitiveBench& bench, int typeId)
{
    switch (typeId) {
    case 507: return bench.Make<CInstIntAnd>(typeId);
    case 1022: return bench.Make<CInstIntOr>(typeId);
    case 1021: return bench.Make<CInstIntXOr>(typeId);
    case 1023: return bench.Make<CInstIntNot>(typeId);
    case 508: return bench.Make<CInstIntShiftLeft>(typeId);
    // Stands for 509. A new id in the case table needs its own case here, or it is made as a right
    // shift.
    default: return bench.Make<CInstIntShiftRight>(typeId);
    }
}

TEST(IntegerLogic, ResultsOfShiftsAndBitwiseMembers)
{
    // Only the low five bits of a shift count matter: 32 acts as 0, 33 as 1 and -1 as 31, so 1
    // shifted left by -1 gives INT_MIN. Right shifts copy the sign bit: -8 by 1 is -4, and INT_MIN
    // by 31 is -1. In binary 12 is 1100 and 10 is 1010, so and gives 1000 (8), or 1110 (14) and
    // xor 0110 (6).
    const IntCase cases[] = {
        {508, 1, 31, INT_MIN}, {508, 1, 32, 1},  {508, 1, -1, INT_MIN}, {508, 1, 33, 2},
        {508, -1, 4, -16},     {509, -8, 1, -4}, {509, -8, 32, -8},     {509, INT_MIN, 31, -1},
        {1023, 0, 0, -1},      {507, 12, 10, 8}, {1022, 12, 10, 14},    {1021, 12, 10, 6},
    };
    for (const IntCase& c : cases) {
        PrimitiveBench bench;
        CInst* logic = MakeLogic(bench, c.typeId);
        bench.Feed(logic, 0, ctInt)->intValue = c.in0;
        if (logic->GetInputCount() > 1)
            bench.Feed(logic, 1, ctInt)->intValue = c.in1;
        EXPECT_EQ(logic->R2L_GetInt(bench.NewId(), 0), c.expected)
            << c.typeId << " " << c.in0 << " " << c.in1;
    }
}

TEST(IntegerLogic, UnlinkedCountLeavesTheValueAndInputOneIsReadFirst)
{
    PrimitiveBench bench;
    auto* shift = bench.Make<CInstIntShiftLeft>(508);
    CValueInst* value = bench.Feed(shift, 0, ctInt);
    value->intValue = 5;
    // Input 1 has no link and counts as 0, so the 5 is not shifted.
    EXPECT_EQ(shift->R2L_GetInt(bench.NewId(), 0), 5);

    auto* andGate = bench.Make<CInstIntAnd>(507);
    CValueInst* first = bench.Feed(andGate, 0, ctInt);
    CValueInst* second = bench.Feed(andGate, 1, ctInt);
    first->pullIds.clear();
    second->pullIds.clear();
    CallId id = bench.NewId();
    // Both sources are pulled once each, with no short cut as in the Boolean And; input 0 is
    // pulled under the caller's own id.
    andGate->R2L_GetInt(id, 0);
    ASSERT_EQ(first->pullIds.size(), 1u);
    ASSERT_EQ(second->pullIds.size(), 1u);
    EXPECT_EQ(first->pullIds[0], id);
}

TEST(BooleanLogic, AndAsksInputOneOnlyWhileInputZeroIsTrue)
{
    PrimitiveBench bench;
    auto* andGate = bench.Make<CInstBooleanAnd>(439);
    CValueInst* first = bench.Feed(andGate, 0, ctBoolean);
    CValueInst* second = bench.Feed(andGate, 1, ctBoolean);
    // Input 1 is true while input 0 is still false. The result is false either way, so only the
    // asked count shows that input 1 was left alone.
    second->boolValue = true;
    second->asked = 0;
    EXPECT_FALSE(andGate->R2L_GetBoolean(bench.NewId(), 0));
    EXPECT_EQ(second->asked, 0);
    first->boolValue = true;
    EXPECT_TRUE(andGate->R2L_GetBoolean(bench.NewId(), 0));
    EXPECT_EQ(second->asked, 1);

    auto* orGate = bench.Make<CInstBooleanOr>(440);
    CValueInst* orFirst = bench.Feed(orGate, 0, ctBoolean);
    CValueInst* orSecond = bench.Feed(orGate, 1, ctBoolean);
    // The mirror case: true at input 0 settles an Or, so input 1 is not asked.
    orFirst->boolValue = true;
    orSecond->asked = 0;
    EXPECT_TRUE(orGate->R2L_GetBoolean(bench.NewId(), 0));
    EXPECT_EQ(orSecond->asked, 0);
}

TEST(BooleanLogic, TruthTablesOfXorAndNot)
{
    PrimitiveBench bench;
    auto* xorGate = bench.Make<CInstBooleanXOr>(1020);
    CValueInst* a = bench.Feed(xorGate, 0, ctBoolean);
    CValueInst* b = bench.Feed(xorGate, 1, ctBoolean);
    auto* notGate = bench.Make<CInstBoolNot>(256);
    CValueInst* n = bench.Feed(notGate, 0, ctBoolean);
    // Runs through the four input pairs: bit 0 of the counter sets a and bit 1 sets b, where 2
    // converts to true. The value 2, for instance, is a false and b true, so Xor gives true.
    for (int bits = 0; bits < 4; ++bits) {
        a->boolValue = bits & 1;
        b->boolValue = bits & 2;
        EXPECT_EQ(xorGate->R2L_GetBoolean(bench.NewId(), 0), a->boolValue != b->boolValue) << bits;
    }
    EXPECT_TRUE(notGate->R2L_GetBoolean(bench.NewId(), 0));
    n->boolValue = true;
    EXPECT_FALSE(notGate->R2L_GetBoolean(bench.NewId(), 0));
}

TEST(BooleanLogic, OneCallIdAtBothInputsLeavesOnce)
{
    PrimitiveBench bench;
    auto* orGate = bench.Make<CInstBooleanOr>(440);
    CProbeInst* probe = bench.Probe(orGate);
    probe->triggers.clear();
    CallId id = bench.NewId();
    orGate->L2R_TriggerId(id, 0);
    // The same id at the other input is dropped, as happens when one source reaches both inputs. A
    // new id at this same input passes below, so the id decides and not the input.
    orGate->L2R_TriggerId(id, 1);
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(probe->triggers[0].id, id);
    orGate->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(probe->triggers.size(), 2u);
}

// rising picks the detector for a change to true, otherwise the one for a change to false.
// storedState is the byte loaded as the last value seen; fires holds only where input differs from
// it in the detector's own direction.
struct EdgeCase {
    const char* name;
    bool rising;
    uint8_t storedState;
    bool input;
    bool fires;
};

TEST(EdgeDetectors, FireOnTheirChangeAgainstTheStoredState)
{
    const EdgeCase cases[] = {
        {"to true from false", true, 0, true, true},   {"to true stays true", true, 1, true, false},
        {"to true falls", true, 1, false, false},      {"to false from true", false, 1, false, true},
        {"to false stays false", false, 0, false, false}, {"to false rises", false, 0, true, false},
    };
    for (const EdgeCase& c : cases) {
        PrimitiveBench bench;
        // The two branches yield pointers to different classes, so one is cast to the common base
        // to give the conditional a single type.
        CInst* edge = c.rising ? static_cast<CInst*>(bench.Make<CInstBoolToTrue>(197))
                               : bench.Make<CInstBoolToFalse>(198);
        CValueInst* value = bench.Feed(edge, 0, ctBoolean);
        CProbeInst* probe = bench.Probe(edge);
        // The load comes after the links, so the detector starts from storedState whatever linking
        // did to it; the probe is cleared afterwards for the same reason.
        DataBench::LoadBody(edge, {c.storedState}, 40);
        probe->triggers.clear();
        value->boolValue = c.input;
        CallId id = bench.NewId();
        edge->L2R_TriggerId(id, 0);
        ASSERT_EQ(probe->triggers.size(), c.fires ? 1u : 0u) << c.name;
        if (c.fires) {
            EXPECT_EQ(probe->triggers[0].id, id) << c.name;
        }
        // The state follows the input whether or not a trigger left: "to true falls" starts at 1,
        // sends nothing and saves 0. Without that, the next rise would not count as a change.
        EXPECT_EQ(DataBench::SaveBody(edge), std::vector<BYTE>{BYTE(c.input)}) << c.name;
    }
}

TEST(EdgeDetectors, VersionThirtyNineStoresNoState)
{
    PrimitiveBench bench;
    auto* edge = bench.Make<CInstBoolToTrue>(197);
    // Version 39 leaves the one byte unread and the state at 0; version 40 reads it, and then an
    // empty block throws because the byte is missing.
    EXPECT_EQ(DataBench::LoadBody(edge, {1}, 39), 1u);
    EXPECT_EQ(DataBench::SaveBody(edge), std::vector<BYTE>{0});
    EXPECT_EQ(DataBench::LoadBody(edge, {1}, 40), 0u);
    EXPECT_EQ(DataBench::SaveBody(edge), std::vector<BYTE>{1});
    EXPECT_THROW(DataBench::LoadBody(edge, {}, 40), std::exception);
}

// ifs and thens belong together by index. An empty value means that intValue, written out as text,
// goes to the value input; "else" in expected is the text fed to input 5.
struct ConditionCase {
    const char* type;
    const char* op;
    const char* value;
    int intValue;
    std::vector<CString> ifs;
    std::vector<CString> thens;
    const char* expected;
};

TEST(IfThenElse, PicksTheFirstSatisfiedIfValue)
{
    // Each test reads value, operator, if value, and the first hit wins: 3 < 1 fails and 3 < 5
    // holds, so "b" is picked before 9 is tried. The type name matches in either case, and an
    // empty operator tests for equality. As an int "x" reads as 0, so 0 picks "zero". The 9 that
    // matches a third if value without a then text gives the else text. Texts compare by case, so
    // "Abc" passes over "abc".
    const ConditionCase cases[] = {
        {"int", "<", "", 3, {"1", "5", "9"}, {"a", "b", "c"}, "b"},
        {"INT", "<", "", 3, {"1", "5", "9"}, {"a", "b", "c"}, "b"},
        {"int", "==", "", 5, {"1", "5", "9"}, {"a", "b", "c"}, "b"},
        {"int", "", "", 9, {"1", "5", "9"}, {"a", "b", "c"}, "c"},
        {"int", ">=", "", 100, {"1", "5", "9"}, {"a", "b", "c"}, "a"},
        {"int", "=", "", 7, {"1", "5", "9"}, {"a", "b", "c"}, "else"},
        {"int", "=", "", 9, {"1", "5", "9"}, {"a", "b"}, "else"},
        {"int", "=", "", 0, {"x", "5"}, {"zero", "five"}, "zero"},
        {"text", "=", "Abc", 0, {"abc", "Abc"}, {"lower", "upper"}, "upper"},
        {"text", "<", "b", 0, {"a", "c"}, {"first", "second"}, "second"},
    };
    for (const ConditionCase& c : cases) {
        PrimitiveBench bench;
        auto* condition = bench.Make<CInstIfThenElse>(1006);
        bench.Feed(condition, 0, ctString)->stringValue = c.type;
        CValueInst* value = bench.Feed(condition, 1, ctString);
        // The value input is a String input: a number reaches it as text.
        value->stringValue = *c.value ? CString(c.value) : CString(std::to_string(c.intValue).c_str());
        bench.Feed(condition, 2, ctString)->stringValue = c.op;
        bench.Feed(condition, 3, ctStringArray)->strings = c.ifs;
        bench.Feed(condition, 4, ctStringArray)->strings = c.thens;
        bench.Feed(condition, 5, ctString)->stringValue = "else";
        EXPECT_EQ(condition->R2L_GetString(bench.NewId(), 0), CString(c.expected))
            << c.type << " " << c.op << " " << c.intValue;
    }
}

TEST(IfThenElse, FloatComparesNumbersAndAnAbsentListGivesTheElseText)
{
    PrimitiveBench bench;
    auto* condition = bench.Make<CInstIfThenElse>(1006);
    bench.Feed(condition, 0, ctString)->stringValue = "Float";
    CValueInst* value = bench.Feed(condition, 1, ctString);
    bench.Feed(condition, 2, ctString)->stringValue = "=";
    CValueInst* ifs = bench.Feed(condition, 3, ctStringArray);
    bench.Feed(condition, 4, ctStringArray)->strings = std::vector<CString>{"half", "quarter"};
    bench.Feed(condition, 5, ctString)->stringValue = "else";
    ifs->strings = std::vector<CString>{"0.5", "0.25"};
    // Compared as a number, "0.250" equals "0.25" and "5e-1" equals "0.5", though the texts
    // differ; both values are exact in binary, so equality is reliable.
    value->stringValue = "0.250";
    EXPECT_EQ(condition->R2L_GetString(bench.NewId(), 0), CString("quarter"));
    value->stringValue = "5e-1";
    EXPECT_EQ(condition->R2L_GetString(bench.NewId(), 0), CString("half"));
    value->stringValue = "0.3";
    EXPECT_EQ(condition->R2L_GetString(bench.NewId(), 0), CString("else"));
    // reset() takes the list away altogether instead of emptying it. The 0.5 that picked "half"
    // above now finds nothing to match and gives the else text.
    ifs->strings.reset();
    value->stringValue = "0.5";
    EXPECT_EQ(condition->R2L_GetString(bench.NewId(), 0), CString("else"));
}

} // namespace
