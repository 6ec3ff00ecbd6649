/*
 * Drains the backend's events in batches and turns each into window messages, sent through one
 * delivery step that lets the target and its parents filter them first. Posted messages follow
 * each batch, and painting waits until neither is left. Capture, focus, keyboard grab and leave
 * tracking are plain pointers to registered windows, so a window must be unregistered before it
 * goes away. Key state is kept twice: one map runs ahead as events are read, the other follows the
 * message being handled. The maps are atomic so that other threads can read them.
 */
#include "platform/window/WindowDispatcher.h"

#include "platform/win/GuardedCall.h"
#include "platform/window/CWnd.h"
#include "platform/window/Cp1252Keysym.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowThread.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct ButtonMessages {
    UINT down, up, dblclk;
    WPARAM flag;
    int vk;
};

// Indexed by server button 1 (left), 2 (middle), 3 (right).
constexpr ButtonMessages kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON, VK_LBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON, VK_MBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON, VK_RBUTTON},
};

constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;
// The two bits of a key map byte: held now, and a toggle that flips with each new press.
constexpr uint8_t kHeld = 0x80;
constexpr uint8_t kToggled = 0x01;

bool Held(const std::array<std::atomic<uint8_t>, 256>& keys, int vk) { return (keys[size_t(vk)].load() & kHeld) != 0; }

} // namespace

WindowDispatcher::WindowDispatcher(WindowBackend& backend) : m_backend(backend), m_drops(backend) { MapCharacterKeys(); }

// Asks the backend which key types each upper-half character and stores the answer as a shift
// state over a virtual key. Level 2 with key 0x45 gives 0x600 | 0x45 = 0x645; a character without
// a usable key gets -1. It runs at construction and again whenever the keyboard mapping changes.
void WindowDispatcher::MapCharacterKeys()
{
    // Shift, AltGr (Ctrl+Alt) and both, by level, in VkKeyScanA's high byte.
    constexpr SHORT kShiftStates[] = {0, 0x100, 0x600, 0x700};
    for (unsigned c = 0x80; c <= 0xFF; ++c) {
        SHORT answer = -1;
        unsigned keycode = 0, level = 0;
        unsigned long level0 = 0;
        const unsigned long keysym = KeysymFromCp1252(static_cast<unsigned char>(c));
        // The level test also keeps the index inside kShiftStates.
        if (keysym && m_backend.KeyTyping(keysym, keycode, level, level0) && level < 4)
            if (const int vk = KeyFromServer(keycode, level0).vk; vk > 0 && vk <= 0xFF)
                answer = SHORT(kShiftStates[level] | vk);
        m_characterKeys[c - 0x80].store(answer);
    }
}

// Characters below 0x80 are not in the table and answer -1.
SHORT WindowDispatcher::CharacterKey(unsigned char c) const
{
    return c >= 0x80 ? m_characterKeys[size_t(c - 0x80)].load() : SHORT(-1);
}

void WindowDispatcher::Register(CWnd* wnd) { m_windows[wnd->Native()] = wnd; }

// Clears each reference the dispatcher holds to the window, so no later event or posted message
// reaches it. The window must still have its native handle here, since that is the map key. No
// capture or focus message is sent to the window that goes.
void WindowDispatcher::Unregister(CWnd* wnd)
{
    m_windows.erase(wnd->Native());
    if (m_capture == wnd) {
        m_capture = nullptr;
        m_backend.UngrabPointer(m_lastTime);
    }
    if (m_focus == wnd)
        m_focus = nullptr;
    if (m_keyboardGrab == wnd) {
        m_keyboardGrab = nullptr;
        m_backend.UngrabKeyboard(m_lastTime);
    }
    if (m_leaveTracked == wnd)
        m_leaveTracked = nullptr;
    if (m_lastPress.wnd == wnd)
        m_lastPress = {};
    // Posted messages hold a bare window pointer, so they must go with the window.
    std::erase_if(m_posted, [wnd](const MSG& m) { return m.hwnd == wnd; });
    m_drops.Unregister(wnd);
}

