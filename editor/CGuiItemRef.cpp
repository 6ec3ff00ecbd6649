/*
 * Reads and writes a nested panel item's rectangle in the edited panel's units by running it
 * through the item's chain of transforms, and saves or restores anchor margins for whole lists.
 * OffsetGuiItems builds on the two mappings, so a move is made in the edited panel's units
 * whatever the nesting. A reference without a GUI is skipped or gives an empty result.
 */
#include "editor/CGuiItemRef.h"

#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"

Gdiplus::RectF CGuiItemRef::GetItemRect() const
{
    if (!m_pGui)
        return {};
    Gdiplus::RectF r = m_pGui->GetPanelRect();
    for (IGuiItemTransform* t : m_transforms) {
        Gdiplus::RectF mapped;
        t->MapToParent(&mapped, r);
        r = mapped;
    }
    return r;
}

void CGuiItemRef::SetItemRect(const Gdiplus::RectF& rect) const
{
    if (!m_pGui)
        return;
    Gdiplus::RectF r = rect;
    // Undoes GetItemRect step by step: if that applied A and then B, B must be reversed first and
    // A second.
    for (auto t = m_transforms.rbegin(); t != m_transforms.rend(); ++t) {
        Gdiplus::RectF mapped;
        (*t)->MapFromParent(&mapped, r);
        r = mapped;
    }
    m_pGui->SetPanelRect(r, true);
}

void CGuiItemRef::OffsetGuiItems(const std::vector<CGuiItemRef>& items, const Gdiplus::PointF& delta)
{
    for (const CGuiItemRef& item : items) {
        if (!item.m_pGui)
            continue;
        Gdiplus::RectF r = item.GetItemRect();
        r.X += delta.X;
        r.Y += delta.Y;
        item.SetItemRect(r);
    }
}

std::vector<CGuiItemRef::AnchorMargins> CGuiItemRef::GetAnchorMargins(const std::vector<CGuiItemRef>& items)
{
    std::vector<AnchorMargins> margins;
    margins.reserve(items.size());
    for (const CGuiItemRef& item : items) {
        const Gdiplus::RectF* m = item.m_pGui ? item.m_pGui->GetAnchorMargins() : nullptr;
        // An entry is added even without a GUI or margins, so that index i here still belongs to
        // item i in SetAnchorMargins.
        margins.push_back(m ? AnchorMargins(*m) : std::nullopt);
    }
    return margins;
}

void CGuiItemRef::SetAnchorMargins(const std::vector<CGuiItemRef>& items, const std::vector<AnchorMargins>& margins)
{
    for (size_t i = 0; i < items.size() && i < margins.size(); ++i) {
        // An entry without margins is handed on as null rather than skipped, so an item that had
        // none does not keep those a move gave it.
        if (items[i].m_pGui)
            items[i].m_pGui->SetAnchorMargins(margins[i] ? &*margins[i] : nullptr);
    }
}

CGuiItemRef CGuiItemRef::MapToModule(const CInstHandle& from, const CInstHandle& to) const
{
    const CInstHandle mapped = CInstHandle(m_pGui).MapToModule(from, to);
    // The result carries no transforms, and its GUI is null when the mapped component is not a
    // module GUI.
    return CGuiItemRef(dynamic_cast<CInstModuleGui*>(mapped.Get()));
}

bool CGuiItemRef::IsEdgeAligned(int edgeBit) const { return m_pGui && m_pGui->HasEdgeFlag(edgeBit); }

void CGuiItemRef::SetEdgeAligned(int edgeBit, bool on) const
{
    if (m_pGui)
        m_pGui->SetEdgeFlag(true, edgeBit, on);
}

CString CGuiItemRef::GetModuleName() const
{
    const CInstCustom* module = m_pGui ? m_pGui->GetParent() : nullptr;
    return module ? module->GetName() : CString();
}
