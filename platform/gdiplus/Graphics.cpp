/*
 * Forwards drawing, clipping, transform and mode calls to the library's flat functions through the
 * native handle m_native. Wrapper arguments are turned into their own handles with NativeOf,
 * points and rectangles pass by pointer or as separate numbers, and the resulting status goes
 * through Record on its way to the caller. Convenience overloads reduce to a wider overload, so
 * one library call does the work for several signatures. Three places do more than forward: the
 * interpolation mode is remembered as it was set, one DrawImage overload may draw through a
 * temporary transform, and CString text is converted to UTF-16 first.
 */
#include "platform/gdiplus/Graphics.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageAttributes.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/mfc/Cp1252.h"

namespace Gdiplus {

// The library writes the new handle into m_native. A constructor has no return value, so a failed
// creation is reported only through Record.
Graphics::Graphics(Image* image)
{
    Record(Flat::GdipGetImageGraphicsContext(NativeOf(image), &m_native));
}

// Takes over a handle that was created elsewhere, together with the status of that creation. The
// destructor deletes the handle, so the caller must not delete it as well.
Graphics::Graphics(Flat::GpGraphics* native, Status status) : m_native(native)
{
    Record(status);
}

// The object comes from new and belongs to the caller, who must delete it. A failure inside the
// library does not give a null pointer, so test the status rather than the pointer.
Graphics* Graphics::FromImage(Image* image)
{
    return new Graphics(image);
}

Graphics::~Graphics()
{
    // Without a native object there is nothing to delete. The status of the deletion is dropped
    // because the object that would hold it is going away.
    if (m_native)
        Flat::GdipDeleteGraphics(m_native);
}

Status Graphics::Flush(FlushIntention intention)
{
    return Record(Flat::GdipFlush(m_native, intention));
}

Status Graphics::Clear(const Color& color)
{
    // The flat function takes the colour as a plain number, so the wrapper object is unpacked
    // here.
    return Record(Flat::GdipGraphicsClear(m_native, color.GetValue()));
}

// Each rendering mode is a pair of library calls around one value.
#define CORVANE_GRAPHICS_MODE(Name, Type, initial)                          \
    Status Graphics::Set##Name(Type value)                                  \
    {                                                                       \
        return Record(Flat::GdipSet##Name(m_native, value));                \
    }                                                                       \
    Type Graphics::Get##Name() const                                        \
    {                                                                       \
        Type value = initial;                                               \
        Record(Flat::GdipGet##Name(m_native, &value));                      \
        return value;                                                       \
    }

// The third argument is what the getter returns when the library call fails without writing a
// value. For smoothing, compositing quality and pixel offset that is an Invalid value; for the
// text hint and compositing mode it is an ordinary mode, so there only the status tells a failure
// from a real answer.
CORVANE_GRAPHICS_MODE(SmoothingMode, SmoothingMode, SmoothingModeInvalid)
CORVANE_GRAPHICS_MODE(TextRenderingHint, TextRenderingHint, TextRenderingHintSystemDefault)
CORVANE_GRAPHICS_MODE(CompositingMode, CompositingMode, CompositingModeSourceOver)
CORVANE_GRAPHICS_MODE(CompositingQuality, CompositingQuality, CompositingQualityInvalid)
CORVANE_GRAPHICS_MODE(PixelOffsetMode, PixelOffsetMode, PixelOffsetModeInvalid)

#undef CORVANE_GRAPHICS_MODE

Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    // The library may keep a different mode from the one it was given: after HighQuality it
    // reports HighQualityBicubic. The mode is therefore read back at once, and both are kept so
    // that the getter can translate the answer.
    const Status status = Record(Flat::GdipSetInterpolationMode(m_native, mode));
    InterpolationMode stored = InterpolationModeInvalid;
    // The pair changes only when both calls succeed, so the two members always describe the same
    // successful set. The read-back does not go through Record, and its failure does not alter the
    // status returned for the set.
    if (status == Ok && Flat::GdipGetInterpolationMode(m_native, &stored) == Ok) {
        m_interpolationSet = mode;
        m_interpolationStored = stored;
    }
    return status;
}

InterpolationMode Graphics::GetInterpolationMode() const
{
    InterpolationMode value = InterpolationModeInvalid;
    Record(Flat::GdipGetInterpolationMode(m_native, &value));
    // With HighQuality set and HighQualityBicubic stored, reading HighQualityBicubic gives
    // HighQuality. Another value, such as one brought back by Restore, no longer matches and is
    // returned as the library reports it. The first test keeps a failed read Invalid even if the
    // remembered value is Invalid too.
    return value != InterpolationModeInvalid && value == m_interpolationStored ? m_interpolationSet : value;
}

REAL Graphics::GetDpiX() const
{
    // A failed call leaves 0 here, so check the result before dividing by it.
    REAL dpi = 0;
    Record(Flat::GdipGetDpiX(m_native, &dpi));
    return dpi;
}

REAL Graphics::GetDpiY() const
{
    REAL dpi = 0;
    Record(Flat::GdipGetDpiY(m_native, &dpi));
    return dpi;
}

GraphicsState Graphics::Save() const
{
    // The returned number is the token that Restore needs; it stays 0 if the save fails. The
    // method can be const because only the library's object changes.
    GraphicsState state = 0;
    Record(Flat::GdipSaveGraphics(m_native, &state));
    return state;
}

Status Graphics::Restore(GraphicsState state)
{
    // Brings back the library's saved settings, transform and clip included. The remembered
    // interpolation pair is not touched, which is why GetInterpolationMode compares it with the
    // live mode.
    return Record(Flat::GdipRestoreGraphics(m_native, state));
}

Status Graphics::SetTransform(const Matrix* matrix)
{
    // Replaces the current transform instead of combining with it, which is what lets DrawImage
    // put a saved one back.
    return Record(Flat::GdipSetWorldTransform(m_native, NativeOf(matrix)));
}

Status Graphics::GetTransform(Matrix* matrix) const
{
    // The library fills the matrix object that the caller already has; no new one is made.
    return Record(Flat::GdipGetWorldTransform(m_native, NativeOf(matrix)));
}

Status Graphics::ResetTransform()
{
    return Record(Flat::GdipResetWorldTransform(m_native));
}

Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    // Matrix multiplication is not commutative, so order decides whether the new matrix acts
    // before or after the existing transform. The same holds for the translate, scale and rotate
    // calls below.
    return Record(Flat::GdipMultiplyWorldTransform(m_native, NativeOf(matrix), order));
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Record(Flat::GdipTranslateWorldTransform(m_native, dx, dy, order));
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Record(Flat::GdipScaleWorldTransform(m_native, sx, sy, order));
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    return Record(Flat::GdipRotateWorldTransform(m_native, angle, order));
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    // The mode decides how the rectangle combines with the current clip; IntersectClip and
    // ExcludeClip are this call with a fixed mode.
    return Record(Flat::GdipSetClipRect(m_native, rect.X, rect.Y, rect.Width, rect.Height, mode));
}

Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    return Record(Flat::GdipSetClipRegion(m_native, NativeOf(region), mode));
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    return Record(Flat::GdipSetClipPath(m_native, NativeOf(path), mode));
}