// Null for a window that is not registered. Callers also use it after running a handler, to see
// whether their target is still registered.
CWnd* WindowDispatcher::FromNative(NativeWindow window) const
{
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second;
}

std::vector<CWnd*> WindowDispatcher::Windows() const
{
    std::vector<CWnd*> windows;
    windows.reserve(m_windows.size());
    for (const auto& [native, wnd] : m_windows)
        windows.push_back(wnd);
    return windows;
}

// Repeats until a round finds no event, no posted message and no pending input, because handlers
// can cause more of each. Painting comes last, so several invalidations in between end in one
// paint.
void WindowDispatcher::DispatchAll()
{
    for (;;) {
        // Read what waits first: the key map runs ahead of the message being handled.
        std::vector<RawEvent> events;
        for (RawEvent e; m_backend.NextEvent(e);) {
            if (e.kind == RawKind::KeyDown || e.kind == RawKind::KeyUp)
                UpdateKeys(m_keysNow, KeyFromServer(e.keycode, e.keysym).vk, e.kind == RawKind::KeyDown);
            events.push_back(e);
        }
        // Each event is guarded by itself, so that the rest of the batch is a separate matter from
        // one that fails.
        for (const RawEvent& e : events)
            CallGuarded("window layer: an event", [&] { Dispatch(e); });
        DeliverPosted();
        if (events.empty() && m_posted.empty() && !m_backend.InputPending())
            break;
    }
    PaintAll();
}

void WindowDispatcher::Post(const MSG& msg) { m_posted.push_back(msg); }

// The message is copied and removed before it is sent, because the handler may post more or
// unregister windows, and both change the queue. Messages posted meanwhile are delivered in the
// same loop.
void WindowDispatcher::DeliverPosted()
{
    while (!m_posted.empty()) {
        MSG msg = m_posted.front();
        m_posted.pop_front();
        CallGuarded("window layer: a posted message", [&] { msg.hwnd->SendMessage(msg.message, msg.wParam, msg.lParam); });
    }
}

// The answer is taken before painting, as the paint itself may clear the pending updates.
bool WindowDispatcher::PaintDueNow()
{
    const bool due = std::any_of(m_windows.begin(), m_windows.end(), [](const auto& entry) {
        return entry.second->HasUpdate() && entry.second->IsWindowVisible();
    });
    if (due)
        PaintAll();
    return due;
}

void WindowDispatcher::PaintAll()
{
    // The due windows are collected first, since a paint handler may create or destroy windows and
    // so change the map being walked.
    std::vector<CWnd*> due;
    for (const auto& [native, wnd] : m_windows)
        if (wnd->HasUpdate() && wnd->IsWindowVisible())
            due.push_back(wnd);
    for (CWnd* wnd : due)
        if (FromNative(wnd->Native()) == wnd) // an earlier paint may have destroyed it
            CallGuarded("window layer: a paint", [&] { wnd->SendMessage(WM_PAINT); });
}

namespace {

// Selects the kinds that the input clock restamps; other events keep the time they came with.
bool IsInput(RawKind kind)
{
    switch (kind) {
    case RawKind::Press:
    case RawKind::Release:
    case RawKind::Motion:
    case RawKind::Enter:
    case RawKind::Leave:
    case RawKind::KeyDown:
    case RawKind::KeyUp:
        return true;
    default:
        return false;
    }
}

} // namespace

