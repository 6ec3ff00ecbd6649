// The panel component of a module: its defaults, its placement on the module's face and
// its stored form across file versions.
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kBooleanSource = 930; // out: Boolean

using Bytes = std::vector<BYTE>;
using Gdiplus::RectEdgeBool;
using Gdiplus::RectF;

// Compares field by field with float tolerance. A failure is reported at these lines, so callers
// that loop add a SCOPED_TRACE to name the row.
void ExpectRect(const RectF& actual, const RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

// Holds one module in which Panel() creates the panels under test. LoadBody and SaveBody pass only
// the panel's own data through an archive, so a test can feed hand-written bytes of an older
// version or compare two saved forms directly.
class ModuleGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kBooleanSource, {}, {ctBoolean});
        bench.Catalogue().Register<CValueInst>(kBooleanSource);
        module = bench.MakeModule();
    }

    // Type 1191 is the front panel. Repeated calls put several panels into the same module.
    CInstModuleGui* Panel(int typeId = 1191) { return bench.Create<CInstModuleGui>(typeId, module); }
    // Input 2 of a front panel reads true: it has no frame.
    void MakeFrameless(CInstModuleGui* gui)
    {
        auto* on = bench.Create<CValueInst>(kBooleanSource, module);
        on->boolValue = true;
        Link(on, 0, gui, 2);
    }
    // The version is passed by hand and selects the layout that is read; the bytes themselves do
    // not carry it.
    static void LoadBody(CInstModuleGui* gui, const Bytes& bytes, int16_t version)
    {
        ReadArchive(bytes, [&](CArchive& ar) { gui->LoadBin(ar, version); });
    }
    static Bytes SaveBody(CInstModuleGui* gui)
    {
        return ArchiveBytes([&](CArchive& ar) { gui->SaveBin(ar); });
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

// Built directly with no parent module, so nothing but the constructor has set these values. The
// first placement is the face less the frame: 6 - 1 - 3 by 3 - 1 - 1 gives 2 by 1. The panel
// rectangle stays empty until one is set.
TEST_F(ModuleGuiTest, NewPanelsHaveTheSizeOfTheirKind)
{
    CInstModuleGui front(1191, &bench.Synth(), nullptr, 0, 0);
    CInstModuleGui properties(1192, &bench.Synth(), nullptr, 0, 0);
    EXPECT_FLOAT_EQ(front.GetWidth(), 6);
    EXPECT_FLOAT_EQ(front.GetHeight(), 3);
    ExpectRect(front.GetPlacement(), RectF(1, 1, 2, 1));
    EXPECT_TRUE(front.DockedEdges().HasAll(RectEdgeBool::All));
    EXPECT_TRUE(front.IsVisible());
    EXPECT_FLOAT_EQ(properties.GetWidth(), 20);
    EXPECT_FLOAT_EQ(properties.GetHeight(), 8);
    EXPECT_TRUE(properties.IsPropertiesGui());
    EXPECT_FALSE(front.IsPropertiesGui());
    ExpectRect(front.GetPanelRect(), RectF());
}

// A framed panel loses 1 unit at the left, 3 at the right and 1 each at top and bottom, so a 10 by
// 6 face leaves (1, 1, 6, 4). A frameless one may fill (-1, 0, 10, 6). Sizes below 1 become 1, and
// halves round to the even number: 2.5 to 2, but 1.5 to 2 and 3.5 to 4.
TEST_F(ModuleGuiTest, ThePlacementStaysInsideTheFace)
{
    CInstModuleGui* gui = Panel();
    gui->SetFaceSize(10, 6);
    struct Case {
        RectF requested;
        bool frameless;
        RectF placed;
    };
    const Case cases[] = {
        {RectF(-3, -2, 20, 20), false, RectF(1, 1, 6, 4)},
        {RectF(-3, -2, 20, 20), true, RectF(-1, 0, 10, 6)},
        {RectF(6, 4, 0.2f, 0.2f), false, RectF(6, 4, 1, 1)},
        {RectF(2.5f, 1.5f, 3.5f, 2.5f), false, RectF(2, 2, 4, 2)},
    };
    for (const Case& c : cases) {
        // The frameless row gets a panel of its own, since the link that removes the frame stays
        // in place and the later rows need the framed one.
        CInstModuleGui* panel = c.frameless ? Panel() : gui;
        panel->SetFaceSize(10, 6);
        if (c.frameless)
            MakeFrameless(panel);
        panel->SetPanelRectRounded(c.requested, true);
        ExpectRect(panel->GetPlacement(), c.placed);
    }
    gui->SetPanelRectRounded(RectF(1, 1, 6, 4), true);
    // A placement that fills the whole framed area docks all four edges, and docked edges follow
    // the face: at 14 by 9, AutoSize gives 14 - 4 by 9 - 2.
    EXPECT_EQ(gui->DockedEdges().GetBits(), RectEdgeBool::All);
    gui->SetFaceSize(14, 9);
    gui->AutoSize();
    ExpectRect(gui->GetPlacement(), RectF(1, 1, 10, 7));
}

// Growing the parent's panel from 20 x 10 to 30 x 14 reaches a nested panel through the view link,
// and the anchors decide which of its edges move by 10 and 4.
TEST_F(ModuleGuiTest, PlacingThePanelSizesItsFaceAndAnchoredEdgesFollowTheParentView)
{
    CInstModuleGui* parent = Panel();
    parent->SetPanelRect(RectF(0, 0, 20, 10), false);
    ExpectRect(parent->GetPanelRect(), RectF(0, 0, 20, 10));
    EXPECT_FLOAT_EQ(parent->GetWidth(), 1 + 20 + 3) << "the face is the placement and the frame";
    EXPECT_FLOAT_EQ(parent->GetHeight(), 1 + 10 + 1);
    EXPECT_EQ(parent->DockedEdges().GetBits(), RectEdgeBool::All);

    struct Case {
        uint8_t anchors;
        // All four anchors move the panel and keep its size: 30 - 8 = 22 and 14 - 4 = 10. Right
        // alone widens it from 5 to 15. Left alone moves the left edge towards a right edge fixed
        // at 17 and stops at 16, where the width reaches its minimum of 1.
        RectF after; // the nested panel at (12, 6, 5, 3) once the parent is 30 x 14
    };
    const Case cases[] = {
        {0, RectF(12, 6, 5, 3)},
        {RectEdgeBool::Left | RectEdgeBool::Right | RectEdgeBool::Top | RectEdgeBool::Bottom, RectF(22, 10, 5, 3)},
        {RectEdgeBool::Left, RectF(16, 6, 1, 3)},
        {RectEdgeBool::Right, RectF(12, 6, 15, 3)},
        {RectEdgeBool::Bottom, RectF(12, 6, 5, 7)},
        {RectEdgeBool::Right | RectEdgeBool::Bottom, RectF(12, 6, 15, 7)},
    };
    bench.Synth().SetLoaded(true); // the view area change is sent once loaded
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchors));
        // The parent is reused, so each row returns it to the starting size before a new nested
        // panel is linked.
        parent->SetPanelRect(RectF(0, 0, 20, 10), false);
        CInstModuleGui* nested = bench.Create<CInstModuleGui>(1191, bench.MakeModule());
        Link(parent, 0, nested, 0);
        nested->Anchors().SetBits(c.anchors);
        // The second argument asks for the margins to be stored, so the parent's size has to be
        // right and the view linked by now.
        nested->SetPanelRect(RectF(12, 6, 5, 3), true);
        ASSERT_NE(nested->GetAnchorMargins(), nullptr);
        // Margins hold the position relative to the parent's lower right corner, here (-8, -4),
        // followed by the panel's own size.
        ExpectRect(*nested->GetAnchorMargins(), RectF(12 - 20, 6 - 10, 5, 3));
        parent->SetPanelRect(RectF(0, 0, 30, 14), false);
        ExpectRect(nested->GetPanelRect(), c.after);
    }

    CInstModuleGui* alone = Panel();
    alone->Anchors().SetBits(RectEdgeBool::Right);
    alone->SetPanelRect(RectF(2, 3, 4, 5), true);
    EXPECT_EQ(alone->GetAnchorMargins(), nullptr) << "no parent view, no margins";
    // The change is announced directly; with no margins to work from, the panel stays where it is.
    alone->L2R_ViewAreaChanged(CallId(7), 0);
    ExpectRect(alone->GetPanelRect(), RectF(2, 3, 4, 5));
}

