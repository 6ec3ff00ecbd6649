// The front-panel editor's overlay, drawn on a transparent surface: nothing for a hidden
// editor or one editing no module, the graphics' state as it was afterwards, the single
// selection's arrows, the red marks of items lying off the panel, and the readout's
// one-pixel shadow.
#include "editor/CPanelEditor.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// Fits the create callback that the catalogue takes, with T chosen where it is registered. The
// coordinates are narrowed to 16 bits, and the new object is handed to the caller.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

constexpr int kSide = 240;
constexpr float kMargin = 60; // the panel's corner on the surface

class PanelEditorDrawTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        // Both wireless types are registered before the first module is made, so those ids build
        // the real classes from then on. The first has one input, the second one output.
        bench.Catalogue().Define(401, {ctTemplate}, {});
        bench.Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
        outer = bench.MakeModule();
        outer->MoveBy(5, 7);
        for (CInstCustom*& m : items)
            m = bench.MakeModule(outer);
        // All three panels have to exist before the outputs are relinked, and the links before
        // SetModule gathers the items. The assertion at the end stops a test whose editor did not
        // find both.
        for (CInstCustom* m : {outer, items[0], items[1]})
            m->ShowGuiPrefab();
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        outer->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(1, 1, 20, 16)); // the edited panel
        Place(0, 2, 2, 10, 6);
        Place(1, 4, 10, 4, 3);
        editor.SetModule(CInstHandle(outer));
        ASSERT_EQ(editor.m_items.size(), 2u);
    }
    // An item's rectangle in grid units of the panel.
    void Place(int i, float x, float y, float w, float h)
    {
        CInstModuleGui* panel = items[size_t(i)]->GetGuiPrefabGui();
        panel->SetViewPosition(Gdiplus::PointF(0, 0));
        panel->SetPlacement(Gdiplus::RectF(0, 0, 1, 1));
        const Gdiplus::RectF now = CGuiItemRef(panel).GetItemRect();
        panel->SetViewPosition(Gdiplus::PointF(x - now.X, y - now.Y));
        panel->SetPlacement(Gdiplus::RectF(0, 0, w, h));
        editor.SetModule(CInstHandle(outer));
    }
    // Replaces the whole selection, since the arrows belong to a selection of exactly one item.
    void SelectOnly(int i) { editor.m_selection = {CGuiItemRef(items[size_t(i)]->GetGuiPrefabGui())}; }
    // The overlay with the panel's corner at (kMargin, kMargin).
    std::vector<Gdiplus::ARGB> Draw(float z)
    {
        Gdiplus::Bitmap bitmap(kSide, kSide, Gdiplus::PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics g(&bitmap);
            g.Clear(Gdiplus::Color(0));
            // The scroll offset passed is the panel's origin less the margin, so the panel's
            // corner lands on (60, 60) at any zoom. That leaves room to see what is drawn above
            // and left of the panel.
            const Gdiplus::PointF o = editor.GetPanelOrigin(z);
            editor.Draw(&g, z, Gdiplus::PointF(o.X - kMargin, o.Y - kMargin));
        }
        return ReadPixels(bitmap);
    }
    // Panel pixels to the surface's.
    static Gdiplus::ARGB At(const std::vector<Gdiplus::ARGB>& p, float x, float y)
    {
        // The margin is added before the cut to int, so coordinates slightly below zero round the
        // same way as the others: -4.4 becomes 55.6 and then 55. Panel coordinates from -60 up to,
        // but not including, 180 lie on the surface; there is no check.
        return p[size_t(int(kMargin + y)) * kSide + size_t(int(kMargin + x))];
    }
    // Exact opaque red; blended edge pixels do not count.
    static bool Red(Gdiplus::ARGB c) { return c == 0xFFFF0000u; }
    static int CountRed(const std::vector<Gdiplus::ARGB>& p) { return int(std::count_if(p.begin(), p.end(), Red)); }
    Gdiplus::RectF Panel(float z) const { return editor.m_module.GetPanelRect(z); }

    // The bench outlives the editor, which is declared last and holds handles to the bench's
    // components; the settings and run mode outlive both.
    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    CInstCustom* outer = nullptr;
    std::array<CInstCustom*, 2> items{};
    CPanelEditor editor;
};

