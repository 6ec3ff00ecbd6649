// Module drawing, once the drawing components are installed, shows a module's name label
// and outlines a module left out of the export with its texture.
#include "components/gui/SymbolGlyphDrawing.h"
#include "components/gui/draw/TextureResources.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleDraw.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/EngineBench.h"

#include <algorithm>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;

class ModuleDrawServicesTest : public GdiplusTest {
protected:
    static void SetUpTestSuite()
    {
        GdiplusTest::SetUpTestSuite();
        // This static function hides the base one and the test framework calls only this one, so
        // the base set-up has to be called by hand before the drawing is installed.
        InstallSymbolGlyphDrawing();
    }

    // Pixels that differ from the white background inside rows [top, bottom).
    static std::vector<ARGB> InkInRows(Canvas& canvas, int top, int bottom)
    {
        // GDI+ may hold drawing back, so without a synchronous flush the bitmap could be read
        // before the last strokes reach it.
        canvas.graphics.Flush(FlushIntentionSync);
        const std::vector<ARGB> pixels = ReadPixels(canvas.bitmap);
        const size_t width = canvas.bitmap.GetWidth();
        std::vector<ARGB> ink;
        for (size_t i = size_t(top) * width; i < size_t(bottom) * width; ++i)
            if (pixels[i] != kWhite)
                ink.push_back(pixels[i]);
        return ink;
    }

    // Declared before the bench, so the settings exist before the bench is built and outlast it.
    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(ModuleDrawServicesTest, TexturesAreMadeOnceAndUnknownIdsHaveNone)
{
    ModuleDrawServices& services = GetModuleDrawServices();
    for (int id : {kTextureExcluded, kTextureError}) {
        Bitmap* texture = services.GetResourceBitmap(id);
        ASSERT_NE(texture, nullptr) << id;
        EXPECT_EQ(texture->GetWidth(), 8u) << id;
        // The same pointer must come back: the services keep the bitmap, and the caller only
        // borrows it.
        EXPECT_EQ(services.GetResourceBitmap(id), texture) << "kept for later paints";
    }
    EXPECT_EQ(services.GetResourceBitmap(4242), nullptr);
}

TEST_F(ModuleDrawServicesTest, ModuleShowsItsLabelAboveAndItsExportOutline)
{
    CInstCustom* module = bench.MakeModule();
    module->SetName("Filter");
    const float zoom = 8;
    // The module is drawn at row 4 in its own units, so at zoom 8 its body starts at pixel row 32
    // and the label must leave ink in rows 0 to 31.
    const int bodyTop = int(4 * zoom);
    {
        Canvas canvas(160, 160);
        DrawModule(module, &canvas.graphics, 3, 4, zoom, nullptr);
        EXPECT_FALSE(InkInRows(canvas, 0, bodyTop).empty()) << "the label above the body";
    }
    module->SetExcludedFromExport(true);
    Canvas canvas(160, 160);
    DrawModule(module, &canvas.graphics, 3, 4, zoom, nullptr);
    const std::vector<ARGB> body = InkInRows(canvas, bodyTop, 160);
    // Grey has equal channels and can't pass this test. The channels are bytes but the sum is an
    // int, so a red of 200 asks for a blue above 300 and fails rather than wrapping round.
    const bool blue = std::any_of(body.begin(), body.end(), [](ARGB p) {
        const Color c(p);
        return c.GetB() > c.GetR() + 100;
    });
    EXPECT_TRUE(blue) << "the outline is the texture's stripes, not plain grey";
}

} // namespace
