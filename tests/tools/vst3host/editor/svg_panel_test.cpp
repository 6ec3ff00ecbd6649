// An SVG drawing on the front panel of a product of the real deliverable, in the test
// host's editor picture under a private Xvfb: a starter loads the drawing as the product
// loads, and a bitmap primitive draws it on the panel.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"


#include <fstream>
#include <memory>

namespace {

using namespace host_test;

// A red 20 x 10 rectangle with a green one below it, on a clear 20 x 20 drawing.
const char* const kDrawing = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                             "<rect width='20' height='10' fill='#ff0000'/>"
                             "<rect y='10' width='20' height='10' fill='#00ff00'/></svg>";

std::string WriteSvgBundle(const TempFolder& folder, const std::string& drawing)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 10));
    name->AdoptValues({drawing.c_str(), {drawing.c_str()}});
    CInst* svg = product.Make(root, 1185, 30, 10);
    CInst* draw = product.Make(root, 106, 40, 10);
    CInst* starter = product.Make(root, 340, 20, 30);
    root->AddLink(name, 0, svg, 0);
    root->AddLink(starter, 0, svg, 5);
    root->AddLink(panel, 0, draw, 0);
    root->AddLink(svg, 0, draw, 2);
    return WriteNamedBundle(folder, "Drawing", 0x3456789f, *root);
}

struct Counts {
    int red = 0;
    int green = 0;
};

// The colours of the host's editor picture of the product.
Counts PanelColours(const TempFolder& folder, const std::string& bundle)
{
    const std::unique_ptr<Gdiplus::Bitmap> picture = HostEditorPicture(folder, bundle);
    return {CountPixels(picture.get(), 0xFFFF0000u), CountPixels(picture.get(), 0xFF00FF00u)};
}

TEST(SvgPanel, TheDrawingLoadedAtStartIsOnTheEditorsPicture)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string drawing = folder / "drawing.svg";
    std::ofstream(drawing) << kDrawing;
    const Counts counts = PanelColours(folder, WriteSvgBundle(folder, drawing));
    // 20 x 10 pixels each, give or take a smoothed corner
    EXPECT_GE(counts.red, 195) << "the red rectangle";
    EXPECT_LE(counts.red, 200);
    EXPECT_GE(counts.green, 195) << "and the green one";
    EXPECT_LE(counts.green, 200);
}

TEST(SvgPanel, AMissingDrawingLeavesThePanelAsItIs)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const Counts counts = PanelColours(folder, WriteSvgBundle(folder, folder / "missing.svg"));
    EXPECT_EQ(counts.red, 0);
}

} // namespace
