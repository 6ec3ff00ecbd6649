// The selection modifier's geometry and bulk edits over an engine built in code: bounds,
// the rubber band, moving, duplicating and resizing, taking components out and putting
// them back, and the collections over the module tree.
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the modifier's geometry and its edits on many components at once, on components placed
// at whole grid squares so that the expected pixels can be worked out by hand. The fixture defines
// three component types, attaches the modifier to the top module and gives it a view that opens no
// window. Components are passed around as handles, which stay usable while a component is taken
// out of its module, so the same list can go to RemoveComponents and then to ReinsertComponents.
// Distances passed to the edits are pixels, while positions read back from the handles are grid
// squares.
constexpr int kPlain = 980;  // in: Float; out: Float; 4 x 4 squares
constexpr int kOther = 981;  // in: Float, Float; out: Float
constexpr int kSized = 982; // the same connectors, resizable
constexpr float kZoom = 8;


// Answers the view interface without a window. It counts the resets of the control area, which
// lets a test see that an edit reached the view.
class QuietView : public ISchematicView {
public:
    void Redraw() override {}
    void RecreateBuffers() override {}
    void ResetControlArea() override { ++resets; }
    void OnZoomChanged(float, float) override {}
    void OnPathJump() override {}
    void StartFlashTimer(unsigned) override {}
    const CWnd* GetViewWindow() const override { return nullptr; }
    RECT GetViewClientRect() const override { return {0, 0, 400, 300}; }
    int resets = 0;
};

