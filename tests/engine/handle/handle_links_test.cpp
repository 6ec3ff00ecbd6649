// The link sets of a set of components: touching, internal, incoming, outgoing and boundary
// links, their grouping by connector, cloning a set with its inside links, and the Wireless
// Ins a set's wireless outputs feed.
#include "engine/handle/CInstHandle.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

// Type ids that SetUp defines before each test. One input and one output is enough for chains;
// kTwoIn lets two links into one component end at different inputs.
constexpr int kPlain = 970;     // in: Float; out: Float
constexpr int kTwoIn = 971;     // in: Float, Float; out: Float
constexpr int kNoClone = 972;   // in: Float; out: Float; cannot be cloned

// Stands for a component whose cloning fails, so CloneAllInto has to go on with a null result in
// the middle of a set.
class CNoCloneInst : public CInst {
public:
    using CInst::CInst;
    CInst* Clone(CInstCustom*) override { return nullptr; }
};

// A factory in the plain function form that RegisterCreate takes. T needs the five-argument
// constructor, and the int coordinates are narrowed to int16_t here.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

using Links = std::vector<CLink*>;

class HandleLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat});
        bench.Catalogue().Define(kTwoIn, {ctFloat, ctFloat}, {ctFloat});
        bench.Catalogue().Define(kNoClone, {ctFloat}, {ctFloat});
        bench.Catalogue().RegisterCreate(kNoClone, &CreateAs<CNoCloneInst>);
        // Both ids create the same class with the same single input, so the type id is all that
        // tells a 401 from a 419 in the wireless test.
        for (int id : {401, 419}) {
            bench.Catalogue().Define(id, {ctTemplate}, {});
            bench.Catalogue().RegisterCreate(id, &CreateAs<CInstWirelessOut>);
        }
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    }
    CInstHandle Make(CInstCustom* module, int type = kPlain, int x = 0, int y = 0)
    {
        return CInstHandle(bench.Create(type, module, x, y));
    }
    // Output 0 of a to input `input` of b.
    static CLink* LinkUp(const CInstHandle& a, const CInstHandle& b, int input = 0)
    {
        // The start index counts a component's inputs before its outputs, so the input count is
        // the index of output 0: 1 for kPlain, 2 for kTwoIn. The end index is the input number as
        // it stands.
        return a.CreateLink(a.GetInputCount(), b, input, false, -1, -1);
    }

    // The name is what pairs a wireless output with its inputs, so it is set here for each one
    // made.
    CInst* Wireless(int type, const char* name, CInstCustom* module)
    {
        CInst* component = bench.Create(type, module);
        component->SetName(name);
        return component;
    }

    // Members are built in this order and destroyed in reverse, so the run mode and settings are
    // in place for the bench's whole life, teardown included.
    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(HandleLinksTest, ASetSplitsItsLinksIntoInsideAndCrossingOnes)
{
    CInstCustom* module = bench.MakeModule();
    // With A and B as the set, X feeds both of them, A feeds B, and B feeds Y. That gives two
    // links in, one inside and one out.
    const CInstHandle x = Make(module), a = Make(module), b = Make(module, kTwoIn), y = Make(module);
    CLink* xa = LinkUp(x, a);
    CLink* ab = LinkUp(a, b);
    CLink* by = LinkUp(b, y);
    CLink* xb = LinkUp(x, b, 1);
    const std::vector<CInstHandle> ab2 = {a, b};

    // Each component gives its incoming links before its outgoing ones: A gives xa and ab, B gives
    // xb and by. B meets ab again as an input, but it is not listed twice.
    EXPECT_EQ(CInstHandle::CollectTouchingLinks(ab2), (Links{xa, ab, xb, by}));
    EXPECT_EQ(CInstHandle::CollectInternalLinks(ab2), (Links{ab}));
    EXPECT_EQ(CInstHandle::CollectIncomingLinks(ab2), (Links{xa, xb}));
    EXPECT_EQ(CInstHandle::CollectOutgoingLinks(ab2), (Links{by}));
    // Incoming links come first, then outgoing ones. The inside link ab crosses no border and is
    // left out.
    EXPECT_EQ(CInstHandle::CollectBoundaryLinks(ab2, false), (Links{xa, xb, by}));
    // Found as X -> B, X -> A; grouped, they follow X's output list.
    EXPECT_EQ(CInstHandle::CollectBoundaryLinks({b, a}, false), (Links{xb, xa, by}));
    EXPECT_EQ(CInstHandle::CollectBoundaryLinks({b, a}, true), (Links{xa, xb, by}));

    by->Detach(false);
    // Detach takes the link off its connectors but does not free it, so the test deletes it.
    delete by;
    xb->Detach(false);
    delete xb;
    EXPECT_EQ(CInstHandle::CollectInternalLinks(ab2), (Links{ab}));
    EXPECT_EQ(CInstHandle::CollectIncomingLinks(ab2), (Links{xa}));
    EXPECT_EQ(CInstHandle::CollectOutgoingLinks(ab2), (Links{}));
    // An empty set and a set holding an empty handle both give no links, without an error.
    EXPECT_TRUE(CInstHandle::CollectTouchingLinks({}).empty());
    EXPECT_TRUE(CInstHandle::CollectInternalLinks({CInstHandle()}).empty());
}