void WindowDispatcher::Dispatch(const RawEvent& received)
{
    RawEvent event = received;
    if (m_inputClock && IsInput(event.kind))
        event.time = m_inputClock();
    // Events without a time leave the last one in place, as later grabs and focus requests are
    // stamped with it.
    if (event.time)
        m_lastTime = event.time;
    switch (event.kind) {
    case RawKind::Press:
    case RawKind::Release:
    case RawKind::Motion:
        Pointer(event);
        break;
    case RawKind::Enter:
    case RawKind::Leave:
        Crossing(event);
        break;
    case RawKind::KeyDown:
    case RawKind::KeyUp:
        Key(event);
        break;
    case RawKind::Exposed:
        if (CWnd* wnd = FromNative(event.window))
            wnd->InvalidateRect(&event.area);
        break;
    case RawKind::Destroyed:
        if (CWnd* wnd = FromNative(event.window))
            wnd->NativeGone();
        break;
    case RawKind::KeyboardMapping:
        MapCharacterKeys();
        break;
    case RawKind::LostFocus:
        FocusLost(event);
        break;
    case RawKind::CloseRequest:
        if (CWnd* wnd = FromNative(event.window))
            wnd->SendMessage(WM_CLOSE);
        break;
    case RawKind::Resized:
        if (CWnd* wnd = FromNative(event.window))
            wnd->FollowNativeSize(event.area.Width(), event.area.Height());
        break;
    case RawKind::DragEnter:
    case RawKind::DragPosition:
    case RawKind::DragLeave:
    case RawKind::DragDrop:
        m_drops.Handle(event, FromNative(event.window), MouseFlags(event.state));
        break;
    case RawKind::GrabBroken:
        // The server's grab is already over, so only our side is cleared and told. A leave held
        // back by the capture may now be due.
        if (CWnd* old = m_capture) {
            m_capture = nullptr;
            old->SendMessage(WM_CAPTURECHANGED, 0, 0);
            MaybeLeave();
        }
        break;
    }
}

// The button bits come from the presses seen here, not from the event's state, which carries only
// the modifiers used here.
WPARAM WindowDispatcher::MouseFlags(unsigned state) const
{
    WPARAM flags = m_buttons;
    if (state & kRawShift)
        flags |= MK_SHIFT;
    if (state & kRawControl)
        flags |= MK_CONTROL;
    return flags;
}

bool WindowDispatcher::IsDoubleClick(CWnd* target, const RawEvent& event) const
{
    if (!(target->ClassStyle() & CS_DBLCLKS) || m_lastPress.wnd != target || m_lastPress.button != event.button)
        return false;
    // Unsigned subtraction survives the wrap: a press at 0xFFFFFF00 and one at 0x50 are 0x150 =
    // 336 ms apart, within the 500 allowed.
    const uint32_t elapsed = event.time - m_lastPress.time; // server time wraps
    return elapsed <= kDoubleClickMs && std::abs(event.root.x - m_lastPress.root.x) <= kDoubleClickHalfBox &&
           std::abs(event.root.y - m_lastPress.root.y) <= kDoubleClickHalfBox;
}

void WindowDispatcher::Pointer(const RawEvent& event)
{
    // A capturing window takes pointer events from all our windows, so positions are computed from
    // the screen point, not from the event's own window.
    CWnd* target = m_capture ? m_capture : FromNative(event.window);
    if (!target)
        return;
    // A wheel step arrives as a button press; its release is swallowed, so that a press and
    // release pair makes one message.
    if (event.kind != RawKind::Motion && (event.button == kWheelUp || event.button == kWheelDown)) {
        if (event.kind == RawKind::Press)
            Wheel(event, target);
        return;
    }
    POINT client = event.root;
    target->ScreenToClient(&client);
    const LPARAM where = MAKELPARAM(client.x, client.y);
    if (event.kind == RawKind::Motion) {
        Deliver(target, WM_MOUSEMOVE, MouseFlags(event.state), where, event);
        return;
    }
    // Keeps the index into kButtons in range; other buttons make no message.
    if (event.button < 1 || event.button > 3)
        return;
    const ButtonMessages& b = kButtons[event.button - 1];
    if (event.kind == RawKind::Press) {
        // The flag is set before MouseFlags is read, so a down message includes its own button. On
        // release it is cleared first, so the up message does not. Both key maps change before
        // delivery, so a handler sees the new button state.
        m_buttons |= b.flag;
        UpdateKeys(m_keysAtMessage, b.vk, true);
        UpdateKeys(m_keysNow, b.vk, true);
        // The comparison needs the previous press, so it comes before the record is replaced. A
        // double-click empties the record, which makes a quick third press a plain down again.
        const bool dbl = IsDoubleClick(target, event);
        m_lastPress = dbl ? LastPress{} : LastPress{target, event.button, event.time, event.root};
        Deliver(target, dbl ? b.dblclk : b.down, MouseFlags(event.state), where, event);
    } else {
        m_buttons &= ~b.flag;
        UpdateKeys(m_keysAtMessage, b.vk, false);
        UpdateKeys(m_keysNow, b.vk, false);
        Deliver(target, b.up, MouseFlags(event.state), where, event);
    }
}

