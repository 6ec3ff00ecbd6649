/*
 * Feeds pointer and key events to the headless backend and checks the messages that reach a
 * recording window. A test opens a window, injects events with server times of its own choosing,
 * and calls SyncAndDispatch, which reads and delivers them; until then they only wait. It then
 * filters the window's log by message. Others query key state, timers or the capture directly, and
 * the KeyTranslation tests at the end use the translation functions without a window.
 */
#include "WindowTestSupport.h"

#include "platform/win/KeyState.h"
#include "platform/window/KeyTranslation.h"

#include <X11/keysym.h>

#include <thread>

namespace {

// Our window sits at (110, 60) on the screen: the host at (100, 50), the window at (10, 10) in it.
constexpr POINT kInside{130, 80};

TEST_F(HeadlessWindowTest, SecondPressIsADoubleClickOnlyWithinTimeBoxWindowAndButton)
{
    struct Case {
        const char* name;
        uint32_t gapMs;
        int dx;
        unsigned secondButton;
        UINT classStyle;
        std::vector<UINT> expected;
    };
    // The first press fixes the time, place and button that the second is held against, and the
    // rows change one of these at a time. A failed condition turns the second press into an
    // ordinary down of its own button.
    const std::vector<Case> cases = {
        {"499 ms, 2 px", 499, 2, 1, CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"501 ms", 501, 0, 1, CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"5 px", 100, 5, 1, CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"other button", 100, 0, 3, CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"class without double-clicks", 100, 0, 1, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"server time wrapping", 300, 1, 1, CS_DBLCLKS,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWnd wnd;
        Open(wnd, {10, 10, 110, 110}, c.classStyle);
        // The stamp is 32 bits wide and passes zero between the presses: 0xFFFFFF00 + 300 wraps to
        // 44. Unsigned subtraction still gives a gap of 300, whereas comparing the raw stamps
        // would put the second press before the first.
        const uint32_t t0 = std::string(c.name) == "server time wrapping" ? 0xFFFFFF00u : 1000u;
        backend->MoveTo(kInside, t0);
        backend->Button(1, true, t0);
        backend->Button(1, false, t0 + 50);
        // The pointer takes up its new place 1 ms before the second press, because a button event
        // carries no position here.
        backend->MoveTo({kInside.x + c.dx, kInside.y}, t0 + c.gapMs - 1);
        backend->Button(c.secondButton, true, t0 + c.gapMs);
        backend->Button(c.secondButton, false, t0 + c.gapMs + 20);
        SyncAndDispatch();
        EXPECT_EQ(wnd.Messages({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP}),
                  c.expected);
        // Leaves the window before it is destroyed, so the next case's window gets the pointer by
        // a fresh move.
        backend->MoveTo({0, 0}, t0 + 2000);
        SyncAndDispatch();
    }
}

TEST_F(HeadlessWindowTest, ThirdPressAfterADoubleClickIsADown)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    backend->MoveTo(kInside, 1000);
    // Presses at 1000, 1100 and 1200. The third is close enough to the second to pair with it, but
    // a double-click uses up both of its presses, so counting starts anew.
    for (uint32_t t = 1000; t < 1300; t += 100) {
        backend->Button(1, true, t);
        backend->Button(1, false, t + 10);
    }
    SyncAndDispatch();
    EXPECT_EQ(wnd.Messages({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP}));
}

// A program whose time is its own (the editor's scripts) times input by its clock: two
// presses the server stamped close together are two clicks when that clock says they
// are apart, and two stamped apart are a double-click when it says they are close.
TEST_F(HeadlessWindowTest, AnInputClockJudgesDoubleClicksInPlaceOfTheServersStamps)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    uint32_t now = 5000;
    WindowDispatcher& dispatcher = WindowLayer::Existing()->Dispatcher();
    dispatcher.SetInputClock([&now] { return now; });
    const auto click = [&](uint32_t serverTime, uint32_t programTime) {
        // Set before the events are injected and dispatched in the same call. With several clicks
        // waiting in the queue, they would all be judged by the last value.
        now = programTime;
        backend->MoveTo(kInside, serverTime);
        backend->Button(1, true, serverTime);
        backend->Button(1, false, serverTime + 5);
        SyncAndDispatch();
    };
    click(1000, 5000);
    click(1010, 6000); // 10 ms apart on the server, a second apart for the program
    click(9000, 6100); // eight seconds apart on the server, 100 ms for the program
    // The clock refers to the local now, so it must be taken out before this test returns.
    dispatcher.SetInputClock({});
    EXPECT_EQ(wnd.Messages({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

TEST_F(HeadlessWindowTest, AWindowKnowsWhichOfItsTimersAreSet)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    EXPECT_FALSE(wnd.HasTimer(7));
    ASSERT_EQ(wnd.SetTimer(7, 50), 7u);
    EXPECT_TRUE(wnd.HasTimer(7));
    EXPECT_FALSE(wnd.HasTimer(8));
    wnd.KillTimer(7);
    EXPECT_FALSE(wnd.HasTimer(7));
    // Set again so that destroying the window has a live timer to clear.
    wnd.SetTimer(7, 50);
    wnd.DestroyWindow();
    EXPECT_FALSE(wnd.HasTimer(7));
}

TEST_F(HeadlessWindowTest, PointerMessagesCarryClientPointAndButtonFlags)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    // Only this event carries Shift, so the press that follows must come without MK_SHIFT: the
    // flags belong to the event and are not remembered.
    backend->MoveTo(kInside, 1000, kRawShift);
    backend->Button(1, true, 1001);
    backend->MoveTo({kInside.x + 3, kInside.y + 4}, 1002);
    backend->Button(4, true, 1003);
    backend->Button(4, false, 1004);
    SyncAndDispatch();
    // Client points are screen points less (110, 60), so (130, 80) becomes (20, 20). The wheel
    // message is the exception and keeps the screen point (133, 84). Its high word holds the
    // notch, its low word the button still held, and the release of button 4 adds no second
    // message.
    EXPECT_EQ(wnd.Only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEWHEEL}),
              (std::vector<Recorded>{{WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(20, 20)},
                                     {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)},
                                     {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(23, 24)},
                                     {WM_MOUSEWHEEL, (WPARAM(WHEEL_DELTA) << 16) | MK_LBUTTON,
                                      MAKELPARAM(kInside.x + 3, kInside.y + 4)}}));
}

