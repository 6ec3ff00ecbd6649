// The popup list on a headless window layer: its entries and current text, where its list
// window opens and how big, what a release inside and outside chooses, the scrolling held
// below the list, the closings that choose nothing, and what a choice repaints.
#include "components/gui/window/CInstGuiPopupList.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/components/gui/controls/EditWindowFakes.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kPopupList = 194;
constexpr int kPanel = 9411;
constexpr int kProbe = 9412;
// The X keycode that goes with XK_Escape; the backend's Key call takes both.
constexpr unsigned kEscapeKeycode = 9;

// A popup list in a panel shown in a window of ours at screen (100, 50), 8 pixels a grid
// unit; its area (1, 2, 10, 2) lies at client pixels (108, 216, 80, 16).
class PopupListTest : public HeadlessWindowTest {
protected:
    // The base class must be set up first, as it supplies the host window and the backend used
    // from here on.
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        ASSERT_TRUE(hostWnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}));
        SyncAndDispatch();
        // The list window opens over the window named here.
        parent.host = &hostWnd;
        bench.Catalogue().Define(kPopupList, {ctView, ctArea, ctFont, ctColour, ctColour, ctString, ctInt, ctInt},
                                 {ctView, ctString, ctInt});
        bench.Catalogue().Define(kPanel, {}, {ctView});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        bench.Catalogue().Define(kProbe, {ctTrigger}, {});
        panel = bench.Make<CPanelSource>(kPanel);
        panel->window = &parent;
        panel->scale = 8;
        list = bench.Make<CInstGuiPopupList>(kPopupList);
        Link(panel, 0, list, 0);
        // Only the area, the font and the entries text are linked. The row count on input 6 and
        // the index on input 7 stay unlinked until a test needs them.
        for (int input : {1, 2, 5}) {
            sources[input] = bench.Make<CTestValueSource>(kTestSource);
            Link(sources[input], 0, list, input);
        }
        sources[1]->area = Gdiplus::RectF(1, 2, 10, 2);
        textOut = bench.Make<CProbeInst>(kProbe);
        indexOut = bench.Make<CProbeInst>(kProbe);
        // The probes sit on outputs 1 and 2, the text and the index; output 0 carries the view and
        // is not watched.
        Link(list, 1, textOut, 0);
        Link(list, 2, indexOut, 0);
    }
    void TearDown() override
    {
        // An open list goes first, while its host window and the backend still exist; a test that
        // stops early may leave one open.
        list->GetListWindow().Abandon();
        hostWnd.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }
    void SetEntries(const char* text)
    {
        sources[5]->text = text;
        list->L2R_TriggerId(list->NextTriggerId(), 5);
    }
    // The qualified name reaches the free function; without the :: this member would call itself
    // forever.
    void Link(CInst* from, int output, CInst* to, int input) { ::Link(from, output, to, input); }
    // Makes a source and links it to input 6 on each call, so a test calls it once and changes the
    // number on the returned source.
    CTestValueSource* Rows(int rows)
    {
        auto* source = bench.Make<CTestValueSource>(kTestSource);
        source->number = float(rows);
        Link(source, 0, list, 6);
        return source;
    }
    // Hands the press straight to the component, in grid units: (5, 3) lies inside the area, which
    // spans 1 to 11 across and 2 to 4 down. Moves and releases go through the backend instead, as
    // they concern the list window. The dispatch at the end lets the window finish opening.
    void Press()
    {
        CMouseEvent event;
        event.kind = mouseLDown;
        event.x = 5;
        event.y = 3;
        list->L2R_Mouse(list->NextTriggerId(), &event, 0);
        EXPECT_TRUE(event.handled);
        SyncAndDispatch();
    }
    void MoveTo(POINT p)
    {
        // Every simulated event is 10 later than the one before, so their times keep rising.
        backend->MoveTo(p, time += 10);
        SyncAndDispatch();
    }
    void Release()
    {
        backend->Button(1, false, time += 10);
        SyncAndDispatch();
    }
    RECT ListRect() const { return list->GetListWindow().GetWindowRect(); }
    // The middle of visible row i of the open list, on the screen.
    POINT Row(int i) const
    {
        const RECT r = ListRect();
        const int h = list->GetListWindow().GetRowHeight();
        // Skips the one-pixel border, then i whole rows, then half a row. With the top at 267 and
        // rows 16 high, row 2 is hit at 267 + 1 + 32 + 8 = 308. The index counts visible rows, so
        // in a scrolled list it is not the entry's index.
        return {r.left + 10, r.top + 1 + i * h + h / 2};
    }
    // Both outputs together, so zero means that neither the text nor the index was sent.
    int Sent() const { return int(textOut->triggers.size() + indexOut->triggers.size()); }

    EngineBench bench;
    RecordingWnd hostWnd;
    FakeControlParent parent;
    CPanelSource* panel = nullptr;
    CInstGuiPopupList* list = nullptr;
    CTestValueSource* sources[8] = {};
    CProbeInst* textOut = nullptr;
    CProbeInst* indexOut = nullptr;
    // Shared by all simulated events of a test; take the next time from it and do not pass a fixed
    // one.
    uint32_t time = 1000;
};