void ExpectRect(const Gdiplus::RectF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

class ModifierBulkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        bench.Catalogue().Define(kOther, {ctFloat, ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        bench.Catalogue().Define(kSized, {ctFloat}, {ctFloat});
        bench.Catalogue().Register<CSizedInst>(kSized);
        bench.Top()->SetZoom(kZoom);
        bench.Synth().SetViewedModule(bench.Top());
        modifier.AttachSynth(&bench.Synth());
    }
    CInstHandle Make(int x, int y, CInstCustom* module = nullptr, int type = kPlain)
    {
        return CInstHandle(bench.Create(type, module, x, y));
    }
    static CLink* LinkUp(const CInstHandle& a, const CInstHandle& b, int input = 0)
    {
        // Connectors are numbered with the inputs first, so the input count is the index of a's
        // first output.
        return a.CreateLink(a.GetInputCount(), b, input, false, -1, -1);
    }
    std::vector<CInstHandle> Selection() const { return modifier.CopySelection(); }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    // Declared before the modifier, which holds its address, and so destroyed after it.
    QuietView view;
    CSchematicModifier modifier{&view};
};

TEST_F(ModifierBulkTest, MovesTruncateTowardZeroAndCarryTheInsideBendPoints)
{
    struct Case {
        float dx, dy;
        int gx, gy;
    };
    // At zoom 8, -7 pixels are -0.875 squares and give 0, and -9 are -1.125 and give -1. Rounding
    // down would give -1 and -2 instead.
    const Case cases[] = {{-7, 15, 0, 1}, {16, -9, 2, -1}, {-17, 7.9f, -2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const CInstHandle a = Make(10, 10), b = Make(20, 12), outside = Make(40, 10);
        CLink* inside = LinkUp(a, b);
        inside->CreatePoints().Append(16, 30);
        CLink* crossing = LinkUp(b, outside);
        crossing->CreatePoints().Append(30, 30);
        // The handles are passed right one first, so the insert position has to come from the
        // group's bounds and not from the first entry. In the first case that is 20 + 0 + 4 + 4 =
        // 28 across and 10 + 1 = 11 down.
        modifier.MoveComponents({b, a}, c.dx, c.dy);
        EXPECT_EQ(a.GetRect().X, 10 + c.gx);
        EXPECT_EQ(a.GetRect().Y, 10 + c.gy);
        EXPECT_EQ(b.GetRect().X, 20 + c.gx);
        EXPECT_EQ(inside->GetPoints()->GetX(0), 16 + c.gx);
        EXPECT_EQ(inside->GetPoints()->GetY(0), 30 + c.gy);
        EXPECT_EQ(crossing->GetPoints()->GetX(0), 30) << "a crossing link's points stay";
        // The next insert goes four squares right of the moved group, level with its top.
        EXPECT_FLOAT_EQ(modifier.GetInsertPos().X, float(20 + c.gx + 4 + 4));
        EXPECT_FLOAT_EQ(modifier.GetInsertPos().Y, float(10 + c.gy));
    }
    modifier.MoveComponents({}, 80, 80); // nothing to move, nothing to measure
}

TEST_F(ModifierBulkTest, TheRubberBandEnclosesInclusivelyAndTouchesStrictly)
{
    // Components of 4 x 4 squares, 32 x 32 pixels at zoom 8.
    const CInstHandle big = Make(10, 10), edge = Make(20, 10), inner = Make(30, 10);
    struct Case {
        const char* name;
        Gdiplus::RectF band;
        std::vector<CInstHandle> enclosed, touched;
    };
    // In pixels the three components start at x = 80, 160 and 240, are 32 wide and lie between y =
    // 80 and 112. The second band runs from 112 to 160 and shares just an edge with its two
    // neighbours, which does not count as touching. The fourth is the third one with negative
    // sizes.
    const Case cases[] = {
        {"wholly inside a component", {84, 84, 8, 8}, {}, {big}},
        {"meeting an edge from outside", {112, 80, 48, 32}, {}, {}}, // ends where `edge` starts
        {"an edge on the band's edge", {240, 80, 32, 32}, {inner}, {inner}},
        {"dragged up and left", {272, 112, -32, -32}, {inner}, {inner}},
        {"over two", {150, 70, 200, 60}, {edge, inner}, {edge, inner}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modifier.CollectComponentsInRect(c.band, true), c.enclosed);
        EXPECT_EQ(modifier.CollectComponentsInRect(c.band, false), c.touched);
    }
    // The flag is the Shift state: false replaces the selection, true toggles the found components
    // in it. Newly added ones go to the end, which is why the first component comes last further
    // down.
    modifier.SelectEnclosed(Gdiplus::RectF(150, 70, 200, 60), false);
    EXPECT_EQ(Selection(), (std::vector<CInstHandle>{edge, inner}));
    modifier.SelectTouching(Gdiplus::RectF(84, 84, 8, 8), true);
    EXPECT_EQ(Selection(), (std::vector<CInstHandle>{edge, inner, big})) << "Shift keeps the rest";
    modifier.SelectTouching(Gdiplus::RectF(240, 80, 32, 32), true);
    EXPECT_EQ(Selection(), (std::vector<CInstHandle>{edge, big})) << "a second band toggles";
    // A modifier with no engine attached has to answer with an empty list, however large the band.
    CSchematicModifier alone(nullptr);
    EXPECT_TRUE(alone.CollectComponentsInRect(Gdiplus::RectF(0, 0, 8000, 8000), false).empty());
}

TEST_F(ModifierBulkTest, BoundsTakeLabelsAndLinksWhenAsked)
{
    const CInstHandle a = Make(10, 10), b = Make(20, 10), far = Make(60, 60);
    CLink* inside = LinkUp(a, b);
    inside->CreatePoints().Append(15, 40); // below both components
    CLink* outgoing = LinkUp(b, far);
    outgoing->CreatePoints().Append(90, 5);
    ExpectRect(modifier.GetBoundsOf({}, true, true, true), 0, 0, 0, 0);
    // The two components cover 80 to 112 and 160 to 192, so together they are 112 wide. The order
    // of the handles makes no difference.
    ExpectRect(modifier.GetBoundsOf({b, a}, false, false, false), 80, 80, 112, 32);
    // The first flag takes in links with both ends among the given components. The bend point at y
    // = 40 pulls the bottom from 112 down to 320, while the link to the far component leaves the
    // right side at 192.
    const Gdiplus::RectF withInside = modifier.GetBoundsOf({a, b}, true, false, false);
    EXPECT_FLOAT_EQ(withInside.Y + withInside.Height, 40 * kZoom);
    EXPECT_FLOAT_EQ(withInside.X + withInside.Width, 192) << "the outgoing link is not inside";
    modifier.SetSelected(a, true);
    modifier.SetSelected(b, true);
    // The last flag also takes in links that leave the selection, here the one to the far
    // component.
    const Gdiplus::RectF withSelectionLinks = modifier.GetSelectionBoundsEx(false, false, true);
    // The outgoing link's curve reaches past its bend point (90, 5); the bounds follow the curve.
    const Gdiplus::RectF curve = LinkGeom_GetBounds(CLinkHandle(outgoing), kZoom);
    EXPECT_GE(curve.X + curve.Width, 90 * kZoom);
    EXPECT_LE(curve.Y, 5 * kZoom);
    EXPECT_FLOAT_EQ(withSelectionLinks.X + withSelectionLinks.Width, curve.X + curve.Width);
    EXPECT_FLOAT_EQ(withSelectionLinks.Y, curve.Y);

    a.Get()->SetName("A rather long name");
    const Gdiplus::RectF labelled = modifier.GetBoundsOf({a}, false, true, false);
    const Gdiplus::RectF label = a.GetLabelRect(nullptr, kZoom);
    // The label reaches above the component's top at 80, so leaving the label out would fail here.
    EXPECT_LT(labelled.Y, 80.0f);
    EXPECT_FLOAT_EQ(labelled.Y, std::min(label.Y, 80.0f));
    EXPECT_FLOAT_EQ(labelled.X, std::min(label.X, 80.0f));
}

TEST_F(ModifierBulkTest, LabelBoundsSpanOnlyTheLabelledConnectors)
{
    const CInstHandle h = Make(10, 10, nullptr, kOther);
    ExpectRect(modifier.GetInputLabelsBounds(h), 0, 0, 0, 0);
    ExpectRect(modifier.GetOutputLabelsBounds(h), 0, 0, 0, 0);
    h.Get()->GetInputConnector(1)->SetName("Gain");
    const Gdiplus::RectF tag = modifier.GetConnectorLabelRect(h, 1);
    // Guards the comparison below, which a tag without size could satisfy with an empty rectangle.
    // The unnamed first input must add nothing to the bounds.
    ASSERT_GT(tag.Width, 0.0f);
    ExpectRect(modifier.GetInputLabelsBounds(h), tag.X, tag.Y, tag.Width, tag.Height);
    ExpectRect(modifier.GetOutputLabelsBounds(h), 0, 0, 0, 0);
}

TEST_F(ModifierBulkTest, ResizingAndDuplicatingActOnTheSelection)
{
    const CInstHandle a = Make(10, 10, nullptr, kSized), b = Make(20, 10, nullptr, kSized);
    modifier.SetSelected(a, true);
    modifier.SetSelected(b, true);
    // 16 pixels are two squares, so the first component goes from 4 to 6 squares wide while the
    // second, of the same type, keeps its 4.
    modifier.ResizeSelection(16, 24);
    EXPECT_EQ(a.GetRect().Width, 6);
    EXPECT_EQ(a.GetRect().Height, 6);
    EXPECT_EQ(b.GetRect().Width, 4) << "only the first resizes";

    const size_t before = bench.Top()->GetContents().GetComponents().size();
    // The copies become the selection, which is how they are found here. 16 pixels put them two
    // squares right of the originals, at 12 and 22.
    modifier.DuplicateSelection(16, 0);
    const std::vector<CInstHandle> copies = Selection();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(bench.Top()->GetContents().GetComponents().size(), before + 2);
    EXPECT_EQ(copies[0].GetRect().X, 12);
    EXPECT_EQ(copies[1].GetRect().X, 22);
    EXPECT_EQ(a.GetRect().X, 10) << "the originals stay";

    modifier.SetOrigin(Gdiplus::PointF(40, 16));
    // The origin is added before dividing by the zoom: (24 + 40) / 8 = 8 and (8 + 16) / 8 = 3.
    modifier.SetInsertPosFromView(Gdiplus::PointF(24, 8));
    EXPECT_FLOAT_EQ(modifier.GetInsertPos().X, 8);
    EXPECT_FLOAT_EQ(modifier.GetInsertPos().Y, 3);
}

TEST_F(ModifierBulkTest, RemovingLetsGoOfEverythingThatNamesTheRemoved)
{
    CInstCustom* root = bench.MakeModule();
    CInstCustom* outer = bench.MakeModule(root);
    CInstCustom* inner = bench.MakeModule(outer);
    CInstCustom* kept = bench.MakeModule(root);
    const CInstHandle wireless = Make(2, 2, inner);
    const CInstHandle keptChild = Make(2, 2, kept);
    bench.Synth().SetViewedModule(root);
    // The viewed module changes after the modifier was attached, so the path has to be rebuilt
    // before modules are entered from it.
    modifier.RebuildPath();
    modifier.ShowModule(CInstHandle(kept));
    // 113 is the virtual key code of F2, which is the label expected for this module below; 112 is
    // F1.
    modifier.SetBookmark(113);
    modifier.ShowModule(CInstHandle(root));
    modifier.EnterModule(CInstHandle(outer));
    modifier.EnterModule(CInstHandle(inner));
    modifier.SetBookmark(112);
    CEngineRegistry& registry = *bench.Synth().GetRegistry();
    registry.syncCycleItem = inner;
    // One of the three lies inside the module to be removed, two levels down. The other two must
    // stay, in their order.
    registry.distinctKinds = {keptChild.Get(), wireless.Get(), kept};
    modifier.SetSelected(CInstHandle(kept), true);
    const int resets = view.resets;

    modifier.RemoveComponents({CInstHandle(outer)});
    std::vector<CInst*> path;
    for (const CInstHandle& h : modifier.GetPath())
        path.push_back(h.Get());
    EXPECT_EQ(path, std::vector<CInst*>{root}) << "the removed module at level 1 and deeper go";
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(inner)), CString()) << "a bookmark inside it goes";
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(kept)), CString("F2"));
    EXPECT_EQ(registry.syncCycleItem, nullptr);
    EXPECT_EQ(registry.distinctKinds, (std::vector<CInst*>{keptChild.Get(), kept}));
    // The selected module was not removed itself, yet the removal leaves nothing selected.
    EXPECT_TRUE(Selection().empty());
    EXPECT_GT(view.resets, resets);
    EXPECT_EQ(CInstHandle(outer).IndexIn(modifier.GetShownComponents()), -1);

    // The trace is dropped when it names a component inside a removed one.
    CInstCustom* traced = bench.MakeModule(root);
    const CInstHandle source = Make(1, 1, traced);
    registry.traceSource = source.Get();
    registry.traceCurrent = source.Get();
    modifier.RemoveComponents({CInstHandle(traced)});
    EXPECT_EQ(registry.traceSource, nullptr);
    EXPECT_EQ(registry.traceCurrent, nullptr);
    modifier.RemoveComponents({});
    // The two went out in separate calls and come back in one, with the later removal first. Their
    // old parent takes them back.
    modifier.ReinsertComponents({CInstHandle(traced), CInstHandle(outer)});
    EXPECT_EQ(CInstHandle(outer).GetParent(), CInstHandle(root));
}

