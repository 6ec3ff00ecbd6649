#pragma once
// A line cap drawn from a path: a fill path or a stroke path in units of the pen's width,
// a base cap and inset, the caps and join of its own stroke, and a width scale. A pen
// keeps its own copy of a cap it is given.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

namespace Gdiplus {

class CustomLineCap : public LastStatus {
public:
    // Either path may be null; the cap copies what it takes from them.
    CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath,
                  LineCap baseCap = LineCapFlat, REAL baseInset = 0);
    ~CustomLineCap();
    CustomLineCap(const CustomLineCap&) = delete;
    CustomLineCap& operator=(const CustomLineCap&) = delete;

    CustomLineCap* Clone() const; // the caller owns the copy

    Status SetStrokeCaps(LineCap startCap, LineCap endCap);
    Status GetStrokeCaps(LineCap* startCap, LineCap* endCap) const;
    Status SetStrokeJoin(LineJoin join);
    LineJoin GetStrokeJoin() const;
    REAL GetBaseInset() const;
    Status SetWidthScale(REAL widthScale);
    REAL GetWidthScale() const;

    Flat::GpCustomLineCap* Native() const { return m_native; }

private:
    CustomLineCap(Flat::GpCustomLineCap* native, Status status);

    Flat::GpCustomLineCap* m_native = nullptr;
};

} // namespace Gdiplus
