// The schematic window over an engine built in code, in the plug-in run mode, on the
// headless window layer: the panel's picture on the canvas fill, repaints confined to their
// rectangle, and requests from another thread shown only by the next engine tick.
#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/window/CMenu.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The host window's pixels (200 x 100) that differ outside the area.
int ChangedOutside(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, const RECT& area)
{
    // Both pictures hold rows of 200 pixels, so (x, y) is at y * 200 + x: (3, 2) is element 403.
    // The size is fixed here, so pictures of any other size must not be passed in.
    int changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (!area.Contains({x, y}) && after[size_t(y) * 200 + size_t(x)] != before[size_t(y) * 200 + size_t(x)])
                ++changed;
    return changed;
}

TEST_F(SchematicWindowTest, TheWindowShowsThePanelsPictureOnTheCanvasFill)
{
    // What the panel paints by itself, onto the canvas colour.
    Gdiplus::Bitmap expected(80, 48, Gdiplus::PixelFormat32bppPARGB);
    {
        // The graphics object lives in its own scope so that its drawing is finished before the
        // bitmap's pixels are read.
        Gdiplus::Graphics g(&expected);
        g.Clear(Gdiplus::Color(CSchematicModifier::kCanvas));
        panel->PaintPanel(0, 0, &g, kZoom, nullptr, false);
    }
    const std::vector<Gdiplus::ARGB> reference = ReadPixels(expected);
    // Pixels the reference leaves at the canvas colour are skipped: there the window may show
    // something of its own, and only what the panel draws is compared.
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 80; ++x)
            if (At(x, y) != reference[size_t(y) * 80 + size_t(x)] && reference[size_t(y) * 80 + size_t(x)] != CSchematicModifier::kCanvas)
                ++differing;
    EXPECT_EQ(differing, 0) << "every pixel the panel draws shows as drawn";
    EXPECT_EQ(At(12, 12), kRed);
    // A point the red shape does not reach, so a window painted red all over would fail.
    EXPECT_NE(At(70, 40), kRed);
}

TEST_F(SchematicWindowTest, ARedrawChangesOnlyItsRectangle)
{
    const std::vector<uint32_t> before = Picture();
    shapes->FillRect(panel, Gdiplus::RectF(0, 0, 10, 6), kBlue); // the whole panel changes
    // Left, top, right and bottom. The corners lie off the 8-pixel grid, so a repaint widened to
    // whole squares would change pixels outside and be counted. (3, 2) and (15, 15) are the first
    // and last pixels inside.
    const RECT area{3, 2, 16, 16};
    wnd.RedrawArea(area);
    EXPECT_EQ(At(3, 2), kBlue);
    EXPECT_EQ(At(15, 15), kBlue);
    const std::vector<uint32_t> after = Picture();
    EXPECT_EQ(ChangedOutside(before, after, area), 0);
}

TEST_F(SchematicWindowTest, TheWindowServicesRepaintAnAreaAtOnceAndAnswerTheClientSize)
{
    SchematicViewServices& services = GetSchematicViewServices();
    int width = 0, height = 0;
    ASSERT_TRUE(services.GetClientSize(&wnd, &width, &height));
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 48);
    // Without a window there is no size to give, and the answer is false.
    EXPECT_FALSE(services.GetClientSize(nullptr, &width, &height));

    const std::vector<uint32_t> before = Picture();
    shapes->FillRect(panel, Gdiplus::RectF(0, 0, 10, 6), kBlue);
    // This rectangle is given by width and height: 3 + 13 and 2 + 14 give the right and bottom
    // edge of 16 that the area below uses.
    services.RedrawArea(&wnd, Gdiplus::Rect(3, 2, 13, 14));
    EXPECT_EQ(At(3, 2), kBlue) << "repainted without waiting for a tick";
    EXPECT_EQ(At(15, 15), kBlue);
    const std::vector<uint32_t> after = Picture();
    const RECT area{3, 2, 16, 16};
    EXPECT_EQ(ChangedOutside(before, after, area), 0);
}

