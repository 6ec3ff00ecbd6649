// The earlier module panel (type 16) of the VST 2 deliverable through our VST 2 host under
// a private Xvfb: a PNG the test wrote, loaded once the schematic has loaded, shows pixel
// for pixel in the host's editor picture, and the panel of a module shows where its inputs
// 1 and 2 place it inside the root's panel.
#include "EditorHost.h"
#include "../../vst3host/HostTestSupport.h"
#include "../../vst3host/editor/PlacedPanelProduct.h"

#include "components/gui/draw/ImageEncoders.h"
#include "platform/gdiplus/Graphics.h"
#include "shell/presets/CInstPresetString.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdlib>
#include <fstream>

namespace {

using namespace vst2_editor_test;

constexpr int kOldPanel = 16, kAfterLoad = 258, kBitmapFile = 105, kDrawBitmap = 106, kRedraw = 132,
              kPresetString = 536;
// Fully opaque. The same value paints the square and is searched for in the picture, so it must
// differ from whatever else the panel shows.
constexpr Gdiplus::ARGB kColour = 0xFF22BB44;
constexpr int kSide = 5;

// The path string feeds the file component, whose other input is driven by the after-load
// component. The file's output goes both to the drawing component and to the redraw component, so
// the panel is asked to repaint when the image arrives.
std::string WriteOldPanelProduct(const TempFolder& folder, const std::string& png)
{
    Product product;
    product.Link(product.Make(kMonoIn, 1, 1), 0, product.Make(kMonoOut, 20, 1), 0);
    auto* panel = static_cast<CInstModuleGui*>(product.Make(kOldPanel, 10, 10));
    // The face is the placement plus 4 in width and 2 in height: 30 x 12 gives 34 x 14.
    panel->SetFaceSize(34, 14);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 30, 12));
    auto* path = static_cast<CInstPresetString*>(product.Make(kPresetString, 20, 40));
    // Only the path goes into the product, not the image, so the PNG must still be there when the
    // host runs.
    path->AdoptValues({png.c_str(), {png.c_str()}});
    CInst* file = product.Make(kBitmapFile, 30, 40);
    product.Link(path, 0, file, 0);
    product.Link(product.Make(kAfterLoad, 20, 30), 0, file, 1);
    CInst* draw = product.Make(kDrawBitmap, 40, 40);
    product.Link(panel, 0, draw, 0);
    product.Link(file, 0, draw, 2);
    CInst* redraw = product.Make(kRedraw, 50, 40);
    product.Link(panel, 0, redraw, 0);
    product.Link(file, 0, redraw, 1);
    return product.Write(folder, "OldPanel");
}

TEST(Vst2BitmapPanel, ThePanelType16ShowsAPngLoadedAfterLoading)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    Gdiplus::StartGdiplusForProcess();
    const std::string png = (folder.Path() / "square.png").string();
    // The lambda's bitmap is a temporary that lives until the end of this statement, long enough
    // for the encoder to read it. The Graphics object is gone before the bitmap is returned.
    const std::vector<BYTE> bytes = EncodeImage(*[] {
        auto image = std::make_unique<Gdiplus::Bitmap>(kSide, kSide, Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics(image.get()).Clear(Gdiplus::Color(kColour));
        return image;
    }(), CString("png"));
    // The stream is a temporary too, so the file is flushed and closed before the host is started.
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string product = WriteOldPanelProduct(folder, png);
    const std::string home = (folder.Path() / "home").string(), log = (folder.Path() / "host.txt").string();
    const std::string picture = (folder.Path() / "panel.png").string();
    // The home and config folders lie in the scratch folder, so the run does not touch the user's
    // own. Both output streams go to the log, which is shown if the exit status is not 0.
    const std::string command = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' LSAN_OPTIONS=suppressions='" +
                                CORVANE_LSAN_SUPPRESSIONS + "' '" + CORVANE_VST2HOST + "' '" + product + "' --out '" +
                                (folder.Path() / "out.wav").string() + "' --seconds 0.1 --editor-png '" + picture +
                                "' >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << host_test::ReadText(log);
    const std::vector<uint8_t> written = ReadFileBytes(picture);
    std::unique_ptr<Gdiplus::Bitmap> shown(Gdiplus::Bitmap::FromMemory(written.data(), written.size()));
    ASSERT_NE(shown, nullptr);
    int count = 0;
    for (UINT y = 0; y < shown->GetHeight(); ++y)
        for (UINT x = 0; x < shown->GetWidth(); ++x) {
            Gdiplus::Color c;
            shown->GetPixel(INT(x), INT(y), &c);
            // Setting the alpha bits makes the comparison depend on colour alone: 0x0022BB44
            // counts as 0xFF22BB44. Each match adds 1.
            count += (c.GetValue() | 0xFF000000u) == kColour;
        }
    // 5 x 5 gives 25. An image scaled to double size would give 100, and two separate copies 50.
    EXPECT_EQ(count, kSide * kSide) << "once, at its natural size";
}

// Null when the bytes do not decode as an image, so the caller asserts before searching it.
std::unique_ptr<Gdiplus::Bitmap> ReadPicture(const std::string& path)
{
    const std::vector<uint8_t> written = ReadFileBytes(path);
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(written.data(), written.size()));
}

TEST(Vst2BitmapPanel, AModulesPanelType16ShowsWhereItsInputsOneAndTwoPlaceIt)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string png = (folder.Path() / "square.png").string();
    placed_panel::WriteSquarePng(png);
    Product product;
    product.Link(product.Make(kMonoIn, 1, 1), 0, product.Make(kMonoOut, 20, 1), 0);
    auto* panel = static_cast<CInstModuleGui*>(product.Make(kModuleGuiType, 10, 10));
    panel->SetFaceSize(34, 14);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 30, 12));
    placed_panel::AddClickPlacedOldPanel(product, panel, png);
    const std::string written = product.Write(folder, "Placed");
    const std::string before = (folder.Path() / "before.png").string(), after = (folder.Path() / "after.png").string();
    // One host run takes both pictures, with the click between them, so the only scripted
    // difference is the click at 40,2.
    ASSERT_EQ(HostEditorScript(folder, written, "png " + before + "\nclick 40,2\npng " + after + "\n"), 0)
        << host_test::ReadText((folder.Path() / "host.txt").string());
    // The square is expected at 0,0 before the click and at 40,2 after it, the very point clicked.
    // The trace names the picture that failed.
    for (const auto& [picture, at] : {std::pair{before, std::pair{0, 0}}, std::pair{after, std::pair{40, 2}}}) {
        SCOPED_TRACE(picture);
        const std::unique_ptr<Gdiplus::Bitmap> shown = ReadPicture(picture);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(placed_panel::FindSquare(*shown), at);
    }
}

} // namespace
