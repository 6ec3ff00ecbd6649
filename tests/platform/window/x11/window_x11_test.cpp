/*
 * Drives the window layer against a real X server from outside. A second connection, m_test, makes
 * host windows, fakes input through XTest, and reads pixels, focus and pointer back from the
 * server. Input usually goes out on m_test, is pushed through with XSync, and is then taken up by
 * SyncAndDispatch, which runs the window's handlers before the test checks the outcome. Windows
 * and settings live on a shared server, so the tests that change the keyboard map or the
 * dispatcher's focus rule put them back at their end.
 */
#include "../WindowTestSupport.h"
#include "XvfbServer.h"

#include "platform/win/UiThread.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/CInPlaceEdit.h"
#include "platform/window/CMenu.h"
#include "platform/window/CPopupMenuWnd.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/PaintScope.h"
#include "platform/window/PointerServices.h"
#include "platform/window/WindowDispatcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// A handler of another connection (a host's), installed before our layer opens.
int g_testHandlerErrors = 0;
int CountError(Display*, XErrorEvent*)
{
    // Xlib's default handler ends the process on a protocol error. Counting instead lets a test
    // cause one on purpose and see that it was delivered here.
    ++g_testHandlerErrors;
    return 0;
}

// Our layer opens its own connection to the shared server lazily (this program never
// chooses the headless backend).
XvfbServer& Server() { return SharedXvfbServer(); }

class X11WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(Server());
        // A null name makes Xlib take the display from the DISPLAY variable.
        m_test = XOpenDisplay(nullptr);
        ASSERT_NE(m_test, nullptr);
        // A static initialiser runs once per process, so only the first test installs the handler,
        // ahead of the fixture's first WindowLayer::Get(). Xlib keeps one error handler for the
        // whole process, not one per connection.
        static const XErrorHandler unused = XSetErrorHandler(CountError);
        (void)unused;
        ASSERT_NE(WindowLayer::Get(), nullptr);
        // A host's top window on the test's own connection.
        m_host = XCreateSimpleWindow(m_test, DefaultRootWindow(m_test), 0, 0, 300, 200, 0, 0, 0x808080);
        XMapWindow(m_test, m_host);
        // Requests of two connections have no order between them. The round trip makes sure the
        // server knows m_host before the layer names it as a parent.
        XSync(m_test, False);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped early, so the display may never have
        // been opened.
        if (m_test) {
            XDestroyWindow(m_test, m_host);
            XCloseDisplay(m_test);
        }
    }
    void Fake(std::function<void(Display*)> input)
    {
        input(m_test);
        // Once XSync returns, the server has handled the input, so the events it causes for the
        // layer are already on their way when SyncAndDispatch looks for them.
        XSync(m_test, False);
        SyncAndDispatch();
    }

    // As a member it is taken before SetUp and released after TearDown, so the lock covers the
    // whole test.
    UiLockGuard ui;
    Display* m_test = nullptr;
    Window m_host = 0;
};

// Paints a picture known to the pixel: blue all over, with an orange box covering x 10 to 16 and y
// 5 to 7. The blue fill is larger than any window these tests give it, so a resized window is
// covered too.
class PatternWnd : public RecordingWnd {
public:
    PatternWnd()
    {
        handlers[WM_PAINT] = [this](WPARAM, LPARAM) {
            CPaintScope paint(*this);
            Gdiplus::SolidBrush blue{Gdiplus::Color(0xFF1030C0)}, orange{Gdiplus::Color(0xFFF08020)};
            paint.Graphics()->FillRectangle(&blue, 0.0f, 0.0f, 1000.0f, 1000.0f);
            paint.Graphics()->FillRectangle(&orange, 10.0f, 5.0f, 7.0f, 3.0f);
            return 0;
        };
    }
};

TEST_F(X11WindowTest, GdiplusPaintReadsBackExactlyFromTheServer)
{
    PatternWnd wnd;
    // The rectangle is left, top, right, bottom: 84 - 20 = 64 wide and 78 - 30 = 48 high, the size
    // read back below and the row length used to index the surface.
    ASSERT_TRUE(wnd.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {20, 30, 84, 78}));
    SyncAndDispatch(); // the exposure arrives and is painted
    SyncAndDispatch(); // the server has drawn the paint before the test's connection reads it
    // Reading the host's window includes the visible pixels of its children, so this gets what is
    // really on the server at our window's place.
    XImage* image = XGetImage(m_test, m_host, 20, 30, 64, 48, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int wrong = 0;
    // Only the low 24 bits, the colour, are compared; the top byte need not agree between the
    // surface and the server's image.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != (wnd.Surface().Pixels()[y * 64 + x] & 0xFFFFFF))
                ++wrong;
    // (12, 6) lies within the orange box and (0, 0) outside it. These fixed colours catch a
    // surface and a server image that agree but are both wrong.
    EXPECT_EQ(XGetPixel(image, 12, 6) & 0xFFFFFF, 0xF08020u);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0x1030C0u);
    EXPECT_EQ(wrong, 0);
    XDestroyImage(image);
}

