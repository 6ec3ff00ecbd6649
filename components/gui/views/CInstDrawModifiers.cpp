/*
 * Sits between a view and what is drawn on it, and clips, turns, scales or repeats the drawing
 * that passes through. Drawing runs forward under a changed graphics state; for the turn and the
 * scale, mouse points go through the inverse mapping, so that a hit matches what is seen.
 * Parameters are pulled again for every call and not cached. Turns and scales with unusable
 * parameters draw nothing and pass no mouse events.
 */
#include "components/gui/views/CInstDrawModifiers.h"

#include "components/gui/draw/CClipScope.h"
#include "components/gui/draw/CWorldTransformScope.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Gdiplus;

namespace {

// GDI+ numbers its combine modes otherwise than the Int of the clip input does.
CombineMode ClipCombineMode(int mode)
{
    // A plain cast would go wrong: 1 is intersect in GDI+ but means union here. Zero and negative
    // numbers intersect, 4 and above give xor.
    switch (mode) {
    case 1: return CombineModeUnion;
    case 2: return CombineModeComplement;
    case 3: return CombineModeExclude;
    default: return mode <= 0 ? CombineModeIntersect : CombineModeXor;
    }
}

float PullFresh(CInst& component, int16_t input)
{
    return mouse_steps::PullFloat(component, input, component.NextTriggerId());
}

// A mouse event passed on with a point of its own; it gets its point back afterwards.
template <class Map>
void PassMouseMapped(CConnectorOut* out, CallId id, CMouseEvent* event, Map map)
{
    if (!out || !event)
        return;
    const PointF original(event->x, event->y);
    const PointF mapped = map(original);
    event->x = mapped.X;
    event->y = mapped.Y;
    out->L2R_Mouse(id, event);
    // The caller's event object is shared, so its own coordinates are put back, whatever the
    // receivers wrote there.
    event->x = original.X;
    event->y = original.Y;
}

} // namespace

// ---- CInstDrawClip --------------------------------------------------------------------

void CInstDrawClip::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX, int offsetY,
                             int16_t input, void* visible)
{
    // Without graphics there is nothing to clip, so the area is not even asked for and the call
    // passes on unchanged.
    const RectF* area = graphics ? mouse_steps::PullArea(*this, 1, id) : nullptr;
    if (!area) {
        CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
        return;
    }
    RectF pixels = ScaleRectF(*area, zoom, true);
    pixels.Offset(-float(offsetX), -float(offsetY));
    const CombineMode mode = ClipCombineMode(mouse_steps::PullInt(*this, 2, id));
    // The scope must be a named object that outlives the draw call below; as a temporary it would
    // end before anything was drawn.
    CClipScope clip(graphics, pixels, mode);
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
}

// ---- CInstDrawRotate ------------------------------------------------------------------

bool CInstDrawRotate::Rotation::Valid() const
{
    // One bad number is enough to refuse the whole rotation. Draw, hit test, mouse and redraw all
    // test this before they use the values.
    return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(degrees);
}

// A sign of 1 turns the way the drawing does, -1 undoes it. With y pointing down, positive degrees
// run clockwise: around (10, 10), the point (12, 10) turned by 90 goes to (10, 12).
PointF CInstDrawRotate::Rotation::Turn(PointF p, double sign) const
{
    const double a = sign * double(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = double(p.X) - cx, dy = double(p.Y) - cy;
    return PointF(float(cx + dx * c - dy * s), float(cy + dx * s + dy * c));
}

CInstDrawRotate::Rotation CInstDrawRotate::Read()
{
    Rotation r;
    r.cx = PullFresh(*this, 1);
    r.cy = PullFresh(*this, 2);
    r.degrees = PullFresh(*this, 3);
    return r;
}

void CInstDrawRotate::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX, int offsetY,
                               int16_t input, void* visible)
{
    const Rotation r = Read();
    // A rotation by something that is not a number spoils every later call of the paint,
    // the restore included, so it is never handed to the graphics.
    if (!r.Valid())
        return;
    if (!graphics) {
        CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
        return;
    }
    CWorldTransformScope transform(graphics);
    // The centre where the surface shows it: the pixel primitives draw it at, through the
    // transform in force.
    PointF centre(r.cx * zoom - float(offsetX), r.cy * zoom - float(offsetY));
    // The steps below are appended, so they act on points the saved transform has already moved;
    // the centre has to go through that transform too, or the turn would pivot elsewhere. Before
    // that, cx = 5 at zoom 8 with offset 10 is pixel 30.
    transform.Saved().TransformPoints(&centre);
    graphics->TranslateTransform(-centre.X, -centre.Y, MatrixOrderAppend);
    graphics->RotateTransform(r.degrees, MatrixOrderAppend);
    graphics->TranslateTransform(centre.X, centre.Y, MatrixOrderAppend);
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
}