TEST_F(PopupListTest, EntriesComeFromTheListTextAndTheCurrentOneStaysWhileTheListHasIt)
{
    SetEntries(" a , b ,c");
    EXPECT_EQ(list->GetEntries(), (std::vector<CString>{"a", "b", "c"}));
    EXPECT_EQ(list->GetCurrentText(), CString("a"));
    auto* choose = bench.Make<CTestValueSource>(kTestSource);
    Link(choose, 0, list, 7);
    // The indexes 5 and -1 lie outside the three entries and keep the current "c"; only an index
    // in range moves it.
    for (const auto& [index, current] : {std::pair{2, "c"}, {5, "c"}, {-1, "c"}, {1, "b"}}) {
        choose->number = float(index);
        list->L2R_TriggerId(list->NextTriggerId(), 7);
        EXPECT_EQ(list->GetCurrentText(), CString(current)) << index;
    }
    // The current entry is kept by its text, and its index is looked up in the new list.
    SetEntries("x,b,y");
    EXPECT_EQ(list->GetCurrentText(), CString("b"));
    EXPECT_EQ(list->R2L_GetInt(1, 2), 1);
    // Input 7 still holds 1, which would be "y". Getting "x" shows that a lost entry falls back to
    // the first one and that new entries do not read the index input again.
    SetEntries("x,y");
    EXPECT_EQ(list->GetCurrentText(), CString("x"));
    SetEntries("");
    EXPECT_EQ(list->GetCurrentText(), CString());
    // An empty list has no entry 0, yet the index output still reads 0, so the text has to be read
    // to tell the two apart.
    EXPECT_EQ(list->R2L_GetInt(1, 2), 0);
    EXPECT_EQ(Sent(), 0); // nothing of this goes out
}

TEST_F(PopupListTest, TheStoredTextComesBackAsItWasSaved)
{
    SetEntries("one,two");
    list->L2R_TriggerId(list->NextTriggerId(), 5);
    std::vector<BYTE> saved = ArchiveBytes([&](CArchive& ar) { list->SaveBin(ar); });
    // The text is stored as one length byte followed by its characters; neither the entries nor an
    // index are saved.
    EXPECT_EQ(saved, (std::vector<BYTE>{3, 'o', 'n', 'e'}));
    const std::vector<BYTE> stored = {3, 't', 'w', 'o'};
    // Loading sets the current text directly, and output 1 gives it without a new parse of the
    // entries.
    ReadArchive(stored, [&](CArchive& ar) { list->LoadBin(ar, 157); });
    EXPECT_EQ(list->GetCurrentText(), CString("two"));
    EXPECT_EQ(list->R2L_GetString(1, 1), CString("two"));
}

