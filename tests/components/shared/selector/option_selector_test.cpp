// The option selector's model: both selection modes, the body's size, the rows it needs
// and its stored part, on a small selector whose options and blocked rows the test sets;
// and its face: the rows drawn off-screen and probed, the hit test and the click.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/UiFonts.h"
#include "components/shared/selector/CInstOptionSelector.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/UiLock.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Exercises a selector through a subclass that lets the test choose the options, blocked rows and
// extra rows and that logs requests to select. The model tests toggle, select, load and save
// directly; the face tests draw on a canvas and compare pixels, or send mouse events and watch
// RecordingView for repaints. Geometry is in units that the zoom turns into pixels, 8 to a unit
// wherever something is drawn. A test that installs a RecordingView must put the former services
// back and clear the synth's view before it ends, because the view is its own local.
constexpr int kSelectorType = 9301;

class TestSelector : public CInstOptionSelector {
public:
    TestSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool single,
                 bool rowsOnLeft)
        : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = single, .rowsOnLeft = rowsOnLeft})
    {
    }
    void SelectOption(int index, bool byUser) override
    {
        // Logged before the call is passed on, so a request shows even if the base class refuses
        // it, and an empty log proves that the caller stopped earlier.
        selected.push_back(index);
        CInstOptionSelector::SelectOption(index, byUser);
    }
    bool IsOptionBlocked(int index) override { return blocked.count(index) != 0; }
    // A subclass may need rows below the options; the repainted rows area ignores them.
    int GetRequiredRows() override { return CInstOptionSelector::GetRequiredRows() + extraRows; }
    // Replaces the list with count copies of one text and leaves the selection alone, so a test
    // can shrink or grow the list around it.
    void SetOptions(int count, const char* text = "option") { m_options.assign(size_t(count), CString(text)); }
    void SetTextIndent(float indent) { m_textIndent = indent; }
    using CInstOptionSelector::ReopenStoredSelection;
    std::set<int> blocked;
    std::vector<int> selected; // what SelectOption was asked for, in order
    int extraRows = 0;
};

// The window's services, keeping what is repainted at once.
class RecordingView : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return true; }
    void RedrawWindow(CSchematicWnd*) override { calls.push_back("window"); }
    void RedrawInstance(CSchematicWnd*, CInst*) override { calls.push_back("whole"); }
    void RedrawInstanceArea(CSchematicWnd*, CInst*, const Gdiplus::Rect& r) override
    {
        // Stored as "x,y,width,height", so a test table can give the expected area as a plain
        // string.
        calls.push_back(std::to_string(r.X) + "," + std::to_string(r.Y) + "," + std::to_string(r.Width) + "," +
                        std::to_string(r.Height));
    }
    std::vector<std::string> calls;
};

class OptionSelectorTest : public GdiplusTest {
protected:
    OptionSelectorTest() { bench.Catalogue().Define(kSelectorType, {}, {ctTrigger, ctTrigger}); }
    TestSelector* Make(bool single, bool rowsOnLeft = true)
    {
        // The position (3, 4) is what the hit, mouse and repaint tests add to their own
        // coordinates.
        auto* selector = new TestSelector(kSelectorType, &bench.Synth(), bench.Top(), 3, 4, single, rowsOnLeft);
        // The selector now belongs to the top module's contents, so tests may make several in a
        // loop without deleting them.
        bench.Top()->GetContents().AddComponent(selector);
        return selector;
    }
    EngineBench bench;
};

TEST_F(OptionSelectorTest, TheBodyIsTwoUnitsPerOptionAndAtLeastFive)
{
    TestSelector* selector = Make(true);
    struct Case {
        int options;
        float height;
    };
    // The height is 2 * options + 3 and at least 5: 3 options give 9 and 10 give 23, while an
    // empty list would come to 3 and is raised to 5.
    for (const Case c : {Case{0, 5}, Case{1, 5}, Case{3, 9}, Case{10, 23}}) {
        selector->SetOptions(c.options);
        Gdiplus::RectF box;
        selector->GetBoundingRect(&box, 2.0f);
        EXPECT_EQ(box.Height, c.height * 2.0f) << c.options;
        // The box starts one unit left of the component's x of 3, so at 2 units or 4 pixels at
        // zoom 2, and is two units wider than the inner width.
        EXPECT_EQ(box.X, 2.0f * 2.0f);
        EXPECT_EQ(box.Width, (selector->GetWidth() + 2.0f) * 2.0f);
    }
}

