#pragma once
// What the window layer asks of the system that shows its windows: the X11 server or the
// headless stand-in of the tests. Every call runs on the window thread.
#include "platform/window/RawEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ClipboardBackend;

struct HeldKey {
    unsigned keycode;
    unsigned long keysym; // its level-0 symbol
};

struct NativeCreate {
    NativeWindow parent = 0; // 0: the root (unmapped until shown)
    bool popup = false;      // an override-redirect window on the root
    RECT rect;               // in the parent's coordinates
    bool visible = false;
    bool managed = false;    // with parent 0: a top-level the window manager frames
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // 0 when the window cannot be made (a parent that is gone, an unusable visual).
    virtual NativeWindow Create(const NativeCreate& create) = 0;
    virtual void Destroy(NativeWindow window) = 0;
    virtual void SetGeometry(NativeWindow window, const RECT& rect) = 0;
    virtual void Show(NativeWindow window, bool visible) = 0;
    // parent 0 is the root; answers false when the parent is gone.
    virtual bool Reparent(NativeWindow window, NativeWindow parent, POINT at) = 0;
    // The screen's rectangle, for what must stay on it (a menu).
    virtual RECT ScreenRect() = 0;
    // The client origin on the screen.
    virtual POINT ScreenOrigin(NativeWindow window) = 0;
    // Copies the rectangle r of a 32-bit surface (0xAARRGGBB, row stride in pixels, the
    // surface's origin at the window's client origin) onto the window.
    virtual void PutImage(NativeWindow window, const RECT& r, const uint32_t* pixels, int stridePixels) = 0;
    virtual bool GrabPointer(NativeWindow window, uint32_t time) = 0;
    virtual void UngrabPointer(uint32_t time) = 0;
    // Every key goes to the window while a menu is up, whoever has the focus.
    virtual bool GrabKeyboard(NativeWindow window, uint32_t time) = 0;
    virtual void UngrabKeyboard(uint32_t time) = 0;
    virtual void SetInputFocus(NativeWindow window, uint32_t time) = 0;
    virtual void SetCursorShape(NativeWindow window, unsigned shape) = 0;
    // Above every other window of the screen (a popup that must show over the rest).
    virtual void Raise(NativeWindow) {}
    // A managed top-level's title (UTF-8), and whether it shows as a tool window without
    // a taskbar button.
    virtual void SetTitle(NativeWindow, const std::string&) {}
    virtual void SetToolWindow(NativeWindow, bool) {}

    // The key and its level (0 plain, 1 Shift, 2 AltGr, 3 Shift+AltGr) that type the
    // symbol on the keyboard's layout, with the key's level-0 symbol; false when none does.
    virtual bool KeyTyping(unsigned long keysym, unsigned& keycode, unsigned& level, unsigned long& level0) = 0;
    // The keys held on the keyboard now, whichever client they type into.
    virtual void HeldKeys(std::vector<HeldKey>& held) = 0;

    // Takes the next event already read, reading what the server sent without waiting;
    // false when none is queued.
    // The system pointer, on screen coordinates: where it is, a jump (the server sends the
    // motion it causes), hiding and showing it over every window.
    virtual POINT QueryPointer() = 0;
    virtual void WarpPointer(POINT screen) = 0;
    virtual void SetPointerHidden(bool hidden) = 0;
    // The work area of the current desktop as the window manager gives it, else the screen.
    virtual RECT WorkArea() = 0;
    virtual bool NextEvent(RawEvent& event) = 0;
    virtual bool InputPending() = 0;
    // Waits until the server has handled every request (XSync).
    virtual void Sync() = 0;
    // Whether the server shows the window (it and its ancestors mapped) and sends it the
    // input we select on it: input sent to it after this answer reaches us. A round trip.
    virtual bool TakesInput(NativeWindow) { return true; }
    // The descriptor to wait on for events, or -1.
    virtual int EventFd() const = 0;
    // The window that holds the server's keyboard focus now (0 for none), and a focus
    // change away from one of ours comes as a FocusOut event.
    virtual NativeWindow FocusHolder() { return 0; }
    // The clipboard of this display; null when it has none.
    virtual ClipboardBackend* Clipboard() { return nullptr; }
    // Drags of other clients: the window takes them from now on, or no longer. On X11 a
    // top-level above it that takes no drags of its own points sources to it meanwhile.
    virtual void AcceptDrops(NativeWindow, bool) {}
    // The answer to a drag's position (accepted or not) or to its drop (finished).
    virtual void AnswerDrag(const RawEvent&, bool) {}
    // The drag's file list as text/uri-list; empty when the source gives none in time or
    // more than a clipboard read takes.
    virtual std::optional<std::string> ReadDraggedList(const RawEvent&) { return std::nullopt; }
    // The server connection is gone; every call does nothing from then on.
    virtual bool Lost() const { return false; }
};
