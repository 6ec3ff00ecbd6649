// A module drawn scaled into a rectangle, as the toolbox draws its images, with the
// connector glyphs of the drawing layer.
#include "components/gui/SymbolGlyphDrawing.h"
#include "engine/modules/CInstCustom.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

namespace {

class ModuleImageTest : public GdiplusTest {
protected:
    static void SetUpTestSuite()
    {
        GdiplusTest::SetUpTestSuite();
        InstallSymbolGlyphDrawing();
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(ModuleImageTest, AModuleScaledToARectangleStartsAtTheRectanglesCorner)
{
    struct Case {
        int x, y; // the module's position: the image does not depend on it
    };
    for (const Case& c : {Case{5, 4}, Case{0, 0}, Case{40, 17}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        CInstCustom* module = bench.MakeModule();
        bench.In(module, 3);  // a Float input: its connector is the leftmost part drawn
        bench.Out(module, 4); // a Float output
        module->ArrangeConnectors();
        module->MoveBy(c.x, c.y);

        Canvas canvas(200, 100);
        module->DrawScaledToRect(&canvas.graphics, Gdiplus::RectF(10, 20, 100, 50));
        const Gdiplus::Rect ink = canvas.InkBounds();
        EXPECT_EQ(ink.X, 10);
        EXPECT_EQ(ink.Y, 20);
        // The far edges end inside the rectangle but for the anti-aliased pixel beyond.
        EXPECT_LE(ink.X + ink.Width, 110 + 1);
        EXPECT_LE(ink.Y + ink.Height, 70 + 1);
    }
}

} // namespace
