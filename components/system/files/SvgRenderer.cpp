#include "components/system/files/SvgRenderer.h"

#include "components/gui/draw/CGraphicsQualityScope.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

#include <cmath>

using namespace Gdiplus;

namespace {

int Side(float value)
{
    if (!std::isfinite(value) || value <= 1)
        return 1;
    return int(std::ceil(value));
}

void AddSubpath(GraphicsPath& path, const std::vector<SvgPoint>& points, float sx, float sy)
{
    path.StartFigure();
    for (size_t i = 0; i + 3 < points.size(); i += 3) {
        path.AddBezier(PointF(points[i].x * sx, points[i].y * sy),
                       PointF(points[i + 1].x * sx, points[i + 1].y * sy),
                       PointF(points[i + 2].x * sx, points[i + 2].y * sy),
                       PointF(points[i + 3].x * sx, points[i + 3].y * sy));
    }
}

void DrawShape(Graphics& graphics, const SvgShape& shape, const SvgPlacement& at)
{
    GraphicsPath path(shape.evenOdd ? FillModeAlternate : FillModeWinding);
    for (const std::vector<SvgPoint>& subpath : shape.subpaths)
        AddSubpath(path, subpath, at.sx, at.sy);
    if (!shape.fill.none) {
        SolidBrush brush(Color(shape.fill.argb));
        graphics.FillPath(&brush, &path);
    }
    if (!shape.stroke.none) {
        Pen pen(Color(shape.stroke.argb), shape.strokeWidth * (at.sx + at.sy) / 2);
        graphics.DrawPath(&pen, &path);
    }
}

} // namespace

std::unique_ptr<Bitmap> RenderSvg(const SvgImage& image, const SvgPlacement& placement)
{
    for (float side : {placement.width, placement.height})
        if (std::isfinite(side) && side > kMaxSvgBitmapSide)
            return nullptr;
    auto bitmap = std::make_unique<Bitmap>(Side(placement.width), Side(placement.height), PixelFormat32bppARGB);
    if (bitmap->GetLastStatus() != Ok)
        return nullptr;
    Graphics graphics(bitmap.get());
    CGraphicsQualityScope quality(&graphics, false);
    graphics.TranslateTransform(placement.tx, placement.ty);
    for (const SvgShape& shape : image.shapes)
        if (shape.visible)
            DrawShape(graphics, shape, placement);
    return bitmap;
}

SvgPlacement PlaceSvg(const SvgImage& image, float width, float height, CString horizontal, CString vertical)
{
    horizontal.MakeLower();
    vertical.MakeLower();
    const float iw = image.width;
    const float ih = image.height;
    SvgPlacement at{width, height, 1, 1, (width - iw) / 2, (height - ih) / 2};
    const bool hFit = horizontal == "fit", vFit = vertical == "fit";
    const bool hAspect = horizontal == "aspect", vAspect = vertical == "aspect";
    if (hFit) {
        at.sx = width / iw;
        at.tx = 0;
    }
    if (vFit) {
        at.sy = height / ih;
        at.ty = 0;
    } else if (vAspect && !hAspect) {
        at.sy = at.sx;
        at.ty = (height - at.sx * ih) / 2;
    }
    if (hAspect && !vAspect) {
        at.sx = at.sy;
        at.tx = (width - at.sy * iw) / 2;
    }
    return at;
}
