// The popup window of a tracked menu, driven by input injected while its modal loop runs:
// what a click, a submenu, a greyed item, a click outside, Escape and the owner's end do,
// that the loop keeps timers running and lets other threads take the UI lock, and that
// the grabs end with the menu.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/UiThread.h"
#include "platform/window/CMenu.h"
#include "platform/window/CPopupMenuWnd.h"
#include "tests/platform/window/TestMenu.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// Positions count the separator too: Cut is 0, the separator 1, the checked Copy 2, the greyed
// item 3 and the item that opens the submenu 4.
constexpr int kCutIndex = 0, kSeparatorIndex = 1, kGreyedIndex = 3, kMoreIndex = 4;
// Clear of the owner, which covers (100, 50) to (150, 100) on the screen, so a click on the owner
// cannot land on the menu as well.
constexpr POINT kAt{200, 100}; // where the menu opens on the screen
constexpr unsigned kEscapeKeycode = 9;

// One scripted step for Inject. A Press or Release happens wherever the last Move left the
// pointer; its own point is not read. The button matters to Press and Release, the keysym to Key.
struct Input {
    enum Kind { Move, Press, Release, Escape, DestroyOwner, Key } kind;
    POINT at{};
    unsigned button = 1;
    unsigned long keysym = 0;
};

struct KeyRow {
    unsigned keycode;
    unsigned long keysym;
};
// Inject looks a Key step's keycode up here. A keysym without a row injects nothing, and a menu
// waiting for that key would stay open.
constexpr KeyRow kKeys[] = {{111, XK_Up}, {116, XK_Down}, {113, XK_Left}, {114, XK_Right}, {36, XK_Return}, {9, XK_Escape}};

// A whole keystroke, down and up, unlike Input::Press, which is a mouse button going down.
Input Press(unsigned long keysym) { return {Input::Key, {}, 1, keysym}; }

// Turns a client rectangle into a screen point, given where the client area starts on the screen:
// {2, 2, 152, 32} at (200, 100) gives (277, 117).
POINT Centre(const RECT& r, POINT origin)
{
    return {origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
}

class PopupMenuWindowTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // With no chooser set, the answer has to come from the popup's own loop and the input
        // injected into it.
        SetPopupMenuChooser({});
        FillTestMenu(menu, sub);
        Open(owner, {0, 0, 50, 50});
    }

    // Right only for a menu that opened exactly at kAt. Tests that open elsewhere work out their
    // own origin.
    POINT Item(int index) const { return Centre(CPopupMenuWnd::ItemRect(menu, index), kAt); }
    POINT SubmenuItem(int index) const
    {
        // The submenu overlaps its parent by one border and starts one border above its item,
        // which lines its first row up with that item. This holds while there is room on the
        // right.
        const POINT origin{kAt.x + CPopupMenuWnd::ClientRectOf(menu).right - CPopupMenuWnd::kBorder,
                           kAt.y + CPopupMenuWnd::ItemRect(menu, kMoreIndex).top - CPopupMenuWnd::kBorder};
        return Centre(CPopupMenuWnd::ItemRect(sub, index), origin);
    }
    static std::vector<Input> Click(POINT at, unsigned button = 1)
    {
        // The move has to come first, because the press and release carry no position of their own
        // to the backend.
        return {{Input::Move, at}, {Input::Press, at, button}, {Input::Release, at, button}};
    }

    void Inject(const std::vector<Input>& inputs)
    {
        for (const Input& in : inputs) {
            // The stamp lives in the fixture, so it keeps rising when one test tracks several
            // menus in turn. Three inputs from the start are stamped 1010, 1020 and 1030.
            time += 10;
            switch (in.kind) {
            case Input::Move:
                backend->MoveTo(in.at, time);
                break;
            case Input::Press:
            case Input::Release:
                backend->Button(in.button, in.kind == Input::Press, time);
                break;
            case Input::Escape:
                backend->Key(kEscapeKeycode, XK_Escape, true, time);
                backend->Key(kEscapeKeycode, XK_Escape, false, time);
                break;
            case Input::DestroyOwner:
                owner.DestroyWindow();
                break;
            case Input::Key:
                for (const KeyRow& key : kKeys)
                    if (key.keysym == in.keysym) {
                        backend->Key(key.keycode, key.keysym, true, time);
                        backend->Key(key.keycode, key.keysym, false, time);
                    }
                break;
            }
        }
    }
    // Tracks the menu while the input arrives from posted work inside its loop.
    BOOL TrackWith(std::vector<Input> inputs, UINT flags = TPM_RETURNCMD)
    {
        // Posted before the call because TrackPopupMenu returns only when the menu has ended. For
        // the same reason the inputs must end the menu: scripts whose clicks choose nothing finish
        // with Escape.
        PostToUiThread([this, inputs] { Inject(inputs); });
        return menu.TrackPopupMenu(flags, kAt.x, kAt.y, &owner);
    }
    void ExpectGrabsEnded() const
    {
        // The grabs are checked at the backend and the capture at CWnd, so a grab left behind
        // shows even when the window layer has already forgotten its capture.
        EXPECT_EQ(backend->Grabbed(), 0u);
        EXPECT_EQ(backend->KeyboardGrabbed(), 0u);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }

    // Members go in reverse order: the owner first, then menu, and sub last, after the menu that
    // opens it.
    CMenu sub, menu;
    RecordingWnd owner;
    uint32_t time = 1000;
};

