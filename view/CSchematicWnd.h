#pragma once
// The window that shows a running schematic: in the plug-ins the root module's front
// panel inside the host's editor frame. It runs the engine's window tick (timer 101) and
// pending UI requests (timer 100), and paints under the engine's GUI mutex through two
// off-screen surfaces: the schematic layer alone, kept while drags run, and the finished
// view with the editing overlays (CSchematicWndPaint.cpp, CSchematicWndOverlays.cpp,
// CSchematicWndReadout.cpp). The editing paths of the editor run mode come with editing.
#include "components/gui/CLabelEdit.h"
#include "components/gui/CToolTip.h"
#include "components/gui/draw/COffscreenBitmap.h"
#include "editor/CAction.h"
#include "editor/CPanelEditor.h"
#include "editor/CSchematicModifier.h"
#include "editor/CUndoStack.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/CStateData.h"
#include "engine/modules/ISchematicControlParent.h"
#include "platform/window/COleDropTarget.h"
#include "platform/window/CWnd.h"
#include "view/CCodeEditorSession.h"
#include "view/IToolboxTarget.h"
#include "view/SchematicPaintState.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What saves a recovery copy of the edited schematic: the editor's host frame gives the
// window one, the plug-ins none. The save answers whether the copy was written.
class ISchematicRecoverySaver {
public:
    virtual ~ISchematicRecoverySaver() = default;
    virtual bool SaveRecoveryCopy() = 0;
    virtual void RecoveryEnded() = 0;
};

class CLMBitmap;
class CMenu;
class CSchematicDropTarget;
struct EditNotifyRecord;
struct CodeNotifyRecord;

class CSchematicWnd : public CWnd, public ISchematicControlParent, public ISchematicView, public IToolboxTarget {
public:
    static constexpr UINT_PTR kCrashReportTimer = 5;
    static constexpr UINT_PTR kAnimationTimer = 100;
    static constexpr UINT_PTR kEngineTickTimer = 101;
    // One shot: the end of the selection's flash.
    static constexpr UINT_PTR kFlashTimer = 103;
    // The notification (WM_NOTIFY id) that asks the window to rebuild its buffers.
    static constexpr WPARAM kRebuildBuffersNotify = 999;
    // Posted when a code editor's edit ended: the editing window closes.
    static constexpr UINT kCloseCodeEditorMessage = WM_USER + 0x31;

    CSchematicWnd();
    ~CSchematicWnd() override;

    CSchematicModifier& GetModifier() { return m_modifier; }
    CPanelEditor& GetPanelEditor() { return m_panelEditor; }
    CSynth* GetEngine() const { return m_modifier.GetEngine(); }
    void SetEditFlag(bool on) { m_editFlag = on; }
    void SetBrowseFlag(bool on) { m_browseFlag = on; }
    void SetBuffersStale() { m_buffersStale = true; }
    // Not owned; null for none.
    void SetRecoverySaver(ISchematicRecoverySaver* saver) { m_recoverySaver = saver; }
    ISchematicRecoverySaver* GetRecoverySaver() const { return m_recoverySaver; }
    bool AreBuffersStale() const { return m_buffersStale; }
    int GetDragMode() const { return m_dragMode; }
    void SetDragMode(int mode) { m_dragMode = mode; }
    SchematicDragState& DragState() { return m_drag; }
    SchematicHoverState& HoverState() { return m_hover; }

    void StartRefreshTimer();
    void StopRefreshTimer();

    // Repaints at once, on the window thread.
    // Rebuilds both buffers and shows them; takes the GUI mutex.
    void Redraw() override;
    // Composes the view again and shows the rectangle's part (negative sizes mirror it, a
    // size of 0 does nothing); takes the GUI mutex.
    void RedrawArea(const RECT& r);
    // One component's area, or part of it, straight to the screen through a bitmap of that
    // size; the buffers are rebuilt by the next paint. Dropped while a drag of modes 1 to 6
    // draws the screen itself. The caller holds the GUI mutex or runs the engine tick.
    void RedrawInstance(CInst* component);
    void RedrawInstanceArea(CInst* component, const RECT& r);
    // The strips beside a component where its connectors and their labels show; limit
    // keeps each strip within 25 grid squares of the component.
    void RedrawConnectorAreas(CInst* component, bool limit);
    // Rebuilds both buffers without showing them.
    void RecreateBuffers() override;
    // Drops the front-panel editing state: the panel editor points at no panel.
    void ResetControlArea() override { m_panelEditor.ResetHandles(); }
    // After a jump along the module path: the hover refreshed, then a redraw.
    void OnPathJump() override;
    void StartFlashTimer(unsigned milliseconds) override;
    const CWnd* GetViewWindow() const override { return this; }
    RECT GetViewClientRect() const override { return GetClientRect(); }
    CPanelEditor* GetViewPanelEditor() override { return &m_panelEditor; }
    void RepaintSelection();
    void RepaintAutoLinks();
    // The candidates' areas repainted without them; the list stays.
    void HideAutoLinks();
    void RepaintLabelEditTarget();
    // The whole canvas of the shown module, drawn instead of the schematic while panning.
    void MakePanSnapshot();
    void DropPanSnapshot() { m_panSnapshot.reset(); }
    const Gdiplus::Bitmap* GetPanSnapshot() const { return m_panSnapshot.get(); }