TEST_F(HeadlessWindowTest, CaptureRoutesPointerInCaptureCoordinatesAndReportsItsEnd)
{
    RecordingWnd wnd, other;
    Open(wnd, {10, 10, 110, 110});
    Open(other, {200, 10, 300, 110});
    backend->MoveTo(kInside, 1000);
    backend->Button(1, true, 1001);
    SyncAndDispatch();
    // The answer is the window that had the capture before, here none.
    EXPECT_EQ(wnd.SetCapture(), nullptr);
    EXPECT_EQ(backend->Grabbed(), wnd.Native());
    wnd.log.clear();
    // The other window covers (300, 60) to (400, 160), so without the capture this move would be
    // its own.
    backend->MoveTo({320, 80}, 1002); // over the other window
    backend->MoveTo({20, 20}, 1003);  // outside everything, left of ours
    SyncAndDispatch();
    EXPECT_TRUE(other.Only({WM_MOUSEMOVE}).empty());
    // Still measured from the capturing window's corner at (110, 60): (320, 80) gives (210, 20),
    // and (20, 20) gives the negative (-90, -40).
    EXPECT_EQ(wnd.Only({WM_MOUSEMOVE}),
              (std::vector<Recorded>{{WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(210, 20)},
                                     {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-90, -40)}}));

    // The message's LPARAM names the window that takes over, and is 0 when none does.
    struct Case {
        const char* name;
        std::function<void()> end;
        LPARAM newCapture;
    };
    const std::vector<Case> cases = {
        {"release", [] { CWnd::ReleaseCapture(); }, 0},
        {"second capture", [&] { other.SetCapture(); }, LPARAM(&other)},
        {"broken grab", [&] { backend->BreakGrab(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the capture back to nobody, since the case before may have left it with the other
        // window. The log is cleared after the new capture, so messages from this preparation do
        // not count.
        CWnd::ReleaseCapture();
        wnd.SetCapture();
        wnd.log.clear();
        c.end();
        // A grab broken by the server is learnt from an event, so it has to be read before the
        // message can be there.
        SyncAndDispatch();
        EXPECT_EQ(wnd.Only({WM_CAPTURECHANGED}), (std::vector<Recorded>{{WM_CAPTURECHANGED, 0, c.newCapture}}));
        EXPECT_NE(CWnd::GetCapture(), &wnd);
    }
}

TEST_F(HeadlessWindowTest, MouseLeaveComesOnceOnLeavingAndWaitsForTheCaptureRelease)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    RecordingWnd child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, {50, 50, 90, 90}, &wnd));

    // at once when the pointer is outside
    backend->MoveTo({5, 5}, 1000);
    SyncAndDispatch();
    // Asks for one leave message. With the pointer already outside, it is due without any further
    // movement.
    wnd.TrackMouseLeave();
    SyncAndDispatch();
    EXPECT_EQ(wnd.Messages({WM_MOUSELEAVE}).size(), 1u);

    // once on leaving, onto a child too
    wnd.log.clear();
    backend->MoveTo(kInside, 1001);
    SyncAndDispatch();
    wnd.TrackMouseLeave();
    // Client point (65, 65) of the window, inside the child's 50 to 90. Going onto a child already
    // counts as leaving, and the request is then spent, so the move to (5, 5) adds nothing.
    backend->MoveTo({kInside.x + 45, kInside.y + 45}, 1002); // onto the child
    backend->MoveTo({5, 5}, 1003);
    SyncAndDispatch();
    EXPECT_EQ(wnd.Messages({WM_MOUSELEAVE}).size(), 1u);

    // not under capture; after the release
    wnd.log.clear();
    backend->MoveTo(kInside, 1004);
    SyncAndDispatch();
    wnd.TrackMouseLeave();
    wnd.SetCapture();
    backend->MoveTo({5, 5}, 1005);
    SyncAndDispatch();
    EXPECT_TRUE(wnd.Messages({WM_MOUSELEAVE}).empty());
    CWnd::ReleaseCapture();
    SyncAndDispatch();
    // The order matters: the window first hears that its capture has ended, then that the pointer
    // is gone.
    EXPECT_EQ(wnd.Messages({WM_CAPTURECHANGED, WM_MOUSELEAVE}),
              (std::vector<UINT>{WM_CAPTURECHANGED, WM_MOUSELEAVE}));
}

