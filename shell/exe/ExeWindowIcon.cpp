/*
 * Rebuilds an icon file so that it holds its first image alone, has the drawing layer decode that
 * copy, and flattens the pixels into a list of numbers. Every failed step returns an empty list,
 * so callers test for empty and catch no error code.
 */
#include "shell/exe/ExeWindowIcon.h"

#include "platform/gdiplus/Image.h"

#include <memory>

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
// The largest side an icon image has.
constexpr UINT kMaxSide = 256;

uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

// An icon file of the first image alone, so that the decoder cannot pick another one;
// empty when the file does not hold its first image whole.
std::vector<uint8_t> FirstImageAlone(const std::vector<uint8_t>& file)
{
    if (file.size() < kHeaderSize + kEntrySize || Read16(file, 0) != 0 || Read16(file, 2) != 1)
        return {};
    // With count 3 the smallest offset allowed is 6 + 3 * 16 = 54, just past the directory.
    // Testing offset against the file size first keeps the subtraction after it from wrapping
    // below zero.
    const size_t count = Read16(file, 4);
    const size_t size = Read32(file, kHeaderSize + 8), offset = Read32(file, kHeaderSize + 12);
    if (count == 0 || size == 0 || offset < kHeaderSize + count * kEntrySize || offset > file.size() ||
        size > file.size() - offset)
        return {};
    std::vector<uint8_t> alone(file.begin(), file.begin() + kHeaderSize + kEntrySize);
    alone[4] = 1;
    alone[5] = 0;
    // The image now follows a single entry, so its offset is rewritten to 6 + 16 = 22, low byte
    // first: 22, 0, 0, 0.
    const size_t start = alone.size();
    for (int i = 0; i < 4; ++i)
        alone[kHeaderSize + 12 + size_t(i)] = uint8_t(start >> (8 * i));
    alone.insert(alone.end(), file.begin() + std::ptrdiff_t(offset), file.begin() + std::ptrdiff_t(offset + size));
    return alone;
}

} // namespace

std::vector<unsigned long> WindowIconOf(const std::vector<uint8_t>& iconFile)
{
    const std::vector<uint8_t> alone = FirstImageAlone(iconFile);
    if (alone.empty())
        return {};
    const std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromMemory(alone.data(), alone.size()));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok)
        return {};
    const UINT width = bitmap->GetWidth(), height = bitmap->GetHeight();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return {};
    // The braces make two elements, width and height. A 32 by 32 image ends with 2 + 1024 = 1026
    // values.
    std::vector<unsigned long> values{width, height};
    values.reserve(2 + size_t(width) * height);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            Gdiplus::Color colour;
            bitmap->GetPixel(INT(x), INT(y), &colour);
            values.push_back(colour.GetValue());
        }
    return values;
}
