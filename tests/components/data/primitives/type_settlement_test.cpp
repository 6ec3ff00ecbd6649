/*
 * Checks how a component chooses its connector types from a table of allowed combinations as
 * links, user choices and removals change what is known. Most tests make an arithmetic component
 * on a bench, link or fix something, and compare the types of its inputs followed by its output
 * with an expected list. Type 20 stands for a connector not yet typed, and a choice made by the
 * user is remembered as fixed until it is released or overruled. The last test takes components
 * from the real factory instead and also pulls their results.
 */
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "components/data/primitives/CInstAllArithmetic.h"
#include "engine/protocol/ITypeRecord.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

namespace {

using Types = std::vector<int>;

// How links settle Add's connector types: the first best-scoring combination wins.
TEST(TypeSettlement, LinksSettleAddOnOneCombination)
{
    // One set of links and the types they should lead to. A type of 0 leaves that connector
    // unlinked.
    struct Case {
        const char* what;
        int input0;  // source type linked there, 0: none
        int input1;
        int outputSink;
        Types expected;
    };
    // Expected types are input 0, input 1, output. With an Int and a Float linked, the Int input
    // itself becomes Float (2), whereas a FloatArray (23) beside an Int keeps the Int (3) and
    // gives a FloatArray.
    const Case cases[] = {
        {"nothing linked", 0, 0, 0, {20, 20, 20}},
        {"a Float at input 0", ctFloat, 0, 0, {2, 2, 2}},
        {"an Int and a Float", ctInt, ctFloat, 0, {2, 2, 2}},
        {"a FloatArray and an Int", ctFloatArray, ctInt, 0, {23, 3, 23}},
        {"only the output, to a String input", 0, 0, ctString, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // A fresh bench for each case, because earlier links and settled types would influence the
        // next choice.
        DataBench bench;
        auto* add = bench.Make<CInstAllAdd>(1042);
        if (c.input0)
            bench.Feed(add, 0, c.input0);
        if (c.input1)
            bench.Feed(add, 1, c.input1);
        if (c.outputSink)
            bench.Sink(add, 0, c.outputSink);
        EXPECT_EQ(ConnectorTypes(add), c.expected) << c.what;
    }
}

TEST(TypeSettlement, UnlinkingReturnsTheInputToUntypedBeforeChoosingAgain)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    bench.Feed(add, 0, ctFloatArray);
    ASSERT_EQ(ConnectorTypes(add), (Types{23, 23, 23}));
    CLink* link = add->GetInputConnector(0)->GetLink(0);
    // Without the link nothing holds the array type, so all three connectors fall back to 20
    // instead of keeping 23.
    link->Detach(true);
    delete link;  // a detached link belongs to whoever detached it
    EXPECT_EQ(ConnectorTypes(add), (Types{20, 20, 20}));
}

TEST(TypeSettlement, FixingAnInputSettlesAndFiresWithAFreshCallIdAndTwentyReleasesIt)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    bench.Feed(add, 1, ctFloat);
    CProbeInst* probe = bench.Probe(add);
    probe->triggers.clear();
    // Call ids grow, so an id greater than this one shows that the trigger below was sent under an
    // id drawn after this point.
    const CallId before = bench.NewId();

    // The Float link at input 1 is compatible with a FloatArray at input 0, so only input 0 and
    // the output change. The new settlement sends exactly one trigger.
    add->SetInputType(0, ctFloatArray);
    EXPECT_EQ(ConnectorTypes(add), (Types{23, 2, 23}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{0}));
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_GT(probe->triggers[0].id, before);

    // Choosing the untyped type removes the fix. The linked Float then decides alone, and all
    // three connectors return to 2.
    add->SetInputType(0, ctTemplate);
    EXPECT_TRUE(add->GetFixedInputs().empty());
    EXPECT_EQ(ConnectorTypes(add), (Types{2, 2, 2}));
}

TEST(TypeSettlement, AFixedInputThatTheChosenCombinationChangesIsNoLongerFixed)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    add->SetInputType(0, ctString);
    ASSERT_EQ(add->GetFixedInputs(), (std::vector<int>{0}));
    // The user's choice at input 1 (weight 50) outweighs the fixed String at input 0.
    add->SetInputType(1, ctFloatArray);
    // No combination pairing the String with the array was chosen: input 0 becomes Float. As its
    // type is no longer the one the user fixed, it leaves the list and only input 1 remains.
    EXPECT_EQ(ConnectorTypes(add), (Types{2, 23, 23}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{1}));
}

TEST(TypeSettlement, RefusedTypeChoicesChangeNothing)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    // Each of these calls must be ignored without a trace, so the types and both lists of fixed
    // connectors are checked once after all four.
    add->SetInputType(0, ctBoolean);  // not in Add's table
    add->SetInputType(5, ctFloat);    // no such input
    add->SetInputType(-1, ctFloat);
    add->SetOutputType(0, ctFloat);   // the result type is not the user's
    EXPECT_EQ(ConnectorTypes(add), (Types{20, 20, 20}));
    EXPECT_TRUE(add->GetFixedInputs().empty());
    EXPECT_TRUE(add->GetFixedOutputs().empty());
}

