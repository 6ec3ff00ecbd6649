// An SVG drawing on the front panel of a product of the real deliverable, in the test
// host's editor picture under a private Xvfb: a starter loads the drawing as the product
// loads, and a bitmap primitive draws it on the panel.
#include "../ProductBundle.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/hostcommon/HostFiles.h"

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
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    auto* panel = static_cast<CInstModuleGui*>(product.Make(root, 1191, 30, 20));
    panel->SetFaceSize(34, 14);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 30, 12));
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
    const std::string png = (folder.Path() / "panel.png").string();
    const std::string home = (folder.Path() / "home").string();
    const std::string command = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
                                "/data' LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS "' '" +
                                CORVANE_VST3HOST + "' '" + bundle + "' '" + (folder.Path() / "out.wav").string() +
                                "' --seconds 0.1 --editor-png '" + png + "' >'" +
                                (folder.Path() / "host.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    Gdiplus::StartGdiplusForProcess();
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
    Counts counts;
    if (!picture)
        return counts;
    for (UINT y = 0; y < picture->GetHeight(); ++y)
        for (UINT x = 0; x < picture->GetWidth(); ++x) {
            Gdiplus::Color c;
            picture->GetPixel(INT(x), INT(y), &c);
            counts.red += (c.GetValue() | 0xFF000000u) == 0xFFFF0000u;
            counts.green += (c.GetValue() | 0xFF000000u) == 0xFF00FF00u;
        }
    return counts;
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