    // Composes the whole picture into graphics; r limits only the part of the kept
    // schematic layer copied while a drag runs.
    void PaintTo(Gdiplus::Graphics* graphics, const RECT* r);
    // The editing overlays (editor run modes), then DrawOverlay.
    void DrawOverlays(Gdiplus::Graphics& graphics);
    // The box behind the label-edit target's name or connector label.
    void DrawLabelEditBox(Gdiplus::Graphics& graphics, bool editing);
    // The hover pictures of a connector and of a link, with their value readouts
    // (CSchematicWndReadout.cpp).
    void DrawConnectorHover(Gdiplus::Graphics& graphics);
    void DrawLinkHover(Gdiplus::Graphics& graphics);
    void DrawValueReadout(Gdiplus::Graphics& graphics, float opacity);
    // Client pixels; empty without a hovered connector.
    Gdiplus::RectF GetConnectorRect() const;
    Gdiplus::RectF GetConnectorReadoutRect() const;
    Gdiplus::RectF GetLinkReadoutRect() const;
    static Gdiplus::ARGB GetReadoutColour(const CConnectorBase* connector, float opacity);

    // What the window's owner draws over everything (nothing here).
    virtual void DrawOverlay(Gdiplus::Graphics&) {}
    // The window's tooltip: shown with its text over a rectangle of client pixels once the
    // pointer rests there, or hidden.
    virtual void ShowHoverTip(const CString& text, const RECT& r);
    virtual void HideHoverTip();
    const CToolTip& GetToolTip() const { return m_toolTip; }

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

    // ---- Lifetime, focus, recovery and auto-link timers (CSchematicWndLifetime.cpp,
    // CSchematicWndTimers.cpp) ----
    static constexpr UINT_PTR kAutoLinkDelayTimer = 1; // "Complete Delay" after a change
    static constexpr UINT_PTR kAutoLinkFlashTimer = 2; // the candidates blink
    static constexpr UINT_PTR kAutoLinkMakeTimer = 3;  // the candidates become links
    static constexpr UINT_PTR kRecoveryTimer = 102;
    // The schematic window that last took the keyboard focus, and (editor) the window that
    // lost the focus to it; null once that window is gone, in every run mode.
    static CSchematicWnd* GetActiveSchematicWindow();
    static const CWnd* GetLastFocusWindow();
    // Timer 102 at "Recovery Save Frequency" seconds unless it runs or a save is under way;
    // clears the action-running flag.
    void StartRecoveryTimer();
    void StopRecoveryTimer();
    // As StopRecoveryTimer; in the editor the saver then hears that recovery ended.
    void EndRecovery();
    bool IsRecoveryTimerRunning() const { return m_recoveryTimer != 0; }
    // While set, a recovery tick saves nothing (an action runs, or none ran since the last
    // save).
    void SetActionRunning(bool on) { m_actionRunning = on; }
    bool IsActionRunning() const { return m_actionRunning; }
    // True while the recovery saver works.
    bool IsRecoverySaving() const { return m_recoverySaving; }
    // The timer part of the auto-link update: the count from 0 and, with "Auto Complete"
    // on, timer 1 at "Complete Delay".
    void RestartAutoComplete();
    // Stops whichever of timers 1 to 3 runs and starts id with the period.
    void StartAutoLinkTimer(UINT_PTR id, UINT periodMs);
    // Empties the pending links and the candidates, stops timers 1 to 3, the count to 0.
    void CancelAutoLink();
    // 0, or the id of the one of timers 1 to 3 that runs.
    UINT_PTR GetAutoLinkTimer() const { return m_autoLinkTimer; }
    const std::vector<CLinkCandidate>& GetPendingLinks() const { return m_pendingLinks; }
    // Turns the pending links into link actions, the second on flagged: made at once and
    // kept as provisional links in provisional mode, else performed; the list empties.
    // A link made turns provisional mode on.
    void CreatePendingLinks();
    // A new view origin after the shown module's zoom changed from oldZoom to newZoom: the
    // client centre (or the selection) keeps its place.
    void OnZoomChanged(float oldZoom, float newZoom) override;
    // The middle button's view reset: the default zoom at the canvas origin.
    void GoHome();