TEST_F(OptionSelectorTest, SizingKeepsTheMinimumWidthAndPutsTheOutputsOnTheRightEdge)
{
    TestSelector* selector = Make(false);
    EXPECT_EQ(selector->GetWidth(), 12.0f);
    // The inner width comes out two units below the asked 20, the same two that the bounding box
    // adds, and the asked 5 is held at the minimum of 6.
    for (const auto& [asked, width] : {std::pair{5.0f, 6.0f}, std::pair{20.0f, 18.0f}}) {
        selector->SetSize(asked, 3.0f);
        EXPECT_EQ(selector->GetWidth(), width);
        for (int j = 0; j < selector->GetOutputCount(); ++j) {
            EXPECT_EQ(selector->GetOutputConnector(int16_t(j))->GetIndex(), j);
            EXPECT_EQ(selector->GetOutputConnector(int16_t(j))->GetXOffset(), int16_t(width));
        }
    }
    // SetSize was asked for a height of 3 both times, yet the height reads 8: only the width
    // follows the request.
    EXPECT_EQ(selector->GetHeight(), 8.0f);
    EXPECT_TRUE(selector->IsResizable());
}

TEST_F(OptionSelectorTest, SingleSelectHasOneCurrentOptionThatAClickTogglesOff)
{
    TestSelector* selector = Make(true);
    selector->SetOptions(3);
    // Toggling 1, 2 and 2 again makes 1 current, moves on to 2 and then leaves none, which is -1.
    // The later toggle of blocked option 0 changes nothing.
    selector->ToggleOption(1);
    EXPECT_EQ(selector->GetSelectedIndex(), 1);
    selector->ToggleOption(2);
    EXPECT_EQ(selector->GetSelectedIndex(), 2);
    EXPECT_FALSE(selector->IsOptionSelected(1));
    selector->ToggleOption(2);
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
    EXPECT_EQ(selector->CountSelected(), 0);
    selector->blocked = {0};
    selector->ToggleOption(0);
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
}

TEST_F(OptionSelectorTest, MultiSelectKeepsAnIndexBeyondTheListUntilTheListGrows)
{
    TestSelector* selector = Make(false);
    selector->SetOptions(2);
    // Index 5 is kept although the list has two options, while the negative index is refused, so
    // the count of 2 stands for 5 and 1.
    selector->SelectOption(5, false);
    selector->SelectOption(1, false);
    selector->SelectOption(-3, false);
    selector->DeselectOption(40); // outside the selection: ignored
    EXPECT_EQ(selector->CountSelected(), 2);
    // Gives 1 although 5 was selected first, so the result does not follow the order of selection.
    EXPECT_EQ(selector->GetSelectedIndex(), 1);
    selector->SetOptions(6);
    EXPECT_TRUE(selector->IsOptionSelected(5));
    selector->ToggleOption(1);
    EXPECT_EQ(selector->GetSelectedIndex(), 5);
}

TEST_F(OptionSelectorTest, StoredBodiesOfBothModesLoadAndSaveByteForByte)
{
    struct Case {
        bool single;
        std::vector<BYTE> body;
    };
    // Both forms begin with width and height as floats. Single mode then stores the current index,
    // with -1 for none; multi mode stores a count and that many indexes, so the third body has the
    // two options 0 and 2.
    const Case cases[] = {
        {true, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2); })},
        {true, ArchiveBytes([](CArchive& ar) { ar << 9.5f << 3.0f << INT(-1); })},
        {false, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2) << INT(0) << INT(2); })},
        {false, ArchiveBytes([](CArchive& ar) { ar << 30.0f << 8.0f << INT(0); })},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(c.single);
        ReadArchive(c.body, [&](CArchive& ar) { selector->LoadBin(ar, 13); });
        // No options were set, so the stored indexes lie beyond the list and must still be written
        // back, as must sizes such as the height of 3.
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { selector->SaveBin(ar); }), c.body);
    }
}