TEST_F(PanelEditorDrawTest, AHiddenOrNonModuleEditorDrawsNothingAndEveryEditorLeavesTheGraphicsAsItWas)
{
    CInst* plain = bench.Create(402, nullptr, 1, 1);
    SelectOnly(0);
    struct Case {
        const char* what;
        bool hidden;
        CInstHandle edited;
        bool draws;
    };
    const Case cases[] = {
        {"shown", false, CInstHandle(outer), true},
        {"hidden", true, CInstHandle(outer), false},
        {"editing a component that is no module", false, CInstHandle(plain), false},
        {"editing nothing", false, CInstHandle(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.m_hidden = c.hidden;
        // Set directly and not through SetModule, so the items and the selection stay filled. A
        // blank surface then comes from the check on the edited component and not from having
        // nothing to draw.
        editor.m_edited = c.edited;
        Gdiplus::Bitmap bitmap(kSide, kSide, Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(0));
        // The clip is set before the translation, and GetClipBounds answers in translated
        // coordinates: 10 - 3 = 7 and 20 - 4 = 16, with the size unchanged.
        g.SetClip(Gdiplus::RectF(10, 20, 200, 180));
        g.TranslateTransform(3, 4);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        editor.Draw(&g, 8, Gdiplus::PointF(0, 0));
        Gdiplus::RectF clip;
        g.GetClipBounds(&clip);
        EXPECT_FLOAT_EQ(clip.X, 7);
        EXPECT_FLOAT_EQ(clip.Y, 16);
        EXPECT_FLOAT_EQ(clip.Width, 200);
        EXPECT_FLOAT_EQ(clip.Height, 180);
        Gdiplus::Matrix m;
        g.GetTransform(&m);
        float e[6] = {};
        m.GetElements(e);
        // No scaling or rotation, and the translation (3, 4) set above: drawing at zoom 8 must
        // leave none of its own transform behind.
        EXPECT_EQ(std::vector<float>(e, e + 6), (std::vector<float>{1, 0, 0, 1, 3, 4}));
        EXPECT_EQ(g.GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias);
        const auto p = ReadPixels(bitmap);
        EXPECT_EQ(std::any_of(p.begin(), p.end(), [](Gdiplus::ARGB px) { return px != 0; }), c.draws);
    }
}

TEST_F(PanelEditorDrawTest, ASingleItemAtMostTwoUnitsWideOrHighLosesThoseArrows)
{
    constexpr float z = 8;
    struct Case {
        float w, h;
        bool topBottom, leftRight;
    };
    // Two units is the last size without arrows and three the first with them; each direction is
    // judged by itself.
    for (const Case& c : {Case{2, 6, false, true}, Case{3, 6, true, true}, Case{6, 2, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Place(0, 2, 3, c.w, c.h);
        SelectOnly(0);
        const auto p = Draw(z);
        // For the 2 x 6 item this is x = 16, y = 24, w = 16, h = 48. The top sample is at (24, 24
        // - 4.4), which is surface pixel (84, 79), and the bottom one at 24 + 48 + 4.4 = 76.4.
        const float x = 2 * z, y = 3 * z, w = c.w * z, h = c.h * z;
        // Inside each arrow's circle, just outside the item's outline.
        EXPECT_EQ(At(p, x + w / 2, y - 0.55f * z) != 0, c.topBottom) << "top";
        EXPECT_EQ(At(p, x + w / 2, y + h + 0.55f * z) != 0, c.topBottom) << "bottom";
        EXPECT_EQ(At(p, x - 0.55f * z, y + h / 2) != 0, c.leftRight) << "left";
        EXPECT_EQ(At(p, x + w + 0.55f * z, y + h / 2) != 0, c.leftRight) << "right";
    }
}

TEST_F(PanelEditorDrawTest, ItemsOffThePanelGetRedMarksOnItsBorder)
{
    constexpr float z = 8, d = z / 4;
    const Gdiplus::RectF e = Panel(z);
    // Sides longer than six units keep the samples near the top-left corner away from the other
    // corners, and give the items placed along the left side room.
    ASSERT_GT(e.Width, 6 * z);
    ASSERT_GT(e.Height, 6 * z);
    const float ax = e.X - d / 2, ay = e.Y - d / 2; // the border's top-left corner
    Place(1, 4, 2, 3, 3); // well inside: no mark
    {
        SCOPED_TRACE("above and left of the panel: an L with arms of one unit");
        // The item ends three units short of the panel in both directions. An arm is 8 pixels
        // long, so it is sampled at 6, where it must be red, and at 10, where it must have ended.
        Place(0, e.X / z - 5, e.Y / z - 5, 2, 2);
        const auto p = Draw(z);
        EXPECT_TRUE(Red(At(p, ax, ay + z - 2)));
        EXPECT_TRUE(Red(At(p, ax + z - 2, ay)));
        EXPECT_FALSE(Red(At(p, ax, ay + z + 2)));
        EXPECT_FALSE(Red(At(p, ax + z + 2, ay)));
        // Two arms of 8 pixels that were one pixel thick would give 16 at most, so the marks must
        // be thicker than that.
        EXPECT_GT(CountRed(p), int(2 * z));
    }
    {
        SCOPED_TRACE("left of the panel, ending a quarter unit below its top: still one unit long");
        // Vertically the item runs from -2 to 0.25 units, so it shares just 2 pixels with the
        // panel's side. A mark of that length would miss the sample at 6 pixels; the least length
        // of one unit reaches it.
        Place(0, e.X / z - 5, e.Y / z - 2, 2, 2.25f);
        const auto p = Draw(z);
        EXPECT_TRUE(Red(At(p, ax, ay + z - 2)));
        EXPECT_FALSE(Red(At(p, ax, ay + z + 2)));
        EXPECT_FALSE(Red(At(p, ax + z / 2, ay))) << "no arm along the top";
    }
    // Offsets are in units from the panel's corner. The first item lies 2 to 6 pixels inside the
    // left edge, the second reaches from 4 pixels outside to 4 inside; touching the panel is
    // enough to go unmarked.
    for (const Gdiplus::RectF& inBand : {Gdiplus::RectF(0.25f, 3, 0.5f, 2), Gdiplus::RectF(-0.5f, 3, 1, 2)}) {
        SCOPED_TRACE(testing::Message() << "in or across the band at " << inBand.X);
        Place(0, e.X / z + inBand.X, e.Y / z + inBand.Y, inBand.Width, inBand.Height);
        EXPECT_EQ(CountRed(Draw(z)), 0);
    }
}

TEST_F(PanelEditorDrawTest, TheReadoutsShadowLiesOnePixelBesideTheTextAtEveryZoom)
{
    Place(0, 2, 5, 10, 4);
    SelectOnly(0);
    // Two zooms a factor of four apart: a shadow offset that grew with the zoom could not be one
    // pixel at both.
    for (float z : {4.0f, 16.0f}) {
        SCOPED_TRACE(z);
        const auto p = Draw(z);
        const Gdiplus::RectF r = editor.GetReadoutRect(z);
        ASSERT_LT(r.GetBottom(), 5 * z) << "above the item";
        // The leftmost column: the faint antialiased rows and columns of the other sides
        // keep no shadow a pixel can show.
        int anyLeft = kSide, textLeft = kSide;
        for (float y = std::max(r.Y - 2, 0.0f); y < r.Y + 0.7f * r.Height; ++y)
            for (float x = r.X - 2; x < r.GetRight(); ++x) {
                const Gdiplus::ARGB c = At(p, x, y);
                // Any alpha counts as ink, shadow or text, while red above zero marks the text
                // alone. The scan starts two pixels left of the readout so that a shadow reaching
                // outside its rectangle is still found.
                if (c >> 24) {
                    anyLeft = std::min(anyLeft, int(x));
                }
                if ((c >> 16) & 0xFF) { // only the white text has red in it
                    textLeft = std::min(textLeft, int(x));
                }
            }
        // Without this check a readout with no text would leave textLeft at its starting value of
        // 240 and make the comparison below meaningless.
        ASSERT_LT(textLeft, kSide) << "the text shows";
        EXPECT_EQ(anyLeft, textLeft - 1);
    }
}

} // namespace
