#include "platform/gdiplus/Region.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

namespace Gdiplus {

Region::Region()
{
    Record(Flat::GdipCreateRegion(&m_native));
}

Region::Region(const RectF& rect)
{
    Record(Flat::GdipCreateRegionRect(&rect, &m_native));
}

Region::Region(const GraphicsPath* path)
{
    Record(Flat::GdipCreateRegionPath(NativeOf(path), &m_native));
}

Region::Region(Flat::GpRegion* native, Status status) : m_native(native)
{
    Record(status);
}

Region::~Region()
{
    if (m_native)
        Flat::GdipDeleteRegion(m_native);
}

Region* Region::Clone() const
{
    Flat::GpRegion* clone = nullptr;
    Status status = Record(Flat::GdipCloneRegion(m_native, &clone));
    return new Region(clone, status);
}

Status Region::MakeInfinite()
{
    return Record(Flat::GdipSetInfinite(m_native));
}

Status Region::MakeEmpty()
{
    return Record(Flat::GdipSetEmpty(m_native));
}

Status Region::Combine(const RectF& rect, CombineMode mode)
{
    return Record(Flat::GdipCombineRegionRect(m_native, &rect, mode));
}

Status Region::Combine(const GraphicsPath* path, CombineMode mode)
{
    return Record(Flat::GdipCombineRegionPath(m_native, NativeOf(path), mode));
}

Status Region::Combine(const Region* region, CombineMode mode)
{
    return Record(Flat::GdipCombineRegionRegion(m_native, NativeOf(region), mode));
}

Status Region::Intersect(const RectF& rect) { return Combine(rect, CombineModeIntersect); }
Status Region::Intersect(const GraphicsPath* path) { return Combine(path, CombineModeIntersect); }
Status Region::Intersect(const Region* region) { return Combine(region, CombineModeIntersect); }
Status Region::Union(const RectF& rect) { return Combine(rect, CombineModeUnion); }
Status Region::Union(const GraphicsPath* path) { return Combine(path, CombineModeUnion); }
Status Region::Union(const Region* region) { return Combine(region, CombineModeUnion); }
Status Region::Xor(const RectF& rect) { return Combine(rect, CombineModeXor); }
Status Region::Xor(const GraphicsPath* path) { return Combine(path, CombineModeXor); }
Status Region::Xor(const Region* region) { return Combine(region, CombineModeXor); }
Status Region::Exclude(const RectF& rect) { return Combine(rect, CombineModeExclude); }
Status Region::Exclude(const GraphicsPath* path) { return Combine(path, CombineModeExclude); }
Status Region::Exclude(const Region* region) { return Combine(region, CombineModeExclude); }
Status Region::Complement(const RectF& rect) { return Combine(rect, CombineModeComplement); }
Status Region::Complement(const GraphicsPath* path) { return Combine(path, CombineModeComplement); }
Status Region::Complement(const Region* region) { return Combine(region, CombineModeComplement); }

Status Region::Translate(REAL dx, REAL dy)
{
    return Record(Flat::GdipTranslateRegion(m_native, dx, dy));
}

Status Region::Transform(const Matrix* matrix)
{
    return Record(Flat::GdipTransformRegion(m_native, NativeOf(matrix)));
}

Status Region::GetBounds(RectF* rect, const Graphics* graphics) const
{
    return Record(Flat::GdipGetRegionBounds(m_native, NativeOf(graphics), rect));
}

BOOL Region::IsEmpty(const Graphics* graphics) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsEmptyRegion(m_native, NativeOf(graphics), &result));
    return result;
}

BOOL Region::IsInfinite(const Graphics* graphics) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsInfiniteRegion(m_native, NativeOf(graphics), &result));
    return result;
}

BOOL Region::Equals(const Region* region, const Graphics* graphics) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsEqualRegion(m_native, NativeOf(region), NativeOf(graphics), &result));
    return result;
}

BOOL Region::IsVisible(const PointF& point, const Graphics* graphics) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsVisibleRegionPoint(m_native, point.X, point.Y, NativeOf(graphics), &result));
    return result;
}

BOOL Region::IsVisible(const RectF& rect, const Graphics* graphics) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsVisibleRegionRect(m_native, rect.X, rect.Y, rect.Width, rect.Height,
                                         NativeOf(graphics), &result));
    return result;
}

} // namespace Gdiplus
