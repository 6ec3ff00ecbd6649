#pragma once
// The bounding rectangle of a text laid out in a rectangle with a font and a string
// format, measured once per call id as the window that shows the schematic would draw
// it. Without such a window the rectangle keeps its last value.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/GdiplusTypes.h"

class CInstMeasureText final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;

private:
    void Measure(CallId id);

    Gdiplus::RectF m_area;
    CallId m_measuredId = CallId(-1);
    CallId m_triggerId = CallId(-1);
};
