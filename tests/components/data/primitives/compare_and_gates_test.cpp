/*
 * Drives the comparison, trigger blocker and trigger switch components through a DataBench, which
 * makes a component, feeds value instances into its inputs and hangs probes on its outputs. Values
 * are tested by pulling: a test sets a field on the fed CValueInst, then calls an R2L getter on
 * the component. Triggers are tested by pushing: L2R_TriggerId enters at an input and the probe
 * records what leaves. The probe's record is cleared after it is attached, so the counts cover
 * just the triggers the test sends.
 */
#include "components/data/primitives/CInstAllCompare.h"
#include "components/data/primitives/CInstAllTriggerGates.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// NaN is unordered, so a plain float comparison with it by =, <, <=, > or >= is false. The array
// cases further down give a different answer for <.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Each number is both the type id the component is made under and the choice of its relation, and
// GetTypeId hands it back.
constexpr int kEq = 1048, kLt = 1049, kLe = 1050, kGt = 1051, kGe = 1052;

struct Comparison {
    CInstAllCompare* compare;
    CValueInst* a;
    CValueInst* b;
};
// Input 0 is the left operand and input 1 the right, so the result reads as a relation b. Both are
// fed with the same type.
Comparison MakeCompare(DataBench& bench, int relation, int type)
{
    auto* compare = bench.Make<CInstAllCompare>(relation);
    CValueInst* a = bench.Feed(compare, 0, type);
    CValueInst* b = bench.Feed(compare, 1, type);
    return {compare, a, b};
}

// A row fills the operands of its own type and leaves the rest at zero or empty. A component that
// read the wrong field would see two equal operands, so -1 < 0 would come out false.
TEST(Compare, ScalarsCompareByTheirType)
{
    struct Case {
        const char* what;
        int relation, type;
        float fa, fb;
        int ia, ib;
        const char *sa, *sb;
        bool expected;
    };
    // Strings compare by byte value: 'A' is 65 and 'a' is 97, so case matters. The byte 0xE9 is
    // 233 when unsigned and beats 'z' at 122; as a signed char it would be -23 and lose.
    const Case cases[] = {
        {"3 < 3", kLt, ctInt, 0, 0, 3, 3, "", "", false},
        {"3 <= 3", kLe, ctInt, 0, 0, 3, 3, "", "", true},
        {"-1 < 0", kLt, ctInt, 0, 0, -1, 0, "", "", true},
        {"NaN = 1", kEq, ctFloat, kNaN, 1, 0, 0, "", "", false},
        {"NaN < 1", kLt, ctFloat, kNaN, 1, 0, 0, "", "", false},
        {"NaN >= 1", kGe, ctFloat, kNaN, 1, 0, 0, "", "", false},
        {"1 > NaN", kGt, ctFloat, 1, kNaN, 0, 0, "", "", false},
        {"1.5 >= 1.5", kGe, ctFloat, 1.5f, 1.5f, 0, 0, "", "", true},
        {"'A' > 'a'", kGt, ctString, 0, 0, 0, 0, "A", "a", false},
        {"'a' > 'A'", kGt, ctString, 0, 0, 0, 0, "a", "A", true},
        {"'\\xe9' > 'z' (bytes unsigned)", kGt, ctString, 0, 0, 0, 0, "\xe9", "z", true},
        {"'ab' = 'ab'", kEq, ctString, 0, 0, 0, 0, "ab", "ab", true},
    };
    DataBench bench;
    for (const Case& c : cases) {
        Comparison m = MakeCompare(bench, c.relation, c.type);
        m.a->floatValue = c.fa;
        m.b->floatValue = c.fb;
        m.a->intValue = c.ia;
        m.b->intValue = c.ib;
        m.a->stringValue = c.sa;
        m.b->stringValue = c.sb;
        EXPECT_EQ(m.compare->R2L_GetBoolean(bench.NewId(), 0), c.expected) << c.what;
    }
}

// Counts are settled first, then the pairs. Two empty arrays have no pair that could fail, so even
// () < () holds. A NaN pair also passes <, unlike the scalar case: the answer matches rejecting a
// pair on a >= b, which is false for NaN. Equality still fails on it.
TEST(Compare, ArraysNeedEqualCountsAndEveryPairToPass)
{
    struct Case {
        const char* what;
        int relation;
        // nullopt stands for no array at all, which is not the same as an empty one: against ()
        // even = answers false.
        std::optional<std::vector<float>> a, b;
        bool expected;
    };
    const Case cases[] = {
        {"() = ()", kEq, std::vector<float>{}, std::vector<float>{}, true},
        {"() < ()", kLt, std::vector<float>{}, std::vector<float>{}, true},
        {"(1, 2) = (1, 2, 3)", kEq, std::vector<float>{1, 2}, std::vector<float>{1, 2, 3}, false},
        {"(1, 2) <= (1, 2, 3)", kLe, std::vector<float>{1, 2}, std::vector<float>{1, 2, 3}, false},
        {"(NaN) < (1)", kLt, std::vector<float>{kNaN}, std::vector<float>{1}, true},
        {"(NaN) = (1)", kEq, std::vector<float>{kNaN}, std::vector<float>{1}, false},
        {"(1, 5) < (2, 6)", kLt, std::vector<float>{1, 5}, std::vector<float>{2, 6}, true},
        {"(1, 7) < (2, 6)", kLt, std::vector<float>{1, 7}, std::vector<float>{2, 6}, false},
        {"missing = ()", kEq, std::nullopt, std::vector<float>{}, false},
    };
    DataBench bench;
    for (const Case& c : cases) {
        Comparison m = MakeCompare(bench, c.relation, ctFloatArray);
        m.a->floats = c.a;
        m.b->floats = c.b;
        EXPECT_EQ(m.compare->R2L_GetBoolean(bench.NewId(), 0), c.expected) << c.what;
    }
}