TEST_F(SchematicWindowTest, RequestsFromAnotherThreadShowAfterTheNextEngineTickNotBefore)
{
    const std::vector<uint32_t> before = Picture();
    shapes->FillRect(panel, Gdiplus::RectF(0, 0, 2, 2), kBlue); // changes the panel, not yet the screen
    // Joined at once, so the request has been made in full before anything is dispatched here, and
    // the test does not depend on how the threads are timed.
    std::thread([&] { bench.Synth().InvalidateView(nullptr, false, Gdiplus::Rect(), false, false); }).join();
    // Handling the waiting window events must not be enough to show the change; the engine's tick
    // has to do it.
    SyncAndDispatch();
    EXPECT_EQ(Picture(), before) << "nothing painted on the other thread";
    Tick();
    EXPECT_EQ(At(4, 4), kBlue);
}

TEST_F(SchematicWindowTest, KeysOverTheWindowReachTheEngineWhileTheServerFocusStaysWithTheHost)
{
    std::vector<std::pair<std::string, bool>> seen; // the engine's key path, redraws deferred then
    // rfind with position 0 matches only at the start, so this keeps the seams whose name begins
    // with CSynth::OnKey, and only for this bench's engine. The deferral is read during the call,
    // since it is over once the keys have been handled.
    const EngineSeamObserver previous = SetEngineSeamObserver([&](const char* seam, const void* subject) {
        if (subject == &bench.Synth() && std::string(seam).rfind("CSynth::OnKey", 0) == 0)
            seen.emplace_back(seam, IsRedrawDeferred());
    });
    wnd.SetFocus();
    EXPECT_EQ(backend->Focus(), NativeWindow(0)) << "the plug-in never takes the server's focus";

    constexpr unsigned kKeycodeA = 38, kKeycodeEscape = 9;
    constexpr unsigned long kKeysymA = 0x61, kKeysymEscape = 0xff1b;
    uint32_t t = 5000;
    // The pointer is placed over the window before the first key. Each event gets a later time
    // than the one before.
    backend->MoveTo({10, 10}, t++);
    backend->Key(kKeycodeA, kKeysymA, true, t++, 0, 'a');
    backend->Key(kKeycodeA, kKeysymA, true, t++, 0, 'a'); // auto-repeat
    backend->Key(kKeycodeA, kKeysymA, false, t++);
    backend->Key(kKeycodeEscape, kKeysymEscape, true, t++);
    SyncAndDispatch();
    // The observer writes to a local vector by reference, so it must be gone before this test
    // returns.
    SetEngineSeamObserver(previous);

    // The repeated press counts as a second key down, followed by the release and then by Escape,
    // which is pressed but not released.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"CSynth::OnKeyDown", true}, {"CSynth::OnKeyDown", true}, {"CSynth::OnKeyUp", true}, {"CSynth::OnKeyDown", true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(IsRedrawDeferred());
    EXPECT_EQ(backend->Focus(), NativeWindow(0));
}

// Keeps every index it is given, so a choice delivered twice shows up as well as a wrong one.
struct RecordingMenuHandler : ITrackPopupMenu {
    void OnPopupMenuCommand(int index) override { indices.push_back(index); }
    std::vector<int> indices;
};

TEST_F(SchematicWindowTest, AContextMenuChoiceReachesItsHandlerOnceAndACancelLeavesNoneWaiting)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 64005, "Fifth");
    std::optional<POINT> at;
    // Takes the place of the user: it gets the menu and the point and returns the id chosen, with
    // 0 for a cancelled menu. Indices count from 64000, so 64005 reaches the handler as 5.
    SetPopupMenuChooser([&](const CMenu&, POINT p) {
        at = p;
        return UINT(64005);
    });
    RecordingMenuHandler handler;
    ISchematicControlParent* parent = &wnd;
    EXPECT_EQ(parent->GetHostWindow(), &wnd);
    EXPECT_TRUE(parent->ShowContextMenu(&handler, {7, 9}, &menu));
    EXPECT_EQ(handler.indices, std::vector<int>{5});
    ASSERT_TRUE(at);
    POINT expected{7, 9};
    // The request is made in client coordinates, while the chooser is given a screen point.
    wnd.ClientToScreen(&expected);
    EXPECT_EQ(at->x, expected.x);
    EXPECT_EQ(at->y, expected.y);

    SetPopupMenuChooser([](const CMenu&, POINT) { return UINT(0); });
    EXPECT_FALSE(parent->ShowContextMenu(&handler, {7, 9}, &menu));
    // The same id as the menu's entry. If the cancelled menu had left its handler waiting, this
    // command would add a second 5.
    wnd.SendMessage(WM_COMMAND, 64005, 0); // a later command of something else
    EXPECT_EQ(handler.indices, std::vector<int>{5});
    // The chooser is shared by all windows, so it is cleared for the tests that follow.
    SetPopupMenuChooser({});
}

