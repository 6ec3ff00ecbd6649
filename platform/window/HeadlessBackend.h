#pragma once
// The backend of tests without a display: windows are geometry, each top window keeps a
// picture of what was put on it, and input is injected with the time it happened. Crossing
// events follow the pointer as a server would send them.
#include "platform/window/HeadlessClipboard.h"
#include "platform/window/WindowBackend.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HeadlessBackend : public WindowBackend {
public:
    NativeWindow Create(const NativeCreate& create) override;
    void Destroy(NativeWindow window) override;
    void SetGeometry(NativeWindow window, const RECT& rect) override;
    void Show(NativeWindow window, bool visible) override;
    bool Reparent(NativeWindow window, NativeWindow parent, POINT at) override;
    RECT ScreenRect() override { return m_screen; }
    POINT ScreenOrigin(NativeWindow window) override;
    void PutImage(NativeWindow window, const RECT& r, const uint32_t* pixels, int stridePixels) override;
    bool GrabPointer(NativeWindow window, uint32_t time) override;
    void UngrabPointer(uint32_t time) override;
    bool GrabKeyboard(NativeWindow window, uint32_t) override;
    void UngrabKeyboard(uint32_t) override { m_keyboardGrab = 0; }
    void SetInputFocus(NativeWindow window, uint32_t) override { m_focus = window; }
    void SetCursorShape(NativeWindow, unsigned shape) override { m_cursorShape = shape; }
    void Raise(NativeWindow window) override;
    void SetTitle(NativeWindow window, const std::string& utf8) override { m_titles[window] = utf8; }
    void SetToolWindow(NativeWindow window, bool tool) override { m_toolWindows[window] = tool; }
    std::string Title(NativeWindow window) const { return m_titles.count(window) ? m_titles.at(window) : ""; }
    bool IsToolWindow(NativeWindow window) const { return m_toolWindows.count(window) && m_toolWindows.at(window); }
    // The window manager asks the top-level to close (its close box).
    void RequestClose(NativeWindow window);
    // The window manager gives the top-level another size (full screen, a drag of its frame).
    void ManagerResize(NativeWindow window, int width, int height);
    bool KeyTyping(unsigned long keysym, unsigned& keycode, unsigned& level, unsigned long& level0) override;
    void HeldKeys(std::vector<HeldKey>& held) override;
    POINT QueryPointer() override { return m_pointer; }
    void WarpPointer(POINT screen) override;
    void SetPointerHidden(bool hidden) override { m_pointerHidden = hidden; }
    RECT WorkArea() override { return m_workArea; }
    bool NextEvent(RawEvent& event) override;
    bool InputPending() override;
    void Sync() override {}
    int EventFd() const override { return -1; }
    NativeWindow FocusHolder() override { return m_focus; }
    ClipboardBackend* Clipboard() override { return &m_clipboard; }
    HeadlessClipboard& Clipboards() { return m_clipboard; }
    void AcceptDrops(NativeWindow window, bool on) override;
    void AnswerDrag(const RawEvent& request, bool accept) override;
    std::optional<std::string> ReadDraggedList(const RawEvent&) override;

    // A drag of another client, addressed to the window; positions on screen coordinates.
    void DragEnter(NativeWindow to, NativeWindow source, int version, bool offersFiles);
    void DragPosition(NativeWindow to, NativeWindow source, POINT root, uint32_t time);
    void DragLeave(NativeWindow to, NativeWindow source);
    void DragDrop(NativeWindow to, NativeWindow source, uint32_t time);
    // What the source gives for its file list (empty: no answer).
    void SetDraggedList(std::optional<std::string> list) { m_draggedList = std::move(list); }
    struct DragAnswer {
        RawKind kind; // DragPosition: a status; DragDrop: finished
        NativeWindow source;
        bool accept;
        bool operator==(const DragAnswer&) const = default;
    };
    const std::vector<DragAnswer>& DragAnswers() const { return m_dragAnswers; }
    int DraggedListReads() const { return m_draggedListReads; }
    bool AcceptsDrops(NativeWindow window) const { return m_dropWindows.count(window) != 0; }

    // A window of someone else (a host's), as a parent for ours.
    NativeWindow CreateForeign(const RECT& rect);
    void KillForeign(NativeWindow window); // destroys it and what it holds, as a host would

    // The virtual pointer's state; a warp moves it as injected motion does.
    const std::vector<POINT>& Warps() const { return m_warps; }
    bool PointerHidden() const { return m_pointerHidden; }
    void SetWorkArea(const RECT& r) { m_workArea = r; }

    // Injected input, on screen coordinates.
    void MoveTo(POINT p, uint32_t time, unsigned state = 0);
    void Button(unsigned button, bool press, uint32_t time, unsigned state = 0);
    void Key(unsigned keycode, unsigned long keysym, bool press, uint32_t time, unsigned state = 0, int character = -1);
    // A key pressed or released while it types into another client: no event reaches us.
    void KeyElsewhere(unsigned keycode, unsigned long keysym, bool press);
    // The symbols a key types at levels 0 to 3, as a layout change does; the dispatcher
    // hears of it as of a server's mapping change.
    void MapKey(unsigned keycode, std::array<unsigned long, 4> levels);
    void BreakGrab();
    // Another client takes the keyboard focus (a click on a host's window): ours hears it
    // as a FocusOut of the window that held it.
    void FocusAway(NativeWindow to, uint32_t time);
    void Expose(NativeWindow window, const RECT& r);

    // The picture of a top window (0xAARRGGBB, its width per row), and its size.
    const std::vector<uint32_t>& Picture(NativeWindow top) const;
    RECT Geometry(NativeWindow window) const;
    // The screen's pixels over area (0xFFRRGGBB rows): the shown top windows, later ones
    // above, black where none is.
    std::vector<uint32_t> ScreenPicture(const RECT& area) const;
    bool Exists(NativeWindow window) const { return m_windows.count(window) != 0; }
    bool Visible(NativeWindow window) const;
    NativeWindow Parent(NativeWindow window) const;
    void SetScreenRect(const RECT& r) { m_screen = r; }
    NativeWindow Grabbed() const { return m_grab; }
    NativeWindow KeyboardGrabbed() const { return m_keyboardGrab; }
    NativeWindow Focus() const { return m_focus; }
    unsigned CursorShape() const { return m_cursorShape; }