// What an edit control told its listener at its end.
struct EndRecorder : IInPlaceEditListener {
    void OnEditTextChanged() override {}
    // The text is read during the callback, because the tests find the window gone afterwards. One
    // entry per call also shows an edit that ends twice.
    void OnEditEnded(bool, bool) override { ends.push_back(edit->GetWindowText()); }
    // Set after the edit is built, since the edit's constructor needs the recorder first; it must
    // be set before the edit can end.
    CInPlaceEdit* edit = nullptr;
    std::vector<std::string> ends;
};

TEST_F(X11WindowTest, AnEditControlShowsItsColoursOnTheServerAndTakesTypedKeys)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    PatternWnd owner; // blue
    ASSERT_TRUE(owner.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {20, 30, 284, 130}));
    EndRecorder recorder;
    CInPlaceEdit edit(&recorder);
    recorder.edit = &edit;
    // On the host: (50, 50) to (250, 74).
    ASSERT_TRUE(edit.CreateEdit(WS_CHILD, {30, 20, 230, 44}, &owner, 4));
    // These colours hold red in the lowest byte, while the server's pixels hold blue there:
    // 0x000000FF is red here. Green is 0x00FF00 in both.
    edit.SetColours(0x000000FF, 0x0000FF00); // red on green
    edit.SetWindowText("old");
    edit.ShowWindow(SW_SHOW);
    SyncAndDispatch(); // mapped before it can take the server's focus
    edit.SetFocus();
    for (int i = 0; i < 3; ++i)
        SyncAndDispatch();
    const auto pixel = [&](int x, int y) {
        XImage* image = XGetImage(m_test, m_host, x, y, 1, 1, AllPlanes, ZPixmap);
        // A failed read gives 0, black, which is none of the expected colours, so it fails the
        // check.
        const unsigned long value = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image)
            XDestroyImage(image);
        return value;
    };
    // Right and bottom edges are exclusive: the edit spans x 50 to 249 and y 50 to 73, so x 249 is
    // its last column and x 250 belongs to the owner again.
    EXPECT_EQ(pixel(50, 50), 0x00FF00u) << "the control's top-left corner";
    EXPECT_EQ(pixel(249, 73), 0x00FF00u) << "its bottom-right corner";
    EXPECT_EQ(pixel(49, 50), 0x1030C0u) << "the owner left of it";
    EXPECT_EQ(pixel(250, 73), 0x1030C0u) << "and right of it";
    Fake([](Display* d) {
        // End puts the caret behind "old", three BackSpaces empty the field, and Return ends the
        // edit with the newly typed "abc".
        for (const KeySym key : {XK_End, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_a, XK_b, XK_c, XK_Return}) {
            const KeyCode code = XKeysymToKeycode(d, key);
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
        }
    });
    SyncAndDispatch();
    EXPECT_EQ(recorder.ends, std::vector<std::string>{"abc"});
    EXPECT_FALSE(edit.IsWindow());
}

