/*
 * Finds a wireless input's place among its output's targets, moves it there, and tests and
 * measures the panel items the input reaches. Ordering needs both pointers, while geometry and
 * membership go by the input alone. Rectangles are asked of the input anew on each call, so no
 * stored copy can go stale.
 */
#include "editor/CGuiGroupRef.h"

#include "editor/EditorRects.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<Gdiplus::RectF> ItemRects(CInstWirelessIn* input)
{
    std::vector<Gdiplus::RectF> rects;
    if (input)
        input->GetGuiItemRects(rects);
    return rects;
}

bool Inside(const Gdiplus::RectF& r, const Gdiplus::PointF& p)
{
    // The right and bottom edges lie outside, so two rectangles that share an edge never both
    // claim a point on it.
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

} // namespace

// Only the low 16 bits of the order key count as the place: a key of 0x20003 gives 3.
int CGuiGroupRef::GetOrder() const { return IsEmpty() ? -1 : int(uint16_t(m_pInput->GetOrderKey())); }

int CGuiGroupRef::GetLastOrder() const { return IsEmpty() ? 0 : m_pOutput->CountTargets() - 1; }

bool CGuiGroupRef::CanMoveLater() const { return !IsEmpty() && !m_pOutput->IsLastTarget(m_pInput); }

bool CGuiGroupRef::CanMoveEarlier() const { return !IsEmpty() && GetOrder() != 0; }

void CGuiGroupRef::MoveTo(int order) const
{
    if (!IsEmpty())
        m_pOutput->MoveTarget(m_pInput, order);
}

bool CGuiGroupRef::ContainsPoint(const Gdiplus::PointF& point) const
{
    const std::vector<Gdiplus::RectF> rects = ItemRects(m_pInput);
    return std::any_of(rects.begin(), rects.end(), [&](const Gdiplus::RectF& r) { return Inside(r, point); });
}

Gdiplus::RectF CGuiGroupRef::GetBounds() const
{
    const std::vector<Gdiplus::RectF> rects = ItemRects(m_pInput);
    if (rects.empty())
        return {};
    // Starts from a real rectangle, since an all-zero one could pull the origin into the bounds.
    Gdiplus::RectF bounds = rects.front();
    for (const Gdiplus::RectF& r : rects)
        bounds = UniteRects(bounds, r);
    return bounds;
}

bool CGuiGroupRef::HasSeveralItems() const { return ItemRects(m_pInput).size() >= 2; }

bool CGuiGroupRef::Contains(CGuiItemRef item) const { return m_pInput && m_pInput->FindGuiItemFor(item.m_pGui); }