    // ---- Status and hover texts (CSchematicWndHover.cpp) ---------------------------------
    // The status record (SchematicStatusRecord.h) to the frame of ours the window stands
    // in; nothing without one: in a plug-in the top level is the host's.
    void SendStatusTexts(const CString& hint, const CString& title);
    // Where a walk over wireless partners stands, for the selection's status texts.
    struct WirelessWalkStatus {
        int partners = 0;  // the anchor's partner count
        int position = 0;  // the current component's among them from 1; 0: the anchor
        bool anchorIsInput = false;
    };
    // Set while a walk runs; empty otherwise.
    void SetWirelessWalkStatus(const std::optional<WirelessWalkStatus>& walk) { m_wirelessWalk = walk; }
    // Whether the screen point lies over the attached toolbox's item list.
    bool IsOverToolbox(POINT screen) const;

private:
    // The hover table's parts: each sets the cursor and may set the texts.
    struct HoverTexts;
    bool HoverByDragMode(POINT client, HoverTexts& out) const;
    void HoverOverLink(POINT client, const Gdiplus::PointF& module, HoverTexts& out) const;
    void HoverOverComponent(POINT client, HoverTexts& out) const;
    bool HoverOverEditedPanel(const CInstHandle& c, const Gdiplus::PointF& module, HoverTexts& out) const;
    bool HoverOverLabels(const CInstHandle& c, const Gdiplus::PointF& module, HoverTexts& out) const;
    void HoverOverEditedComponent(const CInstHandle& c, HoverTexts& out) const;
    void SelectionStatus(HoverTexts& out) const;
    void ShowTip(const HoverTexts& texts);
    std::optional<WirelessWalkStatus> m_wirelessWalk;

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return 0; }
    LRESULT OnSize(WPARAM, LPARAM);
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
    // Another window took the pointer while a left press was on (a popup list a panel
    // opened takes it, and the release with it).
    LRESULT OnCaptureChanged(WPARAM, LPARAM taker);
    // A press whose release went to another window ends as a release at the last point.
    void EndTakenPress();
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
    // Painting (CSchematicWndPaint.cpp).
    // The buffers follow the client size.
    void SizeBuffers();
    // Drags of these modes draw over the kept schematic layer.
    bool KeepsSchematicLayer() const;
    bool RepaintsDropped() const;
    void PaintPanSnapshot(Gdiplus::Graphics& target, const Gdiplus::RectF& r);
    // The component rendered alone into a bitmap of r's size, with the overlays, then
    // drawn at r's corner.
    void PaintComponentArea(CInst* component, const RECT& r);
    // View rectangle to client pixels, each value rounded half away from zero.
    RECT ToClientRect(const Gdiplus::RectF& view) const;
    RECT CandidateRect(const CLinkCandidate& candidate) const;
    // Overlays (CSchematicWndOverlays.cpp).
    void DrawActionHover(Gdiplus::Graphics& g);
    void DrawLinkDrag(Gdiplus::Graphics& g);
    void DrawBend(Gdiplus::Graphics& g);
    void DrawRubberBand(Gdiplus::Graphics& g, const Gdiplus::RectF& band);
    void DrawCandidates(Gdiplus::Graphics& g);
    // Readouts (CSchematicWndReadout.cpp).
    void DrawReadoutFrame(Gdiplus::Graphics& g, CConnectorBase* connector, bool withHeader, const Gdiplus::PointF& anchor,
                          Gdiplus::RectF& content, Gdiplus::RectF& box, Gdiplus::ARGB fill, Gdiplus::ARGB header);
    Gdiplus::ARGB PaintValueText(Gdiplus::Graphics& g, CConnectorBase* c, float opacity, const Gdiplus::PointF& a,
                                 Gdiplus::RectF& box);
    Gdiplus::ARGB PaintColour(Gdiplus::Graphics& g, CConnectorBase* c, float opacity, const Gdiplus::PointF& a,
                              Gdiplus::RectF& box);
    Gdiplus::ARGB PaintBitmap(Gdiplus::Graphics& g, CConnectorBase* c, float opacity, const Gdiplus::PointF& a,
                              Gdiplus::RectF& box);
    Gdiplus::ARGB PaintBoolean(Gdiplus::Graphics& g, CConnectorBase* c, float opacity, const Gdiplus::PointF& a,
                               Gdiplus::RectF& box);
    template <class Sample>
    Gdiplus::ARGB PaintStream(Gdiplus::Graphics& g, CConnectorBase* c, float opacity, const Gdiplus::PointF& a,
                              Gdiplus::RectF& box);

    CSchematicModifier m_modifier{this};
    CPanelEditor m_panelEditor;
    UINT_PTR m_animationTimer = 0;
    UINT_PTR m_engineTickTimer = 0;
    UINT_PTR m_crashReportTimer = 0;
    bool m_buffersStale = false;
    COffscreenBitmap m_viewBuffer;
    COffscreenBitmap m_schematicBuffer;
    std::unique_ptr<Gdiplus::Bitmap> m_panSnapshot;
    SchematicDragState m_drag;
    SchematicHoverState m_hover;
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
    bool m_pressTaken = false;
    // A left press came while another window had the keyboard focus; a paint consumes it.
    bool m_clickActivation = false;
    // A context menu of this window was shown; the next left press clears it and redraws.
    bool m_menuShown = false;
    unsigned m_cursorId = 0;

    // ---- Lifetime, focus, recovery and auto-link timers ----
    LRESULT OnMButtonDown(WPARAM flags, LPARAM point);
    LRESULT OnHScroll(WPARAM codeAndPosition, LPARAM);
    LRESULT OnVScroll(WPARAM, LPARAM);
    // Steps 2 and 3 of a focus arrival in the editor run modes; false when the focus came
    // back from the last focus window (nothing more to do).
    bool TakeEditorFocus(CWnd* previous);
    void ForgetHoverOnFocusLoss();
    void OnRecoveryTimer();
    void OnAutoLinkTimer(UINT_PTR id);
    // Timer 100's hover phases and the repaint of what they change.
    void AnimateHover();
    UINT_PTR m_recoveryTimer = 0;
    bool m_actionRunning = false;
    bool m_recoveryBusy = false;   // the recovery tick works
    bool m_recoverySaving = false; // the saver works
    UINT_PTR m_autoLinkTimer = 0;
    std::vector<CLinkCandidate> m_pendingLinks;

    // ---- File drags from other programs (CSchematicWndDrop.cpp) --------------------------