// In a plug-in the host keeps the server's focus; an open edit takes it, gives it back to
// the host's window at its end, and ends when another client takes it. It never grabs the
// pointer, so another client's grab succeeds while it is open.
TEST_F(X11WindowTest, AnEditHoldsTheServersFocusWhileOpenAndEndsWhenAnotherClientTakesIt)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    WindowDispatcher& dispatcher = WindowLayer::Existing()->Dispatcher();
    // The dispatcher belongs to the layer, which outlives this test, so the setting is turned on
    // again at the end.
    dispatcher.SetTakesInputFocus(false);
    PatternWnd owner;
    ASSERT_TRUE(owner.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {20, 30, 284, 130}));
    const Window other = XCreateSimpleWindow(m_test, DefaultRootWindow(m_test), 400, 0, 50, 50, 0, 0, 0);
    XMapWindow(m_test, other);
    XSync(m_test, False);
    // Asks the server itself, so the answer does not depend on what the layer believes about its
    // focus.
    const auto focus = [&] {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(m_test, &w, &revert);
        return w;
    };
    struct Case {
        const char* name;
        // The action that ends the open edit; it runs in the loop below, after the focus and grab
        // checks.
        std::function<void()> end;
        Window focusAfter;
        Window holder = 0; // who holds the focus before the edit opens: the host's window
    };
    const std::vector<Case> cases = {
        {"Enter gives it back", [&] { Fake([](Display* d) {
             const KeyCode code = XKeysymToKeycode(d, XK_Return);
             XTestFakeKeyEvent(d, code, True, CurrentTime);
             XTestFakeKeyEvent(d, code, False, CurrentTime);
         }); },
         m_host},
        {"another client takes it", [&] { Fake([&](Display* d) { XSetInputFocus(d, other, RevertToParent, CurrentTime); }); },
         other},
        // As a plug-in's editor closes: the focus goes back before the unmap, which would
        // leave it on the host's window, and with that window gone on none.
        {"its owner hidden gives it back", [&] { owner.ShowWindow(SW_HIDE); }, PointerRoot, PointerRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.ShowWindow(SW_SHOW);
        // PointerRoot is a non-zero constant, so it counts as a chosen holder; only a case that
        // leaves holder at 0 falls back to m_host.
        XSetInputFocus(m_test, c.holder ? c.holder : m_host, RevertToParent, CurrentTime);
        XSync(m_test, False);
        // The pointer moving over the owner stands for the click that opens the edit: the
        // focus goes with that event's time, after the host's own focus change.
        Fake([](Display* d) { XTestFakeMotionEvent(d, 0, 60 + 1, 60, CurrentTime); });
        // After the first case the pointer may already rest at (60, 60). Going by way of (61, 60)
        // makes a real movement in each round.
        Fake([](Display* d) { XTestFakeMotionEvent(d, 0, 60, 60, CurrentTime); });
        EndRecorder recorder;
        CInPlaceEdit edit(&recorder);
        recorder.edit = &edit;
        ASSERT_TRUE(edit.CreateEdit(WS_CHILD, {30, 20, 230, 44}, &owner, 4));
        edit.SetWindowText("old");
        edit.ShowWindow(SW_SHOW);
        SyncAndDispatch();
        edit.SetFocus();
        SyncAndDispatch();
        EXPECT_EQ(focus(), edit.Native());
        // The server answers AlreadyGrabbed while another client holds the pointer, so GrabSuccess
        // proves that the open edit has no grab.
        EXPECT_EQ(XGrabPointer(m_test, other, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime),
                  GrabSuccess)
            << "the pointer is free for others";
        // Given up before the ending action, so the test's own grab cannot divert later pointer
        // events.
        XUngrabPointer(m_test, CurrentTime);
        XSync(m_test, False);
        c.end();
        // The end may depend on events that take several rounds to arrive. The bound turns an edit
        // that never ends into a failed check instead of a hang.
        for (int i = 0; i < 1000 && edit.IsWindow(); ++i)
            SyncAndDispatch();
        // Whichever way it ends, the listener is told exactly once and gets the untouched text.
        EXPECT_EQ(recorder.ends, std::vector<std::string>{"old"});
        EXPECT_FALSE(edit.IsWindow());
        EXPECT_EQ(focus(), c.focusAfter);
    }
    XDestroyWindow(m_test, other);
    dispatcher.SetTakesInputFocus(true);
}