TEST_F(HandleLinksTest, ALinkBackIntoItsOwnComponentCountsOnce)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle a = Make(module);
    // This link stands in both an input list and an output list of the same component. Either flag
    // of GetLinks finds it alone, and with both set it must still come once.
    CLink* self = LinkUp(a, a);
    EXPECT_EQ(a.GetLinks(true, true), (Links{self}));
    EXPECT_EQ(a.GetLinks(false, true), (Links{self}));
    EXPECT_EQ(a.GetLinks(true, false), (Links{self}));
    EXPECT_EQ(CInstHandle::CollectInternalLinks({a}), (Links{self}));
    EXPECT_TRUE(CInstHandle().GetLinks(true, true).empty());
}

TEST_F(HandleLinksTest, GroupingKeepsTheOutputsOwnOrder)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle source = Make(module), c1 = Make(module), c2 = Make(module), c3 = Make(module);
    CLink* l1 = LinkUp(source, c1);
    // This link lies between l1 and l3 in the source's output list. Grouping must not bring it in,
    // since it is not among the links handed over.
    LinkUp(source, c2);
    CLink* l3 = LinkUp(source, c3);
    // Links are found in the order of the set, C3 before C1, which is the reverse of the order
    // they were made in.
    const Links found = CInstHandle::CollectIncomingLinks({c3, c1});
    ASSERT_EQ(found, (Links{l3, l1}));
    EXPECT_EQ(CInstHandle::GroupByStartOutput(found), (Links{l1, l3}));
    // Null entries are skipped and a link given twice comes back once.
    EXPECT_EQ(CInstHandle::GroupByStartOutput({nullptr, l3, l3, nullptr}), (Links{l3}));
    EXPECT_EQ(CInstHandle::CollectBoundaryLinks({c3, c1}, true), (Links{l1, l3}));
    EXPECT_EQ(CInstHandle::GroupByEndInput(found), found) << "each has an input of its own";
}

TEST_F(HandleLinksTest, ClonesKeepBendPointsStraightEndsAndListPlaces)
{
    CInstCustom* module = bench.MakeModule();
    CInstCustom* target = bench.MakeModule();
    const CInstHandle x = Make(module), a = Make(module, kPlain, 2, 3), b = Make(module, kPlain, 12, 3);
    // These two links push ab to place 1 in both A's output list and B's input list. X is not
    // cloned, so neither of them has a copy in the target.
    LinkUp(a, x);       // first in a's output list
    LinkUp(x, b);       // first in b's input list
    CLink* ab = LinkUp(a, b);
    ab->CreatePoints().Append(7, 9);
    ab->GetPoints()->Append(8, 1);
    ab->SetStraightEnd(true);
    ASSERT_EQ(ab->GetStartOrdinal(), 1);
    ASSERT_EQ(ab->GetEndOrdinal(), 1);

    const std::vector<CInstHandle> clones = CInstHandle::CloneAllInto({a, b}, CInstHandle(target));
    ASSERT_EQ(clones.size(), 2u);
    const Links made = CInstHandle::CollectTouchingLinks(clones);
    ASSERT_EQ(made.size(), 1u);
    const CLink* copy = made[0];
    CInstHandle start, end;
    CInstHandle::GetLinkEnds(copy, start, end);
    EXPECT_EQ(start, clones[0]);
    EXPECT_EQ(end, clones[1]);
    EXPECT_EQ(copy->GetModule(), target);
    // The copy is the one link its clones have, yet it keeps ordinal 1 from the original instead
    // of being numbered again from 0.
    EXPECT_EQ(copy->GetStartOrdinal(), 1);
    EXPECT_EQ(copy->GetEndOrdinal(), 1);
    EXPECT_TRUE(copy->HasStraightEnd());
    ASSERT_NE(copy->GetPoints(), nullptr);
    ASSERT_EQ(copy->GetPoints()->GetCount(), 2);
    EXPECT_EQ(copy->GetPoints()->GetX(0), 7);
    EXPECT_EQ(copy->GetPoints()->GetY(0), 9);
    EXPECT_EQ(copy->GetPoints()->GetX(1), 8);
    EXPECT_EQ(copy->GetPoints()->GetY(1), 1);
    // A clone keeps its original's position, here x = 2.
    EXPECT_EQ(clones[0].GetRect().X, 2);
}