public:
    // Client points. The component under the point hears the drag; the answers are the
    // drop effect, and whether the drop was taken.
    DROPEFFECT OnFilesDragEnter(COleDataObject* data, DWORD keyState, POINT client);
    DROPEFFECT OnFilesDragOver(COleDataObject* data, DWORD keyState, POINT client);
    BOOL OnFilesDrop(COleDataObject* data, DROPEFFECT effect, POINT client);
    void OnFilesDragLeave();
    // The component that hears the file drag (empty for none) and whether it took the
    // last event.
    const CInstHandle& GetFileDragTarget() const { return m_fileDragTarget; }
    bool FileDragTargetAccepts() const { return m_fileTargetAccepts; }
    // Dropped data no component took, made into components where editing is allowed: each
    // dropped module file, text file or image one component at the client point, inserted
    // one drop action each; whether any was inserted.
    virtual bool InsertDroppedData(COleDataObject* data, POINT client);

private:
    void RegisterDropTarget();
    // A client point in canvas pixels.
    Gdiplus::PointF DragPoint(POINT client) const;
    void UpdateFileDragTarget(const Gdiplus::PointF& canvas, const COleDataObject* data);
    // One file-drag event of the kind to the target; whether it took it.
    bool SendFileDrag(int kind, const Gdiplus::PointF& canvas);
    std::unique_ptr<CSchematicDropTarget> m_dropTarget;
    LRESULT OnDestroy(WPARAM, LPARAM);
    CToolTip m_toolTip{this};
    std::vector<CString> m_draggedFiles;
    CInstHandle m_fileDragTarget;
    bool m_fileTargetAccepts = false;

    // ---- Keys and commands (CSchematicWndKeys.cpp, CSchematicWndCommands.cpp) ----------
public:
    // The context menus' commands: a front-panel item's drawing order, a link's bend points.
    static constexpr UINT kCommandGuiItemForward = 17005;
    static constexpr UINT kCommandGuiItemToFront = 17006;
    static constexpr UINT kCommandGuiItemBackward = 17007;
    static constexpr UINT kCommandGuiItemToBack = 17008;
    static constexpr UINT kCommandLinkAddPoint = 17013;
    static constexpr UINT kCommandLinkToggleStraightEnd = 17014;
    static constexpr UINT kCommandLinkDelete = 17015;
    static constexpr UINT kCommandLinkRemovePoint = 17016;
    static constexpr UINT kCommandLinkStraighten = 17017;

    // What a keyboard move of the selection does: the delta of the components (module
    // pixels; 0 on an axis where the selection would leave the canvas) and the view origin
    // after it (scrolled by 1.5 squares when the selection stands beyond the client).
    struct SelectionNudge {
        Gdiplus::PointF delta;
        Gdiplus::PointF origin;
    };
    // bounds: the selection in module pixels; client: the client rectangle.
    static SelectionNudge ComputeSelectionNudge(WPARAM key, const Gdiplus::RectF& bounds,
                                                const Gdiplus::PointF& origin, const RECT& client, float zoom);
    // The move of front-panel items for an arrow key, in view pixels: a square, an eighth
    // with ctrl, or (shift without ctrl) to the previous or next whole grid line from the
    // item's origin in grid squares.
    static Gdiplus::PointF ComputeGuiItemNudge(WPARAM key, const Gdiplus::PointF& itemOrigin, float zoom, bool ctrl,
                                               bool shift);
    // The window operations of the editing keys.
    void ClearSelectionAndWalk();
    bool GoUpLevel();
    bool GoDownLevel();
    void NudgeSelection(WPARAM key);
    void NudgeGuiItems(WPARAM key);
    bool InsertByShortcut(int typeId);
    bool IsComponentNudge() const { return m_componentNudge; }
    bool IsKeyboardNudge() const { return m_drag.keyboardNudge; }
    // The link a link's context menu was opened for (not owned; null for none).
    void SetContextLink(CLink* link) { m_contextLink = link; }
    CLink* GetContextLink() const { return m_contextLink; }

    // The single selected module's inside shown, as Page Down does; false with anything
    // else selected.
    virtual bool MoveIntoModule();
    // What the keys and commands ask of editing (the actions in CSchematicWndActions.cpp);
    // until their parts come no clipping is made and no dialog opens.
    virtual void PerformAction(std::unique_ptr<CAction> action);
    virtual bool IsEditingAllowed();
    virtual CInst* CreateComponentForKind(POINT point, int kind);
    virtual void InsertHandles(const std::vector<CInstHandle>& handles);
    // Shift with C, D, F or X (the key): a picture of the selected part of the schematic.
    virtual void MakeClipping(WPARAM key);
    // The trigger-limit dialog, applied to this window's engine.
    virtual void OpenTriggerLimitDialog();
    // The toolbox's selection view of the selection on, or (the same selection again, or
    // none) off and back on.
    virtual void ToggleToolboxSelectionView();
    // The link drag follows the modifier keys at once (CSchematicWndLinks.cpp): client
    // points, the one before and the current end.
    virtual void OnLinkDrag(const Gdiplus::PointF& previous, const Gdiplus::PointF& point);
    // The toolbox's component type for a key; -1 for none.
    virtual int GetTypeForShortcutKey(WPARAM key) const;
    void DeleteSelection();
    void ClearPanelLinks();
    void DeleteHoveredLink(CLink* link);

private:
    LRESULT OnCommand(WPARAM id, LPARAM);
    // The edit-mode table; false when the handler returns at once.
    bool EditKey(WPARAM vk, LPARAM data);
    bool ArrowKey(WPARAM vk);
    // The key to the engine and, unless it repeats, the hover refresh.
    void FinishKeyDown(WPARAM vk, LPARAM data);
    void AskClearModuleNumbers();
    void ReorderGuiItem(int order);
    void OnLinkAddPoint();
    void OnLinkToggleStraightEnd();
    void OnLinkRemovePoint();
    void OnLinkStraighten();
    // After a link command: both buffers again and the whole window at once.
    void LinkRefresh();

    CLink* m_contextLink = nullptr;
    bool m_componentNudge = false;

    // ---- Actions and undo (CSchematicWndActions.cpp) -----------------------------------
