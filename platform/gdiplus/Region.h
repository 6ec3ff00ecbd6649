#pragma once
// An area of the plane made of rectangles and paths, combined with set operations.
// A new region is infinite.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

namespace Gdiplus {

class Region : public LastStatus {
public:
    Region();
    explicit Region(const RectF& rect);
    explicit Region(const GraphicsPath* path);
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    Region* Clone() const; // the caller owns the copy

    Status MakeInfinite();
    Status MakeEmpty();

    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Xor(const RectF& rect);
    Status Xor(const GraphicsPath* path);
    Status Xor(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    Status Complement(const RectF& rect);
    Status Complement(const GraphicsPath* path);
    Status Complement(const Region* region);
    Status Combine(const RectF& rect, CombineMode mode);
    Status Combine(const GraphicsPath* path, CombineMode mode);
    Status Combine(const Region* region, CombineMode mode);

    Status Translate(REAL dx, REAL dy);
    Status Transform(const Matrix* matrix);

    // graphics gives the world transform the answers are taken in.
    Status GetBounds(RectF* rect, const Graphics* graphics) const;
    BOOL IsEmpty(const Graphics* graphics) const;
    BOOL IsInfinite(const Graphics* graphics) const;
    BOOL Equals(const Region* region, const Graphics* graphics) const;
    BOOL IsVisible(const PointF& point, const Graphics* graphics = nullptr) const;
    BOOL IsVisible(const RectF& rect, const Graphics* graphics = nullptr) const;

    Flat::GpRegion* Native() const { return m_native; }

private:
    Region(Flat::GpRegion* native, Status status);

    Flat::GpRegion* m_native = nullptr;
};

} // namespace Gdiplus
