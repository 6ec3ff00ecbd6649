#pragma once
// The schematic window's editing companion: the engine it shows, the shown module's zoom
// and view origin with the conversions between grid units, canvas pixels and view pixels,
// the selection and its hit tests, the module path, the bookmarks, the wireless trace, and
// the rendering of the schematic layer. It lives as long as its window, on the UI thread.
#include "editor/CLinkCandidate.h"
#include "editor/ISchematicView.h"
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/WindowTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CAction;
class CInst;
class CInstCustom;
class CLink;
class CEditorStatusBar;
class CModulePathBar;
class CSynth;
class CWnd;
class LabelMeasurer;
class IToolboxModuleEntry;
class IToolboxPlaceable;

class CSchematicModifier {
public:
    // view: the window that owns the modifier; null for none.
    explicit CSchematicModifier(ISchematicView* view);
    ~CSchematicModifier();
    CSchematicModifier(const CSchematicModifier&) = delete;
    CSchematicModifier& operator=(const CSchematicModifier&) = delete;

    // The engine whose current module the view shows; rebuilds the module path. Another
    // engine than before drops the selection and the bookmarks, which name its components. In run
    // mode 1 and while the device switch is set the canvas turns white, or takes the
    // colour of the first run-mode background component of the top module.
    void AttachSynth(CSynth* engine);
    CSynth* GetEngine() const { return m_engine; }
    // The viewed module, else the top module; null without an engine.
    CInstCustom* GetShownModule() const;
    CInstHandle GetCurrentModuleHandle() const;
    CInstHandle GetTopModuleHandle() const;

    // Pixels per grid square of the shown module; a zoom of 0, below 0 or not finite reads
    // as 8, as does no module.
    float GetCurrentZoom() const;
    Gdiplus::PointF GetCurrentOrigin() const;
    // With an engine, the origin set with each coordinate rounded, halves away from zero.
    void SetOrigin(const Gdiplus::PointF& origin);
    // An engine is attached and the run mode is 1 to 3, or the device switch is set.
    bool IsRuntimePanelMode() const;
    // The background behind the panel in the run modes that colour it.
    Gdiplus::ARGB GetRunBackColour() const { return m_runBackColour; }

    // Canvas pixels (grid units times the zoom) to view pixels (the window's client
    // pixels) and back: the origin taken off or added.
    Gdiplus::PointF PointToModule(const Gdiplus::PointF& canvas) const;
    Gdiplus::RectF RectToModule(const Gdiplus::RectF& canvas) const;
    Gdiplus::PointF PointFromModule(const Gdiplus::PointF& view) const;
    Gdiplus::RectF RectFromModule(const Gdiplus::RectF& view) const;
    // A client point in canvas pixels (the view origin added), truncated.
    POINT IntPointFromModule(POINT client) const;
    // The client rectangle in grid units; empty without a view.
    Gdiplus::RectF GetVisibleGridRect() const;
    // Client pixels to grid units of the shown module, and back.
    Gdiplus::PointF ClientToGrid(const Gdiplus::PointF& client) const;
    Gdiplus::PointF GridToClient(const Gdiplus::PointF& grid) const;

    // ---- Painting (CSchematicModifierPaint.cpp); rectangles in view pixels ---------------
    // The window's paint of u: background, canvas fill and border, then the shown module's
    // components and links (contentsOnly: the module paints its contents itself).
    void PaintView(Gdiplus::Graphics* graphics, const Gdiplus::RectF& u, bool contentsOnly);
    // An area repainted with the selection overlay over it.
    void PaintArea(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool showLabels);
    // The canvas of r and the component alone over it, then the selection overlay.
    void RepaintComponent(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, CInst* component);
    // The whole canvas of the shown module with its corner at (0, 0), for an image of it.
    void PaintWholeCanvas(Gdiplus::Graphics* graphics, bool withoutSelection);
    // The listed components of the shown module at the view offset.
    void DrawComponents(Gdiplus::Graphics* graphics, const std::vector<CInstHandle>& handles);
    // The label tags of the single selected component's labelled connectors.
    void DrawConnectorLabels(Gdiplus::Graphics* graphics);
    // The area the selection overlay may paint, view pixels: frames, the action bar below
    // them, the trace or copy marker, (withLinks) the selection's links and the single
    // selection's label tags. All zeros for an empty selection.
    Gdiplus::RectF GetSelectionRepaintRect(bool withLinks) const;

