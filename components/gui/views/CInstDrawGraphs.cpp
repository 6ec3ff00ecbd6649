/*
 * Plots arrays of numbers on a front panel as lines, filled shapes or dots, and pairs two arrays
 * into a point array. Each DrawSelf pulls its inputs, gives up without drawing when a required one
 * is missing, maps the values into the area's pixel rectangle and paints through GDI+. The line
 * and fill code share one path builder, so the upper edge of a fill follows exactly the line drawn
 * over it.
 */
#include "components/gui/views/CInstDrawGraphs.h"

#include "engine/protocol/CConnectorIn.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace {

constexpr float kOctavesAcross = 10.0f;
constexpr BYTE kGradientCentreAlpha = 30;

// Straight segments from point to point, or one cardinal spline through them all.
void AddGraphLine(GraphicsPath& path, const std::vector<PointF>& points, bool curve)
{
    if (curve)
        path.AddCurve(points.data(), INT(points.size()));
    else
        path.AddLines(points.data(), INT(points.size()));
}

// A point that is not a finite number makes the library paint across the whole panel, so
// such a line draws nothing of its own.
bool AllFinite(const std::vector<PointF>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const PointF& p) { return std::isfinite(p.X) && std::isfinite(p.Y); });
}

// A pen has one colour to give only when its type is solid; with a gradient, texture or hatch pen
// the opaque black set first stays.
Color FillColour(const Pen& pen)
{
    Color colour(0xFF000000);
    if (pen.GetPenType() == PenTypeSolidColor)
        pen.GetColor(&colour);
    return colour;
}

// Outlines the region by going up from the baseline to the first point, along the graph and down
// from the last point; closing the figure adds the edge along the baseline. It needs at least one
// point for front() and back(), and the caller has already required two. Any mode other than 1
// gives the gradient, so the caller must filter out the modes without a fill.
void FillUnderGraph(Graphics& graphics, const std::vector<PointF>& points, bool curve, float baseline,
                    int mode, const Color& colour)
{
    GraphicsPath region;
    region.AddLine(PointF(points.front().X, baseline), points.front());
    AddGraphLine(region, points, curve);
    region.AddLine(points.back(), PointF(points.back().X, baseline));
    region.CloseFigure();
    if (mode == 1) {
        SolidBrush brush(colour);
        graphics.FillPath(&brush, &region);
        return;
    }
    // The gradient is centred on the baseline below the first point, so the fill is faintest there
    // and strongest at the region's edge.
    const auto brush = CInstDrawGraphLines::GradientFill(region, colour, PointF(points.front().X, baseline));
    graphics.FillPath(brush.get(), &region);
}

} // namespace

// ---- CInstGraphPrimitive --------------------------------------------------------------

float CInstGraphPrimitive::ValueY(const RectF& pixels, float value, bool bipolar)
{
    // With Y = 10 and Height = 100, the value 0.25 lands at 10 + 100 * 0.75 = 85 unipolar and at
    // 10 + 50 * 0.75 = 47.5 bipolar.
    return bipolar ? pixels.Y + pixels.Height / 2 * (1 - value) : pixels.Y + pixels.Height * (1 - value);
}

// Must equal ValueY for the value 0 in both modes, or the fill would end away from the graph's
// zero line.
float CInstGraphPrimitive::Baseline(const RectF& pixels, bool bipolar)
{
    return bipolar ? pixels.Y + pixels.Height / 2 : pixels.Y + pixels.Height;
}

const std::vector<float>* CInstGraphPrimitive::PullValues(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetFloatArray(id) : nullptr;
}

// The fallback belongs to the caller because it differs: the line components pass false for
// bipolar, the dots pass true.
bool CInstGraphPrimitive::PullBooleanOr(CallId id, int input, bool unlinked)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in && in->GetLinkCount() > 0 ? in->R2L_GetBoolean(id) : unlinked;
}

// ---- CInstDrawGraphLines --------------------------------------------------------------

std::unique_ptr<PathGradientBrush> CInstDrawGraphLines::GradientFill(const GraphicsPath& region, const Color& colour,
                                                                     const PointF& centre)
{
    auto brush = std::make_unique<PathGradientBrush>(&region);
    // GDI+ takes the count by pointer and writes to it, hence a variable. One colour stands for
    // the whole boundary.
    INT count = 1;
    brush->SetSurroundColors(&colour, &count);
    brush->SetCenterColor(Color(kGradientCentreAlpha, colour.GetR(), colour.GetG(), colour.GetB()));
    brush->SetFocusScales(1.0f, 0.2f);
    brush->SetCenterPoint(centre);
    return brush;
}