TEST_F(HeadlessWindowTest, KeysGiveVirtualCodesLParamBitsAndCharacters)
{
    // One server event. The character is what the key types, or -1 when it types none.
    struct Press {
        unsigned keycode;
        unsigned long keysym;
        bool down;
        int character;
        unsigned state = 0; // the server's modifier bits before the event
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<Recorded> expected;
    };
    constexpr unsigned kA = 38, kShiftL = 50, k1 = 10, kF10 = 76, kAltL = 64, kKpEnter = 104, kAltGr = 108;
    constexpr unsigned kLevel3 = 1u << 7; // the modifier AltGr sets
    // The low word is the repeat count, 1, and the scan code in bits 16 to 23 is the keycode less
    // 8. Key A has keycode 38, so its scan code is 30 and its plain value 0x001E0001.
    const auto lp = [](unsigned keycode, DWORD bits) { return LPARAM(1u | ((keycode - 8u) << 16) | bits); };
    // Extended key, Alt held, key already down before, and key going up. A release therefore
    // carries the last two together.
    constexpr DWORD kExt = 1u << 24, kAlt = 1u << 29, kPrev = 1u << 30, kUp = 1u << 31;
    // A second press without a release between counts as a repeat and gains the already-down bit.
    // F10 is a system key without the Alt bit. Left Alt makes the keys after it system keys and
    // keeps WM_CHAR away, whereas AltGr leaves them ordinary so that they can type.
    const std::vector<Case> cases = {
        {"a",
         {{kA, XK_a, true, 'a'}, {kA, XK_a, false, -1}},
         {{WM_KEYDOWN, 'A', lp(kA, 0)}, {WM_CHAR, 'a', lp(kA, 0)}, {WM_KEYUP, 'A', lp(kA, kPrev | kUp)}}},
        {"Shift+1",
         {{kShiftL, XK_Shift_L, true, -1}, {k1, XK_1, true, '!'}, {k1, XK_1, false, -1}, {kShiftL, XK_Shift_L, false, -1}},
         {{WM_KEYDOWN, VK_SHIFT, lp(kShiftL, 0)},
          {WM_KEYDOWN, '1', lp(k1, 0)},
          {WM_CHAR, '!', lp(k1, 0)},
          {WM_KEYUP, '1', lp(k1, kPrev | kUp)},
          {WM_KEYUP, VK_SHIFT, lp(kShiftL, kPrev | kUp)}}},
        {"F10",
         {{kF10, XK_F10, true, -1}, {kF10, XK_F10, false, -1}},
         {{WM_SYSKEYDOWN, VK_F10, lp(kF10, 0)}, {WM_SYSKEYUP, VK_F10, lp(kF10, kPrev | kUp)}}},
        {"keypad Enter",
         {{kKpEnter, XK_KP_Enter, true, '\r'}},
         {{WM_KEYDOWN, VK_RETURN, lp(kKpEnter, kExt)}, {WM_CHAR, '\r', lp(kKpEnter, kExt)}}},
        {"repeat",
         {{kA, XK_a, true, 'a'}, {kA, XK_a, true, 'a'}, {kA, XK_a, false, -1}},
         {{WM_KEYDOWN, 'A', lp(kA, 0)},
          {WM_CHAR, 'a', lp(kA, 0)},
          {WM_KEYDOWN, 'A', lp(kA, kPrev)},
          {WM_CHAR, 'a', lp(kA, kPrev)},
          {WM_KEYUP, 'A', lp(kA, kPrev | kUp)}}},
        {"left Alt",
         {{kAltL, XK_Alt_L, true, -1}, {kA, XK_a, true, 'a'}, {kA, XK_a, false, -1}, {kAltL, XK_Alt_L, false, -1}},
         {{WM_SYSKEYDOWN, VK_MENU, lp(kAltL, kAlt)},
          {WM_SYSKEYDOWN, 'A', lp(kA, kAlt)},
          {WM_SYSKEYUP, 'A', lp(kA, kAlt | kPrev | kUp)},
          {WM_SYSKEYUP, VK_MENU, lp(kAltL, kAlt | kPrev | kUp)}}},
        {"Alt held down while another client had the keyboard",
         {{kA, XK_a, true, 'a', kRawAlt}, {kA, XK_a, false, -1, kRawAlt}},
         {{WM_SYSKEYDOWN, 'A', lp(kA, kAlt)}, {WM_SYSKEYUP, 'A', lp(kA, kAlt | kPrev | kUp)}}},
        {"AltGr types a character",
         {{kAltGr, XK_ISO_Level3_Shift, true, -1}, {kA, XK_a, true, 0xE6, kLevel3}, {kA, XK_a, false, -1, kLevel3}},
         {{WM_KEYDOWN, VK_MENU, lp(kAltGr, kExt)},
          {WM_KEYDOWN, 'A', lp(kA, 0)},
          {WM_CHAR, 0xE6, lp(kA, 0)},
          {WM_KEYUP, 'A', lp(kA, kPrev | kUp)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWnd wnd;
        Open(wnd, {10, 10, 110, 110});
        // Keys go to the focused window. The log is cleared afterwards so that it starts with the
        // keys.
        wnd.SetFocus();
        wnd.log.clear();
        uint32_t t = 1000;
        for (const Press& p : c.presses)
            backend->Key(p.keycode, p.keysym, p.down, t++, p.state, p.character);
        SyncAndDispatch();
        EXPECT_EQ(wnd.Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR}), c.expected);
    }
}

TEST_F(HeadlessWindowTest, KeyStateReadsLeftAltAtTheMessageAndTheKeyMapAhead)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    wnd.SetFocus();
    SHORT atMessage = 0, async = 0, right = 0;
    // Asks all three questions while the press is being handled, when the message state and the
    // key map differ.
    wnd.handlers[WM_SYSKEYDOWN] = [&](WPARAM, LPARAM) {
        atMessage = GetKeyState(VK_LMENU);
        right = GetKeyState(VK_RMENU);
        async = GetAsyncKeyState(VK_LMENU);
        return 0;
    };
    // Both events are waiting before the dispatch, so the release has been read by the time the
    // handler for the press runs.
    backend->Key(64, XK_Alt_L, true, 1000);
    backend->Key(64, XK_Alt_L, false, 1001);
    SyncAndDispatch();
    // Down is the top bit of a SHORT, which makes the value negative.
    EXPECT_LT(atMessage, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(async, 0) << "the release already read moves the key map past the message";
    EXPECT_GE(GetKeyState(VK_LMENU), 0);
}

TEST_F(HeadlessWindowTest, AsyncKeyStateIsTheKeyboardsAndOtherThreadsReadTheLastSnapshot)
{
    RecordingWnd wnd;
    Open(wnd, {0, 0, 40, 40});
    // Joins before returning, so the answer is complete and the calls stay in order with the rest
    // of the test.
    const auto fromAnotherThread = [](int vk) {
        SHORT answer = 0;
        std::thread([&] { answer = GetAsyncKeyState(vk); }).join();
        return answer;
    };
    backend->KeyElsewhere(50, XK_Shift_L, true); // typing into the host: no event reaches us
    EXPECT_GE(fromAnotherThread(VK_LSHIFT), 0) << "nothing seen on the window thread yet";
    // Asking on the window's own thread reads the keyboard and refreshes the snapshot, so the
    // other thread's later question sees Shift down, though its earlier one did not.
    EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetAsyncKeyState(VK_RSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LSHIFT), 0) << "no message carried it";
    EXPECT_LT(fromAnotherThread(VK_SHIFT), 0);
    backend->KeyElsewhere(50, XK_Shift_L, false);
    // Has to come before the question from the other thread, which would otherwise still read the
    // old snapshot with Shift down.
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(fromAnotherThread(VK_LSHIFT), 0);
}