TEST_F(SchematicWindowTest, ACommandIdAboveSixteenBitsReachesItsHandlerWhole)
{
    // Entry 2000 of a drop list: a 16-bit command id would cut it to 464.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 66000, "Entry 2000");
    // The id passes through the menu as a full UINT, and 66000 - 64000 gives the index 2000.
    SetPopupMenuChooser([](const CMenu&, POINT) { return UINT(66000); });
    RecordingMenuHandler handler;
    EXPECT_TRUE(static_cast<ISchematicControlParent&>(wnd).ShowContextMenu(&handler, {1, 1}, &menu));
    EXPECT_EQ(handler.indices, std::vector<int>{2000});
    SetPopupMenuChooser({});
}

TEST_F(SchematicWindowTest, AWindowDestroyedWhileItsMenuIsUpIsNeverTouchedAgain)
{
    // An editor closed by its host while a menu of its panel is up (the host's thread
    // gets in while the menu's loop waits): the sanitizer build sees any touch after.
    auto* other = new CSchematicWnd;
    // Created on the heap, since the chooser deletes it in the middle of its own call.
    ASSERT_TRUE(other->CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 40, 20}));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 64001, "First");
    // Deletes the window while its ShowContextMenu is still running, and then returns a valid id.
    // The false answer and the empty handler show that the choice is dropped and not delivered for
    // a window that is gone.
    SetPopupMenuChooser([&](const CMenu&, POINT) {
        delete other;
        return UINT(64001);
    });
    RecordingMenuHandler handler;
    EXPECT_FALSE(static_cast<ISchematicControlParent*>(other)->ShowContextMenu(&handler, {1, 1}, &menu));
    EXPECT_TRUE(handler.indices.empty());
    SetPopupMenuChooser({});
}

TEST_F(SchematicWindowTest, TheLeftPressAfterAContextMenuRedrawsTheWindowOnce)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 64001, "First");
    SetPopupMenuChooser([](const CMenu&, POINT) { return UINT(0); });
    RecordingMenuHandler handler;
    // The menu is cancelled, so it is the showing alone, and not a choice, that makes the next
    // press redraw.
    wnd.ShowContextMenu(&handler, {7, 9}, &menu);
    SetPopupMenuChooser({});
    // Changes of the panel that nothing has asked to repaint yet.
    shapes->FillRect(panel, Gdiplus::RectF(5, 0, 1, 1), kBlue);
    // (70, 45) is inside the 80 x 48 client area but away from the changed square, which covers x
    // 40..47 and y 0..7.
    wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(70, 45));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(70, 45));
    EXPECT_EQ(At(44, 4), kBlue) << "the press after the menu redraws";
    // Another square, x 48..55, so its old colour proves that the second press repainted nothing.
    shapes->FillRect(panel, Gdiplus::RectF(6, 0, 1, 1), kBlue);
    wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(70, 45));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(70, 45));
    EXPECT_NE(At(52, 4), kBlue) << "the next one does not";
}

TEST_F(SchematicWindowTest, ARebuildNotificationAnswersOneAndOthersGetTheDefault)
{
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, CSchematicWnd::kRebuildBuffersNotify, 0), 1);
    // An id the window does not know falls through to the default answer, 0.
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 12345, 0), 0);
}

} // namespace