// Takes its first script by value and appends to that copy, so the scripts passed in can be used
// again in other cases.
std::vector<Input> Then(std::vector<Input> a, const std::vector<Input>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PopupMenuWindowTest, ClicksChooseEnabledCommandsOnlyAndEscapeOrAClickOutsideCancel)
{
    const std::vector<Input> escape{{Input::Escape}};
    // With TPM_RETURNCMD the answer is the chosen command's id, and 0 means nothing was chosen. A
    // case that expects 0 after a click on an item adds Escape, since such a click leaves the menu
    // open. The submenu item needs two, one for each open level.
    const struct {
        const char* what;
        std::vector<Input> inputs;
        UINT flags;
        BOOL answer;
    } cases[] = {
        {"a command", Click(Item(kCutIndex)), TPM_RETURNCMD, BOOL(kCut)},
        {"a checked command", Click(Item(2)), TPM_RETURNCMD, BOOL(kCopy)},
        {"through a submenu",
         Then({{Input::Move, Item(kMoreIndex)}}, Click(SubmenuItem(0))), TPM_RETURNCMD, BOOL(kDeep)},
        {"a greyed item, then Escape", Then(Click(Item(kGreyedIndex)), escape), TPM_RETURNCMD, 0},
        {"a separator, then Escape", Then(Click(Item(kSeparatorIndex)), escape), TPM_RETURNCMD, 0},
        {"the submenu item itself, then Escape twice: the submenu closes first",
         Then(Then(Click(Item(kMoreIndex)), escape), escape), TPM_RETURNCMD, 0},
        {"a click outside", Click({20, 20}), TPM_RETURNCMD, 0},
        {"a click on the owner", Click({110, 60}), TPM_RETURNCMD, 0},
        {"Escape", escape, TPM_RETURNCMD, 0},
        {"the opening click's release without a move", Then({{Input::Release, kAt}}, escape), TPM_RETURNCMD, 0},
        {"the right button", Then(Click(Item(kCutIndex), 3), escape), TPM_RETURNCMD, 0},
        {"the right button with TPM_RIGHTBUTTON", Click(Item(kCutIndex), 3), TPM_RETURNCMD | TPM_RIGHTBUTTON,
         BOOL(kCut)},
    };
    // The same menu and owner serve the whole table, so a grab or a lit item surviving one case
    // would disturb the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrackWith(c.inputs, c.flags), c.answer);
        ExpectGrabsEnded();
    }
    // The owner's log is not cleared between cases, so this one check covers the whole table.
    EXPECT_TRUE(owner.Only({WM_COMMAND, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty())
        << "the menu's clicks never reach the owner, and TPM_RETURNCMD sends nothing";
}

TEST_F(PopupMenuWindowTest, AChoiceIsSentAsWmCommandAndTheOwnersEndCancels)
{
    // Without TPM_RETURNCMD the answer is just TRUE, and the command's id travels in the
    // WM_COMMAND instead.
    EXPECT_EQ(TrackWith(Click(Item(kCutIndex)), 0), TRUE);
    EXPECT_EQ(owner.Only({WM_COMMAND}), (std::vector<Recorded>{{WM_COMMAND, kCut, 0}}));

    // Drops the first choice's WM_COMMAND, which would otherwise hide whether the cancelled menu
    // sent one.
    owner.log.clear();
    EXPECT_EQ(TrackWith({{Input::DestroyOwner}}, 0), 0);
    EXPECT_TRUE(owner.Only({WM_COMMAND}).empty());
    ExpectGrabsEnded();
}

TEST_F(PopupMenuWindowTest, AnOwnerDeletedWithItsMenuByWorkInTheLoopIsNeverTouchedAgain)
{
    // An owner that holds the menu it tracks, deleted by posted work together with the
    // input that would repaint the menu (the sanitizer build sees any touch after).
    struct MenuOwner : RecordingWnd {
        CMenu own;
    };
    // A plain pointer, because the posted work deletes the object while a call on its own member
    // is still running. After that call nothing here may use holder.
    auto* holder = new MenuOwner;
    ASSERT_TRUE(holder->CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}));
    holder->own.CreatePopupMenu();
    holder->own.AppendMenu(MF_STRING, kCut, "Cut");
    const POINT cut = Centre(CPopupMenuWnd::ItemRect(holder->own, 0), kAt);
    PostToUiThread([&] {
        // The click on Cut is injected but not yet dispatched when the owner goes. The expected
        // answer is therefore 0, not kCut: the waiting click must find no menu to choose from.
        Inject({{Input::Move, cut}, {Input::Press, cut}, {Input::Release, cut}});
        delete holder;
    });
    EXPECT_EQ(holder->own.TrackPopupMenu(TPM_RETURNCMD, kAt.x, kAt.y, holder), 0);
    ExpectGrabsEnded();
}

