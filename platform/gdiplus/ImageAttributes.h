#pragma once
// How an image's colours are changed while it is drawn: a colour matrix, a colour key
// range made transparent, gamma, and how the image repeats outside its bounds.
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

namespace Gdiplus {

class ImageAttributes : public LastStatus {
public:
    ImageAttributes();
    ~ImageAttributes();
    ImageAttributes(const ImageAttributes&) = delete;
    ImageAttributes& operator=(const ImageAttributes&) = delete;

    ImageAttributes* Clone() const; // the caller owns the copy

    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
    // A colour (r, g, b, a, 1) becomes the row vector times the matrix, channels 0..1.
    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorKey(const Color& low, const Color& high,
                       ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetGamma(REAL gamma, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE);

    Flat::GpImageAttributes* Native() const { return m_native; }

private:
    ImageAttributes(Flat::GpImageAttributes* native, Status status);

    Flat::GpImageAttributes* m_native = nullptr;
};

} // namespace Gdiplus