void CInstDrawGraphLines::DrawSelf(const DrawCall& call)
{
    const std::vector<float>* pulled = PullValues(call.id, 1);
    if (!pulled || pulled->size() < 2)
        return; // a single value makes no line
    // The copy keeps the plot independent of the source's array while the other inputs are pulled.
    const std::vector<float> values(*pulled);
    const RectF* area = PullArea(call.id, 2);
    const Pen* pen = PullPen(call.id, 3);
    if (!area || !pen)
        return;
    const RectF pixels = ToPixels(*area, call);
    // ZoomedPen gives a pen owned by this draw, so the round join set below leaves the source's
    // pen as it was.
    std::unique_ptr<Pen> zoomed = ZoomedPen(*pen, call.zoom);
    if (!zoomed)
        return;
    zoomed->SetLineJoin(LineJoinRound);
    const bool bipolar = PullBooleanOr(call.id, 4, false);
    const bool logX = PullBooleanOr(call.id, 5, false);
    const bool curve = PullBooleanOr(call.id, 6, false);
    CConnectorIn* modeInput = GetInputConnector(7);
    const int mode = modeInput ? modeInput->R2L_GetInt(call.id) : 0;

    // At least 1, because shorter arrays have already returned, so the division in the loop never
    // has a zero divisor.
    const float last = float(values.size() - 1);
    std::vector<PointF> points(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        float f = float(i) / last;
        // Each halving of the position moves a point left by a tenth of the width: f = 0.5 gives
        // 0.9 and f = 1/1024 gives 0. The first point is left out because log2(0) is minus
        // infinity; it is pinned to the left edge below.
        if (logX && i > 0)
            f = 1 + std::log2(f) / kOctavesAcross;
        points[i] = PointF(i == 0 ? pixels.X : pixels.X + pixels.Width * f, ValueY(pixels, values[i], bipolar));
    }
    // Checked before the fill as well as the line, so one infinite or NaN value suppresses both.
    if (!AllFinite(points))
        return;
    // The fill goes first so that the line lies on top of it.
    if (mode == 1 || mode == 2)
        FillUnderGraph(*call.graphics, points, curve, Baseline(pixels, bipolar), mode, FillColour(*pen));
    GraphicsPath line;
    AddGraphLine(line, points, curve);
    call.graphics->DrawPath(zoomed.get(), &line);
}

// ---- CInstDrawGraphDots ---------------------------------------------------------------

void CInstDrawGraphDots::DrawSelf(const DrawCall& call)
{
    const std::vector<float>* values = PullValues(call.id, 1);
    if (!values || values->size() < 2)
        return;
    const RectF* area = PullArea(call.id, 2);
    const ARGB* colour = PullColour(call.id, 3);
    if (!area || !colour)
        return;
    const RectF pixels = ToPixels(*area, call);
    // The radius grows with the zoom: 0.5 at zoom 8 is 4 pixels, which makes a dot 8 pixels
    // across.
    const float radius = PullFloat(call.id, 4) * call.zoom;
    const bool bipolar = PullBooleanOr(call.id, 5, true);
    SolidBrush brush{Color(*colour)};
    const float last = float(values->size() - 1);
    for (size_t i = 0; i < values->size(); ++i) {
        const float x = pixels.X + pixels.Width * float(i) / last;
        const float y = ValueY(pixels, (*values)[i], bipolar);
        call.graphics->FillEllipse(&brush, x - radius, y - radius, 2 * radius, 2 * radius);
    }
}

// ---- CInstDrawPALines -----------------------------------------------------------------

void CInstDrawPALines::DrawSelf(const DrawCall& call)
{
    const RectF* area = PullArea(call.id, 1);
    if (!area)
        return;
    const Pen* pen = PullPen(call.id, 3);
    CConnectorIn* arrayInput = GetInputConnector(2);
    const PointArrayRef* array = arrayInput ? arrayInput->R2L_GetPointArray(call.id) : nullptr;
    // A count of zero or less must stop here: cast to size_t further down, a negative one would
    // turn into a huge number.
    if (!pen || !array || array->count <= 0 || !array->x || !array->y)
        return;
    const bool bipolar = PullBooleanOr(call.id, 4, false);
    const bool curve = PullBooleanOr(call.id, 5, false);
    std::unique_ptr<Pen> zoomed = ZoomedPen(*pen, call.zoom);
    if (!zoomed)
        return;
    const RectF pixels = ToPixels(*area, call);
    // The count may promise more than the arrays hold: only points both hold are taken.
    const size_t n = std::min({size_t(array->count), array->x->size(), array->y->size()});
    std::vector<PointF> points(n);
    for (size_t i = 0; i < n; ++i) {
        const float px = (*array->x)[i], py = (*array->y)[i];
        // In an area 200 pixels wide, px = 0.5 lies 100 pixels from the left edge when unipolar
        // and 150 when bipolar. The y term is subtracted because pixel rows count downward.
        points[i] = bipolar ? PointF(pixels.X + pixels.Width / 2 * (1 + px), pixels.Y + pixels.Height / 2 * (1 - py))
                            : PointF(pixels.X + pixels.Width * px, pixels.Y + pixels.Height * (1 - py));
    }
    if (points.size() < 2 || !AllFinite(points))
        return;
    GraphicsPath line;
    AddGraphLine(line, points, curve);
    call.graphics->DrawPath(zoomed.get(), &line);
}

// ---- CInstGraphToPA -------------------------------------------------------------------

PointArrayRef* CInstGraphToPA::R2L_GetPointArray(CallId id, int16_t)
{
    CConnectorIn* xs = GetInputConnector(0);
    CConnectorIn* ys = GetInputConnector(1);
    const std::vector<float>* x = xs ? xs->R2L_GetFloatArray(id) : nullptr;
    const std::vector<float>* y = ys ? ys->R2L_GetFloatArray(id) : nullptr;
    if (!x || !y) {
        PointArrayRef_Init(&m_record, 0);
        return nullptr;
    }
    m_x.assign(x->begin(), x->end());
    m_y.assign(y->begin(), y->end());
    // The count is the shorter length while both copies keep their full size: 5 x values and 3 y
    // values give 3 points. The record points at this component's own vectors, so the next
    // successful pull overwrites what an earlier answer showed.
    m_record = {int32_t(std::min(m_x.size(), m_y.size())), &m_x, &m_y};
    return &m_record;
}