TEST_F(X11WindowTest, XTestClicksDoubleClicksAndACapturedDragOutsideReachTheWindow)
{
    RecordingWnd wnd;
    // CS_DBLCLKS is what makes a window receive WM_LBUTTONDBLCLK; without it the second press
    // would be another WM_LBUTTONDOWN.
    ASSERT_TRUE(wnd.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {20, 30, 120, 130}, CS_DBLCLKS));
    SyncAndDispatch();
    // Capture taken at the press is what brings the moves and the release outside the window back
    // to it in the drag below.
    wnd.handlers[WM_LBUTTONDOWN] = [&](WPARAM, LPARAM) {
        wnd.SetCapture();
        return 0;
    };
    wnd.handlers[WM_LBUTTONUP] = [&](WPARAM, LPARAM) {
        CWnd::ReleaseCapture();
        return 0;
    };
    Fake([](Display* d) {
        XTestFakeMotionEvent(d, 0, 50, 60, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
    });
    EXPECT_EQ(wnd.Messages({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    // The host sits at the screen's origin and the window at (20, 30) in it, so the press at (50,
    // 60) becomes (30, 30).
    EXPECT_EQ(wnd.Only({WM_LBUTTONDOWN}).front().lParam, MAKELPARAM(30, 30));

    wnd.log.clear();
    Fake([](Display* d) {
        XTestFakeMotionEvent(d, 0, 60, 70, CurrentTime); // beyond the double-click box
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeMotionEvent(d, 0, 400, 300, CurrentTime); // outside the host
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
    });
    const auto moves = wnd.Only({WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    // Capture does not clip the position: 400 - 20 = 380 and 300 - 30 = 270, although the window
    // is only 100 by 100.
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(380, 270)) << "in the capture window's coordinates";
    // WM_CAPTURECHANGED comes last because the button-up handler is what releases the capture.
    EXPECT_EQ(wnd.Messages({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED}));
}

TEST_F(X11WindowTest, ADestroyedForeignParentCrashesNothingAndOtherConnectionsKeepTheirHandler)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}));
    SyncAndDispatch();
    // The server destroys our child window along with its parent, without the layer having asked
    // for it. The layer must notice and still send WM_DESTROY just once.
    XDestroyWindow(m_test, m_host);
    // TearDown destroys m_host, so it needs a live window again.
    m_host = XCreateSimpleWindow(m_test, DefaultRootWindow(m_test), 0, 0, 10, 10, 0, 0, 0);
    XSync(m_test, False);
    SyncAndDispatch();
    EXPECT_FALSE(wnd.IsWindow());
    EXPECT_EQ(wnd.Messages({WM_DESTROY}).size(), 1u);
    RecordingWnd orphan;
    EXPECT_FALSE(orphan.CreateInForeign(0xDEAD01, WS_CHILD, {0, 0, 5, 5})) << "a gone parent makes no window";

    const int before = g_testHandlerErrors;
    // This bad request is made on the test's connection, so its error has to reach CountError even
    // though the layer is open in the same process.
    XMapWindow(m_test, 0xBAD00BAD);
    XSync(m_test, False);
    EXPECT_EQ(g_testHandlerErrors, before + 1);
}

TEST_F(X11WindowTest, AMenuIsChosenByXTestAndCancelledByAClickOutsideOrEscape)
{
    RecordingWnd owner;
    ASSERT_TRUE(owner.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {20, 30, 120, 130}));
    SyncAndDispatch();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 11, "First");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_CHECKED, 12, "Second");
    constexpr POINT kAt{150, 100};
    const auto centre = [&](int index) {
        // ItemRect is relative to the menu, so the menu's screen position is added. The separator
        // counts as an item, which makes "Second" index 2.
        const RECT r = CPopupMenuWnd::ItemRect(menu, index);
        return POINT{kAt.x + (r.left + r.right) / 2, kAt.y + (r.top + r.bottom) / 2};
    };
    const RECT separator = CPopupMenuWnd::ItemRect(menu, 1);
    const POINT faceAt{kAt.x + separator.left + 4, kAt.y + separator.top + 1};
    const struct {
        const char* what;
        std::function<void(Display*)> input;
        BOOL answer;
    } cases[] = {
        {"a click on an item",
         [&](Display* d) {
             const POINT p = centre(2);
             XTestFakeMotionEvent(d, 0, p.x, p.y, CurrentTime);
             XTestFakeButtonEvent(d, 1, True, CurrentTime);
             XTestFakeButtonEvent(d, 1, False, CurrentTime);
         },
         12},
        {"a click outside",
         [](Display* d) {
             XTestFakeMotionEvent(d, 0, 500, 400, CurrentTime);
             XTestFakeButtonEvent(d, 1, True, CurrentTime);
             XTestFakeButtonEvent(d, 1, False, CurrentTime);
         },
         0},
        {"Escape",
         [](Display* d) {
             const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
             XTestFakeKeyEvent(d, escape, True, CurrentTime);
             XTestFakeKeyEvent(d, escape, False, CurrentTime);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays 0 if the posted work never runs or the read fails, which the colour check then
        // reports.
        unsigned long face = 0;
        // Inside the menu's loop, once it has dispatched (and painted) at least once.
        PostToUiThread([&] {
            // TrackPopupMenu does not return until the menu ends, so the input must be posted
            // beforehand. Posting again from within the first task puts the input off to a later
            // turn of the menu's loop.
            PostToUiThread([&] {
                // Brings the layer's drawing to the server before the other connection reads the
                // screen.
                WindowLayer::Existing()->Backend().Sync();
                XImage* image = XGetImage(m_test, DefaultRootWindow(m_test), faceAt.x, faceAt.y, 1, 1, AllPlanes, ZPixmap);
                if (image) {
                    face = XGetPixel(image, 0, 0) & 0xFFFFFF;
                    XDestroyImage(image);
                }
                c.input(m_test);
                XSync(m_test, False);
                WindowLayer::Existing()->Backend().Sync();
            });
        });
        // With TPM_RETURNCMD the result is the chosen item's id, 12 for "Second", and 0 when the
        // menu is cancelled.
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, kAt.x, kAt.y, &owner), c.answer);
        EXPECT_EQ(face, 0xF0F0F0u) << "the menu was on the screen";
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
    // Neither the choosing click nor the cancelling one may leak through to the owner.
    EXPECT_TRUE(owner.Only({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

TEST_F(X11WindowTest, AsyncKeyStateReadsTheServersKeyMapForKeysTypedElsewhere)
{
    const KeyCode shift = XKeysymToKeycode(m_test, XK_Shift_L);
    XTestFakeMotionEvent(m_test, 0, 600, 450, CurrentTime); // over no window of ours
    const struct {
        Bool press;
        bool held;
    } steps[] = {{True, true}, {False, false}};
    for (const auto& step : steps) {
        XTestFakeKeyEvent(m_test, shift, step.press, CurrentTime);
        XSync(m_test, False);
        // A negative value means the top bit is set: the key is down. Nothing is dispatched after
        // the key event, so the state cannot come from a message handled here.
        EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT) < 0, step.held);
        EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) < 0, step.held);
    }
}

