/*
 * Two base classes do the shared work and the shapes make only the last drawing call. DrawSelf
 * pulls the area and the style, stops if either is missing, and passes pixels with a solid brush
 * to Fill or with a zoomed pen to Outline. Those methods therefore receive a ready brush or pen
 * and pull only what is special to their shape.
 */
#include "components/gui/views/CInstViewShapes.h"

#include "components/gui/draw/DrawShapes.h"

#include "platform/gdiplus/Brush.h"

using namespace Gdiplus;

namespace {

constexpr int kAreaInput = 1;
constexpr int kStyleInput = 2;
// Input 3 has two meanings: the corner size for rounded rectangles and the start angle for the
// arc.
constexpr int kCornerInput = 3;
constexpr int kStartInput = 3;
constexpr int kSweepInput = 4;

}  // namespace

void CInstFillPrimitive::DrawSelf(const DrawCall& call)
{
    const RectF* area = PullArea(call.id, kAreaInput);
    if (!area)
        return;
    const ARGB* colour = PullColour(call.id, kStyleInput);
    if (!colour)
        return;
    SolidBrush brush{Color(*colour)};
    Fill(call, brush, ToPixels(*area, call));
}

void CInstOutlinePrimitive::DrawSelf(const DrawCall& call)
{
    const RectF* area = PullArea(call.id, kAreaInput);
    if (!area)
        return;
    // Turned into a value before the pen is pulled, so the area pointer is not needed after
    // another pull.
    const RectF pixels = ToPixels(*area, call);
    const Pen* pen = PullPen(PenWithFreshCallId() ? NextTriggerId() : call.id, kStyleInput);
    if (!pen)
        return;
    std::unique_ptr<Pen> zoomed = ZoomedPen(*pen, call.zoom);
    if (zoomed)
        Outline(call, *zoomed, pixels);
}

void CInstViewFillRect::Fill(const DrawCall& call, const Brush& brush, const RectF& pixels)
{
    call.graphics->FillRectangle(&brush, pixels);
}

void CInstViewDrawRect::Outline(const DrawCall& call, const Pen& pen, const RectF& pixels)
{
    call.graphics->DrawRectangle(&pen, pixels);
}

void CInstDrawFRRect::Fill(const DrawCall& call, const Brush& brush, const RectF& pixels)
{
    // An unlinked corner is one grid square, so 16 pixels at zoom 16; a linked input that answers
    // 0 passes 0 on.
    const float corner = PullFloatOr(call.id, kCornerInput, 1.0f);
    FillRoundRect(call.graphics, &brush, pixels, corner * call.zoom);
}

void CInstDrawRRect::Outline(const DrawCall& call, const Pen& pen, const RectF& pixels)
{
    const float corner = PullFloatOr(call.id, kCornerInput, 1.0f);
    DrawRoundRect(call.graphics, &pen, pixels, corner * call.zoom);
}

void CInstDrawFEllipse::Fill(const DrawCall& call, const Brush& brush, const RectF& pixels)
{
    call.graphics->FillEllipse(&brush, pixels);
}

void CInstDrawEllipse::Outline(const DrawCall& call, const Pen& pen, const RectF& pixels)
{
    call.graphics->DrawEllipse(&pen, pixels);
}

void CInstDrawLine::Outline(const DrawCall& call, const Pen& pen, const RectF& pixels)
{
    // The size serves as a direction: (10, 10, -4, 6) runs from (10, 10) to (6, 16).
    call.graphics->DrawLine(&pen, pixels.X, pixels.Y, pixels.X + pixels.Width,
                            pixels.Y + pixels.Height);
}

void CInstDrawArc::Outline(const DrawCall& call, const Pen& pen, const RectF& pixels)
{
    // Each angle is pulled with its own fresh call id. Angles do not depend on zoom, so they go to
    // the library as they are.
    const float start = PullFloat(NextTriggerId(), kStartInput);
    const float sweep = PullFloat(NextTriggerId(), kSweepInput);
    call.graphics->DrawArc(&pen, pixels, start, sweep);
}
