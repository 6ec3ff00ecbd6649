// The catalogue's glyph lists drawn and measured through graphics objects.
#include "catalogue/CPrimitiveSymbol.h"
#include "catalogue/PrimitiveSymbols.h"
#include "catalogue/types/CInOutSymbol.h"
#include "components/gui/SymbolGlyphDrawing.h"
#include "components/gui/draw/CGOSingleLineText.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;

class SymbolGlyphTest : public GdiplusTest {
protected:
    // GoogleTest calls this once before the suite's first test. It hides the base class's static
    // function of the same name, so it has to call that one itself, and first.
    static void SetUpTestSuite()
    {
        GdiplusTest::SetUpTestSuite();
        InstallSymbolGlyphDrawing();
    }
};

TEST_F(SymbolGlyphTest, ComponentGlyphsDrawThroughTheirGraphicsObjects)
{
    CPrimitiveSymbol symbol(999);
    symbol.AddGlyph({.kind = sgkStdBackground, .shape = SymbolGlyphShape::StdBackground,
                     .rect = RectF(0, 0, 6, 4)});
    symbol.AddRectFilled(RectF(1, 1, 1, 1), 0xFFFF0000);
    ASSERT_EQ(symbol.GetGlyphs().size(), 2u);

    Canvas canvas(80, 60);
    // Drawn at zoom 8 from grid point (1, 1), the red unit square covers pixels 16 to 24 and the
    // body 8 to 56 across. So (20, 20) hits the square, (28, 28) the body beside it, and (4, 4)
    // neither.
    symbol.DrawGlyphs(&canvas.graphics, 8, 1, 1, false);
    EXPECT_EQ(canvas.At(28, 28), 0xFF606060u) << "the body";
    EXPECT_EQ(canvas.At(20, 20), 0xFFFF0000u) << "the shape";
    EXPECT_EQ(canvas.At(4, 4), kWhite);

    Canvas shadow(80, 60);
    symbol.DrawGlyphs(&shadow.graphics, 8, 1, 1, true);
    const Color grey(shadow.At(20, 20));
    EXPECT_EQ(grey.GetR(), grey.GetB()) << "shapes cast grey shadows";
    // The body's left edge is at pixel 8 and its shadow lies 3 pixels further right.
    EXPECT_EQ(shadow.InkBounds().X, 8 + 3) << "moved by the shadow offset";
}

TEST_F(SymbolGlyphTest, MeasurerMeasuresTitlesWithTheirMargins)
{
    CSymbolGlyphMeasurer measurer;
    SymbolGlyph title{.kind = sgkStdTitle, .shape = SymbolGlyphShape::StdTitle, .text = "Filter"};
    // Supplies a graphics object to measure with; nothing is drawn on it.
    Canvas canvas(4, 4);
    CGOSingleLineText caption(RectF(), "Filter", 9, 1.1f, 0xFF000000);
    const float text = caption.GetExtent(&canvas.graphics).Width;
    EXPECT_FLOAT_EQ(measurer.GetExtent(title).width, text + 1);
    title.allBuilds = false;
    // A glyph not in all builds gets two units more than the plain title's one.
    EXPECT_FLOAT_EQ(measurer.GetExtent(title).width, text + 3) << "room for the badge";

    PrimitiveSymbolTable table;
    EXPECT_NO_THROW(BuildPrimitiveSymbols(table)) << "every standard primitive measures";
}

TEST_F(SymbolGlyphTest, ConnectorGlyphsDrawAtTheirPoint)
{
    for (int type : {ctFloat, ctStreamDouble, ctMem}) {
        const CInOutSymbol* symbol = GetInOutSymbol(type);
        ASSERT_NE(symbol, nullptr);
        Canvas canvas(64, 64);
        // Grid point (4, 4) at zoom 8 is pixel (32, 32), the canvas centre. The ink may be off by
        // half a grid unit, 4 pixels.
        symbol->DrawGlyphs(&canvas.graphics, 8, 4, 4, false);
        const Rect ink = canvas.InkBounds();
        ASSERT_GT(ink.Width, 0) << type;
        EXPECT_NEAR(ink.X + ink.Width / 2.0, 32, 4) << type;
        EXPECT_NEAR(ink.Y + ink.Height / 2.0, 32, 4) << type;
        EXPECT_LE(ink.Width, 20) << type;
    }
}

} // namespace
