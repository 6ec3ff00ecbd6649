// Products of the 32-bit deliverable with image components, played by the test host under
// the shared Xvfb. An image chain for a second: a ticker triggers a Ruby component that
// makes a picture of a filled square, edge detection takes it, and the image window named
// "edges" shows the square's outline, read back from the server as the host's view
// window. And the example synth with a camera and an image chain, played where the
// OpenCV libraries are hidden from the loader: it sounds, and the image components say
// once that they cannot work.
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
#include <fstream>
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

constexpr int kAfterLoad = 258, kCamera = 648, kBlur = 595;
// The library every OpenCV library needs, as the loader finds it.
constexpr const char* kOpenCvCore = "/usr/lib/i386-linux-gnu/libopencv_core.so.406";

// The example synth with a camera opened after loading and grabbed by a ticker, its
// frames blurred, edge-detected and shown: four image components.
std::string WriteExampleWithImages(const TempFolder& folder)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    CInstCustom* module = example.module;
    auto make = [&](int type, int y) { return CreateInExample(example, type, 40, y); };
    CInst* camera = make(kCamera, 40);
    module->AddLink(make(kAfterLoad, 44), 0, camera, 1);
    module->AddLink(make(kTicker, 46), 0, camera, 3);
    CInst* blur = make(kBlur, 48);
    CInst* edges = make(kCannyEdge, 50);
    CInst* show = make(kImShow, 52);
    module->AddLink(camera, 0, blur, 0);
    module->AddLink(blur, 0, edges, 0);
    module->AddLink(edges, 0, show, 0);
    return WriteProductBundle(folder, "Example", *module, example.settings);
}

// How often the text stands in the log.
int Occurrences(const std::string& log, const std::string& text)
{
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

TEST(HostVision, WithOpenCvHiddenTheExamplePlaysAndItsImageComponentsTellItOnce)
{
    REQUIRE_XVFB(SharedXvfbServer());
    // A mount namespace of its own, where the library reads as an empty file.
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no user and mount namespaces here to hide the libraries in";
    TempFolder folder;
    const std::string bundle = WriteExampleWithImages(folder);
    const std::string notes = (folder.Path() / "notes.txt").string();
    WriteText(notes, "0 note-on 57 100\n");
    const std::string script = (folder.Path() / "script.txt").string();
    WriteText(script, "advance 50\n");
    const std::string run = (folder.Path() / "run.sh").string();
    WriteText(run, std::string("mount --bind /dev/null ") + kOpenCvCore + " || exit 97\n" +
                       HostCommand(folder, bundle, "--seconds 0.5 --notes '" + notes + "' --editor-script '" + script + "'") +
                       "\n");
    ASSERT_EQ(std::system(("unshare -rm sh '" + run + "'").c_str()), 0) << ReadText(folder.Path() / "host.txt");
    const std::string log = ReadText(folder.Path() / "host.txt");
    EXPECT_EQ(Occurrences(log, "OpenCV libraries could not be loaded"), 1) << log;
    EXPECT_EQ(Occurrences(log, "OpenCV Error"), 0) << log;
    const WavAudio audio = ReadWav((folder.Path() / "out.wav").string());
    ASSERT_EQ(audio.channels.size(), 2u) << log;
    float peak = 0;
    for (float sample : audio.channels[0])
        peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.01f) << "the example sounds";
}

#endif

} // namespace
