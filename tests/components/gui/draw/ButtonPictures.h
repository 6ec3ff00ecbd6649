#pragma once
// Pictures of the buttons and the toolbox rows: an off-screen surface cleared to
// transparent and read back as straight (not premultiplied) ARGB, so a colour drawn on nothing reads as
// itself.
#include "components/gui/draw/COffscreenBitmap.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <algorithm>
#include <cstdlib>

class OffscreenPicture {
public:
    OffscreenPicture(int width, int height, Gdiplus::ARGB background = 0x00000000)
    {
        m_surface.SetSize(width, height);
        m_surface.Create(width, height);
        m_surface.GetGraphics()->Clear(Gdiplus::Color(background));
    }

    Gdiplus::Graphics* Graphics() { return m_surface.GetGraphics(); }

    Gdiplus::ARGB At(int x, int y)
    {
        m_surface.GetGraphics()->Flush(Gdiplus::FlushIntentionSync);
        std::vector<Gdiplus::ARGB> pixels = ReadPixels(*m_surface.GetBitmap());
        return Straight(pixels.at(size_t(y) * size_t(m_surface.GetWidth()) + size_t(x)));
    }

private:
    static Gdiplus::ARGB Straight(Gdiplus::ARGB premultiplied)
    {
        const unsigned alpha = premultiplied >> 24;
        if (alpha == 0)
            return 0;
        Gdiplus::ARGB result = premultiplied & 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            unsigned channel = (premultiplied >> shift) & 0xFF;
            result |= std::min(255u, (channel * 255 + alpha / 2) / alpha) << shift;
        }
        return result;
    }

    COffscreenBitmap m_surface;
};

// Channels equal within one step (premultiplied storage rounds translucent colours).
inline ::testing::AssertionResult SameColour(Gdiplus::ARGB actual, Gdiplus::ARGB expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}