PanelHitInfo* CInstDrawRotate::L2R_GetMousePositionInfo(CallId id, PointF* point, int16_t input)
{
    const Rotation r = Read();
    if (!point || !r.Valid())
        return nullptr;
    // Turned back into a local point, so the caller's own point stays as it was.
    PointF behind = r.Turn(*point, -1.0);
    return CInstViewBase::L2R_GetMousePositionInfo(id, &behind, input);
}

void CInstDrawRotate::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    // An invalid rotation swallows the event, in step with the draw, which then shows nothing that
    // could be clicked.
    const Rotation r = Read();
    if (r.Valid())
        PassMouseMapped(ViewOutput(), id, event, [&](PointF p) { return r.Turn(p, -1.0); });
}

void CInstDrawRotate::R2L_RedrawArea(CallId id, RectF* area, int16_t output)
{
    const Rotation r = Read();
    if (!area || !r.Valid()) {
        // Nothing behind shows where the area says: the whole view is repainted.
        CInstViewBase::R2L_Redraw(id, output);
        return;
    }
    // A request travels from the drawing toward the view, so it is turned forward, not back. A
    // turned rectangle is no longer upright, hence the box around all four corners: (0, 0, 4, 2)
    // turned by 90 around the origin gives (-2, 0, 2, 4).
    const PointF corners[] = {
        r.Turn(PointF(area->X, area->Y), 1.0),
        r.Turn(PointF(area->X + area->Width, area->Y), 1.0),
        r.Turn(PointF(area->X, area->Y + area->Height), 1.0),
        r.Turn(PointF(area->X + area->Width, area->Y + area->Height), 1.0),
    };
    float left = corners[0].X, right = left, top = corners[0].Y, bottom = top;
    for (const PointF& c : corners) {
        left = std::min(left, c.X), right = std::max(right, c.X);
        top = std::min(top, c.Y), bottom = std::max(bottom, c.Y);
    }
    RectF turned(left, top, right - left, bottom - top);
    CInstViewBase::R2L_RedrawArea(id, &turned, output);
}

// ---- CInstDrawScale -------------------------------------------------------------------

bool CInstDrawScale::Factors::Valid() const
{
    // Zero is refused also because the mouse methods divide by the factors. Negative ones pass and
    // mirror the drawing.
    return std::isfinite(x) && std::isfinite(y) && x != 0.0f && y != 0.0f;
}

CInstDrawScale::Factors CInstDrawScale::Read()
{
    Factors f;
    f.x = PullFresh(*this, 1);
    f.y = PullFresh(*this, 2);
    return f;
}

void CInstDrawScale::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX, int offsetY,
                              int16_t input, void* visible)
{
    const Factors f = Read();
    // The graphics refuses a zero factor and is spoilt by one that is not a number.
    if (!f.Valid())
        return;
    if (!graphics) {
        CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
        return;
    }
    CWorldTransformScope transform(graphics);
    // Appended, so the scaling comes after the transform in force and is measured from the
    // surface's origin.
    graphics->ScaleTransform(f.x, f.y, MatrixOrderAppend);
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
}

PanelHitInfo* CInstDrawScale::L2R_GetMousePositionInfo(CallId id, PointF* point, int16_t input)
{
    const Factors f = Read();
    if (!point || !f.Valid())
        return nullptr;
    // The inverse of the drawing's scale: with x = 2, a hit at 10 belongs to 5 behind this
    // component.
    PointF behind(point->X / f.x, point->Y / f.y);
    return CInstViewBase::L2R_GetMousePositionInfo(id, &behind, input);
}

void CInstDrawScale::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    const Factors f = Read();
    if (f.Valid())
        PassMouseMapped(ViewOutput(), id, event, [&](PointF p) { return PointF(p.X / f.x, p.Y / f.y); });
}

void CInstDrawScale::R2L_RedrawArea(CallId id, RectF*, int16_t output)
{
    // The requested area is dropped and the whole view repainted, so the result does not depend on
    // the factors.
    CInstViewBase::R2L_Redraw(id, output);
}

// ---- CInstDrawLoop --------------------------------------------------------------------

void CInstDrawLoop::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX, int offsetY,
                             int16_t input, void* visible)
{
    // Pulled once before the first round, so changes made by the components triggered below do not
    // affect a loop already running.
    const float start = PullFresh(*this, 1);
    const float step = PullFresh(*this, 2);
    const float end = PullFresh(*this, 3);
    int rounds = 0;
    // The end is excluded: start 0, step 1 and end 3 draw with 0, 1 and 2. A NaN start or end
    // fails the comparison and draws nothing, as does a step of zero.
    for (float value = start; value < end && step != 0.0f; value += step) {
        // Set before the trigger and the draw, because both may make other components pull the
        // value from output 1.
        m_value = value;
        mouse_steps::FireFresh(*this, 1);
        CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
        // Stops loops that would not reach the end by themselves, such as one with a negative
        // step, or a step too small to change a large float.
        if (++rounds > kMaxRounds)
            break;
    }
}

float CInstDrawLoop::R2L_GetFloat(CallId, int16_t output)
{
    // Between draws this still answers the value of the last round.
    return output == 1 ? m_value : 0.0f;
}
