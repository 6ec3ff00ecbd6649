// The outline textures: three striped tiles, nothing for other ids.
#include "components/gui/draw/TextureResources.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <set>

using namespace Gdiplus;

namespace {

class TextureResourcesTest : public GdiplusTest {};

TEST_F(TextureResourcesTest, DistinctStripedTiles)
{
    // Holds whole pictures, so two ids giving identical pixels would collapse into one entry and
    // the final count would fall below four.
    std::set<std::vector<ARGB>> tiles;
    for (int id : {kTextureExcluded, kTextureSuperseded, kTextureMarkedType, kTextureError}) {
        std::unique_ptr<Bitmap> tile = CreateTextureBitmap(id);
        ASSERT_NE(tile, nullptr) << id;
        EXPECT_EQ(tile->GetWidth(), 8u);
        const std::vector<ARGB> pixels = ReadPixels(*tile);
        // Exactly two colours: a plain fill would give one, and blended stripe edges would give
        // more.
        EXPECT_EQ(std::set<ARGB>(pixels.begin(), pixels.end()).size(), 2u) << id;
        tiles.insert(pixels);
    }
    EXPECT_EQ(tiles.size(), 4u);
    EXPECT_EQ(CreateTextureBitmap(6000), nullptr);
}

} // namespace
