// The module path bar and the editor status bar on the headless window layer, attached to
// a modifier over an engine built in code: the path's cells and scrolling, the eased
// scroll's steps, repaints, the thumbnails' scale and their blank or missing cells, the
// focus marker's entry, and the zoom slider's position.
#include "catalogue/StringResources.h"
#include "editor/CEditorStatusBar.h"
#include "editor/CModulePathBar.h"
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/CFrameWnd.h"
#include "tests/editor/NoSchematicView.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBox = 981; // a component 4 x 4 grid units

CString EmptyModuleTexts(unsigned id)
{
    // Any other id yields an empty string, so text drawn in a cell can come from these two ids
    // alone.
    return id == 19233 ? CString("Empty") : id == 19234 ? CString("This module is empty") : CString();
}

class PathBarTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it prepares the host window that OpenBar creates the
        // bar in. GDI+ has to be running before a test makes a bitmap or a Graphics.
        HeadlessWindowTest::SetUp();
        Gdiplus::StartGdiplusForProcess();
        // The box has no connectors, so its bounds are given outright; the expected scales and
        // marker widths below count on the 4.
        bench.Catalogue().Define(kBox, {}, {}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
    }
    // Modules nested depth deep in the top module, the deepest shown; answers them
    // outermost first, as the path holds them.
    std::vector<CInstCustom*> Nest(int depth)
    {
        std::vector<CInstCustom*> modules;
        CInstCustom* parent = bench.Top();
        for (int i = 0; i < depth; ++i) {
            CInstCustom* module = bench.MakeModule(parent);
            module->MoveBy(int16_t(10 + i), 3);
            modules.push_back(module);
            parent = module;
        }
        // The deepest module is made the viewed one before the synth is attached, and tests call
        // Nest before OpenBar, so the bar finds its whole path as soon as it is attached. A depth
        // of 0 would leave the top module viewed and return an empty list.
        bench.Synth().SetViewedModule(parent);
        modifier.AttachSynth(&bench.Synth());
        return modules;
    }
    // Dispatching at the end uses up the repaints that creation and attaching ask for, so a test
    // can start from a bar with no update pending.
    void OpenBar(LONG width, LONG height)
    {
        ASSERT_TRUE(bar.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, width, height}));
        bar.Attach(&modifier);
        SyncAndDispatch();
    }

    // Order matters: the modifier is given the view's address, and the bar, declared last, is
    // destroyed before the modifier it is attached to.
    ModuleBench bench;
    NoView view;
    CSchematicModifier modifier{&view};
    CModulePathBar bar;
};

} // namespace

TEST_F(PathBarTest, WithFewEntriesNothingScrolls)
{
    Nest(3);
    OpenBar(400, 60);
    ASSERT_EQ(bar.Entries().size(), 3u);
    EXPECT_EQ(bar.Pitch(), 79);
    // Three columns need 3 * 79 + 10 = 247 of the 400 pixels, so the scroll range is empty and a
    // push either way is held at 0.
    EXPECT_EQ(bar.MinScroll(), 0.0f);
    for (const float s : {-50.0f, 30.0f}) {
        EXPECT_EQ(bar.ScrollBy(s), 0.0f);
        EXPECT_EQ(bar.GetScroll(), 0.0f);
        EXPECT_EQ(bar.GetScrollFraction(), 0.0f);
    }
    // A cell starts 10 pixels into its column, 79 * 2 + 10 = 168, and is 10 narrower than the
    // pitch. Its height is the bar's less 23: 60 - 23 = 37.
    const Gdiplus::RectF cell = bar.GetCellRect(2);
    EXPECT_EQ(cell.X, 79.0f * 2 + 10);
    EXPECT_EQ(cell.Y, 15.0f);
    EXPECT_EQ(cell.Width, 69.0f);
    EXPECT_EQ(cell.Height, 37.0f);
}