Status Graphics::IntersectClip(const RectF& rect)
{
    return SetClip(rect, CombineModeIntersect);
}

Status Graphics::ExcludeClip(const RectF& rect)
{
    return SetClip(rect, CombineModeExclude);
}

Status Graphics::ResetClip()
{
    return Record(Flat::GdipResetClip(m_native));
}

Status Graphics::TranslateClip(REAL dx, REAL dy)
{
    return Record(Flat::GdipTranslateClip(m_native, dx, dy));
}

Status Graphics::GetClip(Region* region) const
{
    // Copies the clip into the region's existing native object, so later changes to the clip do
    // not show in it.
    return Record(Flat::GdipGetClip(m_native, NativeOf(region)));
}

Status Graphics::GetClipBounds(RectF* rect) const
{
    return Record(Flat::GdipGetClipBounds(m_native, rect));
}

BOOL Graphics::IsClipEmpty() const
{
    // A failed query answers FALSE, so the clip counts as not empty and callers go on drawing.
    BOOL empty = FALSE;
    Record(Flat::GdipIsClipEmpty(m_native, &empty));
    return empty;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return Record(Flat::GdipDrawLine(m_native, NativeOf(pen), x1, y1, x2, y2));
}

Status Graphics::DrawLine(const Pen* pen, const PointF& p1, const PointF& p2)
{
    return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    // Consecutive points are joined, so 4 points give 3 segments and the end is not joined to the
    // start; DrawPolygon closes the figure.
    return Record(Flat::GdipDrawLines(m_native, NativeOf(pen), points, count));
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle)
{
    return Record(
        Flat::GdipDrawArc(m_native, NativeOf(pen), x, y, width, height, startAngle, sweepAngle));
}

Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3,
                            const PointF& p4)
{
    return Record(Flat::GdipDrawBezier(m_native, NativeOf(pen), p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y,
                                       p4.X, p4.Y));
}

Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, INT count)
{
    // Each curve after the first starts at the end of the one before it, so the count must be 3n +
    // 1: 4 points give one curve, 7 give two.
    return Record(Flat::GdipDrawBeziers(m_native, NativeOf(pen), points, count));
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Record(Flat::GdipDrawRectangle(m_native, NativeOf(pen), x, y, width, height));
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Record(Flat::GdipDrawEllipse(m_native, NativeOf(pen), x, y, width, height));
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle)
{
    return Record(
        Flat::GdipDrawPie(m_native, NativeOf(pen), x, y, width, height, startAngle, sweepAngle));
}