TEST_F(PopupMenuWindowTest, TheLoopRunsTimersAndLetsAnotherThreadTakeTheUiLock)
{
    // A due timer fires inside the loop and starts a thread that must get the UI lock
    // before it posts the click.
    std::atomic<bool> gotLock{false};
    std::thread other;
    // Its address, together with the id, names the timer; KillTimer has to pass the same pair.
    static int timerKey;
    const std::vector<Input> click = Click(Item(kCutIndex));
    SetTimer(&timerKey, 1, 10, [&](UINT_PTR id) {
        // Killed first so that it fires once. A second run would assign to a thread object that is
        // still joinable, which ends the program.
        KillTimer(&timerKey, id);
        other = std::thread([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The lock can be had only if the menu's loop lets go of it while waiting. After ten
            // seconds the thread gives up and posts Escape, so a loop that keeps the lock fails
            // the test rather than hanging it.
            while (!UiLock().try_lock())
                if (std::chrono::steady_clock::now() > deadline) {
                    PostToUiThread([&] { Inject({{Input::Escape}}); });
                    return;
                }
            gotLock = true;
            UiLock().unlock();
            // Posted after the lock was taken and released, so an answer of kCut already means
            // that another thread got the lock while the menu was up.
            PostToUiThread([&] { Inject(click); });
        });
    });
    // The clock counts microseconds: this is 20 ms, past the timer's 10 ms, so the timer is
    // already due when the loop starts.
    clock.now += 20'000;
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, kAt.x, kAt.y, &owner), BOOL(kCut));
    // The thread refers to locals of this test, so it must be over before they go.
    other.join();
    EXPECT_TRUE(gotLock);
    EXPECT_TRUE(UiLock().HeldByCurrentThread()) << "the caller's lock is taken back";
}