TEST_F(HandleLinksTest, AFailedCloneLeavesTheOthersLinkedRight)
{
    CInstCustom* module = bench.MakeModule();
    CInstCustom* target = bench.MakeModule();
    const CInstHandle a = Make(module), stuck = Make(module, kNoClone), b = Make(module, kTwoIn), c = Make(module);
    LinkUp(a, stuck);
    LinkUp(stuck, b);
    LinkUp(a, b, 1);
    LinkUp(b, c);

    const std::vector<CInstHandle> clones = CInstHandle::CloneAllInto({a, stuck, b, c}, CInstHandle(target));
    ASSERT_EQ(clones.size(), 4u);
    // The failed clone leaves an empty handle in its slot, so clones[i] still belongs to the i-th
    // component given. Were the slot dropped, B's clone would move from 2 to 1 and links would
    // join the wrong components.
    EXPECT_TRUE(clones[1].IsEmpty());
    const Links made = CInstHandle::CollectTouchingLinks(clones);
    ASSERT_EQ(made.size(), 2u);
    // Of four links, the two touching the stuck component have no copy. A to B and B to C remain,
    // at slots 0 to 2 and 2 to 3.
    const std::pair<CInstHandle, CInstHandle> expected[] = {{clones[0], clones[2]}, {clones[2], clones[3]}};
    for (size_t i = 0; i < made.size(); ++i) {
        CInstHandle start, end;
        CInstHandle::GetLinkEnds(made[i], start, end);
        EXPECT_EQ(start, expected[i].first) << i;
        EXPECT_EQ(end, expected[i].second) << i;
    }
    // The copied A to B link must still end at B's second input, though nothing feeds the first
    // one in the target.
    EXPECT_EQ(made[0]->GetEndIndex(), 1);
    EXPECT_EQ(target->GetContents().GetLinks().size(), 2u);

    // Into a component that is no module nothing is made.
    const size_t before = module->GetContents().GetComponents().size();
    EXPECT_TRUE(CInstHandle::CloneAllInto({a, b}, a).empty());
    EXPECT_TRUE(CInstHandle::CloneAllInto({a}, CInstHandle()).empty());
    EXPECT_EQ(module->GetContents().GetComponents().size(), before);
}

TEST_F(HandleLinksTest, FedWirelessInputsComeSenderBySenderInWalkOrder)
{
    // Top: M (inA1, S (inA2, inB), A 401, Q (B 419, A 419), C 419, A 419, a 401, plain), inC, inAtop
    CInstCustom* top = bench.Top();
    // The order of creation below is the order in which the walk meets the components, and the
    // expected lists depend on it.
    CInstCustom* m = bench.MakeModule(top);
    CInst* inA1 = Wireless(402, "A", m);
    CInstCustom* s = bench.MakeModule(m);
    CInst* inA2 = Wireless(402, "A", s);
    CInst* inB = Wireless(402, "B", s);
    const CInstHandle outA(Wireless(401, "A", m));
    CInstCustom* q = bench.MakeModule(m);
    Wireless(419, "B", q);
    Wireless(419, "A", q);
    const CInstHandle upC(Wireless(419, "C", m)), upA(Wireless(419, "A", m));
    const CInstHandle lowerA(Wireless(401, "a", m)), plain = Make(m);
    CInst* inC = Wireless(402, "C", top);
    CInst* inAtop = Wireless(402, "A", top);

    using Components = std::vector<CInst*>;
    // One call: the module and handles passed in, and the inputs expected in order. A 401 feeds
    // the tree of the module passed in, even when it lies deeper, and a 419 feeds the tree of that
    // module's parent. A module among the handles sends through its own 419s into the tree of the
    // module passed in, as Q does with B and then A.
    struct Case {
        const char* what;
        CInstHandle module;
        std::vector<CInstHandle> handles;
        Components fed;
    };
    const Case cases[] = {
        {"a 401 feeds the module's tree", CInstHandle(m), {outA}, {inA1, inA2}},
        {"a module's 419 outputs in its order", CInstHandle(m), {CInstHandle(q)}, {inB, inA1, inA2}},
        {"an input fed twice comes twice", CInstHandle(m), {CInstHandle(q), outA}, {inB, inA1, inA2, inA1, inA2}},
        {"a 419 in the set feeds the parent's tree", CInstHandle(m), {upC}, {inC}},
        {"only through the parent's tree", CInstHandle(m), {upA}, {inA1, inA2, inAtop}},
        {"names match byte for byte", CInstHandle(m), {lowerA, plain}, {}},
        {"no parent, no 419 of the set", CInstHandle(top), {upC, upA}, {}},
        {"the top takes a 401 of the set", CInstHandle(top), {outA}, {inA1, inA2, inAtop}},
        {"no module", plain, {outA}, {}},
        {"no handles", CInstHandle(m), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list starts with inB, so the Q cases expect inB twice: the call neither clears the
        // list nor skips what it already holds.
        Components fed = {inB};
        CInstHandle::CollectFedWirelessInputs(c.module, c.handles, fed);
        Components expected = {inB};
        expected.insert(expected.end(), c.fed.begin(), c.fed.end());
        EXPECT_EQ(fed, expected) << "appended after what was there";
    }
}

} // namespace
