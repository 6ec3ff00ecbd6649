#pragma once
// The window that shows a running schematic: in the plug-ins the root module's front
// panel inside the host's editor frame. It runs the engine's window tick (timer 101) and
// pending UI requests (timer 100), and paints through an off-screen surface under the
// engine's GUI mutex. The editing paths of the editor run mode come with editing.
#include "editor/CSchematicModifier.h"
#include "engine/modules/ISchematicControlParent.h"
#include "platform/window/CWnd.h"

// What saves a recovery copy of the edited schematic: the editor's host frame gives the
// window one, the plug-ins none. The save answers whether the copy was written.
class ISchematicRecoverySaver {
public:
    virtual ~ISchematicRecoverySaver() = default;
    virtual bool SaveRecoveryCopy() = 0;
    virtual void RecoveryEnded() = 0;
};

class CSchematicWnd : public CWnd, public ISchematicControlParent {
public:
    static constexpr UINT_PTR kCrashReportTimer = 5;
    static constexpr UINT_PTR kAnimationTimer = 100;
    static constexpr UINT_PTR kEngineTickTimer = 101;
    // The notification (WM_NOTIFY id) that asks the window to rebuild its buffers.
    static constexpr WPARAM kRebuildBuffersNotify = 999;

    CSchematicWnd();
    ~CSchematicWnd() override;

    CSchematicModifier& GetModifier() { return m_modifier; }
    CSynth* GetEngine() const { return m_modifier.GetEngine(); }
    void SetEditFlag(bool on) { m_editFlag = on; }
    void SetBrowseFlag(bool on) { m_browseFlag = on; }
    void SetBuffersStale() { m_buffersStale = true; }
    // Not owned; null for none.
    void SetRecoverySaver(ISchematicRecoverySaver* saver) { m_recoverySaver = saver; }
    ISchematicRecoverySaver* GetRecoverySaver() const { return m_recoverySaver; }

    void StartRefreshTimer();
    void StopRefreshTimer();

    // Repaints at once, on the window thread (the GUI mutex is taken here where said).
    void Redraw();                          // the whole client; takes the GUI mutex
    void RedrawArea(const RECT& r);         // takes the GUI mutex; only r reaches the screen
    void RedrawInstance(CInst* component);  // the caller holds the GUI mutex or runs the tick
    void RedrawInstanceArea(CInst* component, const RECT& r);
    void RecreateBuffers() { m_buffersStale = false; }

    // Paints the client area into the surface: the view of r, or of everything.
    void PaintTo(Gdiplus::Graphics* graphics, const RECT* r);

    virtual void DrawOverlay(Gdiplus::Graphics&) {}
    // The window's tooltip: shown with its text over a rectangle of client pixels, or
    // hidden. The tooltip window itself comes with label editing; until then nothing shows.
    virtual void ShowHoverTip(const CString&, const RECT&) {}
    virtual void HideHoverTip() {}

    const MessageMap* GetMessageMap() const override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // A WM_COMMAND while a menu handler waits goes to the handler after the window's own
    // processing; the handler is then forgotten.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Mouse input to the front panels (CSchematicWndMouse.cpp). Client points. While the
    // window has child windows (an in-place editor, a component's edit box) moves change
    // nothing: answers their number then, else 0.
    size_t ProcessMouseMove(WPARAM flags, POINT point, bool filterRepeats);
    // The move handling at the pointer's position, repeats not filtered.
    void RefreshHover();

    // The cursor and the tooltip for the thing under the client point (CSchematicWndHover.cpp).
    void UpdateHoverInfo(POINT client);
    // The cursor id the last hover update chose (CursorTable.h).
    unsigned GetHoverCursorId() const { return m_cursorId; }
    // The cursor for a panel's hover answer kind (PanelHitInfo::cursor).
    static unsigned CursorForHitKind(int kind);

    // ISchematicControlParent.
    bool ShowContextMenu(ITrackPopupMenu* handler, POINT clientPoint, CMenu* popup) override;
    CWnd* GetHostWindow() override { return this; }
    std::unique_ptr<IInPanelEditWindow> CreateInPanelEdit(const InPanelEditRequest& request,
                                                          IInPanelEditEvents* events) override;

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return 0; }
    LRESULT OnSetFocus(WPARAM previous, LPARAM);
    LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
    LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
    LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
    LRESULT OnRButtonDown(WPARAM flags, LPARAM point);
    LRESULT OnRButtonUp(WPARAM flags, LPARAM point);
    LRESULT OnRButtonDblClk(WPARAM flags, LPARAM point);
    LRESULT OnMouseMove(WPARAM flags, LPARAM point);
    LRESULT OnMouseWheel(WPARAM flagsAndDelta, LPARAM screenPoint);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnKillFocus(WPARAM next, LPARAM);
    // TRUE at once for this window: the hover update sets the cursor, default processing
    // would put the arrow back.
    LRESULT OnSetCursor(WPARAM window, LPARAM);
    // The notifications of editors that components embed in the window.
    LRESULT OnNotify(WPARAM id, LPARAM header);
    // The component under a grid point of the view: in run-time panel mode only modules.
    CInst* HitTest(const Gdiplus::PointF& grid) const;
    // The component, when it still belongs to the shown module; else null.
    CInst* Live(CInst* component) const;
    // One mouse event to the component at the grid point; answers whether a panel used it.
    bool Deliver(CInst* component, int kind, const Gdiplus::PointF& grid, float wheel = 0);
    Gdiplus::PointF GridPoint(POINT client) const;
    // A double-click on a panel item: the press kind, then the double-click kind; no
    // capture and no GUI mutex.
    void DoubleClick(LPARAM point, int downKind, int doubleKind);
    // The focus goes back to the window that had it, in run-time panel mode.
    void HandFocusBack();
    LRESULT OnKeyDown(WPARAM vk, LPARAM);
    LRESULT OnKeyUp(WPARAM vk, LPARAM);
    // The key, its repeat count and flags to the engine's key path, under the GUI mutex.
    void PassKeyToEngine(WPARAM vk, LPARAM data, bool down);
    RECT ComponentRect(CInst* component) const;
    // The component alone over the canvas fill, straight to the screen inside r.
    void PaintComponentArea(CInst* component, const RECT& r);

    CSchematicModifier m_modifier{this};
    UINT_PTR m_animationTimer = 0;
    UINT_PTR m_engineTickTimer = 0;
    UINT_PTR m_crashReportTimer = 0;
    bool m_buffersStale = false;
    bool m_editFlag = true;
    bool m_browseFlag = true;
    CWnd* m_focusReturn = nullptr;
    ISchematicRecoverySaver* m_recoverySaver = nullptr;
    ITrackPopupMenu* m_menuHandler = nullptr; // from ShowContextMenu to its WM_COMMAND

    // The mouse state of the window.
    int m_dragMode = 0;
    bool m_buttonDown = false;
    bool m_leaveTracking = false;
    bool m_panelReleased = false;
    POINT m_mouseDownPoint{0, 0};
    POINT m_lastPoint{0, 0};
    POINT m_previousPoint{0, 0};
    // The last point the repeat filter saw, per window: a point shared by all windows would
    // drop the first move in another window at the same client point.
    POINT m_filteredPoint{-32768, -32768};
    CInst* m_pressed = nullptr;
    CInst* m_hovered = nullptr;
    // A left press came while another window had the keyboard focus; a paint consumes it.
    bool m_clickActivation = false;
    // A context menu of this window was shown; the next left press clears it and redraws.
    bool m_menuShown = false;
    unsigned m_cursorId = 0;
};
