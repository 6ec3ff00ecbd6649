#pragma once
// The bounding rectangle of a text laid out in a rectangle with a font and a string
// format, measured once per call id as the window that shows the schematic would draw
// it. Without such a window the rectangle keeps its last value.
#include "components/data/base/TriggerPassing.h"
#include "platform/gdiplus/GdiplusTypes.h"

class CInstMeasureText final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;

    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;

private:
    void Measure(CallId id);

    Gdiplus::RectF m_area;
    CallId m_measuredId = CallId(-1);
};
