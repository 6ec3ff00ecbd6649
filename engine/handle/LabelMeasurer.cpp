// The label measurer: one graphics and one font for every label measured at a zoom.
#include "engine/handle/LabelMeasurer.h"

#include "platform/mfc/CString.h"

namespace {

constexpr float kLayoutSide = 1000.0f;
constexpr float kLabelSquares = 1.1f;

} // namespace

LabelMeasurer::LabelMeasurer(float zoom)
    : m_zoom(zoom), m_font(CString("Arial"), kLabelSquares * zoom, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel)
{
}

Gdiplus::RectF LabelMeasurer::Measure(const CString& text)
{
    Gdiplus::RectF measured;
    m_graphics.Graphics().MeasureString(text, &m_font, Gdiplus::RectF(0, 0, kLayoutSide, kLayoutSide), nullptr,
                                        &measured);
    return measured;
}

float LabelMeasurer::LineHeight()
{
    if (!m_lineHeight)
        m_lineHeight = Measure(CString("Dummy")).Height;
    return *m_lineHeight;
}