// The second trigger arrives on the other input but under the same id, and is dropped. That way
// one upstream event reaching both inputs is reported downstream once.
TEST(Compare, PassesOneTriggerPerCallIdAndReadsEachInputOncePerPull)
{
    DataBench bench;
    Comparison m = MakeCompare(bench, kEq, ctInt);
    CProbeInst* probe = bench.Probe(m.compare);
    probe->triggers.clear();
    const CallId id = bench.NewId();
    m.compare->L2R_TriggerId(id, 0);
    m.compare->L2R_TriggerId(id, 1);
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(probe->triggers[0].id, id);

    // Pulls made before this point are forgotten, so the sizes below count the reads of a single
    // R2L_GetBoolean.
    m.a->pullIds.clear();
    m.b->pullIds.clear();
    m.compare->R2L_GetBoolean(bench.NewId(), 0);
    EXPECT_EQ(m.a->pullIds.size(), 1u);
    EXPECT_EQ(m.b->pullIds.size(), 1u);
}

// An older id sets the relation and the starting type together: 95 becomes 1048 with Int inputs,
// 208 becomes 1049 with Float. The fixed list holds input indexes, so {0} means that only the
// first input is pinned.
TEST(Compare, OlderIdsCarryTheRelationAndFixInputZero)
{
    DataBench bench;
    auto* equal = bench.Make<CInstAllCompare>(95);
    auto* less = bench.Make<CInstAllCompare>(208);
    EXPECT_EQ(equal->GetTypeId(), kEq);
    EXPECT_EQ(less->GetTypeId(), kLt);
    EXPECT_EQ(equal->GetInputConnector(0)->GetType(), ctInt);
    EXPECT_EQ(less->GetInputConnector(0)->GetType(), ctFloat);
    EXPECT_EQ(equal->GetFixedInputs(), (std::vector<int>{0}));
}

// Versions 148 to 151 wrote the short form of 147.
TEST(Compare, VersionsFrom148To151ReadTheShortBlock)
{
    for (int16_t version : {148, 151}) {
        DataBench bench;
        auto* compare = bench.Make<CInstAllCompare>(kEq);
        // The five bytes are one leading byte and a little-endian int32 of 3. LoadBody returns how
        // many bytes were left unread, so 0 means the block was used up exactly.
        EXPECT_EQ(DataBench::LoadBody(compare, {1, 3, 0, 0, 0}, version), 0u) << version;
        // The list runs through the inputs and then the output. Both inputs take the stored 3
        // while the output keeps 15.
        EXPECT_EQ(ConnectorTypes(compare), (std::vector<int>{3, 3, 15})) << version;
    }
    DataBench bench;
    auto* compare = bench.Make<CInstAllCompare>(kEq);
    // The full block opens with a four-byte count. Bytes 1, 3, 0, 0 read that way give 1 + 3 * 256
    // = 769 entries with a single byte left to hold them, so the load throws.
    EXPECT_THROW(DataBench::LoadBody(compare, {1, 3, 0, 0, 0}, 152), CArchiveException)
        << "152 reads the full block";
}

// Each pull reaches through to the source, so a changed value shows at once although no trigger
// announces it. Id 67 is an older one that turns into 1056.
TEST(TriggerGates, TheBlockerPassesValuesAndNeverTriggers)
{
    DataBench bench;
    auto* blocker = bench.Make<CInstAllTriggerBlocker>(67);
    CValueInst* source = bench.Feed(blocker, 0, ctFloat);
    DataBench::LoadBody(blocker, {}, 100);
    CProbeInst* probe = bench.Probe(blocker);
    probe->triggers.clear();
    EXPECT_EQ(blocker->GetTypeId(), 1056);
    for (float v : {1.5f, -2.0f}) {
        source->floatValue = v;
        EXPECT_EQ(blocker->R2L_GetFloat(bench.NewId(), 0), v);
    }
    // The source holds -2.0 here, yet a getter of another type answers 0 rather than converting
    // it.
    EXPECT_EQ(blocker->R2L_GetInt(bench.NewId(), 0), 0) << "the output is typed Float";
    blocker->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(probe->triggers.empty());
}