    // ---- The selection (CSchematicModifierSelection.cpp) -----------------------------
    // Components are present once at most, compared by component only.
    // closeProperties with "Auto close properties" on: each selected module showing its
    // properties panel, unless kept open, switches back. Then the selection is emptied and
    // the view drops its front-panel editing state.
    void ClearSelection(bool closeProperties);
    // Appends unless present, or removes when present; the others keep their order.
    void SetSelected(const CInstHandle& component, bool select);
    // The component under a canvas point: with toggle it joins or leaves the selection,
    // else it becomes the selection. False, nothing changed, when none is hit.
    bool SelectAt(const Gdiplus::PointF& canvas, bool toggle);
    // Each handle in order leaves the selection when present, else joins it; without keep
    // the selection is cleared first.
    void ToggleInSelection(const std::vector<CInstHandle>& components, bool keep);
    bool IsSelected(const CInstHandle& component) const;
    std::vector<CInstHandle> CopySelection() const { return m_selection; }
    bool AnyModuleSelected() const;
    // True for an empty selection.
    bool AllSelectedAreModules() const;
    void CollectSelectedComponents(std::vector<CInst*>& components) const;
    // Every component of the shown module in its order; empty without an engine.
    std::vector<CInstHandle> GetShownComponents() const;
    bool IsSingleShowingProperties() const;
    void SetKeepPropertiesOpenOfSelection(bool keep);
    void ShowPropertiesOfSelection();
    // The first selected component is drawn highlighted for 150 ms: the view rebuilds its
    // buffers at once and starts its flash timer, whose end calls EndFlash. Nothing without
    // a selection or a view.
    void FlashSelection();
    void EndFlash();
    bool IsFlashing() const { return m_flashing; }
    // True while ClearSelection closes properties panels.
    bool IsClearing() const { return m_clearing; }

    // ---- Hit tests (canvas points) ----------------------------------------------------
    // The component under the point, the selection first (last selected first), then the
    // shown module's components from the top one drawn down: its rectangle (in run-panel
    // mode modules only), its name label (named, or with Ctrl held), or, when it is
    // selected and keeps user connectors, a connector's label tag (labelled, or with Ctrl).
    bool HitTestComponent(const Gdiplus::PointF& canvas, CInstHandle* hit) const;
    // The first component in the same order whose rectangle holds the point and which has
    // a connector there; index -1 when none is hit. Without an engine nothing is written.
    bool HitTestConnector(const Gdiplus::PointF& canvas, CInstHandle* hit, int* index) const;
    // The tag beside a connector where its label shows, canvas pixels: the label after its
    // first backslash-n, measured as "New Name" when empty, in Arial 1.1 squares high.
    Gdiplus::RectF GetConnectorLabelRect(const CInstHandle& component, int connector) const;
    Gdiplus::RectF GetInputLabelsRect(const CInstHandle& component) const;
    Gdiplus::RectF GetOutputLabelsRect(const CInstHandle& component) const;
    // View pixels; empty when nothing is selected.
    Gdiplus::RectF GetSelectionRect(bool withLabels) const;
    // The selection overlay over the schematic layer: trace and copy markers, the frames
    // with their captions, the whole selection's outline, the label tags (showLabels) and
    // the action bar (showBar); modulesOnly greys out the components an action leaves out.
    // dragging changes nothing visible. With nothing selected a running trace selects the
    // traced component of the shown module.
    void DrawPanel(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool showBar, bool modulesOnly,
                   bool showLabels, bool dragging);
    void MeasureLabels(Gdiplus::Graphics* graphics, const std::vector<CInstHandle>& components);
    void DrawGrid(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, const Gdiplus::PointF& origin) const;