TEST_F(HeadlessWindowTest, VkKeyScanBeyondUsAsciiFollowsTheLayoutTheServerAnnounced)
{
    // The keysyms of a key stand in the order plain, Shift, AltGr; 0 marks a level that types
    // nothing.
    backend->MapKey(48, {XK_adiaeresis, XK_Adiaeresis, 0, 0}); // at the US apostrophe
    backend->MapKey(26, {XK_e, XK_E, XK_EuroSign, 0});
    EXPECT_EQ(VkKeyScanA('\xE4'), -1) << "the change is not heard yet";
    SyncAndDispatch();
    // The high byte holds the modifiers: 1 for Shift, 2 for Ctrl, 4 for Alt. AltGr counts as Ctrl
    // and Alt together, so the euro sign on the E key gives 0x600 | 'E'.
    const struct {
        char c;
        SHORT expected;
    } cases[] = {
        {'\xE4', 0xDE},          // a umlaut: the OEM 7 key
        {'\xC4', 0x100 | 0xDE},  // with Shift
        {'\x80', 0x600 | 'E'},   // the euro sign: AltGr (Ctrl+Alt) and E
        {'\xE9', -1},            // e acute: no key types it
        {'\x81', -1},            // no character
        {'a', 'A'},               // US ASCII keeps the table
    };
    for (const auto& c : cases)
        EXPECT_EQ(VkKeyScanA(c.c), c.expected) << int(static_cast<unsigned char>(c.c));
}