TEST_F(PopupMenuWindowTest, TrackedFromAnotherThreadTheMenuRunsOnTheUiThread)
{
    std::thread::id commandThread;
    owner.handlers[WM_COMMAND] = [&](WPARAM, LPARAM) {
        commandThread = std::this_thread::get_id();
        return 0;
    };
    // Waits on the UI thread, work after work, for the menu to be up.
    const std::vector<Input> click = Click(Item(kCutIndex));
    // Posts itself again until a menu level holds the capture, since the other thread may start
    // tracking later than the first run. The lambda refers to poke by name, so poke has to outlive
    // the posted work.
    std::function<void()> poke = [&] {
        if (CWnd::GetCapture())
            Inject(click);
        else
            PostToUiThread(poke);
    };
    UiThread::Start();
    // The test's thread holds the UI lock, possibly several levels deep. The UI thread and the
    // tracking thread need it, so it is given up whole here and taken back to the same depth after
    // the UI thread has stopped.
    const unsigned depth = UiLock().ReleaseAll();
    PostToUiThread(poke);
    BOOL answer = 0;
    std::thread::id otherThread;
    std::thread other([&] {
        otherThread = std::this_thread::get_id();
        answer = menu.TrackPopupMenu(0, kAt.x, kAt.y, &owner);
    });
    // The tracking thread waits for the menu, which runs on the UI thread, so it must finish
    // before that thread is stopped. The join also makes its answer readable here.
    other.join();
    UiThread::Stop();
    UiLock().Reacquire(depth);
    EXPECT_EQ(answer, TRUE);
    // A default id would mean the handler never ran. Being neither the caller's thread nor this
    // one leaves the UI thread.
    EXPECT_NE(commandThread, std::thread::id{});
    EXPECT_NE(commandThread, otherThread);
    EXPECT_NE(commandThread, std::this_thread::get_id());
}

TEST_F(PopupMenuWindowTest, MenusStayOnTheScreenAndASubmenuWithoutRoomOpensOnTheLeft)
{
    const RECT size = CPopupMenuWnd::ClientRectOf(menu), subSize = CPopupMenuWnd::ClientRectOf(sub);
    const LONG w = size.right, h = size.bottom;
    // The screen is 1280 by 1024. The two axes differ: without room on the right the menu flips to
    // end at the point, while without room below it slides up just far enough to end at 1024.
    const struct {
        const char* what;
        POINT at;
        POINT origin;
    } cases[] = {
        {"room enough", {200, 100}, {200, 100}},
        {"at the right edge: left of the point", {1270, 300}, {1270 - w, 300}},
        {"at the bottom: moved up", {300, 1020}, {300, 1024 - h}},
        {"in the corner", {1275, 1020}, {1275 - w, 1024 - h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT more = CPopupMenuWnd::ItemRect(menu, kMoreIndex);
        // Taken from the expected origin, not from the requested point, since the menu may have
        // moved. Five pixels in is well inside the item.
        const POINT moreAt{c.origin.x + more.left + 5, c.origin.y + (more.top + more.bottom) / 2};
        // The submenu goes right of its item unless it would leave the screen.
        LONG subX = c.origin.x + w - CPopupMenuWnd::kBorder;
        // On the left side the submenu's right edge overlaps the parent's left edge by one border,
        // the mirror of the placement on the right.
        if (subX + subSize.right > 1280)
            subX = c.origin.x + CPopupMenuWnd::kBorder - subSize.right;
        LONG subY = c.origin.y + more.top - CPopupMenuWnd::kBorder;
        // A submenu that would pass the bottom is pulled up to end at 1024, so its first row may
        // then sit above the item that opened it.
        subY = std::min(subY, LONG(1024) - subSize.bottom);
        const POINT deep = Centre(CPopupMenuWnd::ItemRect(sub, 0), {subX, subY});
        RECT first{};
        PostToUiThread([&] {
            // Read before any input is injected, while the first level is the only one that can
            // hold the capture. With no capture the rectangle stays empty and the comparison below
            // fails.
            if (CWnd* level = CWnd::GetCapture())
                first = level->GetWindowRect();
            Inject(Then({{Input::Move, moreAt}}, Click(deep)));
        });
        // Getting kDeep back shows that the submenu really opened where it was worked out to be,
        // as the click was aimed at that place.
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, c.at.x, c.at.y, &owner), BOOL(kDeep));
        EXPECT_EQ(first, (RECT{c.origin.x, c.origin.y, c.origin.x + w, c.origin.y + h}));
    }
}