TEST_F(OptionSelectorTest, BlockedStoredIndexesAreDroppedAndBadCountsFailCleanly)
{
    TestSelector* selector = Make(false);
    selector->blocked = {1};
    // Two stored indexes, 1 and 3, of which 1 is blocked. The blocked one has to be read past all
    // the same, or 3 would not be found.
    ReadArchive(ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2) << INT(1) << INT(3); }),
                [&](CArchive& ar) { selector->LoadBin(ar, 13); });
    EXPECT_FALSE(selector->IsOptionSelected(1));
    EXPECT_TRUE(selector->IsOptionSelected(3));

    // One count is negative, the other far beyond the bytes that follow. The body also stores a
    // width of 20, so a width still at 12 after the throw shows that the load changes nothing
    // before the count is accepted.
    for (const INT count : {INT(-1), INT(0x7FFFFFFF)}) {
        TestSelector* fresh = Make(false);
        const std::vector<BYTE> body = ArchiveBytes([&](CArchive& ar) { ar << 20.0f << 8.0f << count << INT(0); });
        EXPECT_ANY_THROW(ReadArchive(body, [&](CArchive& ar) { fresh->LoadBin(ar, 13); })) << count;
        EXPECT_EQ(fresh->CountSelected(), 0);
        EXPECT_EQ(fresh->GetWidth(), 12.0f);
    }
}

