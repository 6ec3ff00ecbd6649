#pragma once
// One item of a front panel being edited: the module GUI of a nested panel and the view
// components it is seen through, which map its rectangle into the edited panel's grid
// units and back. Two references name the same item when their GUIs are the same; the
// transforms are not compared. A reference owns nothing but its vector.
#include "engine/protocol/GuiItem.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <optional>
#include <vector>

class CInstHandle;
class CInstModuleGui;

class CGuiItemRef {
public:
    CGuiItemRef() = default;
    explicit CGuiItemRef(CInstModuleGui* gui) : m_pGui(gui) {}
    explicit CGuiItemRef(const GuiItem& item) : m_pGui(item.panel), m_transforms(item.transforms) {}

    bool SameItem(const CGuiItemRef& other) const { return m_pGui == other.m_pGui; }
    // The GUI's panel rectangle mapped through the transforms, first to last; all zeros
    // without a GUI.
    Gdiplus::RectF GetItemRect() const;
    // The inverse mapping, last to first, stored with the GUI laid out again.
    void SetItemRect(const Gdiplus::RectF& rect) const;
    // Each reference's rectangle moved by the delta (grid units), in vector order.
    static void OffsetGuiItems(const std::vector<CGuiItemRef>& items, const Gdiplus::PointF& delta);
    // The margins to the parent's view that placing an item stores (none when it holds
    // none), of each reference in vector order; put back the same way, so that an undone
    // move leaves them as they were.
    using AnchorMargins = std::optional<Gdiplus::RectF>;
    static std::vector<AnchorMargins> GetAnchorMargins(const std::vector<CGuiItemRef>& items);
    static void SetAnchorMargins(const std::vector<CGuiItemRef>& items, const std::vector<AnchorMargins>& margins);
    bool IsEdgeAligned(int edgeBit) const;
    void SetEdgeAligned(int edgeBit, bool on) const;
    // The same panel component below `to` as this one's below `from`, seen through
    // nothing; empty where there is none.
    CGuiItemRef MapToModule(const CInstHandle& from, const CInstHandle& to) const;
    // The name of the module that holds the GUI; empty without either.
    CString GetModuleName() const;

    CInstModuleGui* m_pGui = nullptr;
    // From the item outward: the first is applied first on the way to the panel.
    std::vector<IGuiItemTransform*> m_transforms;
};