TEST_F(PopupMenuWindowTest, TheOpenMenuIsPaintedWithTheHighlightUnderThePointer)
{
    std::vector<uint32_t> picture;
    PostToUiThread([&] {
        Inject({{Input::Move, Item(kCutIndex)}});
        // After the loop's next dispatch has painted.
        PostToUiThread([&] {
            CWnd* first = CWnd::GetCapture();
            ASSERT_NE(first, nullptr);
            picture = backend->Picture(first->Native());
            Inject({{Input::Escape}});
        });
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, kAt.x, kAt.y, &owner), 0);
    const int width = CPopupMenuWnd::ClientRectOf(menu).right;
    // Picture rows follow one another with one value per pixel, so a point 5 right and 3 down from
    // kAt is entry 3 * width + 5. The mask drops the top byte and leaves red, green and blue.
    const auto at = [&](POINT p) { return picture.at(size_t(p.y - kAt.y) * size_t(width) + size_t(p.x - kAt.x)) & 0xFFFFFF; };
    ASSERT_FALSE(picture.empty());
    const RECT cut = CPopupMenuWnd::ItemRect(menu, kCutIndex);
    const RECT copy = CPopupMenuWnd::ItemRect(menu, 2);
    // The sample is 3 px from the right edge and 1 px below the top, in the room kept for the
    // arrow, so it reads the row's fill and not its text.
    EXPECT_EQ(at({kAt.x + cut.right - 3, kAt.y + cut.top + 1}), 0x3078D0u) << "the highlighted item";
    EXPECT_EQ(at({kAt.x + copy.right - 3, kAt.y + copy.top + 1}), 0xF0F0F0u) << "another item";
}

TEST_F(PopupMenuWindowTest, KeysMoveOverEnabledItemsOpenAndCloseLevelsAndChoose)
{
    const Input up = Press(XK_Up), down = Press(XK_Down), left = Press(XK_Left), right = Press(XK_Right),
                enter = Press(XK_Return), escape = Press(XK_Escape);
    // The light starts on nothing and stops at positions 0, 2 and 4. Three Downs thus go Cut,
    // Copy, submenu item; one Up from nothing goes to 4, and a Down from there goes round to 0.
    const struct {
        const char* what;
        std::vector<Input> keys;
        BOOL answer;
    } cases[] = {
        {"Down from nothing lights the first item", {down, enter}, BOOL(kCut)},
        {"Down skips the separator", {down, down, enter}, BOOL(kCopy)},
        {"Down skips the greyed item, Right opens the submenu on its first item", {down, down, down, right, enter},
         BOOL(kDeep)},
        {"Up from nothing lights the last item, Enter opens its submenu", {up, enter, enter}, BOOL(kDeep)},
        {"Left closes the submenu, Up skips the greyed item", {up, right, left, up, enter}, BOOL(kCopy)},
        {"Down goes round the end", {up, down, enter}, BOOL(kCut)},
        {"Escape closes the submenu, then the menu", {up, right, escape, escape}, 0},
        {"Left on the first level closes nothing", {left, down, enter}, BOOL(kCut)},
        {"Enter on nothing chooses nothing", {enter, escape}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrackWith(c.keys), c.answer);
        ExpectGrabsEnded();
    }
}