TEST_F(ModifierBulkTest, RemovedAndReinsertedComponentsSaveTheSameBytes)
{
    CInstCustom* module = bench.MakeModule();
    std::vector<CInstHandle> c;
    // Even places get the plain type and odd ones the type with two inputs, so the links to input
    // 1 below all end at an odd component.
    for (int i = 0; i < 6; ++i)
        c.push_back(Make(4 + 8 * i, 4 + (i % 2) * 8, module, i % 2 ? kOther : kPlain));
    LinkUp(c[0], c[1]);
    LinkUp(c[1], c[2]);
    LinkUp(c[0], c[3], 1);
    LinkUp(c[4], c[3]);
    LinkUp(c[2], c[5], 1);
    LinkUp(c[5], c[1], 1)->CreatePoints().Append(3, 3);
    bench.Synth().SetViewedModule(module);
    modifier.RebuildPath();
    const std::vector<BYTE> before = SaveToBytes(*module);

    // The list is deliberately not in module order, and each of the six links has at least one end
    // in it. Equal bytes at the end therefore need both the components and the links back in their
    // old places.
    const std::vector<CInstHandle> removed = {c[3], c[1], c[5], c[0]};
    modifier.RemoveComponents(removed);
    EXPECT_EQ(module->GetContents().GetComponents().size(), 2u);
    // Shows that the removal changes the saved bytes, so the equality below proves something.
    EXPECT_NE(SaveToBytes(*module), before);
    modifier.ReinsertComponents(removed);
    EXPECT_EQ(SaveToBytes(*module), before);
}

