// Deleting a chosen link and changing a link's bend points: the link each takes away or
// reshapes, the saved schematic before and after, and the copies for synchronised modules.
#include "editor/actions/CActionChangeLinkPoints.h"
#include "editor/actions/CActionDeleteLink.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

using Grid = std::pair<int, int>;

// Each test builds a few linked components, runs one link action on them and looks at the links
// and at the saved bytes. ExpectRoundTrip leaves the action undone on the stack, so the checks
// right after it see the old schematic and RedoLast brings the changed one. Modules sharing a
// number act as synchronised copies, which PushWithCopies reaches with further actions. A deleted
// link passes between two owners, the schematic and the action, so the moment an action is
// destroyed decides whether the link goes with it.
class LinkRemovalActions : public ActionBench {
protected:
    // Links between plain components are Float, so a type with Mono connectors is needed to see a
    // deletion that affects the streams.
    static constexpr int kMono = 983;

    LinkRemovalActions() { bench.Catalogue().Define(kMono, {ctMono}, {ctMono}).SetBounds(Gdiplus::RectF(0, 0, 4, 4)); }
    CInstHandle Plain(int x, int type = kPlain, CInstCustom* module = nullptr)
    {
        return CInstHandle(bench.Create(type, module, x, 10));
    }
    static const std::vector<CLink*>& LinksInto(const CInstHandle& h, int input)
    {
        return h.Get()->GetInput(input)->GetLinks();
    }
    // A link with no point list and one with an empty list both give an empty vector, so a test
    // that must tell them apart asks GetPoints itself.
    static std::vector<Grid> PointsOf(const CLink* link)
    {
        std::vector<Grid> points;
        if (const CLinkPoints* p = link->GetPoints())
            for (int i = 0; i < p->GetCount(); ++i)
                points.emplace_back(p->GetX(i), p->GetY(i));
        return points;
    }
};

// The link in the middle of its input's list, and of its module's, comes back to both
// places.
TEST_F(LinkRemovalActions, AChosenLinkGoesAndComesBackInItsPlaces)
{
    const CInstHandle a = Plain(10), b = Plain(20), c = Plain(30), d = Plain(50);
    // Connectors are numbered with the input first, so 1 is a plain component's output and 0 its
    // input. The order of the calls puts the links from a, b and c at places 0, 1 and 2 of d's
    // input.
    a.CreateLink(1, d, 0, false, -1, -1);
    CLink* chosen = b.CreateLink(1, d, 0, false, -1, -1);
    // With a bend point on it, the link must come back with its shape as well as its places for
    // the saved bytes to match.
    chosen->CreatePoints().Append(40, 4);
    c.CreateLink(1, d, 0, false, -1, -1);
    ExpectRoundTrip(std::make_unique<CActionDeleteLink>(&modifier, b, 1, d, 0));
    ASSERT_EQ(LinksInto(d, 0).size(), 3u);
    EXPECT_EQ(LinksInto(d, 0)[1], chosen);
    ASSERT_TRUE(stack.RedoLast());
    ASSERT_EQ(LinksInto(d, 0).size(), 2u);
    for (const CLink* link : LinksInto(d, 0))
        EXPECT_NE(link->GetStart()->GetOwner(), b.Get());
    stack.Clear(); // the action held the link out: it goes with it

    struct Case {
        const char* name;
        CInstHandle source;
        int output;
        CInstHandle target;
        int input;
    };
    // None of these names an existing link: c's output leads only to d, and connector 0 of a is an
    // input. The action then has nothing to take out, and Do, the notifications and Undo must all
    // cope with that.
    const Case nothing[] = {
        {"another source", c, 1, b, 0},     {"an input, not an output", a, 0, d, 0},
        {"no such input", a, 1, d, 3},      {"no target", a, 1, CInstHandle(), 0},
        {"no source", CInstHandle(), 1, d, 0},
    };
    for (const Case& n : nothing) {
        SCOPED_TRACE(n.name);
        const std::vector<BYTE> before = Saved();
        CActionDeleteLink action(&modifier, n.source, n.output, n.target, n.input);
        action.Do();
        EXPECT_EQ(Saved(), before);
        action.NotifyComponents(true, false, false);
        action.UpdateWireless(true, false, false);
        action.Undo();
        EXPECT_EQ(Saved(), before);
    }
}

// Done and undone, never pushed: the schematic holds the link again and nothing is
// freed twice; done and dropped: the action deletes the link it held.
TEST_F(LinkRemovalActions, ADeletedLinkBelongsToWhoeverHoldsIt)
{
    const CInstHandle a = Plain(10), b = Plain(30);
    a.CreateLink(1, b, 0, false, -1, -1);
    // The helper leaves the action done and on the stack, so the input is empty here and a single
    // undo fills it again.
    ExpectProvisionalRoad(std::make_unique<CActionDeleteLink>(&modifier, a, 1, b, 0));
    EXPECT_TRUE(LinksInto(b, 0).empty());
    ASSERT_TRUE(stack.UndoLast());
    ASSERT_EQ(LinksInto(b, 0).size(), 1u);
    stack.Clear();
    EXPECT_EQ(LinksInto(b, 0).size(), 1u) << "an undone deletion leaves the link to the schematic";
    {
        // The block ends the action's life while it is done, so its destructor runs holding the
        // link; the input must still be empty afterwards.
        CActionDeleteLink dropped(&modifier, a, 1, b, 0);
        dropped.Do();
    }
    EXPECT_TRUE(LinksInto(b, 0).empty());
}