// The signed delta sits in the high word: -120 becomes 0xFF88, giving 0xFF880000 before the flags.
// Unlike the other pointer messages, this one carries screen coordinates.
void WindowDispatcher::Wheel(const RawEvent& event, CWnd* target)
{
    const int delta = event.button == kWheelUp ? WHEEL_DELTA : -WHEEL_DELTA;
    const WPARAM wParam = (WPARAM(WORD(SHORT(delta))) << 16) | MouseFlags(event.state);
    Deliver(target, WM_MOUSEWHEEL, wParam, MAKELPARAM(event.root.x, event.root.y), event);
}

void WindowDispatcher::Crossing(const RawEvent& event)
{
    if (event.grabCrossing)
        return; // a grab starting or ending moves no pointer
    const bool enter = event.kind == RawKind::Enter;
    // Kept for every window, tracked or not, because TrackLeave later needs to know where the
    // pointer already is.
    m_pointerWindow = enter ? event.window : 0;
    if (!m_leaveTracked || m_leaveTracked->Native() != event.window)
        return;
    m_pointerInTracked = enter;
    // While a capture is held the leave is only remembered in m_pointerInTracked; ending the
    // capture checks it again.
    if (!enter && !m_capture)
        MaybeLeave();
}

// Tracking is good for one message: it is cleared before posting, and the window must call
// TrackLeave again to hear of the next leave. Posting rather than sending keeps the message out of
// the handler that is running.
void WindowDispatcher::MaybeLeave()
{
    if (!m_leaveTracked || m_pointerInTracked)
        return;
    CWnd* wnd = m_leaveTracked;
    m_leaveTracked = nullptr;
    Post({wnd, WM_MOUSELEAVE, 0, 0, m_lastTime, {}});
}

// If the pointer is already elsewhere no crossing will come to report it, so the leave is posted
// at once, unless a capture holds it back.
void WindowDispatcher::TrackLeave(CWnd* wnd)
{
    m_leaveTracked = wnd;
    m_pointerInTracked = m_pointerWindow == wnd->Native();
    if (!m_pointerInTracked && !m_capture)
        MaybeLeave();
}

void WindowDispatcher::FocusLost(const RawEvent& event)
{
    // Only a loss of the server's focus to another client ends ours: a FocusOut that the
    // server sent before our own later focus change finds the focus still with us.
    if (!m_focus || m_focus->Native() != event.window || FromNative(m_backend.FocusHolder()))
        return;
    // A null focus asks nothing of the server, so the other client's focus is not disturbed.
    SetFocus(nullptr);
}

// Moves only the server's focus; m_focus stays as it is. The answer must be kept for
// ReturnServerFocus.
NativeWindow WindowDispatcher::TakeServerFocus(CWnd* wnd)
{
    const NativeWindow holder = m_backend.FocusHolder();
    if (holder != wnd->Native())
        m_backend.SetInputFocus(wnd->Native(), m_lastTime);
    return holder;
}