TEST_F(PopupMenuWindowTest, TextsAreMeasuredWithTheFontTheMenuDrawsThemIn)
{
    CMenu narrow, wide;
    narrow.CreatePopupMenu();
    wide.CreatePopupMenu();
    narrow.AppendMenu(MF_STRING, 1, std::string(10, 'i').c_str());
    wide.AppendMenu(MF_STRING, 1, std::string(10, 'W').c_str());
    const int narrowText = CPopupMenuWnd::TextWidth(std::string(10, 'i'));
    const int wideText = CPopupMenuWnd::TextWidth(std::string(10, 'W'));
    // Both strings have ten characters, so a width guessed from the character count would make
    // them equal. Only real measuring in a proportional font sets them this far apart.
    EXPECT_GT(wideText, 2 * narrowText);
    EXPECT_EQ(CPopupMenuWnd::ClientRectOf(wide).right,
              CPopupMenuWnd::kTextIndent + wideText + CPopupMenuWnd::kArrowRoom + 2 * CPopupMenuWnd::kBorder);
    // The narrow text with its indent, arrow room and borders comes out below the minimum, so the
    // minimum is the width of the whole client area.
    EXPECT_EQ(CPopupMenuWnd::ClientRectOf(narrow).right, CPopupMenuWndLayout::kMinWidth);
}

// A level taller than the screen: 80 rows of 20 px against the 1024 px screen.
class ScrollingMenuTest : public PopupMenuWindowTest {
protected:
    void SetUp() override
    {
        PopupMenuWindowTest::SetUp();
        tall.CreatePopupMenu();
        // The id tells the row: 1000 is row 0 and 1079 the last, so an answer shows directly which
        // row was clicked.
        for (UINT i = 0; i < kRows; ++i)
            tall.AppendMenu(MF_STRING, 1000 + i, ("Row " + std::to_string(i)).c_str());
        // Taken once the rows are in, since it describes the menu as it stands at this moment.
        layout = CPopupMenuWnd::LayoutOf(tall);
    }
    // The cast is right only while a menu level holds the capture. Before the menu opens or after
    // it ends this is null, so it may be used through only from work inside the loop.
    static CPopupMenuWnd* Level() { return static_cast<CPopupMenuWnd*>(CWnd::GetCapture()); }
    POINT OnScreen(POINT client) const { return {kOrigin.x + client.x, kOrigin.y + client.y}; }
    // Runs check on the UI thread, posted again and again until it holds (a hang reaches
    // the bound), then then.
    void When(std::function<bool()> check, std::function<void()> then, int tries = 100000)
    {
        // Posting again, instead of looping here, lets the menu's loop dispatch input and timers
        // between two checks. When the tries run out, the continuation runs all the same, so the
        // test records a wrong value and carries on.
        PostToUiThread([this, check, then, tries] {
            if (check() || tries == 0)
                then();
            else
                When(check, then, tries - 1);
        });
    }

    static constexpr UINT kRows = 80;
    // At the top of the screen, so a level as tall as the screen needs no moving and client points
    // map straight through OnScreen.
    static constexpr POINT kOrigin{200, 0};
    CMenu tall;
    CPopupMenuWndLayout layout;
};

