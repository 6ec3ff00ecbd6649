// A product of the 32-bit deliverable with an image chain, played for a second by the
// test host under the shared Xvfb: a ticker triggers a Ruby component that makes a
// picture of a filled square, edge detection takes it, and the image window named "edges"
// shows the square's outline, read back from the server as the host's view window.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/component/CInstRubyEdit.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <utility>

namespace {

#if CORVANE_X86_COMPONENTS

using namespace host_test;

constexpr int kTicker = 460, kCannyEdge = 650, kImShow = 649;
// The picture and its square, in pixels.
constexpr int kSide = 64, kSquareFrom = 16, kSquareTo = 48;

// A black picture of kSide x kSide as the saved text Ruby's Bitmap._load reads.
std::string BlackPictureText()
{
    Gdiplus::StartGdiplusForProcess();
    Gdiplus::Bitmap black(kSide, kSide, Gdiplus::PixelFormat32bppARGB);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            black.SetPixel(x, y, Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::Guid png{};
    std::vector<BYTE> bytes;
    if (GetEncoderClsid(u"image/png", &png) < 0 || black.Save(bytes, png) != Gdiplus::Ok)
        return {};
    return BitmapBytesToHexText(bytes);
}

std::string WriteEdgesBundle(const TempFolder& folder)
{
    // The host's process starts its own interpreter; ours stays off while building.
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    AddPassingPanel(product);
    CInstCustom* root = product.root;
    auto* ruby = static_cast<CInstRubyEdit*>(product.Make(root, CInstRubyEdit::kTypeId, 10, 30));
    ruby->GetInputConnector(0)->SetType(ctTrigger);
    ruby->GetOutputConnector(0)->SetType(ctBitmap);
    const std::string code = "def event(c, v, t)\n"
                             "  b = Bitmap._load('" + BlackPictureText() + "')\n"
                             "  d = b.lock\n"
                             "  a = d.toArray\n"
                             "  w = d.width\n"
                             "  (" + std::to_string(kSquareFrom) + "..." + std::to_string(kSquareTo) + ").each do |y|\n"
                             "    (" + std::to_string(kSquareFrom) + "..." + std::to_string(kSquareTo) + ").each do |x|\n"
                             "      i = (y * w + x) * 4\n"
                             "      a[i, 3] = [255, 255, 255]\n"
                             "    end\n"
                             "  end\n"
                             "  d.fromArray(a)\n"
                             "  b.unlock(d)\n"
                             "  output(0, b)\n"
                             "end\n";
    ruby->SetCode(::CString(code.c_str()));
    root->AddLink(product.Make(root, kTicker, 5, 30), 0, ruby, 0);
    CInst* edges = product.Make(root, kCannyEdge, 20, 30);
    root->AddLink(ruby, 0, edges, 0);
    CInst* show = product.Make(root, kImShow, 30, 30);
    root->AddLink(edges, 0, show, 0);
    root->AddLink(AddPresetText(product, "edges", 34), 0, show, 1);
    const std::string bundle = WriteNamedBundle(folder, "Edges", 0x45444731, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;
    return bundle;
}

// Whether the pixel lies within two pixels of the square's edge.
bool NearTheOutline(int x, int y)
{
    auto near = [](int v, int edge) { return std::abs(v - edge) <= 2; };
    const bool acrossX = x >= kSquareFrom - 2 && x <= kSquareTo + 1;
    const bool acrossY = y >= kSquareFrom - 2 && y <= kSquareTo + 1;
    return (acrossX && (near(y, kSquareFrom) || near(y, kSquareTo - 1))) ||
           (acrossY && (near(x, kSquareFrom) || near(x, kSquareTo - 1)));
}

TEST(HostVision, TheImageWindowShowsTheEdgesOfTheSquareThatRubyDrew)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteEdgesBundle(folder);
    const std::string png = (folder.Path() / "edges.png").string();
    const std::string script = (folder.Path() / "script.txt").string();
    // Ticks by count on the product's clock, then the window's picture.
    WriteText(script, "advance 30\nwindow-png \"" + png + "\"\n");
    const std::string command = HostCommand(folder, bundle, "--seconds 1 --editor-script '" + script + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    const std::string log = ReadText(folder.Path() / "host.txt");
    EXPECT_THAT(log, ::testing::HasSubstr("view window \"edges\"\n")) << log;
    EXPECT_THAT(log, ::testing::HasSubstr("wrote the view window's 64 x 64 picture")) << log;
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(png);
    ASSERT_NE(picture, nullptr);
    int edgePixels = 0, stray = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Gdiplus::Color c;
            picture->GetPixel(x, y, &c);
            if ((c.GetValue() & 0xFFFFFF) == 0)
                continue;
            ++edgePixels;
            stray += NearTheOutline(x, y) ? 0 : 1;
        }
    EXPECT_EQ(stray, 0) << "nothing but the outline is drawn";
    EXPECT_GE(edgePixels, 4 * (kSquareTo - kSquareFrom) - 4) << "the whole outline is drawn";
}

#endif

} // namespace