// If the window itself was the holder when the focus was taken, there is nothing to give back.
void WindowDispatcher::ReturnServerFocus(CWnd* wnd, NativeWindow holder)
{
    // Someone who took it meanwhile keeps it.
    if (holder != wnd->Native() && m_backend.FocusHolder() == wnd->Native())
        m_backend.SetInputFocus(holder, m_lastTime);
}

// The new holder is stored before the old one is told, so a handler that asks for the capture sees
// the new state. With serverGrab set, wnd must not be null, as its native handle is used.
CWnd* WindowDispatcher::SetCapture(CWnd* wnd, bool serverGrab)
{
    CWnd* old = m_capture;
    m_capture = wnd;
    // A refused grab still captures among our own windows.
    if (serverGrab)
        m_backend.GrabPointer(wnd->Native(), m_lastTime);
    else if (old)
        m_backend.UngrabPointer(m_lastTime);
    if (old && old != wnd)
        old->SendMessage(WM_CAPTURECHANGED, 0, LPARAM(wnd));
    return old;
}

// Answers true even when nothing was captured. The capture is cleared before the message, so a
// handler may set a new one, and then a leave that was held back is posted.
bool WindowDispatcher::ReleaseCapture()
{
    CWnd* old = m_capture;
    if (!old)
        return true;
    m_capture = nullptr;
    m_backend.UngrabPointer(m_lastTime);
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    MaybeLeave();
    return true;
}

void WindowDispatcher::SetKeyboardGrab(CWnd* wnd)
{
    m_keyboardGrab = wnd;
    if (wnd)
        m_backend.GrabKeyboard(wnd->Native(), m_lastTime); // refused: still every key of ours
    else
        m_backend.UngrabKeyboard(m_lastTime);
}

