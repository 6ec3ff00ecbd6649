#pragma once
// Icon files for tests: real 32-bit images a decoder can read, each pixel a colour of its
// own, so a test can tell which image and which row it was given.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_icon {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, size_t at, uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The colour of pixel (x, y), counted from the top left, of image i (sides up to 48).
inline uint32_t PixelOf(size_t i, int x, int y)
{
    return 0xFF000000u | uint32_t(40 * i + 7) << 16 | uint32_t(x * 5) << 8 | uint32_t(y * 3);
}

// An icon file of square images of those sides, each a bottom-up DIB followed by its
// (empty) mask, one after another behind the directory.
inline Bytes IconFile(const std::vector<int>& sides)
{
    Bytes b(6 + 16 * sides.size());
    Put(b, 2, 1, 2);
    Put(b, 4, uint32_t(sides.size()), 2);
    for (size_t i = 0; i < sides.size(); ++i) {
        const int side = sides[i];
        const size_t entry = 6 + 16 * i, maskRow = size_t((side + 31) / 32 * 4);
        Bytes image(40 + size_t(side * side * 4) + maskRow * size_t(side));
        Put(image, 0, 40, 4);
        Put(image, 4, uint32_t(side), 4);
        Put(image, 8, uint32_t(side * 2), 4);
        Put(image, 12, 1, 2);
        Put(image, 14, 32, 2);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                Put(image, 40 + size_t(((side - 1 - y) * side + x) * 4), PixelOf(i, x, y), 4);
        b[entry] = b[entry + 1] = uint8_t(side);
        Put(b, entry + 4, 1, 2);
        Put(b, entry + 6, 32, 2);
        Put(b, entry + 8, uint32_t(image.size()), 4);
        Put(b, entry + 12, uint32_t(b.size()), 4);
        b.insert(b.end(), image.begin(), image.end());
    }
    return b;
}

} // namespace test_icon