TEST_F(PopupListTest, AReleaseChoosesTheEntryUnderThePointerAndOutsideNone)
{
    struct Case {
        const char* what;
        // A negative value is not a number of rows but a distance in pixels from the list's top,
        // so -100 releases well above it.
        int rowsDown; // from the current entry's row; none: released outside
        const char* text;
        int index;
    };
    // A release outside still counts as an outcome: it empties the current text, reads as index 0
    // and fires both outputs once, just as a choice does.
    const Case cases[] = {{"at once", 0, "a", 0}, {"two rows down", 2, "c", 2}, {"outside", -100, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEntries("a,b,c,d,e");
        // Puts the current entry back to "a", since the row before may have left "c" or nothing.
        // The list opens with the current entry over the area, so the position checked below
        // depends on it.
        ReadArchive({1, 'a'}, [&](CArchive& ar) { list->LoadBin(ar, 157); });
        textOut->triggers.clear();
        indexOut->triggers.clear();
        Press();
        CLMGuiPopupList& window = list->GetListWindow();
        ASSERT_TRUE(window.IsOpen());
        // The list must hold the pointer grab, or it would not hear a release outside its own
        // window.
        EXPECT_EQ(backend->Grabbed(), window.Native());
        // Five rows over the area: entry 0's row lies over it, one pixel below its top.
        const RECT r = ListRect();
        EXPECT_EQ(window.GetVisibleRows(), 5);
        // The area's left edge is 108 in the client and the window stands at 100, which gives 208.
        // The top is 50 + 216 = 266, plus one pixel.
        EXPECT_EQ(r.left, 208);
        EXPECT_EQ(r.top, 267);
        // The two extra pixels are the border above and below the rows.
        EXPECT_EQ(r.bottom - r.top, 5 * window.GetRowHeight() + 2);
        EXPECT_GE(r.right - r.left, 81);
        // With 0 rows the pointer never moves, so the release alone must choose the current entry.
        if (c.rowsDown >= 0) {
            if (c.rowsDown > 0)
                MoveTo(Row(c.rowsDown));
        } else {
            MoveTo({r.left + 5, r.top + c.rowsDown});
        }
        Release();
        EXPECT_FALSE(window.IsOpen());
        EXPECT_EQ(backend->Grabbed(), 0u);
        EXPECT_EQ(list->R2L_GetString(1, 1), CString(c.text));
        EXPECT_EQ(list->R2L_GetInt(1, 2), c.index);
        EXPECT_EQ(textOut->triggers.size(), 1u);
        EXPECT_EQ(indexOut->triggers.size(), 1u);
    }
}

// The window's repaint services, recording what the engine asks of them.
class RecordingViewServices : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return true; }
    void RedrawWindow(CSchematicWnd*) override { calls.push_back("window"); }
    void RefreshActionPanel(CSchematicWnd*, bool currentEntryOnly) override
    {
        // The two kinds of refresh are recorded under different names, so a refresh of only the
        // current entry would fail the test.
        calls.push_back(currentEntryOnly ? "path bar entry" : "path bar");
    }
    std::vector<std::string> calls;
};

TEST_F(PopupListTest, AChoiceRepaintsTheWholeViewAndRefreshesTheWholePathBar)
{
    RecordingViewServices services;
    // The services are global to the process and this object is local, so the previous ones are
    // kept here and put back at the end.
    SchematicViewServices* previous = SetSchematicViewServices(&services);
    int windowStandIn = 0;
    bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    SetEntries("a,b,c");
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "chosen" : "released outside");
        services.calls.clear();
        Press();
        MoveTo(inside ? Row(1) : POINT{ListRect().left + 5, ListRect().top - 100});
        Release();
        // The order counts too: the view is redrawn first and the path bar is refreshed after it,
        // both for a choice and for a release outside.
        EXPECT_EQ(services.calls, (std::vector<std::string>{"window", "path bar"}));
    }
    services.calls.clear();
    Press();
    backend->Key(kEscapeKeycode, XK_Escape, true, time += 10);
    SyncAndDispatch();
    EXPECT_FALSE(list->GetListWindow().IsOpen());
    EXPECT_TRUE(services.calls.empty()) << "a closing that chooses nothing repaints nothing";
    // Both settings refer to locals of this test and must be undone before it returns. The checks
    // above are EXPECTs, which do not leave the test early, so these lines are reached.
    bench.Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

