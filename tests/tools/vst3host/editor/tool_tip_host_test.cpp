// A mouse area's tooltip in a product's editor, through the real deliverable and the
// test host under the shared Xvfb with the plug-in's own clock moved by the script: after
// the pointer rests a second the tip shows below right of it at its measured size, and a
// press hides it.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "components/gui/CToolTip.h"
#include "shell/presets/CInstPresetString.h"

#include <gmock/gmock.h>

namespace {

using namespace host_test;

constexpr Gdiplus::ARGB kTipFill = 0xFFF0F0F0, kTipOutline = 0xFF767676;

// The panel feeds the mouse component and the area alike, the area's output goes to the mouse
// component's input 1, and the tip's text to input 2.
std::string WriteTipBundle(const TempFolder& folder)
{
    constexpr int kMouseArea = 65, kViewArea = 420, kPresetString = 536;
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* mouse = product.Make(root, kMouseArea, 40, 10);
    CInst* area = product.Make(root, kViewArea, 30, 10);
    root->AddLink(panel, 0, mouse, 0);
    root->AddLink(panel, 0, area, 0);
    root->AddLink(area, 0, mouse, 1);
    auto* text = static_cast<CInstPresetString*>(product.Make(root, kPresetString, 20, 30));
    // The line break gives the tip two lines. The test measures the same two strings, so a change
    // here must be made there too.
    text->AdoptValues({"Gain\nDrag up", {"Gain\nDrag up"}});
    root->AddLink(text, 0, mouse, 2);
    root->ArrangeConnectors();
    return WriteProductBundle(folder, "Tip", *root, ProductSettings("Tip", 0x54495031), false,
                              CORVANE_PLEXA3_TEST_LIBRARY);
}

// The alpha is forced to opaque, so that a pixel compares equal to the colour constants by its
// red, green and blue alone.
Gdiplus::ARGB PixelAt(Gdiplus::Bitmap* picture, int x, int y)
{
    Gdiplus::Color c;
    picture->GetPixel(x, y, &c);
    return c.GetValue() | 0xFF000000u;
}

TEST(ToolTipHost, AfterASecondsRestTheTipShowsBelowRightOfThePointerAndAPressHidesIt)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteTipBundle(folder);
    const std::string shown = (folder.Path() / "shown.png").string(), pressed = (folder.Path() / "pressed.png").string();
    // The clock moves past the second's rest before the first picture. The second picture is taken
    // with the button still down, so it is the press and not the release that must have hidden the
    // tip.
    ASSERT_EQ(HostEditorScript(folder, bundle,
                               "move 100,40\nadvance 1100\npng-screen \"" + shown +
                                   "\" 0,0 400x200\npress 100,40\npng-screen \"" + pressed +
                                   "\" 0,0 400x200\nrelease 100,40\n"),
              0)
        << ReadText(folder.Path() / "host.txt");
    const std::unique_ptr<Gdiplus::Bitmap> before = ReadPicture(shown), after = ReadPicture(pressed);
    ASSERT_TRUE(before && after);
    // Measured by the tip's own code, so the expected corners follow the font and not fixed
    // numbers.
    const RECT size = CToolTip::MeasureLines({"Gain", "Drag up"});
    const int left = 100 + CToolTip::kOffsetX, top = 40 + CToolTip::kOffsetY;
    // The last pixel inside: a tip 50 wide starting at x 110 ends at 159.
    const int right = left + size.Width() - 1, bottom = top + size.Height() - 1;
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_EQ(PixelAt(before.get(), x, y), kTipOutline) << x << "," << y;
    EXPECT_EQ(PixelAt(before.get(), left + 1, top + 1), kTipFill);
    EXPECT_EQ(PixelAt(before.get(), right - 1, bottom - 1), kTipFill);
    // A tip that is only wider or only taller would still have outline at all four corners; its
    // fill one pixel past the edge gives it away.
    EXPECT_NE(PixelAt(before.get(), right + 1, top + 1), kTipFill);
    EXPECT_NE(PixelAt(before.get(), left + 1, bottom + 1), kTipFill);
    EXPECT_NE(PixelAt(after.get(), left + 1, top + 1), kTipFill);
    EXPECT_NE(PixelAt(after.get(), left, top), kTipOutline);
}

} // namespace