TEST_F(X11WindowTest, VkKeyScanFollowsALayoutChangeOfTheServer)
{
    constexpr KeyCode kApostrophe = 48; // the US position of the OEM 7 key
    int perKey = 0;
    KeySym* before = XGetKeyboardMapping(m_test, kApostrophe, 1, &perKey);
    ASSERT_NE(before, nullptr);
    // XChangeKeyboardMapping reads perKey symbols for the key, so the list must have that length.
    // Entry 0 is the plain symbol and entry 1 the shifted one; the rest stay empty.
    std::vector<KeySym> umlaut(size_t(perKey), NoSymbol);
    umlaut[0] = XK_adiaeresis;
    if (perKey > 1)
        umlaut[1] = XK_Adiaeresis;
    XChangeKeyboardMapping(m_test, kApostrophe, perKey, umlaut.data(), 1);
    XSync(m_test, False);
    // The server announces the new mapping with an event, which the layer gets to handle here
    // before it is asked.
    SyncAndDispatch();
    // The answers are kept and checked only after the old mapping is back, so a failed check
    // leaves no changed keyboard behind.
    const SHORT plain = VkKeyScanA('\xE4'), shifted = VkKeyScanA('\xC4');
    XChangeKeyboardMapping(m_test, kApostrophe, perKey, before, 1);
    XFree(before);
    XSync(m_test, False);
    SyncAndDispatch();
    EXPECT_EQ(plain, 0xDE);
    // The low byte is the virtual key, 0xDE, and bit 0 of the high byte means Shift: 0x100 + 0xDE
    // = 0x1DE.
    EXPECT_EQ(shifted, 0x1DE);
    EXPECT_EQ(VkKeyScanA('\xE4'), -1) << "the US layout again";
}

TEST_F(X11WindowTest, TheWorkAreaFollowsTheRootsEntryForTheCurrentDesktop)
{
    const Window root = DefaultRootWindow(m_test);
    const Atom workArea = XInternAtom(m_test, "_NET_WORKAREA", False);
    const Atom desktop = XInternAtom(m_test, "_NET_CURRENT_DESKTOP", False);
    // Four values per desktop: x, y, width, height. Desktop 1 takes the second group, so right is
    // 10 + 300 = 310 and bottom 20 + 200 = 220. Xlib wants format 32 data as an array of long,
    // even where long has 64 bits.
    const long areas[] = {0, 0, 640, 480, 10, 20, 300, 200};
    const long current = 1;
    XChangeProperty(m_test, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(areas), 8);
    XChangeProperty(m_test, root, desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&current), 1);
    XSync(m_test, False);
    const RECT set = GetMonitorWorkArea();
    EXPECT_EQ(set.left, 10);
    EXPECT_EQ(set.top, 20);
    EXPECT_EQ(set.right, 310);
    EXPECT_EQ(set.bottom, 220);

    XDeleteProperty(m_test, root, workArea);
    XSync(m_test, False);
    // With no work area on the root, the whole screen is the answer.
    const RECT screen = GetMonitorWorkArea();
    EXPECT_EQ(screen.right, DisplayWidth(m_test, DefaultScreen(m_test)));
    EXPECT_EQ(screen.bottom, DisplayHeight(m_test, DefaultScreen(m_test)));
}

