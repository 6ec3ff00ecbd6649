/*
 * Makes small striped tiles from a table of ids and colour pairs, painting a new bitmap pixel by
 * pixel on each call; the caller owns it.
 */
#include "components/gui/draw/TextureResources.h"

#include <array>

using namespace Gdiplus;

namespace {

struct TextureRow {
    int id;
    ARGB stripe;
    ARGB gap;
};

constexpr std::array<TextureRow, 4> kTextures = {{
    {kTextureExcluded, 0xFF3070E0, 0xFFFFFFFF},   // blue and white
    {kTextureSuperseded, 0xFFE0C000, 0xFF404040}, // yellow and dark grey
    {kTextureError, 0xFFE00000, 0xFF000000},      // red and black
    {kTextureMarkedType, 0xFF30A040, 0xFFFFFFFF}, // green and white
}};

constexpr int kTile = 8;

}  // namespace

std::unique_ptr<Bitmap> CreateTextureBitmap(int id)
{
    for (const TextureRow& row : kTextures) {
        if (row.id != id)
            continue;
        auto bitmap = std::make_unique<Bitmap>(kTile, kTile, PixelFormat32bppARGB);
        // The sum x + y is constant along a diagonal. In row 0, x 0 to 3 are stripe and 4 to 7
        // gap; the pattern repeats after kTile pixels, so tiles join without a seam.
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                bitmap->SetPixel(x, y, Color(((x + y) % kTile) < kTile / 2 ? row.stripe : row.gap));
        return bitmap;
    }
    return nullptr;
}