TEST_F(ModifierBulkTest, DistinctKindsKeepFirstsAndDifferentStructures)
{
    CInstCustom* plainA = bench.MakeModule();
    CInstCustom* plainB = bench.MakeModule();
    Make(1, 1, plainB);
    CInstCustom* sameAsA = bench.MakeModule();
    const CInstHandle x = Make(1, 1), y = Make(9, 1), z = Make(1, 9, nullptr, kOther);
    // Two components of one type count as one kind, and so do two modules with the same content.
    // The second plain component, the second empty module and the repeated handle drop out; the
    // module with a component inside stays.
    const std::vector<CInstHandle> kinds = modifier.CollectDistinctKinds(
        {CInstHandle(plainA), x, CInstHandle(plainB), y, CInstHandle(sameAsA), z, x});
    EXPECT_EQ(kinds, (std::vector<CInstHandle>{CInstHandle(plainA), x, CInstHandle(plainB), z}));
    EXPECT_EQ(bench.Synth().GetRegistry()->distinctKinds,
              (std::vector<CInst*>{plainA, x.Get(), plainB, z.Get()}));

    // A lone module stands for its modules marked "(T)", depth first.
    CInstCustom* lone = bench.MakeModule();
    CInstCustom* t1 = bench.MakeModule(lone);
    t1->SetName("Voice (T)");
    CInstCustom* t2 = bench.MakeModule(t1);
    t2->SetName("Inner (T)");
    Make(1, 1, t2);
    bench.MakeModule(lone)->SetName("Unmarked");
    // Neither the lone module itself nor its unmarked child is listed, and a marked module nested
    // in another marked one is still found.
    EXPECT_EQ(modifier.CollectDistinctKinds({CInstHandle(lone)}),
              (std::vector<CInstHandle>{CInstHandle(t1), CInstHandle(t2)}));
    EXPECT_TRUE(modifier.CollectDistinctKinds({}).empty());
    // An empty input also empties the list kept in the registry, which the calls before had
    // filled.
    EXPECT_TRUE(bench.Synth().GetRegistry()->distinctKinds.empty());
}

TEST_F(ModifierBulkTest, SyncCopiesAreFoundOutsideTheLocationsOwnTree)
{
    CInstCustom* location = bench.MakeModule();
    CInstCustom* holder = bench.MakeModule();
    CInstCustom* deep = bench.MakeModule(holder);
    CInstCustom* differs = bench.MakeModule();
    Make(1, 1, differs);
    CInstCustom* unnumbered = bench.MakeModule();
    EXPECT_TRUE(modifier.CollectSyncCopyModules(CInstHandle(location)).empty()) << "no module number";
    // All three share a number, but one has a component inside and the location is empty, so the
    // number alone makes no copy. The match is found inside another module, so the search goes
    // below the top level.
    for (CInstCustom* m : {location, deep, differs})
        m->SetModuleNumber(7);
    EXPECT_EQ(modifier.CollectSyncCopyModules(CInstHandle(location)), std::vector<CInstHandle>{CInstHandle(deep)});
    // This module is as empty as the location, but without a number it has no copies.
    EXPECT_TRUE(modifier.CollectSyncCopyModules(CInstHandle(unnumbered)).empty());
    EXPECT_TRUE(modifier.CollectSyncCopyModules(CInstHandle()).empty());
}

} // namespace