    // The links of the shown module, in its link list's order.
    std::vector<CLink*> GetLinks() const;

    // ---- Selection geometry and bulk edits (CSchematicModifierBulk.cpp); rectangles in
    // canvas pixels of the shown module, z its zoom ----------------------------------------
    // The union of the components' rectangles, with their name labels when asked; then
    // with the bounds of every selection link (withSelectionLinks), else of every link
    // inside the handles (withLinks). Empty for no handles.
    Gdiplus::RectF GetBoundsOf(const std::vector<CInstHandle>& handles, bool withLinks, bool withLabels,
                               bool withSelectionLinks) const;
    Gdiplus::RectF GetSelectionBoundsEx(bool withLinks, bool withLabels, bool withSelectionLinks) const;
    // The union of the label tags of the labelled inputs (outputs); empty when none.
    Gdiplus::RectF GetInputLabelsBounds(const CInstHandle& component) const;
    Gdiplus::RectF GetOutputLabelsBounds(const CInstHandle& component) const;
    // The shown module's components in the rectangle (normalised first): enclosed ones
    // (edges on the band's edges count) or touched ones (edges meeting it do not).
    std::vector<CInstHandle> CollectComponentsInRect(const Gdiplus::RectF& rect, bool enclosed) const;
    // The rubber band: the components found toggle in the selection, which is cleared
    // first unless keep.
    void SelectEnclosed(const Gdiplus::RectF& rect, bool keep);
    void SelectTouching(const Gdiplus::RectF& rect, bool keep);
    std::vector<CLink*> CollectLinksOf(const std::vector<CInstHandle>& handles) const;
    std::vector<CLink*> CollectSelectionLinks() const;
    // The components move by the view-pixel delta over the zoom, truncated toward zero,
    // and the bend points of the links inside them with them; the next insert goes four
    // squares right of the moved group.
    void MoveComponents(const std::vector<CInstHandle>& handles, float dx, float dy);
    // The same by whole grid units.
    void MoveComponentsBySquares(const std::vector<CInstHandle>& handles, int gx, int gy);
    void OffsetSelectionBy(float dx, float dy, bool refresh);
    // Each selected component duplicated in its module; the duplicates become the
    // selection and move by the delta.
    void DuplicateSelection(float dx, float dy);
    // Only the first component resizes, by the delta over the zoom.
    void ResizeComponents(const std::vector<CInstHandle>& handles, float dx, float dy);
    void ResizeSelection(float dx, float dy);
    void SetInsertPosFromView(const Gdiplus::PointF& view);
    Gdiplus::PointF GetInsertPos() const { return m_insertPos; }
    // The components leave their modules but stay alive, in order; the path, bookmarks,
    // trace, synchronised-copy walk and kinds list let go of them and of everything in
    // them, and the selection is cleared.
    void RemoveComponents(const std::vector<CInstHandle>& handles);
    // The components go back at their stored indexes, last first, under the engine lock.
    void ReinsertComponents(const std::vector<CInstHandle>& handles);

    // ---- Collections over the module tree (CSchematicModifierSets.cpp) ------------------
    // From the top module down, every module other than the location that shares its
    // module number and structure, in walk order; the location's own tree is not walked.
    std::vector<CInstHandle> CollectSyncCopyModules(const CInstHandle& location) const;
    // The action replayed into each of those modules in walk order, each copy flagged;
    // kinds that make no copy are left out.
    std::vector<std::unique_ptr<CAction>> CollectSyncCopies(const CAction& action, const CInstHandle& location) const;
    // The handles of distinct kinds (a lone module stands for its modules marked "(T)"),
    // also recorded in the engine registry's kinds list.
    std::vector<CInstHandle> CollectDistinctKinds(std::vector<CInstHandle> handles);

