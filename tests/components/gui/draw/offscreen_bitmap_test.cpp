// The persistent drawing surface: when it must be rendered, what a part copies and what
// the cached copy shows.
#include "components/gui/draw/COffscreenBitmap.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;

class OffscreenBitmapTest : public GdiplusTest {
protected:
    // Shows the surface on target, rendering it red whenever it asks to be rendered.
    static int Show(COffscreenBitmap& surface, Graphics* target)
    {
        int renders = 0;
        while (!surface.DrawCached(target)) {
            surface.GetGraphics()->Clear(Color(kRed));
            ++renders;
        }
        return renders;
    }
};

TEST_F(OffscreenBitmapTest, RendersOnlyAfterANewSize)
{
    COffscreenBitmap surface;
    surface.SetSize(10, 10);
    Canvas screen(20, 20);
    EXPECT_EQ(Show(surface, &screen.graphics), 1);
    EXPECT_EQ(screen.At(9, 9), kRed);
    EXPECT_EQ(screen.At(10, 10), kWhite);
    surface.SetSize(10, 10);
    EXPECT_EQ(Show(surface, &screen.graphics), 0) << "the same size keeps the content";
    surface.SetSize(12, 10);
    EXPECT_EQ(Show(surface, &screen.graphics), 1);
}

TEST_F(OffscreenBitmapTest, CachedCopyIsASnapshotUntilRelease)
{
    COffscreenBitmap surface;
    surface.SetSize(4, 4);
    Canvas first(4, 4);
    Show(surface, &first.graphics);
    surface.GetGraphics()->Clear(Color(0xFF0000FF));
    Canvas second(4, 4);
    EXPECT_TRUE(surface.DrawCached(&second.graphics));
    EXPECT_EQ(second.At(1, 1), kRed);
    surface.Release();
    EXPECT_FALSE(surface.DrawCached(&second.graphics));
}

TEST_F(OffscreenBitmapTest, EmptySizeShowsNothingOnceTheSurfaceExists)
{
    COffscreenBitmap surface;
    Canvas screen(4, 4);
    EXPECT_FALSE(surface.DrawCached(&screen.graphics));
    EXPECT_TRUE(surface.DrawCached(&screen.graphics));
    EXPECT_EQ(screen.InkBounds().Width, 0);
}

TEST_F(OffscreenBitmapTest, PartsAreCutToTheSurface)
{
    COffscreenBitmap surface;
    surface.SetSize(10, 10);
    Canvas screen(20, 20);
    EXPECT_FALSE(surface.DrawPart(&screen.graphics, nullptr));
    surface.GetGraphics()->Clear(Color(kRed));

    struct Case {
        Rect part;
        Rect ink;
    } const cases[] = {
        {Rect(-5, 0, 5, 5), Rect()},          // wholly left
        {Rect(0, -5, 5, 5), Rect()},          // wholly above
        {Rect(6, 2, 10, 3), Rect(6, 2, 4, 3)}, // beyond the right edge
        {Rect(-2, -2, 4, 4), Rect(0, 0, 2, 2)},
    };
    for (const Case& c : cases) {
        Canvas out(20, 20);
        EXPECT_TRUE(surface.DrawPart(&out.graphics, &c.part));
        EXPECT_TRUE(out.InkBounds().Equals(c.ink)) << c.part.X << ", " << c.part.Y;
    }
    Canvas reversed(20, 20);
    COffscreenBitmap::Edges backwards{5, 0, 2, 5};
    EXPECT_TRUE(surface.Draw(&reversed.graphics, &backwards));
    EXPECT_EQ(reversed.InkBounds().Width, 0);
}

} // namespace