// Switching on adds bits to those already set, and switching off removes just the given bits, even
// ones that were not set. The margins appear only when storing is asked for, in either direction.
TEST_F(ModuleGuiTest, EdgeFlagsSetAndClearBitsAndStoreTheMarginsOnRequest)
{
    struct Case {
        uint8_t before;
        int bits;
        bool on;
        bool store;
        uint8_t after;
    };
    const Case cases[] = {
        {0, RectEdgeBool::Right, true, false, RectEdgeBool::Right},
        {RectEdgeBool::Left, RectEdgeBool::Right | RectEdgeBool::Bottom, true, true,
         RectEdgeBool::Left | RectEdgeBool::Right | RectEdgeBool::Bottom},
        {RectEdgeBool::All, RectEdgeBool::Top | RectEdgeBool::Left, false, false,
         RectEdgeBool::Right | RectEdgeBool::Bottom},
        {RectEdgeBool::Right, RectEdgeBool::Right, false, true, 0},
        {RectEdgeBool::Top, RectEdgeBool::Left, false, false, RectEdgeBool::Top},
    };
    CInstModuleGui* parent = Panel();
    parent->SetPanelRect(RectF(0, 0, 20, 10), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.before) * 100 + c.bits);
        CInstModuleGui* nested = bench.Create<CInstModuleGui>(1191, bench.MakeModule());
        Link(parent, 0, nested, 0);
        // Passing false leaves the margins unset, so any found later were stored by SetEdgeFlag.
        nested->SetPanelRect(RectF(12, 6, 5, 3), false);
        nested->Anchors().SetBits(c.before);
        nested->SetEdgeFlag(c.store, c.bits, c.on);
        EXPECT_EQ(nested->Anchors().GetBits(), c.after);
        EXPECT_EQ(nested->HasEdgeFlag(c.bits), c.on);
        if (c.store) {
            ASSERT_NE(nested->GetAnchorMargins(), nullptr);
            ExpectRect(*nested->GetAnchorMargins(), RectF(12 - 20, 6 - 10, 5, 3));
        } else {
            EXPECT_EQ(nested->GetAnchorMargins(), nullptr);
        }
    }
}

