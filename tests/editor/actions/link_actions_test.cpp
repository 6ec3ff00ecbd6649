// The link actions: the link each makes or takes away, the saved schematic before and
// after, the provisional road, and when the audio code is compiled again.
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionDeleteTopLink.h"
#include "editor/actions/CActionMoveLink.h"
#include "editor/actions/CActionMoveLinkPos.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CLink.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

// The tests set up small rows of components, run one link action on them and compare link lists
// and saved bytes. Where a link should change, the action goes through the stack by way of the
// round trip, which leaves it undone, so a test redoes it before looking at the result. Where
// nothing should change, Do and Undo are called directly on a local action. Clearing the stack
// between cases lets go of the action but leaves the schematic as it then stands.
class LinkActions : public ActionBench {
protected:
    // A type with one stream input and one stream output, set against the Float connectors of the
    // plain type to show when the audio code must be compiled again.
    static constexpr int kMono = 983;

    LinkActions() { bench.Catalogue().Define(kMono, {ctMono}, {ctMono}).SetBounds(Gdiplus::RectF(0, 0, 4, 4)); }
    CInstHandle Plain(int x, int type = kPlain) { return CInstHandle(bench.Create(type, nullptr, x, 10)); }
    // The input must exist, as its pointer is used unchecked.
    static size_t LinksInto(const CInstHandle& h, int input)
    {
        return h.Get()->GetInput(input)->GetLinks().size();
    }
};

