// The walks the editor makes over one module's contents: the Tab order, the neighbours
// that automatic linking looks at and the extent of the contents.
#include "engine/modules/ModuleContents.h"

#include "engine/protocol/CInst.h"

#include <algorithm>

namespace {

// A component's bounds at zoom 1, with the edges the walks compare.
struct Placed {
    CInst* component;
    float left, top, right, bottom;
};

Placed PlaceOf(CInst* component)
{
    Gdiplus::RectF r;
    component->GetBoundingRect(&r, 1.0f);
    return {component, r.X, r.Y, r.X + r.Width, r.Y + r.Height};
}

// Two components share a column when they overlap horizontally by more than 37.5 % of
// their summed widths.
bool ShareColumn(const Placed& a, const Placed& b)
{
    if (!(b.left < a.right && a.left < b.right))
        return false;
    const float overlap = std::min(a.right, b.right) - std::max(a.left, b.left);
    return overlap > 0.375f * ((a.right - a.left) + (b.right - b.left));
}

bool VerticallyOverlap(const Placed& a, const Placed& b) { return a.top <= b.bottom && b.top <= a.bottom; }

// Nearest first: on the left side the larger left edge, on the right side the smaller;
// equal left edges by the smaller top.
bool Precedes(const Placed& a, const Placed& b, bool leftSide)
{
    if (a.left != b.left)
        return leftSide ? a.left > b.left : a.left < b.left;
    return a.top < b.top;
}

} // namespace

std::vector<CInst*> ModuleContents::GetNavigationOrder(bool editControlsOnly) const
{
    std::vector<Placed> sorted;
    sorted.reserve(m_components.size());
    for (CInst* component : m_components)
        if (!editControlsOnly || component->AcceptsFocus())
            sorted.push_back(PlaceOf(component));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Placed& a, const Placed& b) { return a.left < b.left; });

    std::vector<Placed> order;
    order.reserve(sorted.size());
    for (const Placed& r : sorted) {
        auto below = std::find_if(order.begin(), order.end(),
                                  [&](const Placed& s) { return ShareColumn(r, s) && s.top > r.top; });
        order.insert(below, r);
    }
    std::vector<CInst*> result;
    result.reserve(order.size());
    for (const Placed& p : order)
        result.push_back(p.component);
    return result;
}

namespace {

// The component a step away from current in the order, wrapping; the first one for none,
// none for a component outside the order.
CInst* StepThrough(const std::vector<CInst*>& order, CInst* current, bool forward)
{
    if (order.empty())
        return nullptr;
    if (!current)
        return order.front();
    const auto at = std::find(order.begin(), order.end(), current);
    if (at == order.end())
        return nullptr;
    const size_t n = order.size();
    const size_t index = size_t(at - order.begin());
    return order[forward ? (index + 1) % n : (index + n - 1) % n];
}

} // namespace

CInst* ModuleContents::NextComponent(CInst* current, bool editControlsOnly) const
{
    return StepThrough(GetNavigationOrder(editControlsOnly), current, true);
}

CInst* ModuleContents::PrevComponent(CInst* current, bool editControlsOnly) const
{
    return StepThrough(GetNavigationOrder(editControlsOnly), current, false);
}

namespace {

template <class Qualifies>
bool CollectNeighbours(const std::vector<CInst*>& components, CInst* component, std::vector<CInst*>& found,
                       bool leftSide, Qualifies qualifies)
{
    if (!component)
        return false;
    const Placed c = PlaceOf(component);
    std::vector<Placed> placed;
    placed.reserve(found.size());
    for (CInst* already : found)
        placed.push_back(PlaceOf(already));
    for (CInst* other : components) {
        if (other == component)
            continue;
        const Placed q = PlaceOf(other);
        if (!VerticallyOverlap(c, q) || !qualifies(c, q))
            continue;
        auto at = std::find_if(placed.begin(), placed.end(),
                               [&](const Placed& p) { return Precedes(q, p, leftSide); });
        found.insert(found.begin() + (at - placed.begin()), other);
        placed.insert(at, q);
    }
    return !found.empty();
}

} // namespace

bool ModuleContents::CollectLeftNeighbours(CInst* component, std::vector<CInst*>& found, int gap) const
{
    return CollectNeighbours(m_components, component, found, true, [gap](const Placed& c, const Placed& q) {
        return q.right <= c.left && c.left - q.right < float(gap);
    });
}

bool ModuleContents::CollectRightNeighbours(CInst* component, std::vector<CInst*>& found, int gap) const
{
    return CollectNeighbours(m_components, component, found, false, [gap](const Placed& c, const Placed& q) {
        return q.left >= c.right && q.left - c.right < float(gap);
    });
}

Gdiplus::PointF ModuleContents::GetExtent() const
{
    if (m_components.empty())
        return Gdiplus::PointF(0, 0);
    Placed first = PlaceOf(m_components.front());
    Gdiplus::PointF extent(first.right, first.bottom);
    for (CInst* component : m_components) {
        const Placed p = PlaceOf(component);
        extent.X = std::max(extent.X, p.right);
        extent.Y = std::max(extent.Y, p.bottom);
    }
    return extent;
}
