/*
 * Paints bitmaps onto a view's surface, whole or in part, faded or recoloured. Three DrawSelf
 * variants pull their inputs, settle a destination in screen pixels and a source in bitmap pixels,
 * and hand both to one shared helper. A draw whose bitmap input gives none ends without painting.
 */
#include "components/gui/views/CInstDrawBitmap.h"

#include "engine/protocol/CConnectorIn.h"

#include "platform/gdiplus/ImageAttributes.h"

using namespace Gdiplus;

namespace {

constexpr float kNaturalZoom = 8.0f;
constexpr int kOpaque = 255;

}  // namespace

Bitmap* CInstBitmapPrimitive::PullBitmap(int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetBitmap(NextTriggerId()) : nullptr;
}

const ColorMatrix* CInstBitmapPrimitive::PullColourMatrix(int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetColorMatrix(NextTriggerId()) : nullptr;
}

RectF CInstBitmapPrimitive::Whole(const Bitmap& bitmap)
{
    return RectF(0, 0, REAL(bitmap.GetWidth()), REAL(bitmap.GetHeight()));
}

// Without an area the size follows the zoom alone: a bitmap 100 pixels wide becomes 200 wide at
// zoom 16, since 16 / 8 = 2. Subtracting the offset keeps the image fixed to the view's origin.
RectF CInstBitmapPrimitive::Destination(const RectF* area, const Bitmap& bitmap,
                                        const DrawCall& call)
{
    if (area)
        return ToPixels(*area, call);
    const float scale = call.zoom / kNaturalZoom;
    return RectF(-call.offset.X, -call.offset.Y, REAL(bitmap.GetWidth()) * scale,
                 REAL(bitmap.GetHeight()) * scale);
}

void CInstBitmapPrimitive::DrawThrough(const DrawCall& call, Bitmap& bitmap, const RectF& dest,
                                       const RectF& src, const ColorMatrix* matrix)
{
    ImageAttributes attributes;
    if (matrix)
        attributes.SetColorMatrix(matrix, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    // UnitPixel makes src count bitmap pixels, whatever resolution the image declares.
    call.graphics->DrawImage(&bitmap, dest, src.X, src.Y, src.Width, src.Height, UnitPixel,
                             matrix ? &attributes : nullptr);
}

void CInstDrawBitmap::DrawSelf(const DrawCall& call)
{
    Bitmap* bitmap = PullBitmap(2);
    if (!bitmap)
        return;
    const RectF dest = Destination(PullArea(call.id, 1), *bitmap, call);
    CConnectorIn* opacityInput = GetInputConnector(3);
    // The link count decides, so an unlinked input means opaque and not whatever its connector
    // would answer.
    const bool linked = opacityInput && opacityInput->GetLinkCount() > 0;
    const int opacity = linked ? opacityInput->R2L_GetInt(NextTriggerId()) : kOpaque;
    if (opacity == kOpaque) {
        DrawThrough(call, *bitmap, dest, Whole(*bitmap), nullptr);
        return;
    }
    // The identity matrix leaves the colours alone; only the alpha entry is scaled, so opacity 128
    // gives 128 / 255, about 0.5.
    ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = float(opacity) / float(kOpaque);
    DrawThrough(call, *bitmap, dest, Whole(*bitmap), &matrix);
}

void CInstDrawBitmapRC::DrawSelf(const DrawCall& call)
{
    const RectF* area = PullArea(call.id, 1);
    Bitmap* bitmap = PullBitmap(2);
    if (!bitmap)
        return;
    const RectF dest = Destination(area, *bitmap, call);
    DrawThrough(call, *bitmap, dest, Whole(*bitmap), PullColourMatrix(3));
}

void CInstDrawBitmapArea::DrawSelf(const DrawCall& call)
{
    // A source answers areas from one field: keep the first before asking the second.
    const RectF* source = PullArea(call.id, 2);
    const RectF src = source ? *source : RectF();
    const RectF* destination = PullArea(call.id, 3);
    if (!source || !destination)
        return;
    // Converted into a value of its own here, before the bitmap and matrix are pulled.
    const RectF dest = ToPixels(*destination, call);
    Bitmap* bitmap = PullBitmap(1);
    if (!bitmap)
        return;
    DrawThrough(call, *bitmap, dest, src, PullColourMatrix(4));
}
