// The view window component on the headless window layer: its window made at the first
// show with the title, taskbar choice and centred client size; what its view chain draws
// and hears; its shown output; hiding by input, close request and Escape; and the view
// area it answers as the window is resized.
#include "components/gui/window/CInstViewWindow.h"
#include "engine/protocol/CMouseEvent.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiThread.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kViewWindowType = 1189, kChainType = 9150;

// A view chain: fills what it is given in red, records mouse kinds and area changes.
class CChainRecorder : public CInst {
public:
    using CInst::CInst;
    // The square scales with the zoom, so at 8 pixels to a grid square it covers 32 x 16 pixels
    // from the top left corner; the paint test picks one pixel inside it and one outside.
    void L2R_Draw(CallId, Gdiplus::Graphics* g, float zoom, int, int, int16_t, void*) override
    {
        Gdiplus::SolidBrush red{Gdiplus::Color(0xFFFF0000)};
        g->FillRectangle(&red, 0.0f, 0.0f, 4 * zoom, 2 * zoom); // 4 x 2 grid squares
    }
    // It takes the capture on a press, as a drag component does.
    void L2R_Mouse(CallId, CMouseEvent* e, int16_t) override
    {
        // The event is stored before the capture is asked for, so the press stands in the list
        // ahead of anything the capture brings.
        events.push_back({e->kind, e->x, e->y});
        if (e->kind == mouseLDown)
            GetInputConnector(0)->R2L_SetMouseCapture(NextTriggerId());
    }
    void L2R_ViewAreaChanged(CallId, int16_t) override { ++areaChanges; }
    struct Seen {
        int kind;
        float x, y;
    };
    std::vector<Seen> events;
    int areaChanges = 0;
};

class ViewWindowTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // GDI+ has to be running before the recorder's draw builds its brush.
        Gdiplus::StartGdiplusForProcess();
        b.bench.Catalogue().Define(kChainType, {ctView}, {});
        view = b.Make<CInstViewWindow>(kViewWindowType, {ctBoolean, ctInt, ctInt, ctBoolean, ctString},
                                       {ctView, ctBoolean});
        chain = b.Make<CChainRecorder>(kChainType, {ctView}, {});
        Link(view, 0, chain, 0);
        // Inputs 0 to 4 are show, width, height, taskbar choice and title; with 0 for the taskbar
        // choice the first test expects a tool window.
        show = b.Source(view, 0, 1);
        width = b.Source(view, 1, 200);
        b.Source(view, 2, 100);
        b.Source(view, 3, 0);
        b.Source(view, 4)->text = "Scope";
        log = b.Make<CTriggerLog>(kTriggerLog, {ctTrigger}, {});
        Link(view, 1, log, 0);
        // The log notes the shown output itself as 1 or 0, so a test can check the state a trigger
        // came with and not just that one came.
        log->watch = [this] { return view->R2L_GetBoolean(0, 1) ? 1.0f : 0.0f; };
    }
    void Trigger()
    {
        // Show takes effect through the UI thread and the headless layer, so both get their turn
        // here and the tests can check the window right after the call.
        view->L2R_TriggerId(view->NextTriggerId(), 0);
        UiThread::RunOneDrain();
        SyncAndDispatch();
    }
    // Before the first show there is no window and this is 0, which makes Visible answer false
    // without asking the backend.
    NativeWindow Native() const { return view->GetWindow() ? view->GetWindow()->Native() : 0; }
    bool Visible() const { return Native() && backend->Visible(Native()); }

    MouseBench b;
    CInstViewWindow* view = nullptr;
    CChainRecorder* chain = nullptr;
    CTestValueSource* show = nullptr;
    CTestValueSource* width = nullptr;
    CTriggerLog* log = nullptr;
};