public:
    CUndoStack& GetUndoStack() { return m_undoStack; }
    // The newest action taken back (or applied again), with the steps that follow an edit:
    // the wireless links, the components told, the modified state, the audio code and the
    // views. False, nothing done, when there is none.
    bool UndoLast();
    bool RedoLast();
    // A connector editor's command for the component: "*Delete" or "*Add" (with "$" the
    // action's flag is set), "*Name" edits the connector's label in place, "*MoveUp" and
    // "*MoveDn" move it where it can move; any other text does nothing. The index counts
    // the inputs first.
    void ApplyConnectorCommand(const CInstHandle& component, int index, const CString& command);
    void ChangeConnectorType(const CInstHandle& component, int index, int type);
    // The connector popup over the connector (combined index) at the screen point, through
    // the dialog service; its choice becomes the type change or connector command. An
    // answer the popup did not offer (a type the connector does not allow, an editing
    // command for a component without a connector list of its own) is ignored.
    void OpenConnectorPopup(const CInstHandle& component, int index, POINT screen);
    // The component's state from what it holds now to the new one, as an action.
    void RecordStateChange(CInst* component, std::unique_ptr<CStateData> state);
    // A code edit from before to after, performed holding the engine lock; an edit that
    // changes nothing makes no action.
    void RecordCodeChange(CInst* component, const CMultiLineStateData& before, const CMultiLineStateData& after);
    // An edit component's typing ended: one action when the text changed, then Tab opens
    // the next (with Shift the previous) edit.
    void OnEditCommit(const EditNotifyRecord& record);
    // ---- The components' code editors (CSchematicWndCodeEditors.cpp) -------------------
    // The editing window over the request's pixels for the component; false when none
    // opened. One at a time: an open one is finished and closed first.
    bool OpenCodeEditor(CInst* component, const CodeEditorRequest& request);
    bool IsCodeEditorOpen() const { return m_codeEditor != nullptr; }
    CWnd* GetCodeEditorWindow() const;
    // A running edit finished, then the window closed.
    void CloseCodeEditor();
    // The editing window of a component that goes closes without telling it.
    void ForgetCodeEditorComponent(CInst* component);
    // A code editor's edit ended: one undoable change when the states differ.
    void OnCodeCommit(const CodeNotifyRecord& record);
    // The selection's bounds in view pixels; empty when nothing is selected.
    Gdiplus::RectF GetSelectionBounds(bool withLabels) const;
    // While on (as the window starts), pending links become provisional links: made at
    // once and kept here until the drag that offered them ends.
    bool IsProvisionalMode() const { return m_provisionalMode; }
    void SetProvisionalMode(bool on) { m_provisionalMode = on; }
    const std::vector<std::unique_ptr<CAction>>& GetProvisionalLinks() const { return m_provisionalLinks; }
    // A candidate the auto-link machine offers, to become a link.
    void AddPendingLink(const CLinkCandidate& candidate) { m_pendingLinks.push_back(candidate); }

private:
    // Where an action acts: the synchronised module (or the one selected component) whose
    // copies get it too; empty for none.
    CInstHandle ActionLocation(const CAction& action) const;
    // The steps after actions ran (exactly one of the three flags set), in order.
    void FinishActions(const std::vector<CAction*>& actions, bool afterDo, bool afterRedo, bool afterUndo);
    // Under the engine lock, with the engine's tearing-down flag raised.
    void ClearUndoStack();

    LRESULT OnCloseCodeEditor(WPARAM, LPARAM);
    std::unique_ptr<CCodeEditorSession> m_codeEditor;
    CUndoStack m_undoStack;
    std::vector<std::unique_ptr<CAction>> m_provisionalLinks;
    bool m_provisionalMode = true;
    // ---- The toolbox (CSchematicWndToolbox.cpp): editor run modes only; the plug-ins
    // have none ------------------------------------------------------------------------
public:
    // Remembers the toolbox; a new non-null one is told to attach this window.
    void SetToolbox(ISchematicToolbox* toolbox) override;
    ISchematicToolbox* GetToolbox() const { return m_toolbox; }
    int GetInsertCount(IToolboxPlaceable* item) override;
    // Nothing unless editing is allowed: each item made at the modifier's running insert
    // position inside the client area, then all inserted as one drop action.
    void InsertItems(const std::vector<IToolboxPlaceable*>& items) override;
    // InsertItems from the drop point when it lies over the client area; whether an edit
    // was made.
    bool InsertItemsAt(const std::vector<IToolboxPlaceable*>& items, POINT screenPoint) override;
    // A module read from a toolbox module file, made at the point (module pixels); not yet
    // inserted. Empty without a toolbox or when the file does not read.
    CInstHandle CreateModuleFromFile(POINT point, const CString& path);
    // The item list repainted at once, with a toolbox attached.
    void RepaintToolboxPane();