TEST_F(OptionSelectorTest, JoiningAgainSelectsTheStoredOptionsOnceMoreUnlessBlocked)
{
    struct Case {
        const char* name;
        bool single;
        std::vector<int> stored;
        std::set<int> blocked;
        std::vector<int> selectedAgain; // SelectOption runs, in order
        std::vector<int> after;         // selected afterwards
    };
    const Case cases[] = {
        {"single: the current option stays current", true, {1}, {}, {1}, {1}},
        {"single: nothing current stays so", true, {}, {}, {}, {}},
        {"single: a blocked current option is left out", true, {2}, {2}, {}, {}},
        {"multi: each stored option again", false, {0, 2}, {}, {0, 2}, {0, 2}},
        {"multi: a blocked one is left out", false, {0, 2}, {2}, {0}, {0}},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(c.single);
        selector->SetOptions(3);
        for (const int index : c.stored)
            selector->SetOptionSelected(index);
        // Blocked only after the options are selected, so that they meet the block when the
        // selection is reopened and not before.
        selector->blocked = c.blocked;
        selector->ReopenStoredSelection();
        // SetOptionSelected does not pass through the logging override, so the log holds just what
        // ReopenStoredSelection asked for.
        EXPECT_EQ(selector->selected, c.selectedAgain) << c.name;
        std::vector<int> after;
        for (int i = 0; i < 3; ++i)
            if (selector->IsOptionSelected(i))
                after.push_back(i);
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST_F(OptionSelectorTest, InvalidateOptionsRepaintsTheRowsAreaOfTheViewedModuleOnly)
{
    RecordingView view;
    SchematicViewServices* previous = SetSchematicViewServices(&view);
    // The synth only needs a window pointer that is not null. RecordingView ignores it, so the
    // address of an int will do as long as nothing dereferences it.
    int windowStandIn = 0;
    bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    bench.Top()->SetZoom(8);
    bench.Top()->SetViewOffset(Gdiplus::PointF(4, 10));
    UiLockGuard ui; // the window thread while no UI thread runs
    // At (3, 4), inner width 12, three options: the box is (16, 32, 112, 72) in canvas
    // pixels, the rows area 9 - 1 units high, then moved by the view's scroll (4, 10).
    struct Case {
        const char* name;
        bool rowsOnLeft;
        int extraRows;
        bool viewed;
        std::vector<std::string> calls;
    };
    // With the rows on the left the area starts at the component's x, 3 * 8 - 4 = 20; on the right
    // it starts two units further, 5 * 8 - 4 = 36. The top is 4 * 8 - 10 = 22, the width 12 - 2 =
    // 10 units or 80 pixels, and the height 8 units or 64.
    const Case cases[] = {
        {"rows on the left", true, 0, true, {"20,22,80,64"}},
        {"rows on the right", false, 0, true, {"36,22,80,64"}},
        {"rows a subclass adds are not repainted", true, 4, true, {"20,22,80,64"}},
        {"outside the viewed module", true, 0, false, {}},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(false, c.rowsOnLeft);
        selector->SetOptions(3);
        selector->extraRows = c.extraRows;
        bench.Synth().SetViewedModule(c.viewed ? bench.Top() : nullptr);
        // Emptied right before the call under test, so repaints asked for during the setup are not
        // counted.
        view.calls.clear();
        selector->InvalidateOptions();
        EXPECT_EQ(view.calls, c.calls) << c.name;
    }
    bench.Synth().SetViewedModule(bench.Top());
    bench.Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

// The face at zoom 8, drawn at the canvas origin: the inner width is 12 units, row i spans
// 2.2 + 2i to 3.8 + 2i, from 0.5 to 10 units with the rows on the left, 2 to 11.5 else.
TEST_F(OptionSelectorTest, TheFaceFillsEachRowByItsStateBetweenBodyGaps)
{
    constexpr float kZoom = 8;
    constexpr Gdiplus::ARGB kBody = 0xFF606060, kRow = 0xFF808080, kBlocked = 0xFF737373;
    for (const bool rowsOnLeft : {true, false}) {
        SCOPED_TRACE(rowsOnLeft ? "rows on the left" : "rows on the right");
        TestSelector* selector = Make(true, rowsOnLeft);
        selector->SetOptions(3, "a");
        selector->SetOptionSelected(1);
        selector->blocked = {1, 2}; // the selected row shows selected all the same
        Canvas canvas(120, 100);
        selector->Draw(&canvas.graphics, 0, 0, kZoom, 0);
        // Clear of the text, which sits at the row's straight end.
        const int x = int((rowsOnLeft ? 7.5f : 4.0f) * kZoom);
        // 3.0, 5.0 and 7.0 lie in rows 0, 1 and 2, which are plain, selected and blocked. 4.0 is
        // the gap between rows 0 and 1, 8.4 the strip below the last row, and 9.8 is past the
        // body's 9 units, on the white page.
        const struct {
            float y;
            Gdiplus::ARGB colour;
        } probes[] = {{3.0f, kRow}, {5.0f, 0xFF600000},
                      {7.0f, kBlocked}, {4.0f, kBody}, {8.4f, kBody}, {9.8f, 0xFFFFFFFF}};
        for (const auto& p : probes)
            EXPECT_EQ(canvas.At(x, int(p.y * kZoom)), p.colour) << p.y;
        // Beside the rows: the straight end starts at 0.5 or 2 units.
        EXPECT_EQ(canvas.At(int((rowsOnLeft ? 0.25f : 1.5f) * kZoom), int(3.0f * kZoom)), kBody);
    }
}

TEST_F(OptionSelectorTest, AnEmptyListShowsItsTextInTheFirstRowsPlaceAndNoRows)
{
    constexpr float kZoom = 8;
    TestSelector* selector = Make(true);
    Canvas canvas(120, 100);
    selector->Draw(&canvas.graphics, 0, 0, kZoom, 0);
    // Waits until the drawing is finished, since the pixels are read straight from the bitmap
    // afterwards.
    canvas.graphics.Flush(Gdiplus::FlushIntentionSync);
    const std::vector<Gdiplus::ARGB> pixels = ReadPixels(canvas.bitmap);
    int textPixels = 0;
    // Covers the place row 0 would have, y 17 to 29 and x 4 to 79 in pixels. The row colour must
    // not occur there, as an empty list has no row to fill.
    for (int y = int(2.2f * kZoom); y < int(3.8f * kZoom); ++y)
        for (int x = int(0.5f * kZoom); x < int(10.0f * kZoom); ++x) {
            // The canvas is 120 pixels wide, so pixel (x, y) is at y * 120 + x.
            const Gdiplus::ARGB pixel = pixels[size_t(y * 120 + x)];
            EXPECT_NE(pixel, 0xFF808080u) << x << ", " << y;
            // Judged by the red channel; the limit 0xA0 is well above the body's 0x60, so the
            // background is not counted.
            textPixels += ((pixel >> 16) & 0xFF) > 0xA0; // light ink on the dark body
        }
    EXPECT_GT(textPixels, 20);
    // Five units high: below them only the page.
    EXPECT_EQ(canvas.At(int(6 * kZoom), int(4.5f * kZoom)), 0xFF606060u);
    EXPECT_EQ(canvas.At(int(6 * kZoom), int(5.8f * kZoom)), 0xFFFFFFFFu);
}

TEST_F(OptionSelectorTest, HitsAreOnRowsOnlyWithTheRightAndBottomEdgesOutside)
{
    struct Case {
        bool rowsOnLeft;
        int options;
        float x, y; // relative to the component at (3, 4)
        bool hits;
    };
    // Left and top edges belong to a row, right and bottom edges do not: on the left x runs from
    // 0.5 to just below 10, on the right from 2 to just below 11.5, and in row 0 a y of 3.79 hits
    // while 3.8 misses. 4.2 is the top of row 1, and 8.2 is where a fourth row would begin. An
    // empty list has nothing to hit.
    const Case cases[] = {
        {true, 3, 0.5f, 2.25f, true},   {true, 3, 9.99f, 3.79f, true}, {true, 3, 10.0f, 3.0f, false},
        {true, 3, 0.49f, 3.0f, false}, {true, 3, 5.0f, 3.8f, false},  {true, 3, 5.0f, 4.2f, true},
        {true, 3, 5.0f, 7.7f, true},   {true, 3, 5.0f, 8.2f, false},  {false, 3, 1.99f, 3.0f, false},
        {false, 3, 2.0f, 3.0f, true},  {false, 3, 11.49f, 3.0f, true}, {false, 3, 11.5f, 3.0f, false},
        {true, 0, 5.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(true, c.rowsOnLeft);
        selector->SetOptions(c.options);
        Gdiplus::PointF point(3 + c.x, 4 + c.y);
        PanelHitInfo* hit = selector->SchematicHitTest(&point);
        EXPECT_EQ(hit != nullptr, c.hits) << c.rowsOnLeft << " " << c.options << " " << c.x << ", " << c.y;
        if (hit) {
            EXPECT_EQ(hit->cursor, -1);
        }
        // A null point has to give a null result rather than be read.
        EXPECT_EQ(selector->SchematicHitTest(nullptr), nullptr);
    }
}

TEST_F(OptionSelectorTest, ALeftPressOnARowTogglesItAndRepaintsTheView)
{
    RecordingView view;
    SchematicViewServices* previous = SetSchematicViewServices(&view);
    int windowStandIn = 0;
    bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    UiLockGuard ui;
    TestSelector* selector = Make(true);
    selector->SetOptions(3);
    struct Case {
        int kind;
        float y; // relative to the component, at x 5
        int selectedAfter;
        bool repainted;
    };
    // The cases share one selector, so their order counts. 4.5 is in row 1, selected by the first
    // press and cleared by the second; 6.5 selects row 2. The next three leave it alone, being a
    // press in the gap at 4.0, a right press and a release, and the last moves the selection to
    // row 0.
    const Case cases[] = {
        {mouseLDown, 4.5f, 1, true},  {mouseLDown, 4.5f, -1, true},  {mouseLDown, 6.5f, 2, true},
        {mouseLDown, 4.0f, 2, false}, {mouseRDown, 4.5f, 2, false}, {mouseLUp, 3.0f, 2, false},
        {mouseLDown, 3.0f, 0, true},
    };
    for (const Case& c : cases) {
        view.calls.clear();
        CMouseEvent event;
        event.kind = c.kind;
        event.x = 3 + 5.0f;
        event.y = 4 + c.y;
        selector->SchematicMouseEvent(&event);
        EXPECT_EQ(selector->GetSelectedIndex(), c.selectedAfter) << c.kind << " " << c.y;
        EXPECT_EQ(view.calls, c.repainted ? std::vector<std::string>{"window"} : std::vector<std::string>{})
            << c.kind << " " << c.y;
        // Stays false even after a press that toggled a row.
        EXPECT_FALSE(event.handled);
    }
    // A null event must be ignored; the check is that the call returns.
    selector->SchematicMouseEvent(nullptr);
    bench.Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

// The rows at zoom 8 of a selector whose one option is text, pixel by pixel.
std::vector<Gdiplus::ARGB> DrawnRow(TestSelector& selector, const CString& text)
{
    // One option only, so row 0 is the whole list. The selection and indent set by the caller stay
    // as they are.
    selector.SetOptions(1, text);
    Canvas canvas(120, 40);
    selector.Draw(&canvas.graphics, 0, 0, 8, 0);
    canvas.graphics.Flush(Gdiplus::FlushIntentionSync);
    const std::vector<Gdiplus::ARGB> pixels = ReadPixels(canvas.bitmap);
    // Scanlines 17 to 30 of the 120-pixel-wide canvas, which take in row 0: at zoom 8 it spans
    // 17.6 to 30.4 pixels.
    return {pixels.begin() + 17 * 120, pixels.begin() + 31 * 120};
}

// What a row of the given text width (pixels) should show by the fitting rule, measured
// with the row's font: whole when it ends a quarter unit inside, else the longest prefix
// whose "..." form still fits, one character shorter.
CString ExpectedFit(const CString& text, float boxWidth, bool bold, float margin = 0.25f)
{
    const std::unique_ptr<Gdiplus::FontFamily> family(FontFamilyWithFallback(u"Arial", u"Arial"));
    // 1.1 units at zoom 8 is 8.8 pixels. The weight has to match the row's, because bold letters
    // are wider and cut the text earlier.
    const Gdiplus::Font font(family.get(), 1.1f * 8, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                             Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    Gdiplus::Bitmap scratch(4, 4, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&scratch);
    const auto tooWide = [&](const CString& t) {
        Gdiplus::RectF measured;
        // The layout box is 1024 pixels wide, so the measured width comes from the text and not
        // from the box.
        graphics.MeasureString(t, &font, Gdiplus::RectF(0, 0, 1024, 1.6f * 8), &format, &measured);
        // The margin of a quarter unit is 2 pixels here. A text that ends exactly on the limit
        // already counts as too wide.
        return measured.Width >= boxWidth - margin * 8;
    };
    if (!tooWide(text))
        return text;
    // The loop stops at the first length whose dotted form is too wide, and one character less is
    // returned: stopping at 7 keeps 6 characters, and stopping at 1 leaves only the dots.
    int k = 1;
    for (; k + 1 < text.GetLength(); ++k)
        if (tooWide(text.Left(k) + "..."))
            break;
    return text.Left(k - 1) + "...";
}

TEST_F(OptionSelectorTest, RowTextsTooLongForTheirRowEndInAnEllipsis)
{
    struct Case {
        const char* text;
        bool selected;
        float indent;
    };
    // The inner width is 12 units: a row is 9.5 long, its text box 9.25 (9 when bold) less
    // the indent.
    const Case cases[] = {
        {"short", false, 0},
        {"a text far too long for one row of the selector", false, 0},
        {"a text far too long for one row of the selector", true, 0},
        {"a text far too long for one row of the selector", false, 4},
        {"WWWWWWWWWWWWWWWWWWWW", false, 9}, // not one character fits
    };
    // A text whose end lands inside the quarter unit the fit keeps free: it is cut,
    // though it would fit a quarter unit further.
    const CString longText = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";
    std::string marginText;
    // Adds one character at a time until the fit with the margin differs from the fit without it.
    // The length at which this happens depends on the font, so it is searched for and not written
    // down.
    for (int n = 1; n <= longText.GetLength() && marginText.empty(); ++n)
        if (ExpectedFit(longText.Left(n), 9.25f * 8, false) != ExpectedFit(longText.Left(n), 9.25f * 8, false, 0))
            marginText = longText.Left(n).GetString();
    ASSERT_FALSE(marginText.empty());
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The case keeps a bare pointer into marginText, which therefore must not change or go away
    // before the loop is done.
    all.push_back({marginText.c_str(), false, 0});
    for (const Case& c : all) {
        SCOPED_TRACE(std::string(c.text) + (c.selected ? " selected" : "") + " indent " +
                     std::to_string(c.indent));
        TestSelector* selector = Make(true);
        selector->SetTextIndent(c.indent);
        // The list is still empty at this point; the selection waits until DrawnRow sets the one
        // option.
        if (c.selected)
            selector->SetOptionSelected(0);
        // In pixels the box is 74 wide, 72 when bold and 42 with an indent of 4. With an indent of
        // 9 only 2 are left, which the margin uses up, so nothing but the dots remains.
        const float box = (9.5f - (c.selected ? 0.5f : 0.25f) - c.indent) * 8;
        const CString shown = ExpectedFit(c.text, box, c.selected);
        // The other texts are meant to be cut. If one fitted whole, the comparison below would set
        // a text against itself and prove nothing.
        if (std::string(c.text) != "short") {
            EXPECT_TRUE(shown.Right(3) == "...") << static_cast<const char*>(shown);
        }
        if (c.indent == 9) {
            EXPECT_EQ(shown, CString("..."));
        }
        // The cut text fits, so it draws as it is: the long text's row shows exactly it.
        EXPECT_EQ(DrawnRow(*selector, c.text), DrawnRow(*selector, shown)) << static_cast<const char*>(shown);
    }
}

TEST_F(OptionSelectorTest, ABlockedRowRefusesAClickAndShowsGreyText)
{
    TestSelector* selector = Make(true);
    selector->SetOptions(2, "MMMM");
    selector->blocked = {0};
    // 3.0 lies in the blocked row 0 and 5.0 in row 1, so of the two presses only the second gets
    // as far as SelectOption.
    for (const float y : {3.0f, 5.0f}) {
        CMouseEvent event;
        event.kind = mouseLDown;
        event.x = 3 + 5.0f;
        event.y = 4 + y;
        selector->SchematicMouseEvent(&event);
    }
    EXPECT_EQ(selector->selected, std::vector<int>{1});
    EXPECT_FALSE(selector->IsOptionSelected(0));
    selector->SetOptionSelected(-1); // row 1 unselected too, so both draw in regular type
    Canvas canvas(120, 60);
    selector->Draw(&canvas.graphics, 0, 0, 8, 0);
    canvas.graphics.Flush(Gdiplus::FlushIntentionSync);
    const std::vector<Gdiplus::ARGB> pixels = ReadPixels(canvas.bitmap);
    // The brightest ink of each row's text, which stands at the row's straight left end.
    const auto brightest = [&](float top) {
        // Looks at the lowest byte of each pixel, the blue channel, which is enough for white or
        // grey ink.
        unsigned most = 0;
        for (int y = int(top * 8); y < int((top + 1.6f) * 8); ++y)
            for (int x = 6; x < 40; ++x)
                most = std::max(most, unsigned(pixels[size_t(y * 120 + x)] & 0xFF));
        return most;
    };
    EXPECT_LE(brightest(2.2f), 0xC0u);
    // The lower bound shows that the blocked row has text at all, since its fill is only 0x73; the
    // upper one keeps it apart from the plain row, whose ink goes above 0xE0.
    EXPECT_GT(brightest(2.2f), 0xA0u);
    EXPECT_GT(brightest(4.2f), 0xE0u);
}

} // namespace