// Each side is held between 1 and 1024 on its own. NaN becomes 1 and infinity becomes 1024, so
// neither reaches the stored rectangle.
TEST_F(ModuleGuiTest, ResizingInPlaceKeepsThePositionAndBoundsEachSide)
{
    struct Case {
        float width, height;
        RectF placed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {30, 12, RectF(3, 2, 30, 12)},
        {0.5f, -4, RectF(3, 2, 1, 1)},
        {nan, std::numeric_limits<float>::infinity(), RectF(3, 2, 1, 1024)},
        {5000, 1024, RectF(3, 2, 1024, 1024)},
    };
    CInstModuleGui* gui = Panel();
    for (const Case& c : cases) {
        // Starts each row from the same rectangle, so a bound reached in one row cannot carry into
        // the next.
        gui->SetPanelRect(RectF(3, 2, 6, 3), false);
        gui->ResizeInPlace(c.width, c.height, CallId(1));
        ExpectRect(gui->GetPanelRect(), c.placed);
    }
}

TEST_F(ModuleGuiTest, TheStoredFormRoundTrips)
{
    CInstModuleGui* gui = Panel();
    gui->SetFaceSize(12.5f, 7);
    gui->SetViewPosition(Gdiplus::PointF(3.25f, 4));
    // Only two edges are docked, so the placement itself is part of the stored data; a panel
    // docked on all edges leaves it out.
    gui->DockedEdges().SetBits(RectEdgeBool::Left | RectEdgeBool::Top);
    gui->SetPlacement(RectF(1, 1, 5.5f, 3));
    gui->Anchors().SetBits(RectEdgeBool::Right);
    const RectF margins(-4, -2, 5.5f, 3);
    gui->SetAnchorMargins(&margins);
    gui->SetVisible(false);

    CInstModuleGui* copy = Panel();
    LoadBody(copy, SaveBody(gui), 157);
    EXPECT_FLOAT_EQ(copy->GetWidth(), 12.5f);
    EXPECT_FLOAT_EQ(copy->GetHeight(), 7);
    EXPECT_FLOAT_EQ(copy->GetViewPosition().X, 3.25f);
    EXPECT_EQ(copy->DockedEdges().GetBits(), RectEdgeBool::Left | RectEdgeBool::Top);
    ExpectRect(copy->GetPlacement(), RectF(1, 1, 5.5f, 3));
    EXPECT_EQ(copy->Anchors().GetBits(), RectEdgeBool::Right);
    ASSERT_NE(copy->GetAnchorMargins(), nullptr);
    ExpectRect(*copy->GetAnchorMargins(), margins);
    EXPECT_FALSE(copy->IsVisible());
    // Comparing the bytes also covers the stored fields that are not checked one by one above.
    EXPECT_EQ(SaveBody(copy), SaveBody(gui));
}