private:
    struct Window {
        NativeWindow parent = 0;
        RECT rect;
        bool visible = false;
        bool popup = false;
        std::vector<uint32_t> picture; // top windows only
    };

    NativeWindow TopOf(NativeWindow window) const;
    bool Viewable(NativeWindow window) const;
    NativeWindow WindowAt(POINT p) const;
    NativeWindow DeepestAt(NativeWindow window, POINT p) const;
    void Cross(uint32_t time, unsigned state);
    void Queue(RawEvent event);
    void SizePicture(NativeWindow window);

    std::map<NativeWindow, Window> m_windows;
    std::vector<NativeWindow> m_order; // creation order; later windows lie above
    std::deque<RawEvent> m_events;
    std::map<unsigned, unsigned long> m_heldKeys; // keycode, symbol
    std::map<unsigned, std::array<unsigned long, 4>> m_layout; // keycode, symbols by level
    NativeWindow m_next = 0x100;
    NativeWindow m_under = 0;
    NativeWindow m_grab = 0;
    NativeWindow m_keyboardGrab = 0;
    NativeWindow m_focus = 0;
    unsigned m_cursorShape = 0;
    POINT m_pointer{-1, -1};
    RECT m_screen{0, 0, 1280, 1024};
    std::vector<POINT> m_warps;
    bool m_pointerHidden = false;
    RECT m_workArea{0, 0, 1920, 1080};
    HeadlessClipboard m_clipboard;
    std::set<NativeWindow> m_dropWindows;
    std::map<NativeWindow, std::string> m_titles;
    std::map<NativeWindow, bool> m_toolWindows;
    std::optional<std::string> m_draggedList;
    std::vector<DragAnswer> m_dragAnswers;
    int m_draggedListReads = 0;
};
