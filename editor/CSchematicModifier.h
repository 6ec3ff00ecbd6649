#pragma once
// What the schematic window asks of the editing layer: the engine it shows, the shown
// module's zoom and view origin, the conversions between window pixels and grid units, the
// rendering of the schematic layer, and the selection the window draws marks for. The
// selection is empty until editing fills it: nothing is selected and nothing is hit.
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/WindowTypes.h"

#include <vector>

class CInst;
class CInstCustom;
class CSynth;
class CWnd;

class CSchematicModifier {
public:
    explicit CSchematicModifier(CWnd* owner) : m_owner(owner) {}

    void SetEngine(CSynth* engine) { m_engine = engine; }
    CSynth* GetEngine() const { return m_engine; }
    // The viewed module, else the top module; null without an engine.
    CInstCustom* GetShownModule() const;

    // Pixels per grid square of the shown module; a zoom of 0, below 0 or not finite reads
    // as 8, as does no module.
    float GetCurrentZoom() const;
    Gdiplus::PointF GetCurrentOrigin() const;
    // Each coordinate rounded to a whole pixel, halves away from zero.
    void SetViewOrigin(const Gdiplus::PointF& origin);
    bool IsRuntimePanelMode() const;

    Gdiplus::PointF PointToModule(const Gdiplus::PointF& client) const;
    Gdiplus::PointF PointFromModule(const Gdiplus::PointF& grid) const;

    // The schematic layer of the client rectangle r: background, canvas fill and border,
    // then the shown module's components and links. full: every component, whatever the
    // rectangle (the clip still holds).
    void RenderSchematic(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool full);
    // As RenderSchematic for r, then (withPanel) the selection's marks.
    void RenderSchematicArea(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool withPanel);
    // The background of r and the component alone over it, then the selection's marks.
    void RenderComponentArea(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, CInst* component);
    // The whole canvas of the shown module at the current zoom, in view pixels.
    void RenderCanvas(Gdiplus::Graphics* graphics, bool highSpeed);

    // ---- The selection ------------------------------------------------------------------
    // The selection's marks, labels and action panel over the schematic layer.
    void DrawPanel(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool marks, bool makeModulePreview,
                   bool actions, bool rubberBand);
    void MeasureLabels(Gdiplus::Graphics* graphics, const std::vector<CInstHandle>& components);
    bool AllSelectedAreModules() const;
    bool IsSelected(const CInstHandle& component) const;
    std::vector<CInstHandle> CopySelection() const;
    // View pixels; empty when nothing is selected.
    Gdiplus::RectF GetSelectionRect(bool withLabels) const;
    Gdiplus::RectF GetConnectorLabelRect(const CInstHandle& component, int connector) const;
    Gdiplus::RectF GetInputLabelsRect(const CInstHandle& component) const;
    Gdiplus::RectF GetOutputLabelsRect(const CInstHandle& component) const;
    // The component under a view point, selected ones first; false when none.
    bool HitTestSelection(const Gdiplus::PointF& view, CInstHandle* hit) const;
    void DrawGrid(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, const Gdiplus::PointF& origin) const;

    // ---- The view and the navigator ------------------------------------------------------
    // The selection's bounds with the named additions, view pixels; empty with nothing
    // selected.
    Gdiplus::RectF GetSelectionBoundsEx(bool labels, bool modules, bool panels) const;
    // The origin moved by the pixel delta, each coordinate kept within 0 and (1024 - 5)
    // squares times the zoom, rounded.
    void ScrollViewBy(const Gdiplus::PointF& delta);
    // The origin set (rounded), then moved by the grid delta times the zoom.
    void ScrollByGrid(const Gdiplus::PointF& origin, const Gdiplus::PointF& gridDelta);
    // Zoom "Default Zoom" (rounded, at least 1) at origin (0, 0).
    void ResetView();
    // The editor's navigator panel; it has none yet, so nothing is refreshed.
    void RefreshPanel(bool currentOnly);

    // ---- Keyboard navigation and editing (CSchematicModifierKeys.cpp) -------------------
    // Until editing fills them these answer as a schematic with nothing selected, no
    // wireless walk, no navigation path and no bookmarks: nothing moves.
    void ClearSelection(bool refreshProperties);
    bool HasPanelLinks() const;
    void WalkWirelessForward(const CInstHandle& from);
    void WalkWirelessBackward(const CInstHandle& from);
    void SelectNextComponent(const CInstHandle& from);
    void SelectPreviousComponent(const CInstHandle& from);
    // Shows the parent of the shown module; false at the root.
    bool GoToParentModule();
    int GetPathIndex() const;
    bool GoToPathLevel(int index);
    void SetBookmark(int key);
    bool GoToBookmark(int key);
    void SetZoom(float zoom);
    // How many components of the type may still go into the shown module: -1 no limit.
    int GetInsertCountForType(int typeId) const;
    // A client point in module pixels (the view origin added).
    POINT IntPointFromModule(POINT client) const;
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
    bool IsKeyboardMidiOpen() const;
    void DeliverKeyboardMidi(int entry);

    // ---- What the hover's status texts ask --------------------------------------------
    // With add, the component joins the selection unless it is in it; else it leaves it.
    void AddToSelection(const CInstHandle& component, bool add);
    bool AnyModuleSelected() const;
    // The action panel's entry names; empty for an id outside 0 to 13.
    static CString GetActionName(int id);
    // The entry's help, "hint\ntitle" where it has a title; empty until the action panel
    // carries its help texts.
    static CString GetActionHelpText(int id);

    static constexpr Gdiplus::ARGB kBackground = 0xFFD8D8D8;
    static constexpr Gdiplus::ARGB kCanvas = 0xFFD7D7D7;
    static constexpr Gdiplus::ARGB kGridLine = 0xFFCDCDCD;
    static constexpr Gdiplus::ARGB kGridFifth = 0xFFC0C0C0;
    static constexpr Gdiplus::ARGB kBorder = 0x32A4A4A4;
    static constexpr float kCanvasSquares = 1024.0f;

private:
    void RenderBackground(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r) const;
    void RenderComponents(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, const std::vector<CInst*>& only);
    bool RunColoured() const;
    Gdiplus::RectF CanvasPart(const Gdiplus::RectF& r) const;
    void CanvasFill(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c) const;
    void DrawBorder(Gdiplus::Graphics* graphics) const;

    CWnd* m_owner;
    CSynth* m_engine = nullptr;
    std::vector<CInstHandle> m_selection;
    Gdiplus::ARGB m_runBackColour = 0xFF000000;
};
