// A module's front panel whose View feeds a Ruby component that draws: painted
// off-screen at zoom 8 and 16, through the panel's cached bitmap and straight, probed by
// pixels; a primitive behind the Ruby component's View output draws over its drawing;
// the picture survives PNG and back.
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/components/gui/views/PaintedPanel.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/ruby/classes/TestPicture.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Gdiplus::ARGB;
using Gdiplus::RectF;

constexpr ARGB kWhite = 0xFFFFFFFF, kMagenta = 0xFFFF00FF;

// In grid units of the panel: a red rectangle, a blue ellipse outline of a pen 0.25
// wide, a green gradient round rectangle, black text and the 16 x 8 picture at a point.
constexpr const char* kDrawing = R"RUBY(
def draw(c, v)
  v.drawRectangle(Brush.new(Color.new(255, 0, 0)), [0, 0, 3, 2])
  v.drawEllipse(Pen.new(Color.new(0, 0, 255), 0.25), [4, 0, 3, 2])
  v.drawRoundRect(LinearGradientBrush.new([0, 3, 3, 2], Color.new(0, 255, 0), Color.new(0, 160, 0), 0, true),
                  [0, 3, 3, 2], 1)
  v.drawString('Hi', Font.new('Arial', 1.5, 0), StringFormat.new, [4, 3, 3, 2.5], Color.new(0, 0, 0))
  v.drawBitmap($picture, [8, 0])
end
)RUBY";

enum class Ink { red, blue, green, white, magenta, notGreen };

bool Looks(ARGB p, Ink ink)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    switch (ink) {
    case Ink::red: return r > 200 && g < 60 && b < 60;
    case Ink::blue: return b > 150 && r < 120 && g < 120;
    case Ink::green: return g > 120 && r < 60 && b < 60;
    case Ink::white: return p == kWhite;
    case Ink::magenta: return p == kMagenta;
    case Ink::notGreen: return !(g > 120 && r < 60 && b < 60);
    }
    return false;
}

class RubyPanelPaintTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        GetRubyHost().Start();
        bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {{ctView, "out"}});
        module = bench.MakeModule();
        panel = bench.Create<CInstModuleGui>(1191, module);
        ASSERT_NE(panel, nullptr);
        panel->SetPlacement(RectF(1, 1, 10, 6));
        ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId, module);
        Link(panel, 0, ruby, 0);
        picture = WriteTestPicture(folder);
        ruby->SetCode(CString((std::string("$picture = Bitmap.new('") + picture + "')\n" + kDrawing).c_str()));
        ruby->RunCode(false, true);
        ASSERT_EQ(std::string(ruby->GetStatusText()), "");
        shapes = std::make_unique<PanelBuilder>(bench, module);
        // Behind the Ruby component's View output: over its red rectangle.
        shapes->FillRect(ruby, RectF(2, 1, 2, 1), kMagenta);
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    ScratchFolder folder;
    std::string picture;
    CInstCustom* module = nullptr;
    CInstModuleGui* panel = nullptr;
    CInstRubyEdit* ruby = nullptr;
    std::unique_ptr<PanelBuilder> shapes;
};

} // namespace

TEST_F(RubyPanelPaintTest, TheRubyDrawingLandsWhereItsGridUnitsSay)
{
    ForEachPainting(*panel, [&](const PaintedPanel& painted) {
        const float zoom = painted.zoom;
        const std::vector<ARGB>& pixels = painted.pixels;
        const int width = painted.width;
        const auto at = [&](float gx, float gy) { return painted.At(gx, gy); };
        const struct {
            const char* what;
            float x, y;
            Ink ink;
        } probes[] = {
            {"rectangle", 1, 1, Ink::red},
            {"the primitive behind the View output, over the rectangle", 2.5f, 1.5f, Ink::magenta},
            {"ellipse outline, left", 4.02f, 1, Ink::blue},
            {"ellipse outline, top", 5.5f, 0.02f, Ink::blue},
            {"inside the ellipse", 5.5f, 1, Ink::white},
            {"round rectangle", 1.5f, 4, Ink::green},
            {"round rectangle's cut corner", 0.02f, 3.02f, Ink::notGreen},
            {"bitmap, left half", 8.5f, 0.5f, Ink::red},
            {"bitmap, right half", 9.5f, 0.5f, Ink::blue},
            {"below the bitmap's one grid unit", 9, 1.3f, Ink::white},
            {"outside every shape", 9, 5, Ink::white},
            {"outside the panel", -0.5f, -0.5f, Ink::white},
        };
        for (const auto& p : probes)
            EXPECT_TRUE(Looks(at(p.x, p.y), p.ink)) << p.what << " " << std::hex << at(p.x, p.y);

        // The text's ink lies inside its area.
        int left = width, top = 1 << 20, right = -1, bottom = -1;
        for (int y = int(3.5f * zoom); y < int(7 * zoom); ++y)
            for (int x = int(4.5f * zoom); x < int(9 * zoom); ++x) {
                const ARGB p = pixels[size_t(y * width + x)];
                if ((p >> 16 & 0xFF) < 160 && (p >> 8 & 0xFF) < 160 && (p & 0xFF) < 160) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
            }
        ASSERT_GE(right, 0) << "no text drawn";
        EXPECT_GE(left, int(5 * zoom) - 1);
        EXPECT_GE(top, int(4 * zoom) - 1);
        EXPECT_LE(right, int(8 * zoom));
        EXPECT_LE(bottom, int(6.5f * zoom));
        EXPECT_GT(right - left, int(zoom / 2));
    });
}

TEST_F(RubyPanelPaintTest, ThePictureSurvivesPngAndBack)
{
    panel->RenderPanelBitmap(16, nullptr);
    Gdiplus::Bitmap* rendered = panel->GetCachedBitmap();
    ASSERT_NE(rendered, nullptr);
    std::vector<BYTE> png;
    ASSERT_EQ(rendered->Save(png, Gdiplus::PngCodecId), Gdiplus::Ok);
    std::unique_ptr<Gdiplus::Bitmap> back(Gdiplus::Bitmap::FromMemory(png.data(), png.size()));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetWidth(), rendered->GetWidth());
    ASSERT_EQ(back->GetHeight(), rendered->GetHeight());
    const std::vector<ARGB> pixels = ReadPixels(*rendered);
    EXPECT_EQ(ReadPixels(*back), pixels);
    // The Ruby drawing is in it: the rectangle's red at (1, 1) grid units of the panel.
    EXPECT_TRUE(Looks(pixels[size_t(16 * rendered->GetWidth() + 16)], Ink::red));
}

// A draw method that raises reports "draw" in the status, once, and the panel still
// paints what lies behind the View output.
TEST_F(RubyPanelPaintTest, ADrawThatRaisesIsReportedAndTheRestStillDraws)
{
    ruby->SetCode(CString("def draw(c, v)\n  raise 'broken brush'\nend\n"));
    ruby->RunCode(false, true);
    panel->RenderPanelBitmap(8, nullptr);
    ASSERT_NE(panel->GetCachedBitmap(), nullptr);
    const std::vector<ARGB> pixels = ReadPixels(*panel->GetCachedBitmap());
    const size_t width = panel->GetCachedBitmap()->GetWidth();
    EXPECT_EQ(pixels[size_t(12 * width + 20)], kMagenta);
    EXPECT_EQ(pixels[size_t(4 * width + 4)], 0u); // the red rectangle is not drawn
    const std::string status(ruby->GetStatusText());
    EXPECT_NE(status.find("broken brush"), std::string::npos) << status;
    EXPECT_NE(status.find("draw"), std::string::npos) << status;
}
