/*
 * Runs a draw call in two steps: the component's own shape through DrawSelf, then the same call,
 * unchanged, down the chain. Derived classes fetch their inputs with the Pull helpers and turn
 * grid squares into pixels with ToPixels and ZoomedPen.
 */
#include "components/gui/views/CInstDrawPrimitive.h"

#include "components/gui/draw/DrawGeometry.h"
#include "engine/protocol/CConnectorIn.h"

using namespace Gdiplus;

void CInstDrawPrimitive::L2R_Draw(CallId id, Graphics* graphics, float zoom, int offsetX,
                                  int offsetY, int16_t input, void* visible)
{
    // A null graphics skips only the own shape; the call still travels on.
    if (graphics)
        DrawSelf({id, graphics, zoom, PointF(float(offsetX), float(offsetY))});
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, visible);
}

const RectF* CInstDrawPrimitive::PullArea(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetArea(id) : nullptr;
}

const ARGB* CInstDrawPrimitive::PullColour(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetColor(id) : nullptr;
}

const Pen* CInstDrawPrimitive::PullPen(CallId id, int input)
{
    // The pen comes at its own width; the primitive scales a copy.
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetPen(id, 1.0f) : nullptr;
}

float CInstDrawPrimitive::PullFloat(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

// The link count tells an unlinked input, which gives the fallback, from a linked one that answers
// 0, which is kept.
float CInstDrawPrimitive::PullFloatOr(CallId id, int input, float unlinked)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in && in->GetLinkCount() > 0 ? in->R2L_GetFloat(id) : unlinked;
}

// At zoom 10 and offset (5, 0) the area (2, 1, 4, 3) becomes (15, 10, 40, 30); the offset moves
// the position and leaves the size alone.
RectF CInstDrawPrimitive::ToPixels(const RectF& area, const DrawCall& call)
{
    RectF r = ScaleRectF(area, call.zoom, true);
    r.Offset(-call.offset.X, -call.offset.Y);
    return r;
}

std::unique_ptr<Pen> CInstDrawPrimitive::ZoomedPen(const Pen& pen, float zoom)
{
    std::unique_ptr<Pen> copy(pen.Clone());
    if (copy)
        copy->SetWidth(pen.GetWidth() * zoom);
    return copy;
}