TEST_F(X11WindowTest, AWarpReachesTheServer)
{
    // No dispatch follows, so the call itself has to get the warp to the server before the other
    // connection asks.
    SetPointerPos(POINT{123, 45});
    Window r = 0, c = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(m_test, DefaultRootWindow(m_test), &r, &c, &x, &y, &wx, &wy, &mask);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(GetPointerPos().x, 123);
    // The calls keep a count, as Win32's ShowCursor does: hiding takes it from 0 to -1 and showing
    // brings it back, so the pointer is left visible.
    EXPECT_EQ(ShowPointer(false), -1);
    EXPECT_EQ(ShowPointer(true), 0);
}

} // namespace

// A test host waits for this answer before its first input: a window takes input once it
// and every window above it are mapped on the server, and no longer once hidden or gone.
TEST_F(X11WindowTest, AWindowTakesInputOnlyWhileItAndItsParentsAreShown)
{
    WindowBackend& backend = WindowLayer::Get()->Backend();
    const Window hidden = XCreateSimpleWindow(m_test, DefaultRootWindow(m_test), 0, 0, 100, 100, 0, 0, 0);
    XSync(m_test, False);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateInForeign(hidden, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}));
    // Kept in a variable because it is asked about again after wnd has been destroyed.
    const NativeWindow native = wnd.Native();
    EXPECT_FALSE(backend.TakesInput(native)) << "its parent is not mapped";
    XMapWindow(m_test, hidden);
    XSync(m_test, False);
    // No events are dispatched between the map and this question, so the answer must follow the
    // server's present state.
    EXPECT_TRUE(backend.TakesInput(native));
    wnd.ShowWindow(SW_HIDE);
    EXPECT_FALSE(backend.TakesInput(native)) << "hidden";
    wnd.ShowWindow(SW_SHOW);
    EXPECT_TRUE(backend.TakesInput(native));
    wnd.DestroyWindow();
    EXPECT_FALSE(backend.TakesInput(native)) << "gone";
    XDestroyWindow(m_test, hidden);
    XSync(m_test, False);
}

TEST_F(X11WindowTest, ATopLevelFollowsASizeAnotherClientGivesItButNotTheEchoesOfItsOwnResizes)
{
    PatternWnd top;
    ASSERT_TRUE(top.CreateTopLevel({40, 40, 140, 90}));
    top.ShowWindow(SW_SHOW);
    SyncAndDispatch();

    // Two resizes of our own before the server's reports of them are read: each report
    // is of a size we asked, so the second size stays.
    top.log.clear();
    top.SetWindowPos(0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER);
    // The danger is the late report of 160 by 120: taken for someone else's resize, it would undo
    // the 180 by 130 already asked for.
    top.SetWindowPos(0, 0, 180, 130, SWP_NOMOVE | SWP_NOZORDER);
    // Sends no input; it only syncs and dispatches, so the server's reports are read.
    Fake([](Display*) {});
    EXPECT_EQ(top.GetClientRect(), (RECT{0, 0, 180, 130}));
    // One WM_SIZE for each of our own calls and none for the reports that echo them.
    EXPECT_EQ(top.Only({WM_SIZE}), (std::vector<Recorded>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(160, 120)},
                                                          {WM_SIZE, SIZE_RESTORED, MAKELPARAM(180, 130)}}));

    // A resize by someone else (a window manager's full screen) is taken, painted whole.
    top.log.clear();
    Fake([&](Display* d) { XResizeWindow(d, top.Native(), 300, 220); });
    EXPECT_EQ(top.GetClientRect(), (RECT{0, 0, 300, 220}));
    EXPECT_EQ(top.Only({WM_SIZE}), (std::vector<Recorded>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 220)}}));
    // The new size leads to one repaint, not one for the resize and another for the exposure.
    EXPECT_EQ(top.Messages({WM_PAINT}).size(), 1u);
}
