#pragma once
// Turns the backend's events into window messages: pointer messages with double-clicks,
// capture and leave tracking, the wheel, keys with their lParam bits and characters, and
// WM_PAINT once no input waits. It also answers the key state.
#include "platform/win/KeyState.h"
#include "platform/window/DropReceiver.h"
#include "platform/window/RawEvent.h"
#include "platform/window/WindowBackend.h"

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <vector>


class WindowDispatcher {
public:
    explicit WindowDispatcher(WindowBackend& backend);

    void Register(CWnd* wnd);
    void Unregister(CWnd* wnd);
    CWnd* FromNative(NativeWindow window) const;
    // Every window of ours, in no particular order.
    std::vector<CWnd*> Windows() const;
    // The drop targets of our windows and the drag that runs over them.
    DropReceiver& Drops() { return m_drops; }

    // Everything the backend has queued, then posted messages, then paints.
    void DispatchAll();
    void Post(const MSG& msg);

    // serverGrab false: the capture covers our windows only, and the server's pointer stays
    // free for other clients while no button is held.
    CWnd* SetCapture(CWnd* wnd, bool serverGrab = true);
    bool ReleaseCapture();
    CWnd* Capture() const { return m_capture; }
    CWnd* SetFocus(CWnd* wnd);
    CWnd* Focus() const { return m_focus; }
    // The window of ours the pointer is in (by the last crossing); 0 for none.
    NativeWindow PointerWindow() const { return m_pointerWindow; }
    void TrackLeave(CWnd* wnd);
    // The server's keyboard focus to wnd, timed by the last event (the one that opened it),
    // for a window that must hear keys in a plug-in; answers who held it. Return gives it
    // back to that holder unless another client took it meanwhile.
    NativeWindow TakeServerFocus(CWnd* wnd);
    void ReturnServerFocus(CWnd* wnd, NativeWindow holder);
    // Every key goes to wnd (a menu's popup) until it is released (null).
    void SetKeyboardGrab(CWnd* wnd);
    // In the plug-ins our windows never take the server's keyboard focus from the host.
    void SetTakesInputFocus(bool takes) { m_takesInputFocus = takes; }
    // Input events are timed by this clock (milliseconds) instead of the server's stamps,
    // for a program whose time is its own while the server stamps what it injects in real
    // time (double-clicks are judged by it); empty: the server's stamps.
    void SetInputClock(std::function<uint32_t()> clock) { m_inputClock = std::move(clock); }

    // On the window thread the state now is the keyboard's (asked of the server); other
    // threads read what the window thread last saw.
    SHORT KeyState(int vk, KeyStateQuery query);
    uint32_t LastEventTime() const { return m_lastTime; }
    // VkKeyScanA of a Windows-1252 character 0x80..0xFF by the keyboard's layout, as of
    // the last mapping the server announced; any thread.
    SHORT CharacterKey(unsigned char c) const;

    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickHalfBox = 2; // the 4 x 4 box around the first press

    // Paints every shown window whose update is due, as the end of a dispatch does;
    // answers whether any was. A test build settling its input uses it: a repaint asked
    // by posted work waits for the next dispatch otherwise.
    bool PaintDueNow();

private:
    struct LastPress {
        CWnd* wnd = nullptr;
        unsigned button = 0;
        uint32_t time = 0;
        POINT root;
    };
    using KeyArray = std::array<std::atomic<uint8_t>, 256>;

    void Dispatch(const RawEvent& event);
    void Pointer(const RawEvent& event);
    void Wheel(const RawEvent& event, CWnd* target);
    void Crossing(const RawEvent& event);
    void Key(const RawEvent& event);
    void FocusLost(const RawEvent& event);
    void Deliver(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam, const RawEvent& event);
    void DeliverPosted();
    void PaintAll();
    void MaybeLeave();
    bool IsDoubleClick(CWnd* target, const RawEvent& event) const;
    WPARAM MouseFlags(unsigned state) const;
    static void UpdateKeys(KeyArray& keys, int vk, bool down);
    void RefreshKeysNow();
    void MapCharacterKeys();

    WindowBackend& m_backend;
    std::map<NativeWindow, CWnd*> m_windows;
    std::deque<MSG> m_posted;
    CWnd* m_capture = nullptr;
    CWnd* m_focus = nullptr;
    CWnd* m_leaveTracked = nullptr;
    CWnd* m_keyboardGrab = nullptr;
    bool m_pointerInTracked = false;
    NativeWindow m_pointerWindow = 0;
    bool m_takesInputFocus = true;
    std::function<uint32_t()> m_inputClock;
    LastPress m_lastPress;
    WPARAM m_buttons = 0;
    uint32_t m_lastTime = 0;
    KeyArray m_keysAtMessage{};
    KeyArray m_keysNow{};
    std::vector<HeldKey> m_held; // reused by RefreshKeysNow
    std::array<std::atomic<SHORT>, 128> m_characterKeys{}; // 0x80..0xFF
    DropReceiver m_drops;
};