Status Graphics::DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    return Record(Flat::GdipDrawPolygon(m_native, NativeOf(pen), points, count));
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    return Record(Flat::GdipDrawPath(m_native, NativeOf(pen), NativeOf(path)));
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count)
{
    // Without a tension the library applies its own default; the overload below passes the
    // caller's value.
    return Record(Flat::GdipDrawCurve(m_native, NativeOf(pen), points, count));
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    return Record(Flat::GdipDrawCurve2(m_native, NativeOf(pen), points, count, tension));
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, INT offset, INT numberOfSegments,
                           REAL tension)
{
    // Draws only part of the spline, starting at points[offset]. The segments must end within the
    // array: with 6 points and offset 2, at most 3 segments fit.
    return Record(
        Flat::GdipDrawCurve3(m_native, NativeOf(pen), points, count, offset, numberOfSegments, tension));
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count)
{
    return Record(Flat::GdipDrawClosedCurve(m_native, NativeOf(pen), points, count));
}

Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    return Record(Flat::GdipDrawClosedCurve2(m_native, NativeOf(pen), points, count, tension));
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Record(Flat::GdipFillRectangle(m_native, NativeOf(brush), x, y, width, height));
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Record(Flat::GdipFillEllipse(m_native, NativeOf(brush), x, y, width, height));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height,
                         REAL startAngle, REAL sweepAngle)
{
    return Record(
        Flat::GdipFillPie(m_native, NativeOf(brush), x, y, width, height, startAngle, sweepAngle));
}

Status Graphics::FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return FillPie(brush, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode)
{
    // The fill mode matters where the outline crosses itself or overlaps: it decides which
    // enclosed areas count as inside.
    return Record(Flat::GdipFillPolygon(m_native, NativeOf(brush), points, count, fillMode));
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    return Record(Flat::GdipFillPath(m_native, NativeOf(brush), NativeOf(path)));
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count)
{
    return Record(Flat::GdipFillClosedCurve(m_native, NativeOf(brush), points, count));
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count,
                                 FillMode fillMode, REAL tension)
{
    // The flat function takes tension before fill mode, the reverse of this method's parameters,
    // so keep the swap when editing.
    return Record(
        Flat::GdipFillClosedCurve2(m_native, NativeOf(brush), points, count, tension, fillMode));
}

Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    return Record(Flat::GdipFillRegion(m_native, NativeOf(brush), NativeOf(region)));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    // With no size given, the library uses the image's physical size, so its resolution and that
    // of the target both affect how many pixels are covered. Pass a width and height for a fixed
    // size.
    return Record(Flat::GdipDrawImage(m_native, NativeOf(image), x, y));
}

Status Graphics::DrawImage(Image* image, const PointF& point)
{
    return DrawImage(image, point.X, point.Y);
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    return Record(Flat::GdipDrawImageI(m_native, NativeOf(image), x, y));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    return Record(Flat::GdipDrawImageRect(m_native, NativeOf(image), x, y, width, height));
}

