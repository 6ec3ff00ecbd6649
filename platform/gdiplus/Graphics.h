#pragma once
// Drawing onto an image. Shapes are outlined with a pen or filled with a brush in world
// coordinates, which the world transform maps to the image's pixels; everything is
// clipped to the clip region. Texts are UTF-16, or CStrings of Windows-1252 bytes.
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"
#include "platform/mfc/CString.h"

namespace Gdiplus {

class Graphics : public LastStatus {
public:
    explicit Graphics(Image* image);
    static Graphics* FromImage(Image* image); // the caller owns it
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status Flush(FlushIntention intention = FlushIntentionFlush);
    Status Clear(const Color& color);

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const;
    // The library stores some interpolation modes as others (default and low as
    // bilinear, high as high-quality bicubic), so the mode read back is the one set while
    // the library still holds what it made of it.
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const;
    Status SetCompositingMode(CompositingMode mode);
    CompositingMode GetCompositingMode() const;
    Status SetCompositingQuality(CompositingQuality quality);
    CompositingQuality GetCompositingQuality() const;
    Status SetPixelOffsetMode(PixelOffsetMode mode);
    PixelOffsetMode GetPixelOffsetMode() const;
    REAL GetDpiX() const;
    REAL GetDpiY() const;

    // The whole state (transform, clip, modes), restored by Restore.
    GraphicsState Save() const;
    Status Restore(GraphicsState state);

    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status IntersectClip(const RectF& rect);
    Status ExcludeClip(const RectF& rect);
    Status ResetClip();
    Status TranslateClip(REAL dx, REAL dy);
    Status GetClip(Region* region) const;
    Status GetClipBounds(RectF* rect) const;
    BOOL IsClipEmpty() const;

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle);
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3,
                      const PointF& p4);
    Status DrawBeziers(const Pen* pen, const PointF* points, INT count);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle);
    Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    // Cardinal splines as GraphicsPath::AddCurve and AddClosedCurve make them.
    Status DrawCurve(const Pen* pen, const PointF* points, INT count);
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension);
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, INT offset, INT numberOfSegments,
                     REAL tension);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension);

    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle);
    Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count,
                       FillMode fillMode = FillModeAlternate);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count);
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode,
                           REAL tension = 0.5f);
    Status FillRegion(const Brush* brush, const Region* region);

    // At a point: the image at its own resolution.
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const PointF& point);
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const RectF& rect);
    Status DrawImage(Image* image, const Rect& rect);
    // The part (srcX, srcY, srcWidth, srcHeight) of the image, in srcUnit, into dest.
    Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth,
                     REAL srcHeight, Unit srcUnit, const ImageAttributes* attributes = nullptr);
    Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth,
                     INT srcHeight, Unit srcUnit, const ImageAttributes* attributes = nullptr);

    // length -1: up to the terminating NUL. A layout rectangle with a width or height of
    // 0 leaves that direction unbounded; at a point the rectangle is empty there.
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const CString& text, const Font* font, const RectF& layoutRect,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const CString& text, const Font* font, const PointF& origin,
                      const StringFormat* format, const Brush* brush);
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* format, RectF* boundingBox,
                         INT* codepointsFitted = nullptr, INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                         const StringFormat* format, RectF* boundingBox) const;
    Status MeasureString(const CString& text, const Font* font, const RectF& layoutRect,
                         const StringFormat* format, RectF* boundingBox) const;

    Flat::GpGraphics* Native() const { return m_native; }

private:
    Graphics(Flat::GpGraphics* native, Status status);

    Flat::GpGraphics* m_native = nullptr;
    InterpolationMode m_interpolationSet = InterpolationModeInvalid;
    InterpolationMode m_interpolationStored = InterpolationModeInvalid; // the library's answer to it
};

} // namespace Gdiplus