TEST_F(LinkRemovalActions, ADeletionRecompilesForStreamsAndForInputsThatDoNotExist)
{
    const CInstHandle a = Plain(10), b = Plain(30), m = Plain(50, kMono), n = Plain(70, kMono);
    struct Case {
        const char* name;
        CInstHandle source, target;
        int input;
        bool affects;
    };
    const Case cases[] = {
        {"a Float link", a, b, 0, false},
        {"a Mono link", m, n, 0, true},
        {"no such input", a, b, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No link was created and Do is not called: the answer follows from the connectors named.
        // An input index the target lacks, such as 2 on a plain component, gives true.
        EXPECT_EQ(CActionDeleteLink(&modifier, c.source, 1, c.target, c.input).AffectsStreams(), c.affects);
    }
}

TEST_F(LinkRemovalActions, ADeletionInOneOfThreeNumberedModulesTakesEachCopysLink)
{
    // Module i has its source at place 2i and its target at 2i + 1, so places 2 and 3 belong to
    // the second module and the odd places are the inputs to check.
    std::vector<CInstHandle> ends;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        const CInstHandle a = Plain(2, kPlain, module), b = Plain(12, kPlain, module);
        a.CreateLink(1, b, 0, false, -1, -1);
        ends.push_back(a);
        ends.push_back(b);
    }
    const std::vector<BYTE> before = Saved();
    auto action = std::make_unique<CActionDeleteLink>(&modifier, ends[2], 1, ends[3], 0);
    ASSERT_EQ(PushWithCopies(std::move(action), ends[2].GetParent()), 2u);
    for (size_t i = 1; i < ends.size(); i += 2)
        EXPECT_TRUE(LinksInto(ends[i], 0).empty());
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

// The window gives points in pixels at its zoom; they are stored in whole squares,
// rounded half away from zero.
TEST_F(LinkRemovalActions, BendPointsChangeAtTheZoomOfTheWindowAndBack)
{
    struct Case {
        const char* name;
        float zoom;
        std::vector<Gdiplus::PointF> newPoints;
        std::vector<Grid> stored;
    };
    // At zoom 8, 212 pixels are 26.5 squares and become 27. At zoom 2, (41, 9) is (20.5, 4.5) and
    // becomes (21, 5), where rounding halves to even would give (20, 4).
    const Case cases[] = {
        {"a point added at zoom 8", 8, {{160, 32}, {212, 32}, {240, 80}}, {{20, 4}, {27, 4}, {30, 10}}},
        {"a half rounds away from zero at zoom 2", 2, {{41, 9}, {240, 80}}, {{21, 5}, {120, 40}}},
        {"straightened", 8, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modifier.SetZoom(c.zoom, false);
        const CInstHandle a = Plain(10), b = Plain(40);
        CLink* link = a.CreateLink(1, b, 0, false, -1, -1);
        link->CreatePoints().Append(20, 4);
        link->GetPoints()->Append(30, 10);
        const std::vector<Grid> old = PointsOf(link);
        // The old points are also passed in pixels, so they are scaled by the same zoom the
        // modifier has now.
        std::vector<Gdiplus::PointF> before = LinkGeom_GetScaledPoints(CLinkHandle(link), c.zoom);
        ExpectRoundTrip(
            std::make_unique<CActionChangeLinkPoints>(&modifier, CLinkHandle(link), std::move(before), c.newPoints));
        EXPECT_EQ(PointsOf(link), old);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(PointsOf(link), c.stored);
        EXPECT_EQ(link->GetPoints() == nullptr, c.stored.empty()) << "a straight link has no point list";
        stack.Clear();
    }
}

TEST_F(LinkRemovalActions, BendPointsChangeOnTheSameLinkOfEachCopyOrNowhere)
{
    std::vector<CLink*> links;
    std::vector<CInstHandle> starts;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        const CInstHandle a = Plain(2, kPlain, module), b = Plain(12, kPlain, module), c = Plain(22, kPlain, module);
        a.CreateLink(1, c, 0, false, -1, -1);
        // The link from b is the second one into this input, after the link from a, so a copy has
        // to find the matching link and cannot just take the first.
        links.push_back(b.CreateLink(1, c, 0, false, -1, -1));
        starts.push_back(b);
    }
    const std::vector<BYTE> before = Saved();
    const float z = modifier.GetCurrentZoom();
    // Multiplying by the current zoom makes the result (6, 3) squares whatever that zoom is. The
    // old list is empty because the link starts straight.
    auto action = std::make_unique<CActionChangeLinkPoints>(&modifier, CLinkHandle(links[1]),
                                                            std::vector<Gdiplus::PointF>(),
                                                            std::vector<Gdiplus::PointF>{{6 * z, 3 * z}});
    ASSERT_EQ(PushWithCopies(std::move(action), starts[1].GetParent()), 2u);
    for (const CLink* link : links)
        EXPECT_EQ(PointsOf(link), std::vector<Grid>({{6, 3}}));
    UndoAll();
    EXPECT_EQ(Saved(), before);

    // A copy without the link makes no change.
    stack.Clear();
    // The link from a still enters the same input of the third module, so a copy that settled for
    // it would change the saved bytes.
    Disconnect(links[2]);
    const std::vector<BYTE> without = Saved();
    CActionChangeLinkPoints original(&modifier, CLinkHandle(links[1]), {}, {{6 * z, 3 * z}});
    // The original is not done, so only the copy could alter the schematic. A copy is still made
    // for a module that lacks the link; it just has no effect.
    const std::unique_ptr<CAction> copy =
        original.CloneForContext(starts[1].GetParent(), starts[2].GetParent());
    ASSERT_NE(copy, nullptr);
    copy->Do();
    copy->Undo();
    EXPECT_EQ(Saved(), without);
}

} // namespace
