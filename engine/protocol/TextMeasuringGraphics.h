#pragma once
// A graphics to measure text with, over the small bitmap it draws on. The engine answers
// one while its schematic is shown in a window (engine/protocol/services/RepaintRequests.h), so that
// text is measured with the window's text settings without touching the window itself.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

class TextMeasuringGraphics {
public:
    TextMeasuringGraphics() : m_bitmap(16, 16, Gdiplus::PixelFormat32bppARGB), m_graphics(&m_bitmap) {}
    TextMeasuringGraphics(const TextMeasuringGraphics&) = delete;
    TextMeasuringGraphics& operator=(const TextMeasuringGraphics&) = delete;

    Gdiplus::Graphics& Graphics() { return m_graphics; }

private:
    Gdiplus::Bitmap m_bitmap;
    Gdiplus::Graphics m_graphics;
};
