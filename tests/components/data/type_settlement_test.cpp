/*
 * Checks how an arithmetic component picks the types of its connectors from a table of allowed
 * combinations. Links on either side and types fixed by the user are the wishes; each change makes
 * the component choose again, and the tests read back the resulting types and the list of fixed
 * inputs. Type lists run input 0, input 1, output, and 20 stands for untyped.
 */
#include "components/data/CInstAllArithmetic.h"
#include "tests/components/data/DataBench.h"

#include <gtest/gtest.h>

namespace {

using Types = std::vector<int>;

// How links settle Add's connector types: the first best-scoring combination wins.
TEST(TypeSettlement, LinksSettleAddOnOneCombination)
{
    struct Case {
        const char* what;
        int input0;  // source type linked there, 0: none
        int input1;
        int outputSink;
        Types expected;
    };
    // A lone Float gives 2, 2, 2 although 2, 23, 23 is also in the table, as a later test shows.
    // An Int next to a Float settles as Float, but next to a FloatArray it stays Int, 3. A link on
    // the output alone is enough to type both inputs.
    const Case cases[] = {
        {"nothing linked", 0, 0, 0, {20, 20, 20}},
        {"a Float at input 0", ctFloat, 0, 0, {2, 2, 2}},
        {"an Int and a Float", ctInt, ctFloat, 0, {2, 2, 2}},
        {"a FloatArray and an Int", ctFloatArray, ctInt, 0, {23, 3, 23}},
        {"only the output, to a String input", 0, 0, ctString, {1, 1, 1}},
    };
    for (const Case& c : cases) {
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
    // Input 1 and the output never had links. They took 23 from this one, so they must fall back
    // to 20 with it.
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
    // Clears what linking the probe recorded, so the count below covers only the type change.
    probe->triggers.clear();
    const CallId before = bench.NewId();

    add->SetInputType(0, ctFloatArray);
    // Input 1 keeps the 2 of its Float link; only input 0 and the output turn into arrays.
    EXPECT_EQ(ConnectorTypes(add), (Types{23, 2, 23}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{0}));
    ASSERT_EQ(probe->triggers.size(), 1u);
    // Ids grow, so a larger one than the id drawn just before proves that the component drew its
    // own.
    EXPECT_GT(probe->triggers[0].id, before);

    add->SetInputType(0, ctTemplate);
    EXPECT_TRUE(add->GetFixedInputs().empty());
    // With the choice released, the Float link at input 1 is the only wish left, and it settles
    // all three.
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
    // Input 0 ends as Float, not the String chosen for it. Keeping it in the fixed list would
    // report a choice that is no longer in force.
    EXPECT_EQ(ConnectorTypes(add), (Types{2, 23, 23}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{1}));
}

TEST(TypeSettlement, RefusedTypeChoicesChangeNothing)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    add->SetInputType(0, ctBoolean);  // not in Add's table
    add->SetInputType(5, ctFloat);    // no such input
    add->SetInputType(-1, ctFloat);
    add->SetOutputType(0, ctFloat);   // the result type is not the user's
    // The component starts untyped, so three times 20 shows that none of the four calls took
    // effect.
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
    // Plain ascending order would put 20 between 3 and 23. The lists differ by operation: Subtract
    // lacks 1 and 33, and Atan2 has only 2 and 23.
    EXPECT_EQ(add->GetAllowedInputTypes(0), (Types{20, 1, 2, 3, 23, 24, 33}));
    EXPECT_EQ(add->GetAllowedOutputTypes(0), (Types{20, 1, 2, 3, 23, 24, 33}));
    EXPECT_EQ(sub->GetAllowedInputTypes(1), (Types{20, 2, 3, 23, 24}));
    EXPECT_EQ(atan->GetAllowedInputTypes(0), (Types{20, 2, 23}));
    // Add has inputs 0 and 1, so index 2 gets an empty list, without even the untyped entry.
    EXPECT_TRUE(add->GetAllowedInputTypes(2).empty());
}

} // namespace