TEST(KeyTranslation, VkKeyScanIsTheKeyTableBackwards)
{
    struct Case {
        char c;
        SHORT expected;
    };
    // The low byte is the virtual key and 0x100 adds Shift, so '+' is the key of '=' with Shift. A
    // character that no key types gives -1.
    const Case cases[] = {{'a', 'A'}, {'A', 0x100 | 'A'}, {'1', '1'}, {'!', 0x100 | '1'}, {'=', VK_OEM_PLUS},
                          {'+', 0x100 | VK_OEM_PLUS}, {'-', VK_OEM_MINUS}, {' ', VK_SPACE}, {'\x01', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(VkKeyScanA(c.c), c.expected) << int(c.c);
}

TEST(KeyTranslation, PunctuationGoesByUsPositionWhateverTheLayoutTypes)
{
    // A German layout puts 'ö' on the US ';' key.
    EXPECT_EQ(KeyFromServer(47, XK_odiaeresis).vk, 0xBA);
    // The translation names the right-hand key, while the window message tested above carries the
    // general VK_MENU and tells the side by its extended bit.
    EXPECT_EQ(KeyFromServer(108, XK_ISO_Level3_Shift).vk, VK_RMENU);
    EXPECT_TRUE(KeyFromServer(108, XK_ISO_Level3_Shift).extended);
}

} // namespace