    // ---- The wireless trace and engine forwarding --------------------------------------
    bool IsTracing() const;
    void ClearTrace();
    // The position of the trace's current partner among the source's partners (-1 when not
    // tracing, or when the current one is the source itself), their count, and whether the
    // source is an input.
    int GetTracePosition(int* count, bool* isInput) const;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    void OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
    bool IsKeyboardMidiOpen() const;
    void DeliverKeyboardMidi(int entry);
    void SetModified(bool modified);

    // ---- Navigation (CSchematicModifierNavigation.cpp) ---------------------------------
    // The path runs from the outermost module (the schematic's root, or the top module
    // when that is shown) down to the deepest one visited; entries below the shown one stay
    // when the user goes up. The path bar and the status bar are
    // not attached yet: their steps are skipped.
    void RebuildPath();
    // Shows a module's inside and keeps the path; false, nothing changed, for no module.
    bool EnterModule(const CInstHandle& module);
    // Shows the enclosing module and selects the module left; false at the outermost.
    bool LeaveModule();
    void ShowModule(const CInstHandle& module);
    bool GoToPathLevel(int index);
    bool GoDeeper();
    void TrimPathAt(const CInstHandle& module);
    int GetPathIndex() const { return m_pathIndex; }
    std::vector<CInstHandle> GetPath() const;
    void RefreshPathBar(bool currentOnly);
    void FreezePathBar();
    void ThawPathBar();
    const std::vector<CInstCustom*>& GetPathModules() const { return m_path; }
    // The bars that follow the path and the zoom (null: none); attaching one lays it out,
    // scrolls the path bar to the shown module and shows the zoom.
    void AttachPathBar(CModulePathBar* bar);
    void AttachStatusBar(CEditorStatusBar* bar);
    CModulePathBar* GetPathBar() const { return m_pathBar; }
    CEditorStatusBar* GetStatusBar() const { return m_statusBar; }
    // The view redraws unless it asked; the path bar refreshes.
    void RedrawViewsExcept(const void* source);

    // Bookmarks under the function keys (virtual keys 112 to 135); other keys do nothing.
    void SetBookmark(int key);
    bool GoToBookmark(int key);
    void RemoveBookmarksInside(const CInstHandle& module);
    // The component leaves its module or is deleted: the selection, the module path, the
    // bookmarks and the trace let go of it and of everything inside it.
    void ForgetComponent(const CInst* component);
    // "F1" for key 112; empty when the module has no bookmark.
    CString GetBookmarkLabel(const CInstHandle& module) const;
    CString GetPathEntryLabel(int index) const;

    // Tab: a wireless component's partners in turn, then the component itself again.
    void TraceNext(const CInstHandle& from);
    void TracePrev(const CInstHandle& from);
    // Tab without a trace: through a numbered module's synchronised copies when one is
    // selected alone, else between the components with in-place editors.
    void SelectNextComponent(const CInstHandle& from);
    void SelectPrevComponent(const CInstHandle& from);
    // The component after (before) in the shown module's order; empty for the component
    // itself, none, or no engine.
    CInstHandle GetNextComponent(CInst* component) const;
    CInstHandle GetPrevComponent(CInst* component) const;

    // ---- Zoom and scrolling (CSchematicModifierZoom.cpp); zooms are stored rounded, at
    // least 1 ------------------------------------------------------------------------------
    void SetZoom(float zoom, bool showInStatusBar = true);
    void ZoomAt(const Gdiplus::PointF& origin, float zoom);
    // Zoom "Default Zoom" at origin (0, 0).
    void ResetView();
    // The origin moved by the pixel delta, each coordinate kept within 0 and (1024 - 5)
    // squares times the zoom, rounded.
    void ScrollBy(const Gdiplus::PointF& delta);
    // The origin set (rounded), then moved by the grid delta times the zoom.
    void SetOriginAndScroll(const Gdiplus::PointF& origin, const Gdiplus::PointF& gridDelta);

