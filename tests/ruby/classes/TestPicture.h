#pragma once
// The picture the drawing tests load: 16 x 8 pixels, red on its left half and blue on
// its right, written as PNG into a scratch folder. The drawing library must be started.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/ImageCodec.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The caller owns it.
inline Gdiplus::Bitmap* MakeTestPicture()
{
    auto* picture = new Gdiplus::Bitmap(16, 8, Gdiplus::PixelFormat32bppARGB);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            picture->SetPixel(x, y, x < 8 ? Gdiplus::Color(255, 255, 0, 0) : Gdiplus::Color(255, 0, 0, 255));
    return picture;
}

inline std::string WriteTestPicture(const ScratchFolder& folder)
{
    const std::unique_ptr<Gdiplus::Bitmap> picture(MakeTestPicture());
    std::vector<BYTE> png;
    picture->Save(png, Gdiplus::PngCodecId);
    const std::string path = folder / "picture.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return path;
}
