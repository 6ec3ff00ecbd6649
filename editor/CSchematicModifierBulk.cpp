// Selection geometry and bulk edits: bounds, the rubber band, moving, duplicating and
// resizing lists of components, and taking components out of their modules and putting
// them back, on which the deleting and inserting undo actions rest.
#include "editor/CSchematicModifier.h"

#include "editor/EditorRects.h"
#include "engine/handle/LabelMeasurer.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/LinkGeom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/synth/CSynth.h"

namespace {

// Starts from the given bounds and only widens them, so an empty list of links hands back the
// bounds as they came. The link bounds are asked for at zoom z, the scale the component rectangles
// use too.
Gdiplus::RectF UniteLinks(Gdiplus::RectF bounds, const std::vector<CLink*>& links, float z)
{
    for (CLink* link : links)
        bounds = UniteRects(bounds, LinkGeom_GetBounds(CLinkHandle(link), z));
    return bounds;
}

// The union of the connectors' label tags in [first, end) that carry a label.
template <class Tag>
Gdiplus::RectF LabelledTags(const CInstHandle& component, int first, int end, Tag tagOf)
{
    Gdiplus::RectF bounds;
    // The first tag replaces the default rectangle instead of being united with it. Otherwise the
    // point (0, 0) could enter the union, and a lone tag at (200, 100) would give bounds reaching
    // back to the corner. With no labelled connector the result stays empty.
    bool any = false;
    for (int i = first; i < end; ++i) {
        if (component.GetConnectorLabel(i).IsEmpty())
            continue;
        const Gdiplus::RectF tag = tagOf(i);
        bounds = any ? UniteRects(bounds, tag) : tag;
        any = true;
    }
    return bounds;
}

// The cast cuts towards zero, so both directions behave alike: at zoom 8, 20 pixels give 2 squares
// and -20 give -2. Less than one square of pixels gives 0.
int TruncatedSquares(float pixels, float z) { return int(pixels / z); }

} // namespace

std::vector<CLink*> CSchematicModifier::GetLinks() const
{
    const CInstCustom* shown = GetShownModule();
    return shown ? shown->GetContents().GetLinks() : std::vector<CLink*>();
}

// The Graphics argument is not used: measuring goes through the LabelMeasurer from Labels(), and
// the rectangles it yields are dropped here.
void CSchematicModifier::MeasureLabels(Gdiplus::Graphics*, const std::vector<CInstHandle>& components)
{
    LabelMeasurer& labels = Labels();
    for (const CInstHandle& h : components)
        h.GetLabelRect(labels);
}

// Works in pixels at the current zoom, not in squares, so callers that store a position divide by
// the zoom afterwards. No handles give an empty rectangle.
Gdiplus::RectF CSchematicModifier::GetBoundsOf(const std::vector<CInstHandle>& handles, bool withLinks,
                                               bool withLabels, bool withSelectionLinks) const
{
    if (handles.empty())
        return {};
    const float z = GetCurrentZoom();
    // Seeded with the first component, so that the union never includes an empty rectangle at the
    // origin. The loop meets this component again, which changes nothing but adds its label.
    Gdiplus::RectF bounds = handles.front().GetScaledRect(z);
    for (const CInstHandle& h : handles) {
        bounds = UniteRects(bounds, h.GetScaledRect(z));
        if (withLabels && !h.GetName().IsEmpty())
            bounds = UniteRects(bounds, h.GetLabelRect(Labels()));
    }
    // Takes precedence over withLinks when both are set. These links are those of the current
    // selection, whatever list was passed in handles.
    if (withSelectionLinks)
        return UniteLinks(bounds, CollectSelectionLinks(), z);
    if (withLinks)
        return UniteLinks(bounds, CInstHandle::CollectInternalLinks(handles), z);
    return bounds;
}

Gdiplus::RectF CSchematicModifier::GetSelectionBoundsEx(bool withLinks, bool withLabels,
                                                        bool withSelectionLinks) const
{
    return GetBoundsOf(CopySelection(), withLinks, withLabels, withSelectionLinks);
}

Gdiplus::RectF CSchematicModifier::GetInputLabelsBounds(const CInstHandle& component) const
{
    return LabelledTags(component, 0, component.GetInputCount(),
                        [&](int i) { return GetConnectorLabelRect(component, i); });
}

// Connector indices run through the inputs first and then the outputs: with 3 inputs and 2
// outputs, the outputs are 3 and 4.
Gdiplus::RectF CSchematicModifier::GetOutputLabelsBounds(const CInstHandle& component) const
{
    return LabelledTags(component, component.GetInputCount(), component.GetConnectorCount(),
                        [&](int i) { return GetConnectorLabelRect(component, i); });
}

std::vector<CInstHandle> CSchematicModifier::CollectComponentsInRect(const Gdiplus::RectF& rect,
                                                                     bool enclosed) const
{
    // A band dragged up or to the left has a negative width or height; normalizing it lets both
    // tests below work for every drag direction.
    const Gdiplus::RectF r = NormalizeRectF(rect);
    const float z = GetCurrentZoom();
    std::vector<CInstHandle> found;
    for (const CInstHandle& h : GetShownComponents()) {
        const Gdiplus::RectF s = h.GetScaledRect(z);
        if (enclosed ? EnclosesRect(r, s) : OverlapsRect(r, s))
            found.push_back(h);
    }
    return found;
}

void CSchematicModifier::SelectEnclosed(const Gdiplus::RectF& rect, bool keep)
{
    ToggleInSelection(CollectComponentsInRect(rect, true), keep);
}

void CSchematicModifier::SelectTouching(const Gdiplus::RectF& rect, bool keep)
{
    ToggleInSelection(CollectComponentsInRect(rect, false), keep);
}

std::vector<CLink*> CSchematicModifier::CollectLinksOf(const std::vector<CInstHandle>& handles) const
{
    return CInstHandle::CollectTouchingLinks(handles);
}

std::vector<CLink*> CSchematicModifier::CollectSelectionLinks() const { return CollectLinksOf(CopySelection()); }

// Takes pixels and passes on whole squares, so the remainder of a small drag is lost here and not
// carried to the next call.
void CSchematicModifier::MoveComponents(const std::vector<CInstHandle>& handles, float dx, float dy)
{
    if (handles.empty())
        return;
    const float z = GetCurrentZoom();
    MoveComponentsBySquares(handles, TruncatedSquares(dx, z), TruncatedSquares(dy, z));
}

void CSchematicModifier::MoveComponentsBySquares(const std::vector<CInstHandle>& handles, int gx, int gy)
{
    if (handles.empty())
        return;
    const float z = GetCurrentZoom();
    for (const CInstHandle& h : handles)
        h.MoveBy(gx, gy);
    // Link points are stored apart from the component positions, so they get the same offset or
    // the links would change shape. A link without points is skipped.
    for (CLink* link : CInstHandle::CollectInternalLinks(handles))
        if (CLinkPoints* points = link->GetPoints())
            points->Offset(gx, gy);
    // Measured after the move. The insert position is kept in squares, 4 to the right of the moved
    // set and level with its top: at zoom 8, bounds with X 80, width 160 and Y 40 give (34, 5).
    const Gdiplus::RectF b = GetBoundsOf(handles, false, false, false);
    m_insertPos = Gdiplus::PointF(b.X / z + b.Width / z + 4, b.Y / z);
}

void CSchematicModifier::OffsetSelectionBy(float dx, float dy, bool refresh)
{
    if (!m_selection.empty())
        MoveComponents(CopySelection(), dx, dy);
    // Happens even with nothing selected, since it depends on the flag alone.
    if (refresh)
        RefreshPathBar(true);
}

void CSchematicModifier::DuplicateSelection(float dx, float dy)
{
    std::vector<CInstHandle> duplicates;
    for (const CInstHandle& h : m_selection)
        if (CInstHandle copy = h.Duplicate(); !copy.IsEmpty())
            duplicates.push_back(copy);
    // The copies become the selection before the check, so if none could be made the selection
    // ends up empty and the originals are no longer selected.
    m_selection = duplicates;
    if (m_selection.empty())
        return;
    MoveComponents(duplicates, dx, dy);
    RefreshPathBar(true);
}

// Only the first component of the list is resized. The pixel amounts become squares but keep their
// fraction, unlike in MoveComponents.
void CSchematicModifier::ResizeComponents(const std::vector<CInstHandle>& handles, float dx, float dy)
{
    if (handles.empty())
        return;
    const float z = GetCurrentZoom();
    handles.front().ResizeBy(dx / z, dy / z);
}

void CSchematicModifier::ResizeSelection(float dx, float dy)
{
    if (!m_selection.empty())
        ResizeComponents(CopySelection(), dx, dy);
}

void CSchematicModifier::SetInsertPosFromView(const Gdiplus::PointF& view)
{
    const float z = GetCurrentZoom();
    const Gdiplus::PointF o = GetCurrentOrigin();
    // Undoes scrolling first and zoom second: at zoom 8 with an origin of 24, a view position of
    // 40 gives (40 + 24) / 8 = 8 squares.
    m_insertPos = Gdiplus::PointF((view.X + o.X) / z, (view.Y + o.Y) / z);
}

void CSchematicModifier::RemoveComponents(const std::vector<CInstHandle>& handles)
{
    if (handles.empty())
        return;
    // Everything the editor remembers of the components or of what lies inside them: the
    // path, the bookmarks and the return module, and the registry's trace,
    // synchronised-copy walk and kinds list, which painting and the toolbox read.
    for (const CInstHandle& h : handles)
        ForgetComponent(h.Get());
    // One renumbering and one layout for the module, not one per component.
    CInstHandle::TakeOutAll(handles);
    RefreshPathBar(false);
    ClearSelection(true);
}

void CSchematicModifier::ReinsertComponents(const std::vector<CInstHandle>& handles)
{
    if (handles.empty() || !m_engine)
        return;
    m_engine->SuspendRepaints();
    {
        // The inner block ends the lock before ResumeRepaints, so repainting is not resumed while
        // the engine is still held.
        const EngineLockScope locked;
        // The list goes in back to front: A, B, C are put back as C, B, A, the mirror of the order
        // in which the same list is taken out.
        CInstHandle::PutBackAll(std::vector<CInstHandle>(handles.rbegin(), handles.rend()));
        // Asked of the first component only, so the list is expected to share one parent module.
        handles.front().ResolveParentConnectorTypes();
    }
    m_engine->ResumeRepaints();
}