TEST_F(ModuleGuiTest, Version154StoresWholeSizesAndNoAnchors)
{
    const Bytes v154 = ArchiveBytes([](CArchive& ar) {
        // View position, size as two integers, then the docked edges; the placement and the
        // visible byte follow. This layout has no anchors byte, so the anchors load as 0. The
        // visible byte is 2 here and still has to load as true.
        ar << 1.0f << 2.0f << INT(9) << INT(5) << BYTE(RectEdgeBool::Left);
        ar << 1.0f << 1.5f << 4.0f << 2.0f << BYTE(2);
    });
    CInstModuleGui* gui = Panel();
    LoadBody(gui, v154, 154);
    EXPECT_FLOAT_EQ(gui->GetWidth(), 9);
    EXPECT_FLOAT_EQ(gui->GetHeight(), 5);
    EXPECT_EQ(gui->DockedEdges().GetBits(), RectEdgeBool::Left);
    EXPECT_EQ(gui->Anchors().GetBits(), 0);
    ExpectRect(gui->GetPlacement(), RectF(1, 1.5f, 4, 2));
    EXPECT_TRUE(gui->IsVisible());
}

TEST_F(ModuleGuiTest, Version155StoresFloatsAndTheAnchorsByte)
{
    const Bytes v155 = ArchiveBytes([](CArchive& ar) {
        // In the anchors byte the low bits are the edges and 0x10 says that four margin floats
        // follow. The loaded anchors must therefore be Bottom alone, without the marker.
        ar << 0.0f << 0.0f << 9.5f << 5.0f << BYTE(0x10 | RectEdgeBool::Bottom);
        ar << -3.0f << -1.0f << 4.0f << 2.0f;
        ar << BYTE(RectEdgeBool::Top) << 1.0f << 1.0f << 4.0f << 2.0f << BYTE(1);
    });
    CInstModuleGui* gui = Panel();
    LoadBody(gui, v155, 155);
    EXPECT_FLOAT_EQ(gui->GetWidth(), 9.5f);
    EXPECT_EQ(gui->Anchors().GetBits(), RectEdgeBool::Bottom);
    ASSERT_NE(gui->GetAnchorMargins(), nullptr);
    ExpectRect(*gui->GetAnchorMargins(), RectF(-3, -1, 4, 2));
    EXPECT_EQ(gui->DockedEdges().GetBits(), RectEdgeBool::Top);
}

// When all edges are docked, the placement can be worked out from the face, so the four floats are
// left out and loading rebuilds it.
TEST_F(ModuleGuiTest, APanelDockedOnAllEdgesStoresNoPlacement)
{
    // Frameless: the placement covers the face from x -1; with a frame it keeps x and y.
    for (bool frameless : {true, false}) {
        SCOPED_TRACE(frameless);
        CInstModuleGui* gui = Panel();
        if (frameless)
            MakeFrameless(gui);
        gui->SetFaceSize(12, 5);
        const Bytes saved = SaveBody(gui);
        // View position, size, anchors byte, docked byte, visible.
        ASSERT_EQ(saved.size(), 4u * 4 + 1 + 1 + 1);
        // Offset 17 is the docked byte, after 16 bytes of floats and the anchors byte. 0x0F means
        // all four edges; 0x10 is added for a placement that starts at x -1.
        EXPECT_EQ(saved[17], frameless ? 0x1F : 0x0F);

        CInstModuleGui* copy = Panel();
        // A placement unlike the saved one shows what loading keeps. The framed form retains (2,
        // 1) and takes the size 12 - 4 by 5 - 2. The frameless form replaces it all, although the
        // copy has no such link itself: the stored bit decides.
        copy->SetPlacement(RectF(2, 1, 1, 1));
        LoadBody(copy, saved, 157);
        ExpectRect(copy->GetPlacement(), frameless ? RectF(-1, 0, 10, 5) : RectF(2, 1, 8, 3));
    }
}

} // namespace