TEST_F(PopupListTest, TwentyEntriesShowEightRowsWithArrowsAndScrollWhileThePointerIsHeldBelow)
{
    std::string entries;
    for (int i = 0; i < 20; ++i)
        entries += (i ? "," : "") + std::string(i == 3 ? "a rather long entry text " : "entry ") + std::to_string(i);
    // A short list with the same longest text is opened first, to measure the width that this text
    // needs without arrows.
    SetEntries("a rather long entry text 3,b,c,d,e");
    Press();
    const int notScrolling = ListRect().right - ListRect().left;
    // Released without a move, this chooses the long entry again. The twenty entries below hold
    // the same text at index 3, so it stays current, and index 3 fits on the first page.
    Release();
    SetEntries(entries.c_str());
    Rows(8);
    Press();
    CLMGuiPopupList& window = list->GetListWindow();
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.GetVisibleRows(), 8);
    EXPECT_GT(notScrolling, 81); // the widest text decides, not the area
    // Only the list that scrolls is wider, by 8 pixels for its arrows.
    EXPECT_EQ(ListRect().right - ListRect().left, notScrolling + 8);
    EXPECT_EQ(window.GetFirstVisible(), 0);
    EXPECT_FALSE(window.ShowsUpArrow());
    EXPECT_TRUE(window.ShowsDownArrow());

    // Held 150 pixels below the list's top: three rows a tick, up to the last full page.
    const RECT r = ListRect();
    // The point used next is 150 pixels below the top, so it lies outside only if the list is
    // shorter than that.
    ASSERT_LT(r.bottom - r.top, 150);
    MoveTo({r.left + 5, r.top + 150});
    // Outside the rows no entry is hot, so a release there would choose none.
    EXPECT_EQ(window.GetHotIndex(), -1);
    EXPECT_TRUE(window.HasTimer(CLMGuiPopupList::kScrollTimer));
    EXPECT_EQ(window.GetScrollStep(), 3);
    // The timer message is sent by hand, so the test does not wait. Five ticks of three rows would
    // make 15, but the first row stops at 20 - 8 = 12, the last full page.
    for (int tick = 0; tick < 5; ++tick)
        window.SendMessage(WM_TIMER, CLMGuiPopupList::kScrollTimer);
    EXPECT_EQ(window.GetFirstVisible(), 12);
    EXPECT_TRUE(window.ShowsUpArrow());
    EXPECT_FALSE(window.ShowsDownArrow());
    // Back inside, the scrolling stops; the row under the pointer counts from the first shown.
    MoveTo(Row(1));
    EXPECT_FALSE(window.HasTimer(CLMGuiPopupList::kScrollTimer));
    // Twelve rows are scrolled away and the pointer is on visible row 1, which makes entry 13.
    EXPECT_EQ(window.GetHotIndex(), 13);
    // Just above the list one row a tick upward.
    MoveTo({r.left + 5, r.top - 10});
    EXPECT_EQ(window.GetScrollStep(), -1);
    Release();
    // The release above the list is outside it, so the current text ends up empty even though
    // entries were hot before.
    EXPECT_EQ(list->GetCurrentText(), CString());
}

