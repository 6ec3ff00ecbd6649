/*
 * Forwards colour adjustments to a native attributes object and passes the results through Record,
 * so a failure is both returned and kept for GetLastStatus. Matching Set and Clear methods share
 * one library call and differ in its enable flag. The wrapper owns the native object and disposes
 * of it on destruction.
 */
#include "platform/gdiplus/ImageAttributes.h"

namespace Gdiplus {

ImageAttributes::ImageAttributes()
{
    Record(Flat::GdipCreateImageAttributes(&m_native));
}

// Takes ownership of native; the status is recorded here so that a failed clone reports its error
// through the new object itself.
ImageAttributes::ImageAttributes(Flat::GpImageAttributes* native, Status status) : m_native(native)
{
    Record(status);
}

ImageAttributes::~ImageAttributes()
{
    if (m_native)
        Flat::GdipDisposeImageAttributes(m_native);
}

ImageAttributes* ImageAttributes::Clone() const
{
    Flat::GpImageAttributes* clone = nullptr;
    Status status = Record(Flat::GdipCloneImageAttributes(m_native, &clone));
    // A wrapper is returned even when cloning fails. The failure is then recorded in both the
    // source and the copy, so test the copy's status, not the pointer.
    return new ImageAttributes(clone, status);
}

Status ImageAttributes::Reset(ColorAdjustType type)
{
    return Record(Flat::GdipResetImageAttributes(m_native, type));
}

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags,
                                       ColorAdjustType type)
{
    return Record(
        Flat::GdipSetImageAttributesColorMatrix(m_native, type, TRUE, matrix, nullptr, flags));
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType type)
{
    // FALSE switches the matrix off for this adjust type, so no matrix is passed.
    return Record(Flat::GdipSetImageAttributesColorMatrix(m_native, type, FALSE, nullptr, nullptr,
                                                          ColorMatrixFlagsDefault));
}

Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType type)
{
    return Record(Flat::GdipSetImageAttributesColorKeys(m_native, type, TRUE, low.GetValue(),
                                                        high.GetValue()));
}

Status ImageAttributes::ClearColorKey(ColorAdjustType type)
{
    return Record(Flat::GdipSetImageAttributesColorKeys(m_native, type, FALSE, 0, 0));
}

Status ImageAttributes::SetGamma(REAL gamma, ColorAdjustType type)
{
    return Record(Flat::GdipSetImageAttributesGamma(m_native, type, TRUE, gamma));
}

Status ImageAttributes::ClearGamma(ColorAdjustType type)
{
    return Record(Flat::GdipSetImageAttributesGamma(m_native, type, FALSE, 0));
}

Status ImageAttributes::SetWrapMode(WrapMode wrap, const Color& color, BOOL clamp)
{
    return Record(Flat::GdipSetImageAttributesWrapMode(m_native, wrap, color.GetValue(), clamp));
}

} // namespace Gdiplus
