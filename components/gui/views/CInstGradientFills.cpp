/*
 * Gathers what both gradient fills share, then lets the derived class build its brush. DrawSelf
 * pulls area, shape text and two colours, and hands them to Paint as one Fill; Paint reads the
 * remaining inputs, rejects numbers that are not finite and ends in FillShape. The brush is laid
 * over a slightly larger rectangle than the one that is filled.
 */
#include "components/gui/views/CInstGradientFills.h"

#include "engine/protocol/CConnectorIn.h"

#include <cmath>

using namespace Gdiplus;

namespace {

// A match at position 0 counts as found, hence the test against 0. The case must match, which is
// why DrawSelf lowers the text first.
bool Holds(const CString& text, const char* part) { return text.Find(part) >= 0; }

bool Finite(const PointF& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

} // namespace

// ---- CInstGradientFill ----------------------------------------------------------------

void CInstGradientFill::DrawSelf(const DrawCall& call)
{
    const RectF* area = PullArea(call.id, 1);
    if (!area)
        return;
    CConnectorIn* shapeInput = GetInputConnector(2);
    CString shapeText = shapeInput ? shapeInput->R2L_GetString(call.id) : CString();
    shapeText.MakeLower();
    const ARGB* first = PullColour(call.id, 3);
    const ARGB* second = PullColour(call.id, 4);
    if (!first || !second)
        return;
    const RectF shape = ToPixels(*area, call);
    // The corner moves out by one and each size grows by two: (10, 10, 40, 20) gives (9, 9, 42,
    // 22). An area of no size still gives the brush a 2 by 2 rectangle.
    const RectF brush(shape.X - 1, shape.Y - 1, shape.Width + 2, shape.Height + 2);
    Paint(call, {shape, brush, shapeText, Color(*first), Color(*second)});
}

void CInstGradientFill::FillShape(Graphics& graphics, const Gdiplus::Brush& brush, const RectF& shape, bool ellipse)
{
    if (ellipse)
        graphics.FillEllipse(&brush, shape);
    else
        graphics.FillRectangle(&brush, shape);
}

// ---- CInstFillLinearGradRect ----------------------------------------------------------

void CInstFillLinearGradRect::Paint(const DrawCall& call, const Fill& fill)
{
    const float angle = PullFloat(call.id, 5);
    if (!std::isfinite(angle))
        return; // the library would paint across the whole panel
    LinearGradientBrush brush(fill.brush, fill.first, fill.second, angle, FALSE);
    // Tiling repeats the gradient outside the brush rectangle; the filled shape ends one pixel
    // inside it, so no repeat shows at its edge.
    brush.SetWrapMode(WrapModeTile);
    FillShape(*call.graphics, brush, fill.shape, Holds(fill.shapeText, "ell"));
}

// ---- CInstFillRadialGradRect ----------------------------------------------------------

std::unique_ptr<PathGradientBrush> CInstFillRadialGradRect::Brush(const GraphicsPath& path, const Color& centre,
                                                                  const Color& surround, const PointF& focus,
                                                                  const PointF* centrePoint)
{
    auto brush = std::make_unique<PathGradientBrush>(&path);
    // SetSurroundColors takes the count by pointer and writes to it, so it needs a variable. One
    // colour serves the whole boundary.
    INT count = 1;
    brush->SetSurroundColors(&surround, &count);
    brush->SetCenterColor(centre);
    brush->SetFocusScales(focus.X, focus.Y);
    // Left unset, the brush keeps the centre it works out from the path.
    if (centrePoint)
        brush->SetCenterPoint(*centrePoint);
    return brush;
}

void CInstFillRadialGradRect::Paint(const DrawCall& call, const Fill& fill)
{
    // Text without "rect", empty text included, means an ellipse here, whereas the linear fill
    // falls back to the rectangle.
    const bool rectangle = Holds(fill.shapeText, "rect");
    CConnectorIn* cx = GetInputConnector(5);
    CConnectorIn* cy = GetInputConnector(6);
    // One link is enough: with only input 5 linked, the centre's y reads as 0, which is the view's
    // origin and not the middle of the area.
    const bool centreGiven = (cx && cx->GetLinkCount() > 0) || (cy && cy->GetLinkCount() > 0);
    const PointF centre(PullFloat(call.id, 5) * call.zoom - call.offset.X,
                        PullFloat(call.id, 6) * call.zoom - call.offset.Y);
    // Focus scales are proportions of the path, so neither zoom nor offset enters.
    const PointF focus(PullFloat(call.id, 7), PullFloat(call.id, 8));
    // With a centre or focus that is not a finite number the library paints across the
    // whole panel.
    if ((centreGiven && !Finite(centre)) || !Finite(focus))
        return;
    GraphicsPath path;
    if (rectangle)
        path.AddRectangle(fill.brush);
    else
        path.AddEllipse(fill.brush);
    path.CloseFigure();
    const auto brush = Brush(path, fill.first, fill.second, focus, centreGiven ? &centre : nullptr);
    FillShape(*call.graphics, *brush, fill.shape, !rectangle);
}