// The style must be exactly plain, bold or italic. Bold and italic together, or an underline, open
// in the regular style, which shows as an equal width.
TEST_F(PopupListTest, OnlyPlainBoldOrItalicFontsOpenInTheirStyle)
{
    // The entry has to be wider than the area, otherwise the area would set the width and all
    // styles would measure the same.
    SetEntries("A considerably wider entry text,b");
    const auto width = [&](int style) {
        sources[2]->font = std::make_unique<Gdiplus::Font>(u"Arial", 12.0f, style, Gdiplus::UnitPixel);
        Press();
        const int w = ListRect().right - ListRect().left;
        // Closes the list without a choice, so the next press opens it again with the same entries
        // and the new font.
        list->GetListWindow().Abandon();
        return w;
    };
    const int regular = width(Gdiplus::FontStyleRegular);
    EXPECT_EQ(width(Gdiplus::FontStyleBoldItalic), regular);
    EXPECT_EQ(width(Gdiplus::FontStyleUnderline), regular);
    // The bold width must differ, or the equal widths above could simply mean that the style is
    // ignored altogether.
    EXPECT_NE(width(Gdiplus::FontStyleBold), regular);
}

// Each way of closing must give back the pointer and the keyboard, keep the current entry and send
// nothing, unlike a release outside, which empties the text.
TEST_F(PopupListTest, EscapeABrokenGrabTheComponentLeavingOrItsWindowGoneCloseWithNoChoice)
{
    const struct {
        const char* what;
        std::function<void()> close;
    } cases[] = {
        {"Escape",
         [this] {
             backend->Key(kEscapeKeycode, XK_Escape, true, time += 10);
             SyncAndDispatch();
         }},
        {"a broken grab",
         [this] {
             backend->BreakGrab();
             SyncAndDispatch();
         }},
        {"removed", [this] { list->OnRemove(); }},
        {"unregistered", [this] { list->Unregister(); }},
        {"its window gone",
         [this] {
             // The host window goes first, and a pointer move then reaches the list that was open
             // over it.
             hostWnd.DestroyWindow();
             MoveTo(Row(1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetEntries("a,b,c");
        // The current entry is "b" while the pointer goes to "c". A choice would therefore leave
        // "c" and a release outside would leave nothing, so "b" at the end proves that neither
        // happened.
        ReadArchive({1, 'b'}, [&](CArchive& ar) { list->LoadBin(ar, 157); });
        textOut->triggers.clear();
        indexOut->triggers.clear();
        Press();
        ASSERT_TRUE(list->GetListWindow().IsOpen());
        MoveTo(Row(2));
        c.close();
        EXPECT_FALSE(list->GetListWindow().IsOpen());
        // A capture or keyboard grab left behind would keep input from the other windows after the
        // list has closed.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(backend->KeyboardGrabbed(), 0u);
        Release(); // reaches no list
        EXPECT_EQ(list->GetCurrentText(), CString("b"));
        EXPECT_EQ(Sent(), 0);
        // Undoes the removal so that the next row's press finds the component in place again.
        if (std::string(c.what) == "removed")
            list->OnReinsert();
        // The last row destroys the host window; it is made again so that any row after it, and
        // TearDown, have a window to work with.
        if (!hostWnd.IsWindow()) {
            ASSERT_TRUE(hostWnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}));
        }
    }
}

TEST_F(PopupListTest, AComponentDestroyedWhileItsListIsOpenTakesTheWindowAlong)
{
    // Created outside the bench's Make and without a parent, so the test owns it and may delete it
    // directly.
    auto* alone = new CInstGuiPopupList(kPopupList, &bench.Synth(), nullptr, 0, 0);
    alone->GetListWindow().SetEntries({"a", "b"});
    ASSERT_TRUE(alone->GetListWindow().Show(&hostWnd, {10, 10, 90, 24}, "Arial", 0));
    // The native handle is copied out now, because the list window cannot be asked for it once its
    // component is gone.
    const NativeWindow native = alone->GetListWindow().Native();
    ASSERT_TRUE(backend->Exists(native));
    EXPECT_EQ(backend->Grabbed(), native);
    delete alone;
    // The list window belongs to the component, so deleting the component destroys the native
    // window and releases its grab and capture.
    EXPECT_FALSE(backend->Exists(native));
    EXPECT_EQ(backend->Grabbed(), 0u);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace
