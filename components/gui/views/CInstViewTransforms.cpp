/*
 * Puts a scaled or shifted sub-view into a view chain and reports the view's size. Calls going
 * down the chain (draw, hit test, mouse) have their coordinates mapped into the sub-view, while
 * calls going up (repaint and window areas) are mapped the opposite way, so both directions must
 * use the same rule. GUI items collected from behind get the sub-view as a transform, through
 * which MapToParent and MapFromParent apply that mapping later. Inputs are read again for each
 * call, so a changed factor or offset counts from the next call on.
 */
#include "components/gui/views/CInstViewTransforms.h"

#include "components/gui/draw/CWorldTransformScope.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace {

// The items behind a sub-view, seen through it: its transform joins each item's list.
void CollectThrough(IGuiItemTransform* transform, CConnectorOut* out, CallId id, GuiItemList* items)
{
    if (!out || !items)
        return;
    // Collected in a list of its own, because the caller's list may already hold items that do not
    // lie behind this sub-view.
    GuiItemList behind;
    out->L2R_GetGuiItems(id, &behind);
    for (GuiItem& item : behind) {
        // Appended after whatever the components further down have added, so the list runs from
        // the innermost sub-view outwards.
        item.transforms.push_back(transform);
        items->push_back(std::move(item));
    }
}

// A mouse event passed on at another point; it gets its own point back afterwards.
void PassMouseAt(CConnectorOut* out, CallId id, CMouseEvent* event, float x, float y)
{
    if (!out || !event)
        return;
    const float ownX = event->x, ownY = event->y;
    event->x = x;
    event->y = y;
    out->L2R_Mouse(id, event);
    event->x = ownX;
    event->y = ownY;
}

// The position is scaled along with the size, so the origin (0, 0) is the fixed point.
RectF Scaled(const RectF& r, float s) { return RectF(r.X * s, r.Y * s, r.Width * s, r.Height * s); }

CConnectorIn* LinkedInput(CInst& component, int16_t input)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in && in->GetLinkCount() > 0 ? in : nullptr;
}

} // namespace

// ---- CInstViewSize --------------------------------------------------------------------

float CInstViewSize::R2L_GetFloat(CallId id, int16_t output)
{
    CConnectorIn* in = GetInputConnector(0);
    const RectF* view = in ? in->R2L_GetViewArea(id) : nullptr;
    if (!view)
        return 0.0f;
    return output == 0 ? view->Width : output == 1 ? view->Height : 0.0f;
}

void CInstViewSize::L2R_ViewAreaChanged(CallId, int16_t)
{
    // The old size is not kept, so both outputs fire even when only one side has changed.
    mouse_steps::FireFresh(*this, 0);
    mouse_steps::FireFresh(*this, 1);
}

// ---- CInstViewScale -------------------------------------------------------------------

float CInstViewScale::Scale()
{
    // The sign is dropped and 0 becomes 1, so that callers can divide by the result: -2 gives 2.
    // Infinity and NaN come through, which is why the drawing, hit and mouse methods test for
    // them.
    const float s = std::fabs(mouse_steps::PullFloat(*this, 1, NextTriggerId()));
    return s == 0.0f ? 1.0f : s;
}

void CInstViewScale::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX, int offsetY, int16_t input,
                              void* visible)
{
    const float s = Scale();
    // The factor goes into the zoom and not into a world transform, so zoom 10 with factor 2 draws
    // at 20. The offset is in pixels and stays as it is.
    if (std::isfinite(s))
        CInstViewBase::L2R_Draw(id, graphics, zoom * s, offsetX, offsetY, input, visible);
}

PanelHitInfo* CInstViewScale::L2R_GetMousePositionInfo(CallId id, PointF* point, int16_t input)
{
    const float s = Scale();
    if (!point || !std::isfinite(s))
        return nullptr;
    // Drawing multiplies, so the point is divided: with factor 2, x 6 hits what lies at x 3
    // behind. The copy leaves the caller's point alone.
    PointF behind(point->X / s, point->Y / s);
    return CInstViewBase::L2R_GetMousePositionInfo(id, &behind, input);
}

