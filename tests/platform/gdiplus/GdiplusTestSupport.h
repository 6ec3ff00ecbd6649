#pragma once
// Shared by the drawing layer's tests: the library started once, and a canvas whose
// pixels can be probed.
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <vector>

class GdiplusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); }
};

// Premultiplied pixels of a bitmap, row after row, as stored in a 32bppPARGB bitmap.
inline std::vector<Gdiplus::ARGB> ReadPixels(Gdiplus::Bitmap& bitmap,
                                             Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppPARGB)
{
    Gdiplus::BitmapData data;
    std::vector<Gdiplus::ARGB> pixels;
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
        return pixels;
    for (UINT y = 0; y < data.Height; ++y) {
        auto* row = reinterpret_cast<const Gdiplus::ARGB*>(static_cast<const BYTE*>(data.Scan0) +
                                                            ptrdiff_t(y) * data.Stride);
        pixels.insert(pixels.end(), row, row + data.Width);
    }
    bitmap.UnlockBits(&data);
    return pixels;
}

inline void WritePixels(Gdiplus::Bitmap& bitmap, const std::vector<Gdiplus::ARGB>& pixels,
                        Gdiplus::PixelFormat format)
{
    Gdiplus::BitmapData data;
    ASSERT_EQ(bitmap.LockBits(nullptr, Gdiplus::ImageLockModeWrite, format, &data), Gdiplus::Ok);
    ASSERT_EQ(size_t(data.Width) * data.Height, pixels.size());
    for (UINT y = 0; y < data.Height; ++y) {
        auto* row = reinterpret_cast<Gdiplus::ARGB*>(static_cast<BYTE*>(data.Scan0) + ptrdiff_t(y) * data.Stride);
        std::copy_n(pixels.begin() + ptrdiff_t(y) * data.Width, data.Width, row);
    }
    ASSERT_EQ(bitmap.UnlockBits(&data), Gdiplus::Ok);
}

// A 32bppPARGB bitmap cleared to a background, with a Graphics drawing into it.
class Canvas {
public:
    Canvas(int width, int height, Gdiplus::ARGB background = 0xFFFFFFFF)
        : bitmap(width, height, Gdiplus::PixelFormat32bppPARGB), graphics(&bitmap), m_background(background)
    {
        graphics.Clear(Gdiplus::Color(background));
    }

    Gdiplus::ARGB At(int x, int y)
    {
        graphics.Flush(Gdiplus::FlushIntentionSync);
        std::vector<Gdiplus::ARGB> pixels = ReadPixels(bitmap);
        return pixels.at(size_t(y) * bitmap.GetWidth() + size_t(x));
    }

    // The smallest rectangle holding every pixel that differs from the background; empty
    // when nothing was drawn.
    Gdiplus::Rect InkBounds()
    {
        graphics.Flush(Gdiplus::FlushIntentionSync);
        std::vector<Gdiplus::ARGB> pixels = ReadPixels(bitmap);
        int width = int(bitmap.GetWidth());
        int left = width, top = int(bitmap.GetHeight()), right = -1, bottom = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] == m_background)
                continue;
            int x = int(i % size_t(width)), y = int(i / size_t(width));
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
        return right < 0 ? Gdiplus::Rect() : Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1);
    }

    Gdiplus::Bitmap bitmap;
    Gdiplus::Graphics graphics;

private:
    Gdiplus::ARGB m_background;
};
