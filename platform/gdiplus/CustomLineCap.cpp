/*
 * Wraps a library line cap handle: the constructors create or adopt it, the methods forward to the
 * flat calls through Record, and the destructor deletes it. Getters that return a plain value
 * start from a fallback, so a failed query shows only in the recorded status.
 */
#include "platform/gdiplus/CustomLineCap.h"

#include "platform/gdiplus/GraphicsPath.h"

namespace Gdiplus {

CustomLineCap::CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap,
                             REAL baseInset)
{
    // The library writes straight into m_native, which stays null if no cap is created.
    Record(Flat::GdipCreateCustomLineCap(NativeOf(fillPath), NativeOf(strokePath), baseCap, baseInset,
                                         &m_native));
}

// Takes ownership of native; Clone uses it.
CustomLineCap::CustomLineCap(Flat::GpCustomLineCap* native, Status status) : m_native(native)
{
    Record(status);
}

CustomLineCap::~CustomLineCap()
{
    if (m_native)
        Flat::GdipDeleteCustomLineCap(m_native);
}

CustomLineCap* CustomLineCap::Clone() const
{
    Flat::GpCustomLineCap* clone = nullptr;
    // The status is recorded here and, through the constructor, on the copy. The copy is returned
    // even if cloning failed.
    const Status status = Record(Flat::GdipCloneCustomLineCap(m_native, &clone));
    return new CustomLineCap(clone, status);
}

Status CustomLineCap::SetStrokeCaps(LineCap startCap, LineCap endCap)
{
    return Record(Flat::GdipSetCustomLineCapStrokeCaps(m_native, startCap, endCap));
}

Status CustomLineCap::GetStrokeCaps(LineCap* startCap, LineCap* endCap) const
{
    return Record(Flat::GdipGetCustomLineCapStrokeCaps(m_native, startCap, endCap));
}

Status CustomLineCap::SetStrokeJoin(LineJoin join)
{
    return Record(Flat::GdipSetCustomLineCapStrokeJoin(m_native, join));
}

LineJoin CustomLineCap::GetStrokeJoin() const
{
    LineJoin join = LineJoinMiter;
    Record(Flat::GdipGetCustomLineCapStrokeJoin(m_native, &join));
    return join;
}

REAL CustomLineCap::GetBaseInset() const
{
    REAL inset = 0;
    Record(Flat::GdipGetCustomLineCapBaseInset(m_native, &inset));
    return inset;
}

Status CustomLineCap::SetWidthScale(REAL widthScale)
{
    return Record(Flat::GdipSetCustomLineCapWidthScale(m_native, widthScale));
}

REAL CustomLineCap::GetWidthScale() const
{
    REAL scale = 0;
    Record(Flat::GdipGetCustomLineCapWidthScale(m_native, &scale));
    return scale;
}

} // namespace Gdiplus
