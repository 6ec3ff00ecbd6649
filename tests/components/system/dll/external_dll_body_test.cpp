// The external-library component's body in the schematic, drawn off-screen and probed
// pixel by pixel: the grey body grown by the rows, its shadow, the rows' name tags, the
// handle idle and while dragged, and the bounding rectangle.
#include "tests/components/system/dll/ExternalDllBench.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Image.h"
#include "platform/win/UiLock.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kZoom = 16;
constexpr float kX = 2; // the component's position in units
constexpr float kY = 1;
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kBody = 0xFF606060;
constexpr Gdiplus::ARGB kTag = 0xFF808080;

class ExternalDllBodyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); }

    // Five rows, inputs 6 to 10; row 10's index has two digits.
    TestExternalDll* Make()
    {
        TestExternalDll* dll = bench.Make(int16_t(kX), int16_t(kY));
        ExternalDllBody body{"", "", {{ctFloat, "ab"}, {ctFloat, ""}, {ctInt, "ab\\nsecond"}, {ctFloat, ""}, {ctFloat, "wide"}}};
        ExternalDllBench::LoadBody(dll, body.Bytes(), 170);
        return dll;
    }
    std::unique_ptr<Gdiplus::Bitmap> Draw(CInst* component)
    {
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(int(15 * kZoom), int(30 * kZoom), Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.Clear(Gdiplus::Color(kWhite));
        component->DrawAtPosition(&graphics, kZoom, 0);
        graphics.Flush(Gdiplus::FlushIntentionSync);
        return bitmap;
    }
    // The pixel at (x, y) units from the component's position.
    static Gdiplus::ARGB At(Gdiplus::Bitmap& bitmap, float x, float y)
    {
        Gdiplus::Color c;
        bitmap.GetPixel(int((kX + x) * kZoom), int((kY + y) * kZoom), &c);
        return c.GetValue();
    }
    // The pixels of a row's tag, between 2 and 6 units right of the body's edge.
    static std::vector<Gdiplus::ARGB> TagText(Gdiplus::Bitmap& bitmap, int index, bool* white)
    {
        std::vector<Gdiplus::ARGB> pixels;
        const float centre = 2.0f * float(index) + 3;
        for (float y = centre - 0.7f; y < centre + 0.7f; y += 1 / kZoom)
            for (float x = 2; x < 6; x += 1 / kZoom) {
                pixels.push_back(At(bitmap, x, y));
                *white = *white || pixels.back() == kWhite;
            }
        return pixels;
    }

    ScopedEngineSettings settings;
    ExternalDllBench bench;
};

// Body 10 units wide (the symbol less 2), 2 x 11 inputs + 4 = 26 high; the handle from
// 0.5 left of x, 24.25 to 25.25 below y.
TEST_F(ExternalDllBodyTest, TheBodyTagsAndHandleAreWhereTheRowsSay)
{
    TestExternalDll* dll = Make();
    ASSERT_EQ(dll->GetInputCount(), 11);
    auto bitmap = Draw(dll);
    struct Probe {
        float x, y;
        Gdiplus::ARGB colour;
        const char* what;
    };
    const float row6 = 15, row7 = 17, row10 = 23; // the rows' connector centres
    for (const Probe& p : {
             Probe{9, row7, kBody, "inside the body"},
             Probe{6.5f, row6, kTag, "a named row's tag"},
             Probe{6.5f, row7, kBody, "an unnamed row has no tag"},
             Probe{7.8f, row6, kTag, "the tag's rounded end, on its centre line"},
             Probe{7.9f, row6 - 0.7f, kBody, "beside the rounded end"},
             Probe{8.2f, row6, kBody, "an index of one digit: 8 units"},
             Probe{8.2f, row10, kTag, "two digits: 8.4 units"},
             Probe{0.1f, 25.9f, kWhite, "the body's rounded corner"},
             Probe{-0.5f, 24.75f, 0xFF969696, "the idle handle's outline"},
             Probe{-0.1875f, 24.625f, kWhite, "the handle's first square"},
             Probe{0.3125f, 24.875f, kWhite, "its last square"},
             Probe{-0.0625f, 24.625f, kBody, "between the squares"},
             Probe{-0.4f, 25.1f, kBody, "inside the handle below the squares"},
         })
        EXPECT_EQ(At(*bitmap, p.x, p.y), p.colour) << p.what;

    // A name shows up to its first backslash-n; the text is white.
    bool white = false;
    const auto first = TagText(*bitmap, 6, &white);
    EXPECT_TRUE(white);
    EXPECT_EQ(TagText(*bitmap, 8, &white), first);
    EXPECT_NE(TagText(*bitmap, 10, &white), first);
}

