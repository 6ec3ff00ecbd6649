// The arithmetic of dropped images and clippings: the front-panel size an image gets, and
// the rectangle a clipping pictures.
#include "view/CSchematicWnd.h"

#include <gtest/gtest.h>

namespace {

TEST(SchematicWindowClippings, AnImageSizesItsPanelWithinTheLimitsKeepingItsAspect)
{
    struct Case {
        float width, height;
        float panelWidth, panelHeight;
    };
    const Case cases[] = {
        {1024, 512, 70, 34},    // 128 x 64 squares: 64 wide, then 32 high
        {200, 800, 16.75f, 45}, // 25 x 100: 43 high, then 0.25 x 43 wide
        {80, 40, 16, 7},        // inside the limits: as it is
        {512, 344, 70, 45},     // 64 x 43 exactly
    };
    for (const Case& c : cases) {
        const std::optional<Gdiplus::SizeF> size = CSchematicWnd::FitPanelToImage(c.width, c.height);
        ASSERT_TRUE(size) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(size->Width, c.panelWidth) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(size->Height, c.panelHeight) << c.width << " x " << c.height;
    }
}

TEST(SchematicWindowClippings, AnImageWithoutWidthOrHeightSizesNothing)
{
    EXPECT_FALSE(CSchematicWnd::FitPanelToImage(0, 100));
    EXPECT_FALSE(CSchematicWnd::FitPanelToImage(100, 0));
    EXPECT_FALSE(CSchematicWnd::FitPanelToImage(-4, 100));
    EXPECT_FALSE(CSchematicWnd::FitModuleToBitmap(CInstHandle(), nullptr));
}

TEST(SchematicWindowClippings, AClippingSnapsEachEdgeToASquareAndGrowsByFourSquares)
{
    struct Case {
        Gdiplus::RectF r;
        float zoom;
        RECT expected;
    };
    const Case cases[] = {
        // 13 -> 16, 22 -> 24, 98 -> 96, 60 / 8 = 7.5 -> 64; then 32 pixels out.
        {{13, 22, 85, 38}, 8, {-16, -8, 128, 96}},
        {{0, 0, 10, 10}, 1, {-4, -4, 14, 14}},
        {{-7.4f, 3.6f, 20, 20}, 4, {-24, -12, 28, 40}},
    };
    for (const Case& c : cases) {
        const RECT r = CSchematicWnd::ClippingRect(c.r, c.zoom);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

} // namespace