TEST_F(ViewWindowTest, TheFirstShowMakesACentredTitledToolWindowThatTheChainPaints)
{
    EXPECT_EQ(view->GetWindow(), nullptr) << "no window before the first show";
    Trigger();
    ASSERT_TRUE(Visible());
    EXPECT_EQ(backend->Title(Native()), "Scope");
    EXPECT_TRUE(backend->IsToolWindow(Native()));
    // Centred means (1920 - 200) / 2 = 860 and (1080 - 100) / 2 = 490; adding the size gives the
    // right and bottom edges 1060 and 590.
    EXPECT_EQ(backend->Geometry(Native()), (RECT{860, 490, 1060, 590})); // on the 1920 x 1080 work area
    EXPECT_EQ(log->seen, std::vector<float>{1});
    EXPECT_GE(chain->areaChanges, 1);
    const Gdiplus::RectF* area = view->R2L_GetViewArea(0, 0);
    // The area is in grid squares of 8 pixels: 200 / 8 = 25 and 100 / 8 = 12.5.
    EXPECT_EQ(area->Width, 25.0f);
    EXPECT_EQ(area->Height, 12.5f);
    const std::vector<uint32_t>& picture = backend->Picture(Native());
    // The picture is stored row by row, 200 pixels each, so the index is y * 200 + x. Setting the
    // alpha bits on the read pixel leaves only its colour to compare.
    EXPECT_EQ(picture[size_t(5) * 200 + 5] | 0xFF000000u, 0xFFFF0000u);   // the chain's fill
    EXPECT_EQ(picture[size_t(50) * 200 + 150] | 0xFF000000u, 0xFFFFFFFFu); // white elsewhere
}

TEST_F(ViewWindowTest, AClickReachesTheChainInGridSquares)
{
    Trigger();
    // Screen coordinates: the window's origin plus 16 and 24 pixels, which the chain must get as
    // 16 / 8 = 2 and 24 / 8 = 3 squares.
    backend->MoveTo({860 + 16, 490 + 24}, 1);
    backend->Button(1, true, 2);
    backend->Button(1, false, 3);
    SyncAndDispatch();
    std::vector<int> kinds;
    for (const auto& e : chain->events)
        kinds.push_back(e.kind);
    // The release comes as the captured kind because the recorder took the capture on the press.
    EXPECT_EQ(kinds, (std::vector<int>{mouseMove, mouseLDown, mouseLUpCaptured}));
    EXPECT_EQ(chain->events[1].x, 2.0f);
    EXPECT_EQ(chain->events[1].y, 3.0f);
}

TEST_F(ViewWindowTest, HidingByInputCloseRequestOrEscapeSendsTheShownOutputFalse)
{
    struct Case {
        const char* how;
        std::function<void()> hide;
    };
    // Each case must leave the show input at 1, since the next round's Trigger shows the window
    // again; the first one therefore puts its number back after hiding.
    const Case cases[] = {
        {"input false", [this] { show->number = 0; Trigger(); show->number = 1; }},
        {"close request", [this] { backend->RequestClose(Native()); SyncAndDispatch(); }},
        {"Escape", [this] { view->GetWindow()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Drops what the previous round logged, so that exactly one 1 and one 0 are expected per
        // round.
        log->seen.clear();
        Trigger();
        ASSERT_TRUE(Visible());
        c.hide();
        EXPECT_FALSE(Visible());
        EXPECT_TRUE(view->GetWindow() && view->GetWindow()->IsWindow()) << "closing only hides";
        EXPECT_EQ(log->seen, (std::vector<float>{1, 0}));
        EXPECT_FALSE(view->R2L_GetBoolean(0, 1));
    }
}

TEST_F(ViewWindowTest, AResizeTellsTheChainAndTheViewAreaFollowsTheClient)
{
    Trigger();
    // The first show already reports area changes, so the resize is measured against this count.
    const int before = chain->areaChanges;
    // The flags keep position and stacking, so only the size changes: 320 / 8 = 40 and 80 / 8 = 10
    // squares.
    view->GetWindow()->SetWindowPos(0, 0, 320, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(chain->areaChanges, before + 1);
    EXPECT_EQ(view->R2L_GetViewArea(0, 0)->Width, 40.0f);
    EXPECT_EQ(view->R2L_GetViewArea(0, 0)->Height, 10.0f);
}

TEST_F(ViewWindowTest, NegativeSizesCountAsNoneAndTheWindowAreaAnswerPointsToTheWindow)
{
    // A width of -5 must not keep the window from showing; its rectangle is then expected to be 1
    // pixel wide.
    width->number = -5;
    Trigger();
    ASSERT_TRUE(Visible());
    EXPECT_EQ(backend->Geometry(Native()).Width(), 1);
    Gdiplus::RectF item(1, 2, 3, 4);
    // At zoom 8 the item's X of 1 becomes 8 and its height of 4 becomes 32.
    CSchematicControlArea* answer = view->R2L_GetWndArea(0, &item, 8, 0);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetRect().X, 8.0f);
    EXPECT_EQ(answer->GetRect().Height, 32.0f);
    EXPECT_EQ(answer->GetParent()->GetHostWindow(), view->GetWindow());
}

} // namespace