TEST_F(PathBarTest, AttachingScrollsToTheShownModuleAndAnEasedScrollMovesByHalves)
{
    Nest(10);
    OpenBar(300, 60);
    ASSERT_EQ(bar.Entries().size(), 10u);
    // The range ends at 300 - 790 - 10 = -500. Attaching stops at 300 - 795 = -495, five short of
    // that end, since it scrolls just far enough to show the last column.
    EXPECT_EQ(bar.MinScroll(), 300.0f - 790 - 10);
    EXPECT_EQ(bar.GetScroll(), 300.0f - (79 * 9 + 5 + 79)) << "the deepest column ends at the bar's right edge";
    bar.ScrollBy(1000);
    EXPECT_EQ(bar.GetScroll(), 0.0f);
    // Each step covers half of what is left: 8 leaves 4, then 2, then 1, and the last pixel is
    // taken whole. The steps add up to exactly -8, so no fraction remains in the scroll.
    EXPECT_EQ(bar.AnimateScroll(-8), (std::vector<float>{-4, -2, -1, -1}));
    EXPECT_EQ(bar.GetScroll(), -8.0f);
    EXPECT_FLOAT_EQ(bar.GetScrollFraction(), 8.0f / 500);
}

TEST_F(PathBarTest, EnsureVisibleOutsideThePathRepaintsNothing)
{
    Nest(2);
    OpenBar(400, 60);
    ASSERT_FALSE(bar.HasUpdate());
    // A path of two has the indices 0 and 1, so 2 is the first one past the end.
    for (const int index : {-1, 2, 99}) {
        bar.EnsureVisible(index, false);
        EXPECT_FALSE(bar.HasUpdate()) << index;
    }
    // Both columns already fit in 400 pixels, so a valid index asks for a repaint even when no
    // scrolling is needed.
    bar.EnsureVisible(1, false);
    EXPECT_TRUE(bar.HasUpdate());
}

TEST_F(PathBarTest, ThumbnailScaleShrinksForFarContentsAndNeverMagnifiesFewSmallOnes)
{
    std::vector<CInstCustom*> modules = Nest(1);
    ModulePathEntry entry(modules[0]);
    // Contents count as at least 55 x 39 units, so the scale here is min(2, 1) = 1.
    EXPECT_FLOAT_EQ(entry.GetThumbnailScale(110, 39), std::min(110.0f / 55, 39.0f / 39)) << "empty: the floor";
    // The box reaches 2 + 4 = 6, or 11 with a margin of 5, still under the floor in both
    // directions, so the scale stays as it was for the empty module.
    bench.Create(kBox, modules[0], 2, 2);
    EXPECT_FLOAT_EQ(entry.GetThumbnailScale(110, 39), 1.0f) << "small contents are not magnified";
    bench.Create(kBox, modules[0], 200, 100);
    // Now the far box rules: 200 + 4 + 5 = 209 wide and 100 + 4 + 5 = 109 high. The smaller ratio
    // wins, here the height's 39 / 109, about 0.36.
    EXPECT_FLOAT_EQ(entry.GetThumbnailScale(110, 39), std::min(110.0f / 209, 39.0f / 109));
    // An entry may hold no module at all; even then, and with a cell of no size, the scale must
    // stay above zero.
    ModulePathEntry none(nullptr);
    EXPECT_FALSE(none.HasEmptyModule());
    EXPECT_GT(none.GetThumbnailScale(0, 0), 0.0f) << "never below its floor";
}