    // ---- Component creation and Make Module (CSchematicModifierCreate.cpp); points in
    // canvas pixels of the shown module ------------------------------------------------------
    // A new component of the type in the parent module, or in the shown module when the
    // parent is empty, kept on the canvas: at least one grid unit from the left edge and
    // inside the 1024 grid units on the right and at the bottom. Empty when none is made.
    CInstHandle CreatePrimitiveAt(const Gdiplus::PointF& point, int typeId, const CInstHandle& parent = {});
    // How many components of the type the shown module may still take: -1 no limit, 0
    // none, 1 one. 0 without an engine.
    int GetInsertCountForType(int typeId) const;
    bool CanInsertType(int typeId) const;
    // A copy of the toolbox's module entry, placed as CreatePrimitiveAt places a component
    // but at least two grid units from the left edge. Empty without target or entry.
    CInstHandle CreateModuleEntryAt(const Gdiplus::PointF& point, IToolboxModuleEntry* entry,
                                    const CInstHandle& parent = {});
    // The toolbox item's module entry, or a component of its type; empty for no item.
    CInstHandle CreateComponentAt(const Gdiplus::PointF& point, IToolboxPlaceable* item, const CInstHandle& parent = {});
    // The item at the insert position, kept inside the visible client rectangle (view
    // pixels): off it, a new row 6 grid units inside the left edge and 10 lower, then 6
    // inside the top edge. The next one goes 4 grid units right of this one.
    CInstHandle PlaceToolboxItem(const RECT& visible, IToolboxPlaceable* item, const CInstHandle& parent = {});
    // GetInsertCountForType of the item's type; in the run modes built for one host a
    // module entry named as a voices module fits once while the engine has no voices.
    int GetInsertCount(IToolboxPlaceable* item) const;
    // The toolbox's selection view of a selection (a single module: its contents): one
    // handle per component kind, the first of each; two modules are of one kind when
    // their connectors match.
    std::vector<CInstHandle> GetToolboxCandidates(const std::vector<CInstHandle>& selection) const;
    // A new module beside the components, holding copies of them (their bounding box at
    // grid (20, 3)), with a module input for each outside output that fed them and a
    // module output for each outside input they fed, linked as the components were. The
    // components stay where they are. Empty for no handles or when no module is made.
    CInstHandle MakeModuleFrom(const std::vector<CInstHandle>& handles);

    // ---- What the window's keys and menus ask until editing fills them
    // (CSchematicModifierKeys.cpp) ----------------------------------------------------------
    // The front-panel items selected for editing: the module that holds them (empty for
    // none), their number, and the edited item's origin (grid squares) and rectangle (view
    // pixels).
    CInstHandle GetPanelItemsModule() const;
    size_t GetSelectedPanelItemCount() const;
    Gdiplus::PointF GetPanelItemOrigin() const;
    Gdiplus::RectF GetPanelItemRect() const;
    // The front-panel item a context menu was opened for: its drawing order (-1 without an
    // item) and how many items its owner has.
    int GetMenuItemOrder() const;
    int GetMenuItemOwnerCount() const;

