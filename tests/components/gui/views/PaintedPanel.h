#pragma once
// A module's front panel painted off-screen, its top-left at (1, 1) grid units of a
// white canvas 12 x 8 grid units large, read back as premultiplied pixels.
#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

struct PaintedPanel {
    float zoom = 8;
    int width = 0;
    std::vector<Gdiplus::ARGB> pixels;

    // The pixel at a point in grid units of the panel.
    Gdiplus::ARGB At(float gx, float gy) const
    {
        return pixels.at(size_t(int((1 + gy) * zoom)) * size_t(width) + size_t(int((1 + gx) * zoom)));
    }
};

// Through the panel's cached bitmap or straight onto the canvas.
inline PaintedPanel PaintOnWhiteCanvas(CInstModuleGui& panel, float zoom, bool cache)
{
    Gdiplus::Bitmap canvas(int(12 * zoom), int(8 * zoom), Gdiplus::PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&canvas);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        panel.PaintPanel(1, 1, &g, zoom, nullptr, cache);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    return PaintedPanel{zoom, int(canvas.GetWidth()), ReadPixels(canvas)};
}

// The checks on the panel painted at zoom 8 and 16, through its cached bitmap and straight.
template <class Check>
void ForEachPainting(CInstModuleGui& panel, Check check)
{
    for (float zoom : {8.0f, 16.0f})
        for (bool cache : {true, false}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << (cache ? " cached" : " straight"));
            check(PaintOnWhiteCanvas(panel, zoom, cache));
        }
}
