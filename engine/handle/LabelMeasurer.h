#pragma once
// Measures the editor's labels (Arial, 1.1 grid squares high) at one zoom. Making the
// graphics and the font costs far more than a measure, so a scan over many components
// makes one measurer and hands it to every component it tries.
#include "engine/protocol/TextMeasuringGraphics.h"
#include "platform/gdiplus/Font.h"

#include <optional>

class CString;

class LabelMeasurer {
public:
    explicit LabelMeasurer(float zoom);
    LabelMeasurer(const LabelMeasurer&) = delete;
    LabelMeasurer& operator=(const LabelMeasurer&) = delete;

    float Zoom() const { return m_zoom; }
    // The text's extent laid out in a large square from (0, 0).
    Gdiplus::RectF Measure(const CString& text);
    // The height of one line of label text, measured once.
    float LineHeight();

private:
    float m_zoom;
    TextMeasuringGraphics m_graphics;
    Gdiplus::Font m_font;
    std::optional<float> m_lineHeight;
};