TEST(TypeSettlement, AllowedTypesPutUntypedFirstThenAscending)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    auto* sub = bench.Make<CInstAllSubtract>(1043);
    auto* atan = bench.Make<CInstAllAtan2>(1194);
    // The lists come from each component's own table: Add takes String (1) and 33, which Subtract
    // lacks, and the arctangent takes only Float and FloatArray.
    EXPECT_EQ(add->GetAllowedInputTypes(0), (Types{20, 1, 2, 3, 23, 24, 33}));
    EXPECT_EQ(add->GetAllowedOutputTypes(0), (Types{20, 1, 2, 3, 23, 24, 33}));
    EXPECT_EQ(sub->GetAllowedInputTypes(1), (Types{20, 2, 3, 23, 24}));
    EXPECT_EQ(atan->GetAllowedInputTypes(0), (Types{20, 2, 23}));
    // Add has inputs 0 and 1, so asking for input 2 gives an empty list rather than an error.
    EXPECT_TRUE(add->GetAllowedInputTypes(2).empty());
}

// ---- Made by the factory and linked in code --------------------------------------------

// A component of an older single-type id, made by the factory (its preset types fixed,
// the rest not yet typed) and linked as the editor links, before any load: it settles
// and answers its pulls, whether or not it was attached first.
TEST(TypeSettlementOfNewComponents, AFactoryComponentLinkedInCodeSettlesAndAnswers)
{
    // Registers the component classes and requires an empty fault description before the catalogue
    // is installed, since everything below depends on the factory finding them.
    ASSERT_EQ(DescribeInstClassFaults(RegisterAllComponentClasses()), "");
    InstallComponentCatalogue();
    struct Operand {
        int type;
        float value;
    };
    // One component id with its operands in input order, the types it must settle on and the
    // result of a pull. Operands are kept as float even for Int cases and converted when fed.
    const struct Case {
        const char* what;
        int typeId;
        std::vector<Operand> operands;
        Types settled;
        float pulled; // as Float or Int, by the output's type
    } cases[] = {
        {"Float add", 59, {{ctFloat, 2.0f}, {ctFloat, 3.5f}}, {2, 2, 2}, 5.5f},
        {"Int add", 292, {{ctInt, 2}, {ctInt, 3}}, {3, 3, 3}, 5},
        {"Float subtract", 63, {{ctFloat, 2.0f}, {ctFloat, 3.5f}}, {2, 2, 2}, -1.5f},
        {"Int multiply", 289, {{ctInt, 4}, {ctInt, -3}}, {3, 3, 3}, -12},
        {"Float divide", 66, {{ctFloat, 3.0f}, {ctFloat, 2.0f}}, {2, 2, 2}, 1.5f},
        {"Int modulo", 301, {{ctInt, 7}, {ctInt, 3}}, {3, 3, 3}, 1},
        {"Float maximum", 58, {{ctFloat, 2.0f}, {ctFloat, 3.5f}}, {2, 2, 2}, 3.5f},
        {"Int minimum", 300, {{ctInt, 2}, {ctInt, -3}}, {3, 3, 3}, -3},
        {"Float abs", 304, {{ctFloat, -2.5f}}, {2, 2}, 2.5f},
        {"Int abs", 302, {{ctInt, -4}}, {3, 3}, 4},
    };
    for (const Case& c : cases) {
        // Attaching may settle the types before any link exists. Without it the links have to do
        // the work, and both routes must end in the same types and result.
        for (bool attached : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (attached ? ", attached" : ", not attached"));
            DataBench bench;
            // Lets the bench's own catalogue answer for this id from the installed one, so that
            // the component has its real connectors.
            bench.Bench().Catalogue().ForwardToInstalled({c.typeId});
            CInstCustom* top = bench.Bench().Top();
            CInst* component = CreateInstanceOfType(top, c.typeId, &bench.Bench().Synth(), 4, 4);
            ASSERT_NE(component, nullptr);
            // The factory call is followed by adding the component to the module here, before it
            // is attached or linked.
            top->GetContents().AddComponent(component);
            if (attached) {
                component->Attach();
                EXPECT_EQ(ConnectorTypes(component), c.settled) << "once attached";
            }
            for (size_t i = 0; i < c.operands.size(); ++i) {
                CValueInst* source = bench.Feed(component, int16_t(i), c.operands[i].type);
                // Both fields are filled so that the source has the operand ready whether it is
                // pulled as Float or as Int.
                source->floatValue = c.operands[i].value;
                source->intValue = int(c.operands[i].value);
            }
            EXPECT_EQ(ConnectorTypes(component), c.settled);
            CConnectorOut* out = component->GetOutputConnector(0);
            // The pull uses the settled output type. For Int the expected number is converted too:
            // 4 times -3 is compared as the integer -12, not as a float.
            if (out->GetType() == ctInt)
                EXPECT_EQ(out->R2L_GetInt(bench.NewId()), int(c.pulled));
            else
                EXPECT_FLOAT_EQ(out->R2L_GetFloat(bench.NewId()), c.pulled);
        }
    }
}

} // namespace