void CInstViewScale::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    const float s = Scale();
    if (event && std::isfinite(s))
        PassMouseAt(ViewOutput(), id, event, event->x / s, event->y / s);
}

RectF* CInstViewScale::R2L_GetViewArea(CallId id, int16_t output)
{
    const RectF* above = CInstViewBase::R2L_GetViewArea(id, output);
    if (!above)
        return nullptr;
    // Seen from behind, an enlarged view holds fewer grid squares: a width of 20 at factor 2 is
    // answered as 10.
    m_viewArea = Scaled(*above, 1.0f / Scale());
    return &m_viewArea;
}

void CInstViewScale::R2L_RedrawArea(CallId id, RectF* area, int16_t output)
{
    if (!area)
        return;
    // Going up the chain the area is multiplied, the inverse of the hit test: x 3 behind is
    // repainted at x 6.
    RectF inFront = Scaled(*area, Scale());
    CInstViewBase::R2L_RedrawArea(id, &inFront, output);
}

CSchematicControlArea* CInstViewScale::R2L_GetWndArea(CallId id, RectF* area, float zoom, int16_t output)
{
    if (!area)
        return nullptr;
    // One reading serves both the rectangle and the zoom, so the two cannot disagree if the input
    // changes in between.
    const float s = Scale();
    RectF inFront = Scaled(*area, s);
    return CInstViewBase::R2L_GetWndArea(id, &inFront, zoom * s, output);
}

void CInstViewScale::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t)
{
    CollectThrough(this, ViewOutput(), id, items);
}

void CInstViewScale::MapToParent(RectF* out, const RectF& in)
{
    *out = Scaled(in, Scale());
}

// The inverse of MapToParent: at factor 2 a width of 4 goes out as 8 and comes back as 4.
void CInstViewScale::MapFromParent(RectF* out, const RectF& in)
{
    *out = Scaled(in, 1.0f / Scale());
}

// ---- CInstViewSection -----------------------------------------------------------------

CInstViewSection::Section CInstViewSection::Read(CallId id)
{
    // Value-initialised, so hasWidth and hasHeight stay false unless a link is found. The flags
    // tell a linked input that answers 0 from an unlinked one, which sets no limit.
    Section s{};
    s.x = mouse_steps::PullFloat(*this, 1, id);
    s.y = mouse_steps::PullFloat(*this, 2, id);
    if (CConnectorIn* width = LinkedInput(*this, 3)) {
        s.hasWidth = true;
        s.width = width->R2L_GetFloat(id);
    }
    if (CConnectorIn* height = LinkedInput(*this, 4)) {
        s.hasHeight = true;
        s.height = height->R2L_GetFloat(id);
    }
    return s;
}

// Moves the rectangle by the offset and caps its size: with offset (5, 5) and width 10, (2, 0, 30,
// 4) becomes (7, 5, 10, 4). A limit that is NaN fails the comparison and leaves the size
// unchanged.
RectF CInstViewSection::ToView(const RectF& rect, const Section& s) const
{
    RectF r(rect.X + s.x, rect.Y + s.y, rect.Width, rect.Height);
    if (s.hasWidth && s.width < r.Width)
        r.Width = s.width;
    if (s.hasHeight && s.height < r.Height)
        r.Height = s.height;
    return r;
}

void CInstViewSection::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX, int offsetY, int16_t input,
                                void* visible)
{
    CConnectorIn* in = ViewInput();
    const RectF* view = in ? in->R2L_GetViewArea(id) : nullptr;
    // The view's size stands in for an unlinked width or height, so without it nothing behind is
    // drawn.
    if (!view)
        return;
    const Section s = Read(id);
    const PointF origin(s.x * zoom, s.y * zoom);
    // Moving the drawing by something that is not a number spoils the rest of the paint.
    if (!std::isfinite(origin.X) || !std::isfinite(origin.Y))
        return;
    const float w = (s.hasWidth ? s.width : view->Width) * zoom;
    const float h = (s.hasHeight ? s.height : view->Height) * zoom;
    // Everything behind is drawn shifted by the origin, so in its coordinates the view's own
    // corner lies at minus the origin.
    RectF part(-origin.X, -origin.Y, w, h);
    if (const auto* shown = static_cast<const RectF*>(visible)) {
        // The overlap with the visible rectangle, moved by minus the origin as well: with origin
        // 10, w 60 and a visible x range of 0 to 100, left is -10 and right is 50.
        const float left = std::max(-origin.X, shown->X - origin.X);
        const float top = std::max(-origin.Y, shown->Y - origin.Y);
        const float right = std::min(w - origin.X, shown->X - origin.X + shown->Width);
        const float bottom = std::min(h - origin.Y, shown->Y - origin.Y + shown->Height);
        part = RectF(left, top, right - left, bottom - top);
    }
    // Without graphics there is no transform to shift, but the call still goes on with the visible
    // part.
    if (!graphics) {
        CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, &part);
        return;
    }
    CWorldTransformScope transform(graphics);
    PointF shift = origin;
    // The translation is appended, so it acts after the transform already in force and must be
    // given in that transform's output units. Under a world scale of 2, an origin of 10 has to
    // become a shift of 20.
    transform.Saved().TransformVectors(&shift);
    graphics->TranslateTransform(shift.X, shift.Y, MatrixOrderAppend);
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, &part);
}

PanelHitInfo* CInstViewSection::L2R_GetMousePositionInfo(CallId id, PointF* point, int16_t input)
{
    if (!point)
        return nullptr;
    const Section s = Read(NextTriggerId());
    PointF behind(point->X - s.x, point->Y - s.y);
    // The limits themselves still count as inside: with offset 5 and width 10, x from 5 to 15 is
    // passed on. An unlinked width or height sets no far limit.
    if (behind.X < 0 || behind.Y < 0 || (s.hasWidth && behind.X > s.width) || (s.hasHeight && behind.Y > s.height))
        return nullptr;
    return CInstViewBase::L2R_GetMousePositionInfo(id, &behind, input);
}

void CInstViewSection::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    if (!event)
        return;
    const Section s = Read(NextTriggerId());
    // Unlike the hit test there is no check of the limits, so an event left of or above the
    // section is passed on with a negative point.
    PassMouseAt(ViewOutput(), id, event, event->x - s.x, event->y - s.y);
}

RectF* CInstViewSection::R2L_GetViewArea(CallId id, int16_t output)
{
    const RectF* above = CInstViewBase::R2L_GetViewArea(id, output);
    if (!above)
        return nullptr;
    const Section s = Read(id);
    // Position comes from the view above unchanged; a linked size can only narrow it, so width 60
    // in a view of 40 answers 40.
    m_viewArea = *above;
    if (s.hasWidth)
        m_viewArea.Width = std::min(s.width, above->Width);
    if (s.hasHeight)
        m_viewArea.Height = std::min(s.height, above->Height);
    return &m_viewArea;
}

void CInstViewSection::R2L_RedrawArea(CallId id, RectF* area, int16_t output)
{
    if (!area)
        return;
    RectF inView = ToView(*area, Read(NextTriggerId()));
    CInstViewBase::R2L_RedrawArea(id, &inView, output);
}

CSchematicControlArea* CInstViewSection::R2L_GetWndArea(CallId id, RectF* area, float zoom, int16_t output)
{
    if (!area)
        return nullptr;
    RectF inView = ToView(*area, Read(NextTriggerId()));
    // The section shifts without scaling, so the zoom goes up unchanged.
    return CInstViewBase::R2L_GetWndArea(id, &inView, zoom, output);
}

void CInstViewSection::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t)
{
    CollectThrough(this, ViewOutput(), id, items);
}

// Applies only the offset, without the size limits that ToView adds, so MapFromParent can undo it
// by subtracting the same offset.
void CInstViewSection::MapToParent(RectF* out, const RectF& in)
{
    const Section s = Read(NextTriggerId());
    *out = RectF(in.X + s.x, in.Y + s.y, in.Width, in.Height);
}

void CInstViewSection::MapFromParent(RectF* out, const RectF& in)
{
    const Section s = Read(NextTriggerId());
    *out = RectF(in.X - s.x, in.Y - s.y, in.Width, in.Height);
}