// The drawing kinds pass as the very objects upstream answers, each only on its own type.
TEST(TriggerGates, TheBlockerPassesEveryKindOfValueAsItIs)
{
    DataBench bench;
    Gdiplus::ARGB colour = 0x80FF0000;
    Gdiplus::RectF area(1, 2, 3, 4);
    // Stand-in addresses for the drawing objects: the gate only hands them on, so they are
    // compared, never used.
    auto* pen = reinterpret_cast<Gdiplus::Pen*>(&colour);
    auto* font = reinterpret_cast<Gdiplus::Font*>(&area);
    auto* format = reinterpret_cast<Gdiplus::StringFormat*>(&colour);
    auto* bitmap = reinterpret_cast<Gdiplus::Bitmap*>(&area);
    // set puts a value on the source and pull fetches it through the gate. expected is the address
    // that must come back; null asks only for some non-null address.
    struct Case {
        int type;
        std::function<void(CValueInst*)> set;
        std::function<const void*(CInst*, CallId)> pull;
        const void* expected;
    };
    // Colour and area leave expected null because the address the gate answers for them is not
    // known beforehand. The set lambdas capture the locals above by reference, so those must stay
    // alive while the table is used.
    const Case cases[] = {
        {ctColour, [&](CValueInst* s) { s->colour = colour; },
         [](CInst* g, CallId id) -> const void* { return g->R2L_GetColor(id, 0); }, nullptr},
        {ctArea, [&](CValueInst* s) { s->area = area; },
         [](CInst* g, CallId id) -> const void* { return g->R2L_GetArea(id, 0); }, nullptr},
        {ctPen, [&](CValueInst* s) { s->pen = pen; },
         [](CInst* g, CallId id) -> const void* { return g->R2L_GetPen(id, 1.0f, 0); }, pen},
        {ctFont, [&](CValueInst* s) { s->font = font; },
         [](CInst* g, CallId id) -> const void* { return g->R2L_GetFont(id, 1.0f, 0); }, font},
        {ctStringFormat, [&](CValueInst* s) { s->stringFormat = format; },
         [](CInst* g, CallId id) -> const void* { return g->R2L_GetStringFormat(id, 0); }, format},
        {ctBitmap, [&](CValueInst* s) { s->bitmap = bitmap; },
         [](CInst* g, CallId id) -> const void* { return g->R2L_GetBitmap(id, 0); }, bitmap},
    };
    for (const Case& c : cases) {
        auto* blocker = bench.Make<CInstAllTriggerBlocker>(1056);
        CValueInst* source = bench.Feed(blocker, 0, c.type);
        c.set(source);
        // The output takes on the type fed to input 0. This is asserted first because a pull
        // through the getter of another type would prove nothing.
        ASSERT_EQ(blocker->GetOutputConnector(0)->GetType(), c.type);
        const void* got = c.pull(blocker, bench.NewId());
        if (c.expected)
            EXPECT_EQ(got, c.expected) << c.type;
        else
            EXPECT_NE(got, nullptr) << c.type;
        EXPECT_EQ(blocker->R2L_GetFloat(bench.NewId(), 0), 0.0f) << "not its type";
    }
}

// Input 0 carries the value and input 1 the gate. The gate holds back triggers only, since values
// can be pulled whether it is open or closed, and a trigger on input 1 is not passed on even when
// it opens the gate.
TEST(TriggerGates, TheSwitchPassesValueTriggersOnlyWhileTheGateIsTrue)
{
    DataBench bench;
    auto* gate = bench.Make<CInstAllTriggerSwitch>(1060);
    CValueInst* value = bench.Feed(gate, 0, ctInt);
    // The first checks rely on boolValue being false from the start, as nothing sets it before
    // them.
    CValueInst* open = bench.Feed(gate, 1, ctBoolean);
    value->intValue = 7;
    EXPECT_EQ(gate->R2L_GetInt(bench.NewId(), 0), 7) << "values pass while the gate is closed";
    CProbeInst* probe = bench.Probe(gate);
    probe->triggers.clear();

    gate->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(probe->triggers.empty()) << "the gate is closed";
    open->boolValue = true;
    gate->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_TRUE(probe->triggers.empty()) << "opening the gate sends nothing";
    // One id is sent twice on purpose. Compare would drop the repeat, while the switch lets both
    // through.
    const CallId id = bench.NewId();
    gate->L2R_TriggerId(id, 0);
    gate->L2R_TriggerId(id, 0);
    ASSERT_EQ(probe->triggers.size(), 2u) << "no call-id de-duplication";
    EXPECT_EQ(probe->triggers[0].id, id);
}

TEST(TriggerGates, TheLegacySwitchIsAPureTriggerGate)
{
    DataBench bench;
    auto* gate = bench.Make<CInstAllTriggerSwitch>(259);
    EXPECT_EQ(gate->GetTypeId(), 1060);
    DataBench::LoadBody(gate, {}, 100);
    EXPECT_EQ(ConnectorTypes(gate), (std::vector<int>{9, 15, 9}));
    // The gate is set true without a trigger sent to input 1, and the trigger on input 0 still
    // passes.
    bench.Feed(gate, 1, ctBoolean)->boolValue = true;
    CProbeInst* probe = bench.Probe(gate);
    probe->triggers.clear();
    gate->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

} // namespace