    // ---- Link rules and proposals (CSchematicModifierLinking.cpp); indexes of outputs
    // are combined indexes, of inputs input indexes ---------------------------------------
    // Whether the output may feed the input: any pair while Shift is held, else the
    // connector types' rules, the allowed types of a "Template" end, and no poly section
    // fed into end points of both kinds. False for indexes that name no such connectors.
    bool CanLinkConnectors(const CInstHandle& out, int outIndex, const CInstHandle& in, int inIndex) const;
    // The connectors under two canvas points, the output's first; false when either point
    // finds none, or (without allowExisting) when the pair is linked already.
    bool CanLinkAt(const Gdiplus::PointF& from, const Gdiplus::PointF& to, bool allowExisting) const;
    // At most one link into the component's inputs from a neighbour on its left, one from
    // its outputs to a neighbour on its right: connectors level at the shown zoom, not
    // linked to each other yet, and allowed to link. Neighbours lie within "Auto Link
    // Proximity" and overlap the component vertically.
    std::vector<CLinkCandidate> ProposeInputLink(const CInstHandle& component) const;
    std::vector<CLinkCandidate> ProposeOutputLink(const CInstHandle& component) const;
    std::vector<CLinkCandidate> ProposeInputLinks(const std::vector<CInstHandle>& components) const;
    std::vector<CLinkCandidate> ProposeOutputLinks(const std::vector<CInstHandle>& components) const;
    // The input proposals of all, then the output proposals of all.
    std::vector<CLinkCandidate> ProposeAutoLinks(const std::vector<CInstHandle>& components) const;
    // "Link Selected": each selected component, left to right, feeds the components of the
    // nearest column right of it, top to bottom; one stacked over others in its own column
    // feeds only the first of that column.
    std::vector<CLinkCandidate> ProposeLinkSelected() const;
    // The first free output of a and free input of b, whatever their types: neither linked
    // nor "Invisible", nor (where the side has more than one) used by a proposal already.
    static bool FindFreeConnectorPair(const CInstHandle& a, const CInstHandle& b,
                                      const std::vector<CLinkCandidate>& proposals, CLinkCandidate* found);

    // ---- The action panel (CSchematicModifierActionBar.cpp): one button per action that
    // applies to the selection, in a tab below its frame --------------------------------
    // The entry names; empty for an id outside 0 to 13.
    static CString GetActionName(int id);
    // The entry's help from the string table, "hint\ntitle" where it has a title; empty
    // for an id outside 0 to 13 and while the table holds no text for it.
    static CString GetActionHelpText(int id);
    // The ids that apply to the selection, ascending, each once; only 0 for none.
    std::vector<int> GetOfferedActions() const;
    // The id at that place of the offered list; -1 outside it.
    int GetActionId(int index) const;
    // Button i below the bounds b (any pixels, the result in the same).
    Gdiplus::RectF GetActionButtonRect(const Gdiplus::RectF& b, int i) const;
    // Button i below the selection, canvas pixels.
    Gdiplus::RectF GetActionButtonRectAt(int i) const;
    // The place in the offered list of the button under a canvas point; -1 for none and
    // for a selection whose bounds have no area.
    int HitTestActionBar(const Gdiplus::PointF& canvas) const;
    // Hides every selected front panel when any is visible, else shows them all.
    void ToggleFrontPanelsVisible();
    // Locks every unlocked selected panel when any is unlocked, else unlocks them all.
    void TogglePanelLocks();
    bool AnySelectedFrontPanelVisible() const;
    bool AnySelectedPanelEditable() const;
    // The plug-in export of the single selected module.
    void CreateVstFromSelection();
    // The tab below the bounds b (view pixels) with the offered actions' icons.
    void DrawActionBar(Gdiplus::Graphics* graphics, const Gdiplus::RectF& b) const;
    void DrawActionIcon(Gdiplus::Graphics* graphics, int id, const Gdiplus::RectF& square,
                        const Gdiplus::Pen* pen) const;

