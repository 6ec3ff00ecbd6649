#pragma once
// The pictures the editor program writes, read back for the tests' pixel checks.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace editor_test {

inline std::unique_ptr<Gdiplus::Bitmap> ReadPngPicture(const std::string& png)
{
    Gdiplus::StartGdiplusForProcess();
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
}

inline uint32_t PixelAt(Gdiplus::Bitmap& picture, int x, int y)
{
    Gdiplus::Color c;
    picture.GetPixel(x, y, &c);
    return c.GetValue();
}

} // namespace editor_test
