#pragma once
// The schematic window's front-panel editing state: which module's panel is edited, its
// items and their selection. Points are view pixels. Until front-panel editing comes no
// panel is edited, and every hover test answers that nothing is there.
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/GdiplusTypes.h"

class CPanelEditor {
public:
    // The module whose panel items are edited; empty for none.
    CInstHandle GetEditedModule() const { return m_edited; }
    // An item of that panel is being edited.
    bool HasEditedItem() const { return false; }
    // The edited item's move area.
    bool HitTestPanel(const Gdiplus::PointF&, float) const { return false; }
    // Within 3 pixels of an edge of the edited panel area: 0 left, 1 top, 2 right,
    // 3 bottom; -1 none.
    int HitTestPanelEdge(const Gdiplus::PointF&, float) const { return -1; }
    // One of the edited item's alignment arrows; 0 none.
    int HitTestAlignmentArrow(const Gdiplus::PointF&, float) const { return 0; }
    // A corner of the single selected item: 1, 2, 4 or 8; 0 none.
    int HitTestCornerHandle(const Gdiplus::PointF&, float) const { return 0; }
    // Any item of the edited panel under the point.
    bool HitTestItems(const Gdiplus::PointF&, float) const { return false; }

private:
    CInstHandle m_edited;
};