private:
    // The toolbox's readout module for a negative kind, at (x + zoom, y - zoom).
    CInstHandle CreateReadoutForKind(POINT point, int kind, float zoom);
    // Each placed component that is no module: its item selected and its type recent.
    void ReportPlacedTypes(const std::vector<CInstHandle>& handles);
    // What the selection view shows while on, the components gone since left out; empty
    // while off.
    std::vector<CInstHandle> ToolboxSelectionViewList();

    ISchematicToolbox* m_toolbox = nullptr;
    // The selection view last asked for, and whether the toolbox shows it.
    std::vector<CInstHandle> m_toolboxCandidates;
    bool m_selectionViewOn = false;

    // ---- Editing by mouse: zoom and pan (CSchematicWndZoom.cpp); selecting, moving,
    // resizing and the label box (CSchematicWndSelect.cpp) ------------------------------
public:
    // Drag mode 1 from the current mode; the whole canvas is kept as a picture at zoom 4
    // or less.
    void BeginPan();
    // The view follows the pointer (client point) from the mouse-down point.
    void PanBy(POINT point);
    // Ends a running pan; the snapshot goes in any case.
    void EndPan();
    // The wheel's editor part at a client point: Ctrl zooms about it, else the view scrolls
    // (Shift in flags: sideways). False when the zoom is at its limit (nothing repainted).
    bool WheelView(WPARAM flags, float notches, POINT client);
    // The zoom one wheel step takes from z, 1 to 200.
    static int NextWheelZoom(int z, float notches);
    // In run modes 4 and 5 the frame of ours the window stands in hears that GoHome reset
    // the view.
    void NotifyViewReset();
    // The in-place rename box over the label-edit target's name or connector label.
    void StartLabelEdit();
    void OnLabelEditDone(const CString& text, bool tab, bool click);
    bool IsLabelEditing() const { return m_labelEditing; }
    // The picture of the moved modules while a move is or was over the toolbox; null
    // before and after.
    const IToolboxDragImage* GetToolboxDragImage() const { return m_toolboxDragImage.get(); }
    // A client point snapped (optionally) to whole squares and kept on the canvas and the
    // client area.
    Gdiplus::PointF ClampToCanvas(POINT client, bool snap) const;
    // The pointer position a moved selection may take so that it stays on the canvas.
    Gdiplus::PointF ClampDragPosition(const Gdiplus::PointF& client) const;
    // The selection becomes exactly the handles, in order.
    void SetSelection(const std::vector<CInstHandle>& handles);
    const std::vector<CInstHandle>& GetMovedComponents() const { return m_movedComponents; }

private:
    // The press's editor steps after the pan and the action panel (Alt, action items).
    void PressAt(WPARAM flags, POINT point);
    void PressOnComponent(const CInstHandle& c, POINT point);
    // The one the selection click makes: Shift toggles, else c alone unless selected.
    void SelectionClick(const CInstHandle& c, const Gdiplus::PointF& canvas);
    // The label under the canvas point of c: -1 its name, else a connector's index; -2 for
    // none.
    int LabelAt(const CInstHandle& c, const Gdiplus::PointF& canvas) const;
    // The release's work by drag mode; whether it changed something.
    bool EndDragOnRelease(POINT point);
    void DispatchDrag(POINT point);
    void PressPropertiesButton(const CInstHandle& c);
    void StartMoveSelection(POINT point);
    void BeginMoveSelection(POINT point);
    void OnMoveDrag(POINT previous, POINT point);
    void SnapBackSelection(POINT previous);
    bool EndMoveDrag(POINT release);
    void CommitMove(float dx, float dy);
    void EndMoveSelection();
    void UpdateAutoLinks();
    // The candidates join the pending links and are made at once (a right press).
    void MakeAutoLinksNow();
    void ReperformProvisionalLinks();
    void BeginRubberBand();
    void OnRubberBandDrag(POINT point);
    void EndRubberBand();
    void SelectInBand(bool toggle);
    void BeginResizeComponent();
    void OnResizeDrag(POINT previous, POINT point);
    void EndResizeComponent();
    void UpdateLabelHover(POINT point);
    bool DoubleClickInEditor(POINT point, bool right);
    void PassRightPressToParent(POINT point);
    void ClearLinkAndConnectorHover();
    // The moved modules' picture under the client point over the toolbox, made at the
    // first call of a move; hidden again off the toolbox.
    void ShowToolboxDragImage(POINT point);
    void HideToolboxDragImage();
    std::unique_ptr<Gdiplus::Bitmap> MakeToolboxDragPicture() const;

    struct LabelEditParent final : ILabelEditParent {
        explicit LabelEditParent(CSchematicWnd* w) : wnd(w) {}
        void OnLabelEditDone(const CString& text, bool tab, bool click) override
        {
            wnd->OnLabelEditDone(text, tab, click);
        }
        CSchematicWnd* wnd;
    };
    int m_modeBeforePan = 0;
    bool m_actionPressed = false;
    bool m_actionClicked = false;
    std::vector<CInstHandle> m_movedComponents;
    std::vector<CInstHandle> m_savedSelection;
    Gdiplus::PointF m_grabOffset;
    Gdiplus::Rect m_resizeStart;
    Gdiplus::PointF m_movedAt; // the single moved component's position when last checked
    LabelEditParent m_labelEditParent{this};
    std::unique_ptr<CLabelEdit> m_labelEdit;
    bool m_labelEditing = false;
    std::unique_ptr<IToolboxDragImage> m_toolboxDragImage;

    // ---- Link editing by mouse (CSchematicWndLinks.cpp): editor only; client points ----