TEST_F(PathBarTest, AnEmptyModulesCellShowsItsTextOnlyWhenLargeEnoughAndACellOfNoHeightNoBitmap)
{
    // The call returns the lookup it replaces, which is put back below so that later tests do not
    // get these texts.
    const StringResourceLookup before = SetStringResourceLookup(&EmptyModuleTexts);
    std::vector<CInstCustom*> modules = Nest(1);
    // The width limit is pinned exactly: 54 is blank and 55 draws. For the height, 11 is too
    // little and 30 is enough.
    const struct {
        float width, height;
        bool blank;
    } cases[] = {{54, 30, true}, {55, 11, true}, {55, 30, false}, {120, 30, false}};
    for (const auto& c : cases) {
        // A fresh entry for each size, so no thumbnail made for an earlier case can be drawn
        // again.
        ModulePathEntry entry(modules[0]);
        Gdiplus::Bitmap target(130, 40, Gdiplus::PixelFormat32bppPARGB);
        {
            // The inner scope ends the Graphics before the pixels are read. The bitmap starts out
            // fully transparent, so any alpha above zero is something the entry drew.
            Gdiplus::Graphics g(&target);
            entry.DrawThumbnail(g, Gdiplus::RectF(0, 0, c.width, c.height));
        }
        bool anyInk = false;
        for (int y = 0; y < 40 && !anyInk; ++y)
            for (int x = 0; x < 130 && !anyInk; ++x) {
                Gdiplus::Color colour;
                target.GetPixel(x, y, &colour);
                anyInk = colour.GetAlpha() != 0;
            }
        EXPECT_EQ(anyInk, !c.blank) << c.width << " x " << c.height;
    }
    SetStringResourceLookup(before);
    // A bar 23 pixels high or less has cells of no height: no bitmap is made for them.
    for (const float height : {0.0f, -3.0f}) {
        ModulePathEntry entry(modules[0]);
        Gdiplus::Bitmap target(60, 20, Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::Graphics g(&target);
        entry.DrawThumbnail(g, Gdiplus::RectF(10, 15, 43, height));
        EXPECT_FALSE(entry.HasThumbnail()) << height;
    }
}

TEST_F(PathBarTest, ABarTooLowForItsCellsStillPaints)
{
    Nest(2);
    // Cells get 20 - 23 = -3 pixels of height, so painting has to cope with a negative size and
    // not just with zero.
    OpenBar(300, 20);
    bar.InvalidateRect(nullptr);
    SyncAndDispatch();
    for (const ModulePathEntry& entry : bar.Entries())
        EXPECT_FALSE(entry.HasThumbnail());
}

TEST_F(PathBarTest, TheFocusMarkerShowsOnlyInTheDeepestEntryHoldingTheFocusComponent)
{
    std::vector<CInstCustom*> modules = Nest(3);
    CInst* focus = bench.Create(kBox, modules[2], 4, 4);
    // Set before the bar opens, and cleared at the end so the registry no longer names the
    // component when the bench is torn down.
    bench.Synth().GetRegistry()->m_focusComponent = focus;
    OpenBar(400, 60);
    ASSERT_EQ(bar.Entries().size(), 3u);
    EXPECT_TRUE(bar.GetFocusMarkerRect(0, 0).IsEmptyArea()) << "the outermost module does not hold it";
    EXPECT_TRUE(bar.GetFocusMarkerRect(1, 0).IsEmptyArea()) << "it holds the focus component's module, as the deeper entry shows";
    const Gdiplus::RectF marker = bar.GetFocusMarkerRect(2, 0);
    const float k = bar.GetThumbnailScaleAt(2);
    // The component lies at 4 and is 4 wide; the marker adds 5 units on each side. It therefore
    // starts at -1 * k, left of the contents' origin, and is 14 * k wide.
    EXPECT_FLOAT_EQ(marker.X, 4 * k - 5 * k);
    EXPECT_FLOAT_EQ(marker.Width, 4 * k + 10 * k);
    EXPECT_TRUE(bar.GetFocusMarkerRect(2, 1).IsEmptyArea()) << "no second focus component";
    EXPECT_FALSE(bar.GetChildMarkerRect(0).IsEmptyArea());
    EXPECT_TRUE(bar.GetChildMarkerRect(2).IsEmptyArea()) << "the deepest entry has no child";
    bench.Synth().GetRegistry()->m_focusComponent = nullptr;
}

TEST_F(PathBarTest, TheStatusBarsSliderFollowsTheZoomOnALogarithmicScale)
{
    // Position is ln(1 + 99 * (zoom - 1) / 199) / ln(100), which gives 0 at zoom 1 and 1 at zoom
    // 200. Zoom 8 gives ln(4.48) / ln(100), about 0.33. Zooms outside 1 to 200 are held at the
    // ends.
    EXPECT_EQ(CEditorStatusBar::SliderPositionFor(1), 0.0f);
    EXPECT_FLOAT_EQ(CEditorStatusBar::SliderPositionFor(200), 1.0f);
    EXPECT_FLOAT_EQ(CEditorStatusBar::SliderPositionFor(8), std::log(1.0f + 99.0f * 7 / 199) / std::log(100.0f));
    EXPECT_EQ(CEditorStatusBar::SliderPositionFor(0.5f), 0.0f);
    EXPECT_EQ(CEditorStatusBar::SliderPositionFor(500), 1.0f);

    Nest(1);
    CEditorStatusBar status;
    ASSERT_TRUE(status.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 100, 400, 124}));
    EXPECT_TRUE(status.IsDetached());
    EXPECT_EQ(status.GetProgressText(), "---");
    status.Attach(&modifier);
    EXPECT_FALSE(status.IsDetached());
    EXPECT_EQ(modifier.GetStatusBar(), &status);
    EXPECT_FLOAT_EQ(status.GetSliderPosition(), CEditorStatusBar::SliderPositionFor(modifier.GetCurrentZoom()));
    // The zoom is changed through the modifier with no call to the bar, whose slider must follow
    // all the same.
    modifier.SetZoom(20);
    EXPECT_FLOAT_EQ(status.GetSliderPosition(), CEditorStatusBar::SliderPositionFor(20));
    // Laid out from the right: the progress text, then the slider, the main item the rest.
    EXPECT_EQ(status.Progress().rect.GetRight(), 390.0f);
    // With 400 pixels and margins and gaps of 10, the progress text takes 340 to 390, the slider
    // 210 to 330 and the main item 10 to 200.
    EXPECT_EQ(status.Zoom().rect.GetRight(), 390.0f - 50 - 10);
    EXPECT_EQ(status.Main().rect.X, 10.0f);
    EXPECT_EQ(status.Main().rect.GetRight(), 390.0f - 50 - 10 - 120 - 10);
    // Detaching also clears the modifier's pointer to the bar. That matters here because the bar
    // is a local and is destroyed before the fixture's modifier.
    status.Attach(nullptr);
    EXPECT_EQ(modifier.GetStatusBar(), nullptr);
    EXPECT_TRUE(status.IsDetached());
}

