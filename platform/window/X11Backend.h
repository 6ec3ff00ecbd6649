#pragma once
// The backend over our own Xlib connection. Its errors go to a chaining handler (ours are
// recorded, other connections' reach the handler that was there), and a lost server ends
// this backend, not the process: every call after that does nothing.
#include "platform/window/WindowBackend.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct _XDisplay;
class X11Clipboard;

class X11Backend : public WindowBackend {
public:
    // Null without a display or without a TrueColor visual of depth 24 or 32.
    static std::unique_ptr<X11Backend> Open();
    ~X11Backend() override;

    NativeWindow Create(const NativeCreate& create) override;
    void Destroy(NativeWindow window) override;
    void SetGeometry(NativeWindow window, const RECT& rect) override;
    void Show(NativeWindow window, bool visible) override;
    bool Reparent(NativeWindow window, NativeWindow parent, POINT at) override;
    RECT ScreenRect() override;
    POINT ScreenOrigin(NativeWindow window) override;
    void PutImage(NativeWindow window, const RECT& r, const uint32_t* pixels, int stridePixels) override;
    bool GrabPointer(NativeWindow window, uint32_t time) override;
    void UngrabPointer(uint32_t time) override;
    bool GrabKeyboard(NativeWindow window, uint32_t time) override;
    void UngrabKeyboard(uint32_t time) override;
    void SetInputFocus(NativeWindow window, uint32_t time) override;
    void SetCursorShape(NativeWindow window, unsigned shape) override;
    void Raise(NativeWindow window) override;
    void SetTitle(NativeWindow window, const std::string& utf8) override;
    void SetToolWindow(NativeWindow window, bool tool) override;
    NativeWindow FocusHolder() override;
    ClipboardBackend* Clipboard() override;
    bool KeyTyping(unsigned long keysym, unsigned& keycode, unsigned& level, unsigned long& level0) override;
    void HeldKeys(std::vector<HeldKey>& held) override;
    POINT QueryPointer() override;
    void WarpPointer(POINT screen) override;
    void SetPointerHidden(bool hidden) override;
    RECT WorkArea() override;
    bool NextEvent(RawEvent& event) override;
    bool InputPending() override;
    void Sync() override;
    bool TakesInput(NativeWindow window) override;
    int EventFd() const override;

    bool Lost() const override;
    void AcceptDrops(NativeWindow window, bool on) override;
    void AnswerDrag(const RawEvent& request, bool accept) override;
    std::optional<std::string> ReadDraggedList(const RawEvent& request) override;

private:
    explicit X11Backend(_XDisplay* display);
    bool Translate(const union _XEvent& x, RawEvent& event);
    // Runs f and answers whether the server reported no error for it.
    template <class F>
    bool Checked(F&& f);
    void LoadKeymap(); // the core keyboard mapping, read again when the server changes it
    // XDND: a client message of a drag to one of our windows or a top-level we stand in for.
    bool TranslateDrag(const union _XEvent& x, RawEvent& event);
    bool OffersUriList(unsigned long source, const long* data);
    unsigned long TopLevelOf(unsigned long window);
    void StandInAbove(unsigned long window);
    void WithdrawAbove(unsigned long window);
    unsigned long InternAtom(const char* name);

    _XDisplay* m_display;
    unsigned long m_root;
    void* m_gc;
    unsigned long m_masks[3]; // red, green, blue
    int m_depth;
    std::map<unsigned, unsigned long> m_cursors;
    std::vector<unsigned long> m_keymap; // m_keysymsPerKey symbols a keycode from m_minKeycode
    int m_keysymsPerKey = 0;
    int m_minKeycode = 0;
    int m_xkbEventBase = -1;
    std::unique_ptr<X11Clipboard> m_clipboard;
    std::set<unsigned long> m_dropWindows;
    std::map<unsigned long, unsigned long> m_dropProxies; // a host's top-level, our window
    // The sizes asked of each window and not yet reported back, oldest first: a report of
    // one of them is our own change, any other size the window manager's.
    std::map<unsigned long, std::deque<std::pair<int, int>>> m_askedSizes;
    bool IsAskedSize(unsigned long window, int width, int height);
};