TEST_F(ScrollingMenuTest, ArrowsScrollAtOnceAndOnTheTimerTheWheelThreeRowsAndKeysShowTheirItem)
{
    ASSERT_TRUE(layout.Scrolls());
    EXPECT_EQ(layout.ClientRect().bottom, 1024);
    const RECT down = layout.DownArrow(), up = layout.UpArrow();
    const POINT onDown = OnScreen({down.left + 20, (down.top + down.bottom) / 2});
    const POINT onUp = OnScreen({up.left + 20, (up.top + up.bottom) / 2});
    static_assert(kRows * 20 > 1024);
    // The offset in pixels at which the last row is in view. The steps count back from it, 20 for
    // a row.
    const int end = layout.MaxScroll();
    struct Step {
        const char* what;
        std::vector<Input> inputs;
        int scroll; // once the step's input has arrived
        uint64_t advanceMs = 0;
    };
    // The offsets follow on from one another: end, 20 less at once, 20 less on the tick, then 60
    // up by the wheel to end - 100 and 60 down to end - 40. Two more notches would reach end + 80
    // and are held at end. Buttons 4 and 5 are the wheel's notches up and down.
    const std::vector<Step> steps = {
        {"Up from nothing lights the last row and shows it", {Press(XK_Up)}, end},
        {"resting on the up arrow scrolls a row at once", {{Input::Move, onUp}}, end - 20},
        {"and a row on the tick", {}, end - 40, CPopupMenuWnd::kScrollTickMs},
        {"the wheel's notch up: three rows",
         {{Input::Move, OnScreen({50, 500})}, {Input::Press, {}, 4}, {Input::Release, {}, 4}}, end - 100},
        {"the wheel's notch down", {{Input::Press, {}, 5}, {Input::Release, {}, 5}}, end - 40},
        {"two notches down are held at the end",
         {{Input::Press, {}, 5}, {Input::Release, {}, 5}, {Input::Press, {}, 5}, {Input::Release, {}, 5}}, end},
        {"the down arrow at the end", {{Input::Move, onDown}}, end},
        {"the up arrow, where the rows end", {{Input::Move, onUp}}, end - 20},
    };
    std::vector<int> scrolls;
    // Runs one step, waits for its offset, records it and calls itself for the next, so no step
    // starts before the one ahead has taken effect. It is a std::function because the lambda has
    // to call itself by name.
    std::function<void(size_t)> run = [&](size_t i) {
        if (i == steps.size()) {
            // The offset is then end - 20, one row short of the end, so the row at the bottom of
            // the view is 78 and its id 1078.
            Inject(Click(OnScreen({50, layout.ViewBottom() - 5})));
            return;
        }
        Inject(steps[i].inputs);
        // Milliseconds to the clock's microseconds. A step without a time leaves the clock alone,
        // so its scrolling cannot come from the timer.
        clock.now += steps[i].advanceMs * 1000u;
        When([&, i] { return Level()->Scroll() == steps[i].scroll; }, [&, i] {
            scrolls.push_back(Level()->Scroll());
            run(i + 1);
        });
    };
    PostToUiThread([&] { run(0); });
    EXPECT_EQ(tall.TrackPopupMenu(TPM_RETURNCMD, kOrigin.x, kOrigin.y, &owner), BOOL(1000 + kRows - 2))
        << "the up arrow moved the last row down one";
    std::vector<int> expected;
    for (const Step& step : steps)
        expected.push_back(step.scroll);
    EXPECT_EQ(scrolls, expected);
    ExpectGrabsEnded();
}