TEST_F(ExternalDllBodyTest, TheShadowFollowsTheSwitch)
{
    TestExternalDll* dll = Make();
    const Gdiplus::ARGB shadowed = At(*Draw(dll), 10.2f, 10);
    EXPECT_NE(shadowed, kWhite);
    EXPECT_NE(shadowed, kBody);
    EXPECT_EQ(At(*Draw(dll), 0.2f, 26.2f), kWhite) << "the shadow is offset right and down only";
    ShadowsOffScope noShadows;
    EXPECT_EQ(At(*Draw(dll), 10.2f, 10), kWhite);
}

// The window's services, keeping which repaints were asked for.
class RepaintRecorder : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return true; }
    void RedrawWindow(CSchematicWnd*) override { calls.push_back("window"); }
    void RedrawInstance(CSchematicWnd*, CInst*) override { calls.push_back("component"); }
    std::vector<std::string> calls;
};

// The press repaints the component at once, so the outline changes before any row does.
TEST_F(ExternalDllBodyTest, TheDraggedHandleIsOutlinedInTheBodyColour)
{
    TestExternalDll* dll = Make();
    RepaintRecorder window;
    SchematicViewServices* previous = SetSchematicViewServices(&window);
    int windowStandIn = 0;
    bench.Bench().Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    UiLockGuard ui; // the window thread while no UI thread runs
    CMouseEvent press;
    press.kind = mouseLDown;
    press.x = kX;
    press.y = kY + 24.75f;
    dll->SchematicMouseEvent(&press);
    ASSERT_TRUE(press.claimed);
    EXPECT_EQ(window.calls, std::vector<std::string>{"component"});
    EXPECT_EQ(At(*Draw(dll), -0.5f, 24.75f), kBody);
    CMouseEvent release;
    release.kind = mouseLUpCaptured;
    dll->SchematicMouseEvent(&release);
    EXPECT_EQ(window.calls.back(), "window");
    EXPECT_EQ(At(*Draw(dll), -0.5f, 24.75f), 0xFF969696);
    bench.Bench().Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

// From 1 unit left of x, the symbol's width, 2 x (rows + 7) + 2 high.
TEST_F(ExternalDllBodyTest, TheBoundsGrowWithTheRows)
{
    TestExternalDll* dll = bench.Make(int16_t(kX), int16_t(kY));
    struct Case {
        int rows;
        float height;
    };
    for (const Case c : {Case{0, 16}, Case{1, 18}, Case{4, 24}}) {
        ExternalDllBody body{"", ""};
        body.rows.assign(size_t(c.rows), StoredRow{ctFloat});
        ExternalDllBench::LoadBody(dll, body.Bytes(), 170);
        Gdiplus::RectF box;
        dll->GetBoundingRect(&box, 2);
        EXPECT_EQ(box.X, (kX - 1) * 2) << c.rows;
        EXPECT_EQ(box.Y, kY * 2) << c.rows;
        EXPECT_EQ(box.Width, kExternalDllSymbolWidth * 2) << c.rows;
        EXPECT_EQ(box.Height, c.height * 2) << c.rows;
    }
}

} // namespace