TEST_F(LinkActions, ANewLinkSavesAndComesBackByteForByte)
{
    struct Case {
        const char* name;
        int output;
        bool outputIsNumber;
    };
    // A combined index counts inputs before outputs: with one input at 0, the first output is 1.
    // Counted as an output number, that same output is 0.
    const Case cases[] = {{"a combined index", 1, false}, {"an output number", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle a = Plain(10), b = Plain(30);
        ExpectRoundTrip(std::make_unique<CActionCreateNewLink>(&modifier, a, c.output, b, 0, false, c.outputIsNumber));
        // The round trip has undone the action, so its link is gone until the redo below.
        EXPECT_EQ(LinksInto(b, 0), 0u);
        ASSERT_TRUE(stack.RedoLast());
        ASSERT_EQ(LinksInto(b, 0), 1u);
        EXPECT_EQ(b.Get()->GetInput(0)->GetLinks().front()->GetStart()->GetOwner(), a.Get());
        stack.Clear();
    }
}

// Where Do made no link, Undo leaves the input's other links alone.
TEST_F(LinkActions, UndoTakesAwayOnlyTheLinkDoMade)
{
    const CInstHandle a = Plain(10), b = Plain(30);
    // A link made without the action. An Undo that simply removed the input's last link would take
    // this one, and the count checked below would fall from 1 to 0.
    a.CreateLink(1, b, 0, false, -1, -1);
    struct Case {
        const char* name;
        CInstHandle source;
        int output;
    };
    const Case cases[] = {{"no source", CInstHandle(), 1}, {"no such output", a, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Saved();
        CActionCreateNewLink action(&modifier, c.source, c.output, b, 0, false, false);
        action.Do();
        action.Undo();
        EXPECT_EQ(LinksInto(b, 0), 1u);
        EXPECT_EQ(Saved(), before);
    }
}

// A link joins components of one module that stand in the schematic: between a module's
// component and one outside it none is made, nor into a component a deletion holds out,
// and taking the action back changes nothing either.
TEST_F(LinkActions, NoLinkJoinsComponentsOfDifferentModulesOrOneTakenOut)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle outside = Plain(10), inside(bench.Create(kPlain, module, 2, 2));
    const CInstHandle kept = Plain(20), deleted = Plain(30);
    // The deletion works on the selection, so it is emptied first to take out this one component.
    modifier.ClearSelection(false);
    modifier.SetSelected(deleted, true);
    // The deletion stays on the stack for the whole test. It holds the component out of the
    // schematic while the handle still reaches it, which lets the cases try to link to it and
    // count its links.
    stack.Push(std::make_unique<CActionDeleteSelected>(&modifier));
    struct Case {
        const char* name;
        CInstHandle from, to;
    };
    const Case cases[] = {{"into a module", outside, inside},
                          {"out of a module", inside, outside},
                          {"into a deleted component", kept, deleted},
                          {"out of a deleted component", deleted, kept}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Saved();
        CActionCreateNewLink action(&modifier, c.from, 1, c.to, 0, false, false);
        action.Do();
        EXPECT_EQ(LinksInto(c.to, 0), 0u);
        EXPECT_EQ(Saved(), before);
        // Do made no link, so Undo has none to take away and must leave the bytes as they were.
        action.Undo();
        EXPECT_EQ(Saved(), before);
    }
}

// Do, Undo, then the push's Do: one link, the schematic saved as after a single Do.
TEST_F(LinkActions, TheProvisionalRoadLeavesOneLink)
{
    const CInstHandle a = Plain(10), b = Plain(30);
    ExpectProvisionalRoad(std::make_unique<CActionCreateNewLink>(&modifier, a, 1, b, 0, true, false));
    // Two Dos ran with an Undo between them. A second Do that added a new link without the first
    // being detached would leave 2.
    EXPECT_EQ(LinksInto(b, 0), 1u);

    // Dropped instead of performed: the detached link goes with the action.
    CActionCreateNewLink dropped(&modifier, a, 1, b, 0, true, false);
    // The input now has two links, the standing one and this action's. Undo must detach the newer
    // and leave the other.
    dropped.Do();
    dropped.Undo();
    EXPECT_EQ(LinksInto(b, 0), 1u);
}

TEST_F(LinkActions, ANewLinkRecompilesForStreamsAndForConnectorsThatDoNotExist)
{
    const CInstHandle a = Plain(10), b = Plain(30), m = Plain(50, kMono), n = Plain(70, kMono);
    struct Case {
        const char* name;
        CInstHandle source;
        int output;
        CInstHandle target;
        int input;
        bool affects;
    };
    // One Mono end is enough to need a compile, and so is a connector that is not found, whatever
    // the other end is. In the last row, output 0 is a combined index that falls on the plain
    // component's input, so it names no output.
    const Case cases[] = {
        {"Float to Float", a, 1, b, 0, false}, {"Mono to Mono", m, 1, n, 0, true},
        {"Float to Mono", a, 1, n, 0, true},   {"Mono to Float", m, 1, b, 0, true},
        {"no such input", a, 1, b, 3, true},   {"no such output", a, 0, b, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A temporary action answers from its arguments alone; Do is never called, so no links
        // build up between the cases.
        EXPECT_EQ(CActionCreateNewLink(&modifier, c.source, c.output, c.target, c.input, false, false).AffectsStreams(),
                  c.affects);
    }
}

// The input's last link goes and comes back in its place among the others.
TEST_F(LinkActions, TheTopLinkGoesAndComesBackInItsPlace)
{
    const CInstHandle a = Plain(10), b = Plain(30), c = Plain(50);
    a.CreateLink(1, c, 0, false, -1, -1);
    // Made second, so it is the last in the input's list, which is the link the action takes.
    CLink* top = b.CreateLink(1, c, 0, false, -1, -1);
    ExpectRoundTrip(std::make_unique<CActionDeleteTopLink>(&modifier, c, 0));
    ASSERT_EQ(LinksInto(c, 0), 2u);
    // Compared by pointer: Undo puts the same link object back instead of making an equal one.
    EXPECT_EQ(c.Get()->GetInput(0)->GetLinks().back(), top);
    ASSERT_TRUE(stack.RedoLast());
    ASSERT_EQ(LinksInto(c, 0), 1u);
    EXPECT_EQ(c.Get()->GetInput(0)->GetLinks().front()->GetStart()->GetOwner(), a.Get());
    stack.Clear();

    struct Case {
        const char* name;
        CInstHandle target;
        int input;
    };
    // When these run, c's input 0 still has the link from a, so a Do that fell back to another
    // input would show in the saved bytes.
    const Case nothing[] = {{"no links", a, 0}, {"no such input", c, 4}, {"no component", CInstHandle(), 0}};
    for (const Case& n : nothing) {
        SCOPED_TRACE(n.name);
        const std::vector<BYTE> before = Saved();
        CActionDeleteTopLink action(&modifier, n.target, n.input);
        action.Do();
        EXPECT_EQ(Saved(), before);
        // The calls that follow a Do must also cope with an action that found no link to take.
        action.NotifyComponents(true, false, false);
        action.UpdateWireless(true, false, false);
        action.Undo();
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(LinkActions, ALinkMovesInItsInputsOrderAndBack)
{
    struct Case {
        const char* name;
        int from, to;
        std::vector<size_t> moved;
    };
    // An index of -1 means the last place, and a target past the end is treated as the end. The
    // list gives old positions in their new order: moving the last of three to the front puts link
    // 2 first, then 0 and 1, hence {2, 0, 1}.
    const Case cases[] = {{"the last to the front", -1, 0, {2, 0, 1}},
                          {"the first to the end", 0, -1, {1, 2, 0}},
                          {"the first past the end", 0, 3, {1, 2, 0}},
                          {"the middle one down", 1, 2, {0, 2, 1}}};
    // Declared outside the loop because the check after it uses the last case's component, which
    // still has its three links.
    CInstHandle d;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        d = Plain(70);
        std::vector<CLink*> links;
        for (int x : {10, 30, 50})
            links.push_back(Plain(x).CreateLink(1, d, 0, false, -1, -1));
        ExpectRoundTrip(std::make_unique<CActionMoveLinkPos>(&modifier, d, 0, k.from, k.to));
        // Pointers are compared in order, so a link that was remade or came back in the wrong
        // place fails here.
        EXPECT_EQ(d.Get()->GetInput(0)->GetLinks(), links);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(d.Get()->GetInput(0)->GetLinks(),
                  (std::vector<CLink*>{links[k.moved[0]], links[k.moved[1]], links[k.moved[2]]}));
        stack.Clear();
    }
    const std::vector<BYTE> before = Saved();
    // Position 5 is beyond the three links, so neither Do nor Undo may reorder anything.
    CActionMoveLinkPos outside(&modifier, d, 0, 5, 0);
    outside.Do();
    outside.Undo();
    EXPECT_EQ(Saved(), before);
}

TEST_F(LinkActions, ALinkEndMovesToAnotherInputAndBack)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle a = Plain(10), b = Plain(30), c(bench.Create(kPlain, module, 4, 4));
    const CInstHandle other = Plain(50, kMono), d = Plain(70, kMono);
    // Moved and back, a link keeps its place in its module's link list: made before the
    // target's own link, it is saved there again.
    CLink* moving = a.CreateLink(1, b, 0, false, -1, -1);
    other.CreateLink(1, d, 0, false, -1, -1);
    ExpectRoundTrip(std::make_unique<CActionMoveLink>(&modifier, b, 0, d, 0));
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_EQ(LinksInto(b, 0), 0u);
    ASSERT_EQ(LinksInto(d, 0), 2u);
    // The moved link joins at the end of the new input's list, behind the link that was there.
    EXPECT_EQ(d.Get()->GetInput(0)->GetLinks().back(), moving);
    // The action is let go while performed, so the link stays on d and the cases below start from
    // two links there.
    stack.Clear();

    // Nothing to move: Undo must not take the target's own last link away.
    struct Case {
        const char* name;
        CInstHandle from;
        int fromInput;
    };
    // The last row names d's input as both source and target. It has links, but moving one onto
    // its own input must change neither their order nor their number.
    const Case nothing[] = {{"an input without links", c, 0}, {"no such input", a, 3}, {"the same input", d, 0}};
    for (const Case& n : nothing) {
        SCOPED_TRACE(n.name);
        const std::vector<BYTE> before = Saved();
        CActionMoveLink action(&modifier, n.from, n.fromInput, d, 0);
        action.Do();
        action.Undo();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(LinksInto(d, 0), 2u);
    }
    // Input 0 of a has no link, so the answer comes from the inputs named: Float to Float needs no
    // compile, while moving to d's Mono input does.
    EXPECT_FALSE(CActionMoveLink(&modifier, a, 0, b, 0).AffectsStreams());
    EXPECT_TRUE(CActionMoveLink(&modifier, a, 0, d, 0).AffectsStreams());
}

} // namespace