// Items of no text, sized and drawn by their menu.
class DrawnMenu : public CMenu {
public:
    void MeasureItem(MEASUREITEMSTRUCT* measure) const override
    {
        // Noted in call order, so the test can tell which items were measured and how often.
        measured.push_back(measure->itemData);
        measure->itemWidth = 150;
        measure->itemHeight = measure->itemData == kBig ? 30 : 6;
        EXPECT_NE(measure->graphics, nullptr);
    }
    void DrawItem(DRAWITEMSTRUCT* draw) const override
    {
        drawn.push_back({draw->itemID, draw->itemState, draw->rcItem});
        // Fills the whole rectangle it is given, so a pixel inside the item proves that this
        // drawing reached the window.
        Gdiplus::SolidBrush red{Gdiplus::Color(0xFFFF0000)};
        const RECT& r = draw->rcItem;
        draw->graphics->FillRectangle(&red, Gdiplus::REAL(r.left), Gdiplus::REAL(r.top), Gdiplus::REAL(r.Width()),
                                      Gdiplus::REAL(r.Height()));
    }
    struct Drawn {
        UINT id, state;
        RECT rect;
        bool operator==(const Drawn&) const = default;
    };
    // Travels as the item pointer given to AppendMenu and comes back as itemData. It is a plain
    // number and is never followed as a pointer.
    static constexpr uintptr_t kBig = 7;
    // Mutable because the two overrides that fill these lists are const.
    mutable std::vector<uintptr_t> measured;
    mutable std::vector<Drawn> drawn;
};

TEST_F(PopupMenuWindowTest, OwnerDrawnItemsAreSizedAndDrawnByTheirMenuAndAColumnBreakIsClickable)
{
    DrawnMenu drawn;
    drawn.CreatePopupMenu();
    drawn.AppendMenu(MF_OWNERDRAW, 11, reinterpret_cast<const char*>(DrawnMenu::kBig));
    drawn.AppendMenu(MF_OWNERDRAW | MF_DISABLED, 0, nullptr);
    drawn.AppendMenu(MF_STRING | MF_MENUBARBREAK, 12, "Next column");
    const CPopupMenuWndLayout layout = CPopupMenuWnd::LayoutOf(drawn);
    const RECT first = layout.ItemRect(0), line = layout.ItemRect(1), next = layout.ItemRect(2);
    // The measured 150 by 30 placed at (2, 2) gives the right edge 152 and the bottom 32; the
    // second item adds its 6 and ends at 38.
    EXPECT_EQ(first, (RECT{2, 2, 152, 32}));
    EXPECT_EQ(line, (RECT{2, 32, 152, 38}));
    EXPECT_EQ(next.left, 152 + CPopupMenuWndLayout::kDividerWidth);
    // One layout measures the two owner-drawn items once each, in order. The text item of the next
    // column is not asked about.
    EXPECT_EQ(drawn.measured, (std::vector<uintptr_t>{DrawnMenu::kBig, 0}));

    // What is compared below must have been drawn while the menu was being tracked.
    drawn.drawn.clear();
    std::vector<uint32_t> picture;
    int width = 0;
    PostToUiThread([&] {
        Inject({{Input::Move, Centre(first, kAt)}});
        PostToUiThread([&] {
            CWnd* level = CWnd::GetCapture();
            ASSERT_NE(level, nullptr);
            picture = backend->Picture(level->Native());
            width = int(level->GetClientRect().right);
            Inject(Click(Centre(next, kAt)));
        });
    });
    EXPECT_EQ(drawn.TrackPopupMenu(TPM_RETURNCMD, kAt.x, kAt.y, &owner), 12);
    ASSERT_FALSE(picture.empty());
    // Client point (10, 10) lies inside the first item, {2, 2, 152, 32}.
    EXPECT_EQ(picture.at(size_t(10) * size_t(width) + 10) & 0xFFFFFF, 0xFF0000u) << "the item's own picture";
    ASSERT_GE(drawn.drawn.size(), 2u);
    // Looked up anywhere in the list, since the items may be drawn several times and the first one
    // also without its highlight.
    const DrawnMenu::Drawn lit{11, ODS_SELECTED, first}, disabled{0, ODS_DISABLED, line};
    EXPECT_NE(std::find(drawn.drawn.begin(), drawn.drawn.end(), lit), drawn.drawn.end());
    EXPECT_NE(std::find(drawn.drawn.begin(), drawn.drawn.end(), disabled), drawn.drawn.end());
}

} // namespace