CWnd* WindowDispatcher::SetFocus(CWnd* wnd)
{
    CWnd* old = m_focus;
    if (old == wnd)
        return old;
    // Stored before any message goes out, so both handlers see the new focus.
    m_focus = wnd;
    if (wnd && m_takesInputFocus)
        m_backend.SetInputFocus(wnd->Native(), m_lastTime);
    if (old)
        old->SendMessage(WM_KILLFOCUS, WPARAM(wnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus again or destroyed wnd; then this message
    // would be wrong, and the test skips it.
    if (wnd && m_focus == wnd)
        wnd->SendMessage(WM_SETFOCUS, WPARAM(old), 0);
    return old;
}

// The toggle flips only when a key goes from up to down, so auto-repeat leaves it alone. From 0 a
// press gives 0x81, a repeat 0x81, the release 0x01 and the next press 0x80.
void WindowDispatcher::UpdateKeys(KeyArray& keys, int vk, bool down)
{
    if (vk <= 0 || vk > 0xFF)
        return;
    const uint8_t before = keys[size_t(vk)].load();
    const uint8_t toggled = down && !(before & kHeld) ? uint8_t((before ^ kToggled) & kToggled) : uint8_t(before & kToggled);
    keys[size_t(vk)].store(uint8_t((down ? kHeld : 0) | toggled));
    const int generic = MessageVk(vk);
    // A sided key also updates its generic one, which stays held while either side is: releasing
    // left Shift with right Shift still down keeps VK_SHIFT held. The generic entry carries no
    // toggle.
    if (generic != vk) {
        const bool any = Held(keys, generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU) ||
                         Held(keys, generic == VK_SHIFT ? VK_RSHIFT : generic == VK_CONTROL ? VK_RCONTROL : VK_RMENU);
        keys[size_t(generic)].store(any ? kHeld : 0);
    }
}

// Overwrites the running map with what the server reports, which also releases keys whose KeyUp
// went to another client. Mouse buttons are left out because Pointer keeps them, and an absent key
// in the report would wrongly release them.
void WindowDispatcher::RefreshKeysNow()
{
    m_backend.HeldKeys(m_held);
    std::array<bool, 256> down{};
    for (const HeldKey& key : m_held)
        if (const int vk = KeyFromServer(key.keycode, key.keysym).vk; vk > 0 && vk <= 0xFF)
            down[size_t(vk)] = true;
    for (int vk = 1; vk <= 0xFF; ++vk) {
        // The buttons are not keys of the map; Shift, Ctrl and Alt follow their sides.
        const bool button = vk == VK_LBUTTON || vk == VK_RBUTTON || (vk >= VK_MBUTTON && vk <= 0x06);
        if (!button && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU)
            UpdateKeys(m_keysNow, vk, down[size_t(vk)]);
    }
}

// The high bit means held, which makes the answer negative. The toggle bit is reported only for
// the state at the message.
SHORT WindowDispatcher::KeyState(int vk, KeyStateQuery query)
{
    if (vk <= 0 || vk > 0xFF)
        return 0;
    if (query == KeyStateQuery::Now && IsWindowThread())
        RefreshKeysNow();
    const uint8_t v = (query == KeyStateQuery::AtMessage ? m_keysAtMessage : m_keysNow)[size_t(vk)].load();
    SHORT answer = (v & kHeld) ? SHORT(0x8000) : SHORT(0);
    if (query == KeyStateQuery::AtMessage && (v & kToggled))
        answer = SHORT(answer | 1);
    return answer;
}

void WindowDispatcher::Key(const RawEvent& event)
{
    const bool down = event.kind == RawKind::KeyDown;
    const KeyIdentity key = KeyFromServer(event.keycode, event.keysym);
    if (key.vk == 0)
        return;
    // Read before the map changes, as it tells a first press from a repeat.
    const bool wasDown = Held(m_keysAtMessage, key.vk);
    // Alt as the server's keyboard state has it (its Alt modifier, which AltGr does not
    // set) counts too: it may have gone down while another client had the keyboard.
    const bool altInState = (event.state & kRawAlt) != 0;
    // Also taken before the update: when left Alt itself is released the map no longer shows it,
    // yet the message must still be WM_SYSKEYUP.
    const bool altBefore = Held(m_keysAtMessage, VK_LMENU) || altInState;
    UpdateKeys(m_keysAtMessage, key.vk, down);
    const bool leftAlt = down ? Held(m_keysAtMessage, VK_LMENU) || altInState : altBefore;
    const bool ctrl = Held(m_keysAtMessage, VK_CONTROL);
    const int vk = MessageVk(key.vk);
    // Left Alt without Ctrl, and F10, make system keys; AltGr types characters.
    const bool sys = vk == VK_F10 || (leftAlt && !ctrl);
    // A keyboard grab wins over the focus; the event's own window is used only when neither is
    // set.
    CWnd* target = m_keyboardGrab ? m_keyboardGrab : m_focus ? m_focus : FromNative(event.window);
    if (!target)
        return;
    // A release always reports the key as previously down, whatever the map said.
    const LPARAM lp = KeyMessageLParam(event.keycode, key.extended, leftAlt, down ? wasDown : true, !down);
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    Deliver(target, message, WPARAM(vk), lp, event);
    // Only a plain key-down types a character, never a system key or a release. The handler of the
    // key may have destroyed the target, so its registration is checked again.
    if (message == WM_KEYDOWN && event.character >= 0 && FromNative(target->Native()) == target)
        Deliver(target, WM_CHAR, WPARAM(event.character & 0xFF), lp, event);
}

// Offers the message to the target and then to each parent; the first that accepts it ends the
// delivery. The final send reads from msg, so changes a filter made to it take effect.
void WindowDispatcher::Deliver(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam, const RawEvent& event)
{
    MSG msg{target, message, wParam, lParam, event.time, event.root};
    for (CWnd* w = target; w; w = w->GetParent())
        if (w->PreTranslateMessage(&msg))
            return;
    // A filter may have destroyed the target without accepting the message.
    if (FromNative(target->Native()) == target)
        target->SendMessage(msg.message, msg.wParam, msg.lParam);
}
