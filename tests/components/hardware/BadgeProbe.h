#pragma once
// The "! Click" badge of a board or a peripheral as a test sees it: the pixels its
// drawing adds at zoom 8, and whether a press at a point of the module shows a message.
#include "components/hardware/tessboard/TessBadge.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMouseEvent.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace badge_test {

constexpr float kZoom = 8.0f;
constexpr int kWidth = 160;
constexpr int kHeight = 200;

struct Pixel {
    int x;
    int y;
    Gdiplus::ARGB colour;
};

inline std::vector<Gdiplus::ARGB> Paint(CInst& component)
{
    Gdiplus::StartGdiplusForProcess();
    Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&bitmap);
        component.DrawAtPosition(&graphics, kZoom, 0);
    }
    std::vector<Gdiplus::ARGB> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(x, y, &c);
            pixels.push_back(c.GetValue());
        }
    return pixels;
}

// The pixels that differ between two drawings of the component.
inline std::vector<Pixel> Added(const std::vector<Gdiplus::ARGB>& before, const std::vector<Gdiplus::ARGB>& after)
{
    std::vector<Pixel> added;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            added.push_back({int(i % kWidth), int(i / kWidth), after[i]});
    return added;
}

inline Gdiplus::ARGB At(const std::vector<Gdiplus::ARGB>& pixels, int x, int y)
{
    return pixels[size_t(y) * kWidth + size_t(x)];
}

inline bool IsWhite(Gdiplus::ARGB c)
{
    return (c >> 24) == 0xFF && ((c >> 16) & 0xFF) >= 0xE0 && ((c >> 8) & 0xFF) >= 0xE0 && (c & 0xFF) >= 0xE0;
}

// The messages a press at (x, y) of the module shows, delivered as the schematic window
// delivers it: only when the component's hit test answers for the point.
inline std::vector<std::string> Press(CInst& component, float x, float y)
{
    MessageBoxCapture boxes;
    Gdiplus::PointF point(x, y);
    if (component.SchematicHitTest(&point)) {
        CMouseEvent event;
        event.kind = mouseLDown;
        event.x = x;
        event.y = y;
        component.SchematicMouseEvent(&event);
    }
    return boxes.Texts();
}

} // namespace badge_test