    static constexpr Gdiplus::ARGB kBackground = 0xFFD8D8D8;
    static constexpr Gdiplus::ARGB kCanvas = 0xFFD7D7D7;
    static constexpr Gdiplus::ARGB kGridLine = 0xFFCDCDCD;
    static constexpr Gdiplus::ARGB kGridFifth = 0xFFC0C0C0;
    static constexpr Gdiplus::ARGB kBorder = 0x32A4A4A4;
    static constexpr float kCanvasSquares = 1024.0f;
    static constexpr unsigned kFlashMilliseconds = 150;
    static constexpr int kFirstBookmarkKey = 112; // F1
    static constexpr int kLastBookmarkKey = 135;  // F24

private:
    // The steps CreatePrimitiveAt and CreateModuleEntryAt share; make builds the component
    // at the clamped integer point (x at least minimumSquares grid units).
    CInstHandle CreateInTarget(const Gdiplus::PointF& point, float minimumSquares, const CInstHandle& parent,
                               const std::function<CInst*(CInstCustom*, int, int, float)>& make);
    bool RunColoured() const;
    Gdiplus::RectF CanvasPart(const Gdiplus::RectF& r) const;
    void CanvasFill(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c) const;
    void CanvasFillAt(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c, const Gdiplus::PointF& origin) const;
    void DrawBorderAt(Gdiplus::Graphics* graphics, const Gdiplus::PointF& origin) const;
    void DrawContentsWith(Gdiplus::Graphics* graphics, const std::vector<CInst*>& only, const Gdiplus::RectF* clip);
    // The overlay's steps (CSchematicModifierPaint.cpp).
    struct Marker {
        Gdiplus::RectF around;
        CString caption;
    };
    bool FindTraceMarker(Marker* marker) const;
    bool FindSyncMarker(Marker* marker) const;
    void SelectTracedWhenEmpty();
    void DrawMarker(Gdiplus::Graphics* graphics, const Marker& marker) const;
    void DrawSelectionFrames(Gdiplus::Graphics* graphics, bool showBar, bool modulesOnly);
    void DrawFrameCaption(Gdiplus::Graphics* graphics, const CInstHandle& h, const Gdiplus::RectF& f) const;
    void DrawResizeGrip(Gdiplus::Graphics* graphics, const Gdiplus::RectF& f) const;
    void DrawPanelEditorOverlays(Gdiplus::Graphics* graphics);

    // What one hit test reads once for every component it tries.
    struct HitContext {
        Gdiplus::PointF canvas;
        float z;
        bool ctrl;
        bool panelMode;
        LabelMeasurer* labels;
    };
    LabelMeasurer& Labels() const;
    bool HitsComponent(const CInstHandle& h, const HitContext& at) const;
    Gdiplus::SizeF MeasureLabel(const CString& text) const;
    // Shows the module and repaints; what "show" means along the path.
    void Show(CInstCustom* module);
    void EmptySelection() { m_selection.clear(); }
    void Select(const CInstHandle& component) { SetSelected(component, true); }
    void ResetControlArea();
    int FindPathEntry(const CInst* module) const;
    // The module around this one that navigation goes up to; null at the outermost.
    CInstCustom* EnclosingModule(const CInstCustom* module) const;
    void Trace(const CInstHandle& from, bool forward);
    bool CycleSyncCopies(bool forward);
    void StepInPlaceEditors(const CInstHandle& from, bool forward);

    ISchematicView* m_view;
    CSynth* m_engine = nullptr;
    std::vector<CInstHandle> m_selection;
    // The modules from the outermost down to the deepest visited, and the shown one's index.
    std::vector<CInstCustom*> m_path;
    int m_pathIndex = 0;
    CModulePathBar* m_pathBar = nullptr;
    CEditorStatusBar* m_statusBar = nullptr;
    std::map<int, CInstHandle> m_bookmarks;
    CInstHandle m_returnModule;
    Gdiplus::PointF m_insertPos{6.0f, 6.0f};
    bool m_clearing = false;
    bool m_flashing = false;
    Gdiplus::ARGB m_runBackColour = 0xFF000000;
    // Labels are measured on one small graphics, made at the first measure and again
    // when the zoom changes.
    mutable std::unique_ptr<LabelMeasurer> m_labels;
};