namespace {

// A frame that keeps the status texts sent to it.
class TextsFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Title and hint are joined into a new string, so nothing kept refers to the sender's
        // record after the call. The "|" makes a pair of empty texts visible as "|". Other
        // messages go on to the base class.
        if (message == WM_NOTIFY && wParam == kStatusTextsNotify) {
            const auto* record = reinterpret_cast<const StatusTextsRecord*>(lParam);
            texts.push_back(record->title + "|" + record->hint);
            codes.push_back(record->header.code);
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<CString> texts;
    std::vector<UINT> codes;
};

} // namespace

TEST_F(PathBarTest, TheStatusBarHandsItsTextsToItsFrameAndClearsThemWhenDetached)
{
    Nest(1);
    TextsFrame frame;
    ASSERT_TRUE(frame.Create(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300}, nullptr));
    CEditorStatusBar status;
    // The frame is the bar's parent, which is how the notifications reach it; being declared
    // first, it also outlives the bar.
    ASSERT_TRUE(status.Create(WS_CHILD | WS_VISIBLE, {0, 276, 400, 300}, &frame));
    status.NotifyStatusTexts("Zoom", "Ctrl and the wheel zoom");
    // Attaching sends nothing, so the frame records two entries: the explicit texts, sent while
    // still detached, and the empty pair from detaching.
    status.Attach(&modifier);
    status.Attach(nullptr);
    EXPECT_EQ(frame.texts, (std::vector<CString>{"Zoom|Ctrl and the wheel zoom", "|"}));
    EXPECT_EQ(frame.codes, (std::vector<UINT>{kStatusTextsCode, kStatusTextsCode}));
    EXPECT_EQ(status.GetProgressText(), "---");
    status.SetProgress(0.25f);
    EXPECT_EQ(status.GetProgressText(), "25.0%");
}
