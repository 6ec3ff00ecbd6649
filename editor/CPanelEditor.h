#pragma once
// The schematic window's front-panel editing state: the module the editor is attached
// to, the panel whose items are edited (that module's own, or one nested in it that the
// user entered), the items with their selection, and the wireless groups they are drawn
// in. It answers the hit tests of the window's mouse handling. Points are view pixels
// (canvas pixels of the shown module) unless said otherwise; z is the zoom. The editor
// owns no component; the window rebuilds its lists through SetModule or EditPanel before
// it relies on them after the schematic changed.
#include "editor/CGuiGroupRef.h"
#include "editor/CGuiItemRef.h"
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <vector>

namespace Gdiplus {
class Graphics;
}

class CPanelEditor {
public:
    CPanelEditor() = default;
    // A short-lived editor attached to the module, for hover questions.
    explicit CPanelEditor(const CInstHandle& module) { SetModule(module); }

    void SetModule(const CInstHandle& module);
    // Edits the panel of a module (refreshing its items); an empty handle ends editing
    // and keeps the selection list; a component that is no module changes nothing.
    void EditPanel(const CInstHandle& module);
    // Back out of the last nested panel entered.
    void EditPreviousPanel();
    CInstHandle GetEditedModule() const { return m_edited; }
    CInstHandle GetModule() const { return m_module; }
    bool HasEditedItem() const { return !m_edited.IsEmpty(); }
    // Points at no panel: both handles empty; the lists are rebuilt by the next SetModule
    // or EditPanel.
    void ResetHandles()
    {
        m_module = CInstHandle();
        m_edited = CInstHandle();
    }

    // ---- Geometry --------------------------------------------------------------------
    // Grid units from the attached module's panel to the edited one's.
    Gdiplus::PointF GetNestingOffset() const;
    // Where the edited panel's (0, 0) lies in view pixels.
    Gdiplus::PointF GetPanelOrigin(float z) const;
    // The selected items' union in panel pixels; all zeros with nothing selected.
    Gdiplus::RectF GetSelectionRect(float z) const;
    Gdiplus::RectF GetSelectionRectInView(float z) const;
    // The position readout: above the selection where there is room, else below it.
    Gdiplus::RectF GetReadoutRect(float z) const;
    // The selected items' module names, then the selection's top-left corner.
    CString GetReadoutText(float z) const;
    // The GUI component of the single selected item while it hangs below the top module.
    CInstHandle GetSelectedItemGui() const;
    // The window's area around the selection to repaint (client pixels).
    Gdiplus::RectF GetRepaintRect(const Gdiplus::PointF& viewOrigin, float z) const;

    // ---- Drawing (CPanelEditorDraw.cpp) ---------------------------------------------------
    // The editing overlay over the edited panel, in window pixels: item outlines, the
    // selection with its arrows and corner arcs, groups, the position readout, and for
    // the module's own panel its border, the marks of items off the panel and the edge
    // grips. Nothing for a hidden editor or one editing no module. The graphics' clip,
    // transform and smoothing are as they were when it returns.
    void Draw(Gdiplus::Graphics* graphics, float z, const Gdiplus::PointF& viewOrigin);

    // ---- Hit tests ----------------------------------------------------------------------
    bool HitTestItems(const Gdiplus::PointF& p, float z) const;
    // Within 3 pixels around the edited panel.
    bool HitTestPanel(const Gdiplus::PointF& p, float z) const;
    // 0 left, 1 top, 2 right, 3 bottom, -1 none (always while a nested panel is edited).
    int HitTestPanelEdge(const Gdiplus::PointF& p, float z) const;
    static constexpr int kReadoutFontStyle = 22; // the UI font the readout is written in
    bool HitTestReadout(const Gdiplus::PointF& p, float z, Gdiplus::Graphics* graphics) const;
    // The edge bit of the single selection's alignment arrow under the point; 0 none.
    int HitTestAlignmentArrow(const Gdiplus::PointF& p, float z) const;
    // 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right of the single selection; 0.
    int HitTestCornerHandle(const Gdiplus::PointF& p, float z) const;

    // ---- Selection ----------------------------------------------------------------------
    bool ClickItemAt(const Gdiplus::PointF& p, float z);
    bool SelectItemAt(const Gdiplus::PointF& p, float z);
    // q in panel pixels; after: the search starts below that item, wrapping once.
    bool FindItemAt(const Gdiplus::PointF& q, float z, CGuiItemRef& out, const CGuiItemRef* after) const;
    bool SelectGroupAt(const Gdiplus::PointF& p, float z);
    // r in panel pixels, normalised first.
    std::vector<CGuiItemRef> CollectItemsInRect(const Gdiplus::RectF& r, float z, bool containedOnly) const;
    // r in view pixels (the rubber band).
    void SelectInsideRect(const Gdiplus::RectF& r, float z, bool toggle);
    void SelectTouchingRect(const Gdiplus::RectF& r, float z, bool toggle);
    void MergeSelection(const std::vector<CGuiItemRef>& found, bool toggle);
    void ToggleSelected(const CGuiItemRef& item);

    // ---- Changes ----------------------------------------------------------------------------
    // The selected items move by the pixel delta over the zoom.
    void OffsetSelection(const Gdiplus::PointF& delta, float z) const;
    bool CanMoveGroupLater() const { return m_currentGroup.CanMoveLater(); }
    bool CanMoveGroupEarlier() const { return m_currentGroup.CanMoveEarlier(); }

    CInstHandle m_module;
    CInstHandle m_edited;
    std::vector<CInstHandle> m_nestedPath;
    bool m_hidden = false;
    std::vector<CGuiItemRef> m_items;
    std::vector<CGuiItemRef> m_selection;
    std::vector<CGuiGroupRef> m_groups;
    CGuiGroupRef m_currentGroup;

private:
    // The single selection's alignment arrows, left, top, right and bottom: each edge bit,
    // whether the item is tall (wide) enough for it, and its square in panel pixels.
    struct AlignmentArrow {
        int bit;
        bool present;
        Gdiplus::RectF square;
    };
    std::vector<AlignmentArrow> GetAlignmentArrows(float z) const;
    // The drawing's steps (CPanelEditorDraw.cpp), in panel pixels; e is the edited panel.
    void ShadeOutsideSubPanel(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float z) const;
    void DrawItems(Gdiplus::Graphics* graphics, float z) const;
    void DrawSelectionFrame(Gdiplus::Graphics* graphics, float z) const;
    void DrawReadout(Gdiplus::Graphics* graphics, float z) const;
    void DrawPanelBorder(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float d) const;
    void DrawOffPanelMarkers(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float d, float z) const;
    void DrawEdgeGrips(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float d) const;

    // The top-most item (last first) whose rectangle holds the grid point; null for none.
    const CGuiItemRef* TopItemAt(const Gdiplus::PointF& grid) const;
    bool IsSelected(const CGuiItemRef& item) const;
    Gdiplus::PointF ToPanel(const Gdiplus::PointF& p, float z) const;
};