public:
    // The press's link part: a press on a connector starts a link drag (from an output,
    // or picking up an input's last link), one on a link away from the selection deletes
    // it (Ctrl), straightens it (Shift) or drags a bend point. True when the press is
    // used up: a drag started, or a link clicked over empty canvas.
    bool BeginLinkGesture(POINT client);
    // Drag modes 3 and 4 follow the pointer, and end at the release; false in other modes.
    bool FollowLinkGesture(POINT previous, POINT client);
    bool EndLinkGesture(POINT client);
    // The connector hover, then the link hover; nothing in run-time panel mode.
    void UpdateLinkHovers(POINT client);
    // The component kind a Ctrl-drop makes for a connector type: a type id, a negative
    // toolbox or special kind, or 0 for nothing.
    static int GetComponentForConnectorType(int connectorType);
    // Drag mode 3 from the connector position to the press.
    void BeginLinkDrag(const Gdiplus::PointF& start, const Gdiplus::PointF& press);
    void EndLinkDrag(const Gdiplus::PointF& point);
    // Canvas pixels: the connectors under the two points become the link action.
    void CommitLinkDrag(const Gdiplus::PointF& anchor, const Gdiplus::PointF& end);
    // The Ctrl-drop's component, inserted and selected; the handle and input 0, or left
    // as they were when nothing is made.
    void CreateComponentForLink(const Gdiplus::PointF& end, float zoom, int connectorType, CInstHandle& handle,
                                int& index);
    void UpdateLinkDropPreview();
    // Canvas pixels.
    void BeginBendPointDrag(CLink* link, const Gdiplus::PointF& point);
    void OnBendPointDrag(const Gdiplus::PointF& point);
    void EndBendPointDrag();
    CLink* FindLinkAt(const Gdiplus::PointF& canvas) const;
    void UpdateLinkHover(POINT client);
    void UpdateConnectorHover(POINT client);
    void SetHoveredConnector(CConnectorBase* connector);
    // Client pixels, one zoom around the shape and its readout; empty for none.
    Gdiplus::RectF GetHoveredLinkRect() const;
    Gdiplus::RectF GetHoveredConnectorRect() const;
    // The right press's editor part (CSchematicWndMenus.cpp): the connector popup or a
    // context menu, the selection clicks before it, or the way up by option. False when
    // the press is the front panel's (an item under it) or no editing runs.
    bool OpenSchematicContextMenu(POINT client);
    bool HasDropPreview() const { return m_dropPreviewBitmap != nullptr; }

private:
    // The component's connector under the press starts the drag; false when none may.
    bool BeginConnectorDrag(const CInstHandle& component, const Gdiplus::PointF& canvas, POINT client);
    void ClickLink(CLink* link, const Gdiplus::PointF& canvas);
    // The link still belongs to the shown module.
    bool IsShownLink(const CLink* link) const;
    // The type of the output a dragged link comes from.
    int DraggedConnectorType() const;
    bool IsOnEditedPanel(const CInstHandle& component, const Gdiplus::PointF& canvas) const;
    void ClearConnectorHover();
    void RedrawClientRect(const Gdiplus::RectF& r);
    // The repaint of the dragged link between the two ends.
    Gdiplus::RectF LinkDragArea(const Gdiplus::PointF& previous, const Gdiplus::PointF& point) const;
    // A picture of the component kind at the zoom, drawn as the Ctrl-drop would place it;
    // null for kinds it cannot make.
    std::unique_ptr<Gdiplus::Bitmap> MakeDropPreview(int kind, float zoom) const;
    bool OpenComponentMenu(const CInstHandle& c, const Gdiplus::PointF& canvas, POINT client, POINT screen);
    // The item menu of a selected module's edited panel; whether a selected item was
    // under the press.
    bool OnPanelRButtonDown(const CInstHandle& module, POINT client, POINT screen);
    void OpenLinkMenu(CLink* link, POINT screen);
    void OpenCanvasMenu(POINT client, POINT screen);
    // The menu of the id, set up and shown at the screen point; its commands come here.
    void ShowSchematicMenu(UINT id, POINT screen, const std::function<void(CMenu&)>& setUp);
    // Drag mode 3: the output the link comes from (combined index).
    CInstHandle m_linkSource;
    int m_linkSourceIndex = -1;
    std::vector<Gdiplus::PointF> m_savedBendPoints;
    int m_bendPointIndex = -1;
    std::unique_ptr<Gdiplus::Bitmap> m_dropPreviewBitmap;
    bool m_dropPreviewShift = false;

    // ---- Drops and clippings (CSchematicWndClippings.cpp) -------------------------------
public:
    // The front-panel size in grid squares for an image of that many pixels: at zoom 8,
    // at most 64 wide and 43 high with its aspect kept, plus the frame's 6 x 2. None for
    // an image without width or height.
    static std::optional<Gdiplus::SizeF> FitPanelToImage(float pixelWidth, float pixelHeight);
    // The module's front panel sized to the bitmap; false without bitmap, image or panel.
    static bool FitModuleToBitmap(const CInstHandle& module, const CLMBitmap* bitmap);
    // The clipping of view rectangle r at zoom z: each edge rounded to a whole grid square,
    // then grown by four squares on every side.
    static RECT ClippingRect(const Gdiplus::RectF& r, float z);
    // The file that names the clippings (the editor's document); the plug-in file without.
    void SetDocumentPath(const CString& path) { m_documentPath = path; }
    // The clipping's file name without its number and extension: "Synth clip".
    CString GetClippingBaseName() const;
    // The view rectangle r of the whole canvas, with or without the selection's marks.
    std::unique_ptr<Gdiplus::Bitmap> RenderClipping(const RECT& r, bool withMarks);
    // Saved as a new PNG file in the Clippings folder; its path, empty when not written.
    CString SaveClipping(Gdiplus::Bitmap& picture);

