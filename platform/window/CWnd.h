#pragma once
// A window of ours: a child of one of our windows or of a foreign window (a host's), or a
// popup over everything. Messages reach WindowProc, which walks the message maps of the
// class and its bases and falls back to default processing. Every call runs on the window
// thread (see WindowLayer).
#include "platform/mfc/CString.h"
#include "platform/window/WindowSurface.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CFrameWnd;
class CWnd;

struct MessageMapEntry {
    UINT message;
    LRESULT (CWnd::*handler)(WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* base;
    const MessageMapEntry* entries;
    size_t count;
};

// One message-map row for a handler of a class derived from CWnd.
template <class T, LRESULT (T::*Handler)(WPARAM, LPARAM)>
constexpr MessageMapEntry OnMessage(UINT message)
{
    return {message, static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(Handler)};
}

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // rect is in the parent's client coordinates (a popup's on the screen). Sends WM_CREATE
    // (-1 from it destroys the window and fails) and WM_SIZE.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT classStyle = 0);
    // A top-level window of ours that the window manager frames, hidden; rect on the
    // screen, its client size. WM_CLOSE comes when the manager asks it to close.
    BOOL CreateTopLevel(const RECT& rect, UINT classStyle = 0);
    // A top-level's title (Windows-1252) and taskbar button.
    void SetWindowText(const CString& text);
    CString GetWindowText() const { return m_text; }
    void SetTaskbarButton(bool shown);
    // A child of a window that is not ours; FALSE when that window is gone.
    BOOL CreateInForeign(NativeWindow parent, DWORD style, const RECT& rect, UINT classStyle = 0);
    BOOL DestroyWindow();
    // Deletes the window. While it is handling a message (a modal loop one of its handlers
    // runs, a menu's, is where a host's closing of its editor reaches it), it is destroyed
    // now and deleted when its outermost handler returns, so no handler on the stack
    // touches freed memory.
    static void Dispose(std::unique_ptr<CWnd> window);
    bool IsWindow() const { return m_native != 0; }
    NativeWindow Native() const { return m_native; }

    BOOL ShowWindow(int command);
    bool IsWindowVisible() const;
    BOOL SetWindowPos(int x, int y, int width, int height, UINT flags);
    // A new parent of ours; null: the root, unmapped.
    CWnd* SetParent(CWnd* parent);
    BOOL SetForeignParent(NativeWindow parent);
    CWnd* GetParent() const { return m_parent; }
    // The outermost frame window of ours among this window and its parents; null when
    // none is (a window inside a host's window has none) (CFrameWnd.cpp).
    CFrameWnd* GetTopLevelFrame() const;
    // Our windows made as children of this one that still exist.
    size_t GetChildWindowCount() const { return m_children.size(); }

    RECT GetClientRect() const { return {0, 0, m_rect.Width(), m_rect.Height()}; }
    RECT GetWindowRect() const { return m_rect; } // in the parent's coordinates
    void ClientToScreen(POINT* p) const;
    void ScreenToClient(POINT* p) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // WM_TIMER timers of this window, over the UI thread's; DestroyWindow kills them all.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);
    // Whether the window's timer of that id is set (and not killed since).
    bool HasTimer(UINT_PTR id) const { return m_timers.count(id) != 0; }
    // How often the window's timer of that id has fired in the window's life.
    uint64_t TimerFireCount(UINT_PTR id) const;

    void InvalidateRect(const RECT* rect, BOOL erase = FALSE);
    void ValidateRect(const RECT* rect);
    bool HasUpdate() const { return !m_update.IsEmpty(); }
    RECT GetUpdateRect() const { return m_update; }

    CWnd* SetCapture();
    // A capture among our windows only: no server grab (see WindowDispatcher::SetCapture).
    CWnd* SetLocalCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    BOOL TrackMouseLeave();
    // Shows the cursor of the id (CursorTable.h) over this window; an id without a cursor
    // shows the arrow and answers FALSE.
    BOOL SetCursor(unsigned cursorId);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Answers TRUE when the message was consumed; the dispatcher asks this window and then
    // its parents before delivering input.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual const MessageMap* GetMessageMap() const;

    // For the paint scopes and the dispatcher.
    WindowSurface& Surface() { return m_surface; }
    RECT TakeUpdateRect();
    void FlushSurface(const RECT& r);
    UINT ClassStyle() const { return m_classStyle; }
    void NativeGone(); // a host destroyed the window's parent
    // The server's size of a top-level made by CreateTopLevel (a window manager's
    // resize): the window takes it and repaints, as after SetWindowPos; its own size, and
    // any size of another window, change nothing.
    void FollowNativeSize(int width, int height);

protected:
    // Default processing of the message being handled.
    LRESULT Default();
    static const MessageMap* BaseMessageMap();

private:
    BOOL CreateNative(NativeWindow parent, bool popup, DWORD style, const RECT& rect, UINT classStyle,
                      bool managed = false);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void TearDown(bool destroyNative);
    void Resized();
    void LoseFocusWithin();

    NativeWindow m_native = 0;
    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    RECT m_rect;
    bool m_visible = false;
    bool m_managed = false; // made by CreateTopLevel: the window manager may size it
    UINT m_classStyle = 0;
    RECT m_update;
    std::set<UINT_PTR> m_timers;
    std::map<UINT_PTR, uint64_t> m_timerFires;
    std::vector<MSG> m_current; // the messages being handled, innermost last
    bool m_deleteWhenIdle = false; // Dispose came while a message was being handled
    WindowSurface m_surface;
    CString m_text;
};