Status Graphics::DrawImage(Image* image, const RectF& rect)
{
    return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawImage(Image* image, const Rect& rect)
{
    return Record(
        Flat::GdipDrawImageRectI(m_native, NativeOf(image), rect.X, rect.Y, rect.Width, rect.Height));
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth,
                           REAL srcHeight, Unit srcUnit, const ImageAttributes* attributes)
{
    // The library leaves a part unscaled when one of its sides keeps its length but the
    // other does not; such a part is drawn at its own size through a scaled transform.
    const bool sameWidth = dest.Width == srcWidth, sameHeight = dest.Height == srcHeight;
    // The direct call serves parts with both sides kept or both changed: 100 x 20 to 200 x 40 goes
    // this way. 100 x 20 to 300 x 20 keeps only the height and goes on below. Zero source sides
    // also stay here, because the scale factors below divide by them.
    if (sameWidth == sameHeight || srcWidth == 0 || srcHeight == 0)
        return Record(Flat::GdipDrawImageRectRect(m_native, NativeOf(image), dest.X, dest.Y, dest.Width,
                                                  dest.Height, srcX, srcY, srcWidth, srcHeight, srcUnit,
                                                  NativeOf(attributes), nullptr, nullptr));
    // The caller's transform is kept as a matrix and put back after drawing, so the temporary
    // scaling does not leak into later calls.
    Matrix saved;
    GetTransform(&saved);
    // Moves the origin to the destination corner, which is why the part is then drawn at 0, 0. The
    // translation must come before the scaling, and both must act ahead of the existing transform;
    // otherwise the offset would be scaled as well.
    TranslateTransform(dest.X, dest.Y);
    // For 100 x 20 drawn to 300 x 20 the factors are 3 and 1.
    ScaleTransform(dest.Width / srcWidth, dest.Height / srcHeight);
    // Destination and source sizes are equal here, so the stretching comes from the transform
    // alone.
    const Status status = Record(Flat::GdipDrawImageRectRect(m_native, NativeOf(image), 0, 0, srcWidth, srcHeight,
                                                             srcX, srcY, srcWidth, srcHeight, srcUnit,
                                                             NativeOf(attributes), nullptr, nullptr));
    // Runs whether or not the drawing succeeded. The drawing's status was taken beforehand, so the
    // caller gets that one and not the result of this step.
    SetTransform(&saved);
    return status;
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth,
                           INT srcHeight, Unit srcUnit, const ImageAttributes* attributes)
{
    // Integer rectangles go straight to the library; the detour through a scaled transform belongs
    // to the float overload.
    return Record(Flat::GdipDrawImageRectRectI(m_native, NativeOf(image), dest.X, dest.Y,
                                               dest.Width, dest.Height, srcX, srcY, srcWidth,
                                               srcHeight, srcUnit, NativeOf(attributes), nullptr,
                                               nullptr));
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush)
{
    // The length counts UTF-16 units, not characters on screen; -1 means the text ends at its null
    // terminator.
    return Record(Flat::GdipDrawString(m_native, text, length, NativeOf(font), &layoutRect,
                                       NativeOf(format), NativeOf(brush)));
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    // A layout rectangle of zero width and height sets no bounds, so the text starts at the origin
    // and is neither wrapped nor cut to a box.
    return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::DrawString(const CString& text, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush)
{
    // The converted text must outlive the call, so it is held in a local. The length comes from
    // the converted string, since the byte count of the CString need not match it.
    std::u16string wide = CStringToUtf16(text);
    return DrawString(wide.c_str(), INT(wide.size()), font, layoutRect, format, brush);
}

Status Graphics::DrawString(const CString& text, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    // Goes to the CString overload with a rectangle, so the conversion happens in one place.
    return DrawString(text, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font,
                               const RectF& layoutRect, const StringFormat* format,
                               RectF* boundingBox, INT* codepointsFitted, INT* linesFilled) const
{
    // Takes the same text, font, layout and format as DrawString, so pass identical values to both
    // when the measured box must match the drawn text.
    return Record(Flat::GdipMeasureString(m_native, text, length, NativeOf(font), &layoutRect,
                                          NativeOf(format), boundingBox, codepointsFitted,
                                          linesFilled));
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* boundingBox) const
{
    // The zero-sized layout rectangle matches the one DrawString uses for an origin, so the box
    // describes unwrapped text. The fitted and line counts are left to their declared defaults.
    return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

Status Graphics::MeasureString(const CString& text, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox) const
{
    // Converts as DrawString does, so measuring and drawing a CString work on the same UTF-16
    // text.
    std::u16string wide = CStringToUtf16(text);
    return MeasureString(wide.c_str(), INT(wide.size()), font, layoutRect, format, boundingBox);
}

} // namespace Gdiplus