private:
    CInstHandle MakeDroppedText(POINT canvas, const CString& text);
    CInstHandle MakeDroppedTextFile(POINT canvas, const CString& path);
    CInstHandle MakeDroppedImage(POINT canvas, const CString& path);
    CString m_documentPath;

    // ---- The action panel's buttons (CSchematicWndActionPanel.cpp) ----------------------
public:
    // The record a focus request sends the parent in run modes 4 and 5 (WM_NOTIFY's id).
    static constexpr WPARAM kFocusPanelNotify = 100100;
    // Every move (nothing in runtime panel mode): the button under the client point
    // highlighted, and "Link Selected"'s links previewed while it is.
    void UpdateActionPanelHover(POINT client);
    // A left press on a hovered button: remembered for the release, the hover updated;
    // false with no button hovered.
    bool PressActionPanel(POINT client);
    // The release after such a press runs the button's action, redrawing when it changed
    // something; false when the press was not on a button.
    bool ReleaseActionPanel();
    // Whether the last release ran a button (the double-click that follows is ignored);
    // the flag is cleared.
    bool TakeActionClick();
    // The action of the button at the index of the offered list; whether it changed
    // something.
    bool RunPanelAction(int index);
    int GetHoveredActionIndex() const { return m_drag.hoveredActionIndex; }
    void StartRenameSelected();
    void FocusSelectedPanel();
    // The rename box over the label-edit target's name; the label editing opens it.
    virtual void OpenLabelEditBox() { StartLabelEdit(); }

private:
    int ActionPanelIndexAt(POINT client) const;
    // With the panel-repaint flag set: the area, or the whole selection area for null.
    void RepaintActionPanel(const RECT* area);
    void ForgetActionPanelHover();
    void StartLinkSelected();
    void TogglePrefabOfSelection(bool properties);
    void ToggleSelectedMinimize();

    // ---- Front-panel editing by mouse (CSchematicWndPanelEdit.cpp): drag modes 7 to 12 --
public:
    // A left press inside the panel area (or within 3 pixels of its edge) of a selected
    // module in panel-edit mode starts front-panel editing; false otherwise.
    bool BeginPanelPress(WPARAM flags, POINT client);
    void OnPanelLButtonDown(const CInstHandle& module, WPARAM flags, POINT client);
    // A left double-click there, not on the module's resize handle, goes to the panel
    // (OnPanelDblClk); false otherwise.
    bool DoubleClickOnPanel(POINT client);
    // Over an item whose module may be entered, the panel that holds that module is
    // edited (with Shift the schematic shows it, selected); elsewhere the module's own
    // panel is edited again.
    void OnPanelDblClk(const CInstHandle& module, WPARAM flags, POINT client);
    // Modes 7, 8, 11 and 12 follow the pointer; other modes do nothing.
    void OnPanelDrag(POINT previous, POINT client);
    // Ends modes 7 to 12 with their one action; false in any other mode.
    bool OnPanelLButtonUp(WPARAM flags, POINT client);
    // The step a move of the selected items takes toward the canvas point: whole squares,
    // eighths with ctrl, to whole squares with shift alone; view pixels.
    Gdiplus::PointF PanelItemMoveStep(const Gdiplus::PointF& canvas, bool ctrl, bool shift) const;
    // The resized item's rectangle (grid squares) for the client point: the corner
    // follows, the item stays at least 1 x 1.
    Gdiplus::RectF GetPanelItemResizeRect(POINT client) const;
    // The panel area (pixels at the zoom) with the dragged edge at the client point.
    Gdiplus::RectF GetPanelEdgeResizeRect(POINT client) const;

private:
    Gdiplus::PointF PanelCanvasPoint(POINT client) const;
    // The selected module in panel-edit mode whose panel area (or 3 pixels around it)
    // holds the client point, the last selected first; empty for none.
    CInstHandle PanelEditModuleAt(POINT client) const;
    void TogglePanelItemEdgeAlignment(int marker);
    void BeginPanelItemMove(const Gdiplus::PointF& canvas);
    void OnPanelItemMoveDrag(POINT client);
    void EndPanelItemMove();
    void BeginPanelItemResize(int corner);
    void OnPanelItemResizeDrag(POINT client);
    void EndPanelItemResize(POINT client);
    void EndPanelAreaResize(POINT client);
    void SelectPanelItemsInBand(const Gdiplus::RectF& band);
    void OnPanelRubberBandDrag(POINT client);
    void EndPanelRubberBand(POINT client);
    Gdiplus::PointF m_panelBandStart;            // canvas pixels
    std::vector<CGuiItemRef> m_savedPanelItems;  // the item selection when the band began
    POINT m_panelResizeStart{0, 0};              // client pixels
    Gdiplus::RectF m_panelStartRect;             // the panel area at the zoom
    CGuiItemRef m_resizedItem;
    Gdiplus::RectF m_itemStartRect;              // grid squares
    Gdiplus::RectF m_moveStart, m_moveCurrent;   // the selected items, canvas pixels
    Gdiplus::PointF m_moveGrab;
    std::vector<CGuiItemRef::AnchorMargins> m_dragMargins; // moved or resized items' margins before the drag
};
