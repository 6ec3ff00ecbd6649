// Images and message boxes in products of the real deliverable, run by the test host with
// its editor open under a private Xvfb: a PNG the test wrote, loaded once the schematic
// has loaded and drawn on the front panel (also on the earlier panel type 16) shows pixel
// for pixel; an earlier panel of a module shows where its inputs 1 and 2 place it inside
// the root's panel; a click on a paste button shows the clipboard's image; and a message box
// asked when the editor opens runs a stand-in zenity on PATH, whose answer sets a
// parameter.
#include "EditorPicture.h"
#include "PlacedPanelProduct.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "base/ModulePath.h"
#include "components/gui/draw/ImageEncoders.h"
#include "platform/gdiplus/Graphics.h"
#include "shell/presets/CInstPresetString.h"

#include <gmock/gmock.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using namespace host_test;
using ::testing::HasSubstr;

enum : int {
    kAfterLoad = 258,
    kBitmapFile = 105,
    kDrawBitmap = 106,
    kMessageBox = 18,
    kPresetString = 536,
    kOldPanel = 16,
    kMouseArea = 65,
    kMouseDown = 89,
    kViewArea = 420,
    kRedraw = 132,
    kEditorOpen = 476,
};

constexpr int kImageWidth = 6, kImageHeight = 4;
constexpr Gdiplus::ARGB kLeft = 0xFF11AA33, kRight = 0xFF3344CC;

// The view's panel repaints whenever the image changes.
void RedrawOnChange(StereoProduct& product, CInst* view, CInst* file)
{
    CInst* redraw = product.Make(product.root, kRedraw, 50, 40);
    product.root->AddLink(view, 0, redraw, 0);
    product.root->AddLink(file, 0, redraw, 1);
}

CInst* Text(StereoProduct& product, const std::string& text, int16_t y)
{
    auto* string = static_cast<CInstPresetString*>(product.Make(product.root, kPresetString, 20, y));
    string->AdoptValues({text.c_str(), {text.c_str()}});
    return string;
}

// Left half one colour, right half another.
std::unique_ptr<Gdiplus::Bitmap> TwoColourImage()
{
    Gdiplus::StartGdiplusForProcess();
    auto image = std::make_unique<Gdiplus::Bitmap>(kImageWidth, kImageHeight, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(image.get());
    Gdiplus::SolidBrush left{Gdiplus::Color(kLeft)}, right{Gdiplus::Color(kRight)};
    graphics.FillRectangle(&left, 0.0f, 0.0f, kImageWidth / 2.0f, float(kImageHeight));
    graphics.FillRectangle(&right, kImageWidth / 2.0f, 0.0f, kImageWidth / 2.0f, float(kImageHeight));
    return image;
}

// After load, the file image loads the PNG; the panel (of panelType) draws it.
std::string WriteImageBundle(const TempFolder& folder, const std::string& png, int panelType)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    auto* view = static_cast<CInstModuleGui*>(product.Make(root, panelType, 30, 20));
    view->SetFaceSize(34, 14);
    view->SetPlacement(Gdiplus::RectF(1, 1, 30, 12));
    CInst* file = product.Make(root, kBitmapFile, 20, 40);
    root->AddLink(Text(product, png, 44), 0, file, 0);
    root->AddLink(product.Make(root, kAfterLoad, 10, 40), 0, file, 1);
    CInst* draw = product.Make(root, kDrawBitmap, 40, 40);
    root->AddLink(view, 0, draw, 0);
    root->AddLink(file, 0, draw, 2);
    RedrawOnChange(product, view, file);
    return WriteNamedBundle(folder, "Image" + std::to_string(panelType), 0x345678c0 + uint32_t(panelType), *root);
}

// Where the image's top-left pixel shows: the first pixel of its left colour.
std::optional<std::pair<int, int>> FindImage(Gdiplus::Bitmap& picture)
{
    for (UINT y = 0; y < picture.GetHeight(); ++y)
        for (UINT x = 0; x < picture.GetWidth(); ++x) {
            Gdiplus::Color c;
            picture.GetPixel(INT(x), INT(y), &c);
            if ((c.GetValue() | 0xFF000000u) == kLeft)
                return std::make_pair(int(x), int(y));
        }
    return std::nullopt;
}

TEST(BitmapPanel, APngLoadedAfterLoadingShowsPixelForPixelOnTheFrontPanel)
{
    REQUIRE_XVFB(SharedXvfbServer());
    for (const int panelType : {1191, int(kOldPanel)}) {
        SCOPED_TRACE(panelType);
        TempFolder folder;
        const std::string png = (folder.Path() / "two colours.png").string();
        const std::vector<BYTE> bytes = EncodeImage(*TwoColourImage(), CString("png"));
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const std::unique_ptr<Gdiplus::Bitmap> picture = HostEditorPicture(folder, WriteImageBundle(folder, png, panelType));
        ASSERT_NE(picture, nullptr);
        const auto at = FindImage(*picture);
        ASSERT_TRUE(at.has_value()) << "the image is not in the picture";
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x) {
                Gdiplus::Color c;
                picture->GetPixel(at->first + x, at->second + y, &c);
                EXPECT_EQ(c.GetValue() | 0xFF000000u, x < kImageWidth / 2 ? kLeft : kRight) << x << ", " << y;
            }
        EXPECT_EQ(CountPixels(picture.get(), kLeft), kImageWidth * kImageHeight / 2) << "once, at its natural size";
    }
}

TEST(BitmapPanel, AnEarlierModulePanelShowsWhereItsInputsOneAndTwoPlaceIt)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string png = (folder.Path() / "square.png").string();
    placed_panel::WriteSquarePng(png);
    StereoProduct product;
    placed_panel::AddClickPlacedOldPanel(product, AddPassingPanel(product), png);
    const std::string bundle = WriteNamedBundle(folder, "Placed", 0x345678d8, *product.root);
    const std::string before = (folder.Path() / "before.png").string(), after = (folder.Path() / "after.png").string();
    ASSERT_EQ(HostEditorScript(folder, bundle, "png " + before + "\nclick 40,2\npng " + after + "\n"), 0)
        << ReadText(folder.Path() / "host.txt");
    for (const auto& [picture, at] : {std::pair{before, std::pair{0, 0}}, std::pair{after, std::pair{40, 2}}}) {
        SCOPED_TRACE(picture);
        const std::unique_ptr<Gdiplus::Bitmap> shown = ReadPicture(picture);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(placed_panel::FindSquare(*shown), at) << ReadText(folder.Path() / "host.txt");
        EXPECT_EQ(CountPixels(shown.get(), placed_panel::kColour), placed_panel::kSide * placed_panel::kSide);
    }
}

// A click anywhere on the panel pastes the clipboard's image, which the panel draws; with
// a file, the image loads that PNG once the schematic has loaded.
std::string WritePasteBundle(const TempFolder& folder, const std::string& loaded = {})
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* area = product.Make(root, kViewArea, 40, 10);
    CInst* mouse = product.Make(root, kMouseArea, 40, 20);
    CInst* down = product.Make(root, kMouseDown, 50, 20);
    root->AddLink(panel, 0, area, 0);
    root->AddLink(panel, 0, mouse, 0);
    root->AddLink(area, 0, mouse, 1);
    root->AddLink(mouse, 0, down, 0);
    CInst* file = product.Make(root, kBitmapFile, 20, 40);
    root->AddLink(down, 2, file, 2);
    if (!loaded.empty()) {
        root->AddLink(Text(product, loaded, 44), 0, file, 0);
        root->AddLink(product.Make(root, kAfterLoad, 10, 40), 0, file, 1);
    }
    CInst* draw = product.Make(root, kDrawBitmap, 40, 40);
    root->AddLink(panel, 0, draw, 0);
    root->AddLink(file, 0, draw, 2);
    RedrawOnChange(product, panel, file);
    return WriteNamedBundle(folder, "Paste", 0x345678c8, *root);
}

TEST(BitmapPanel, AClickOnAPasteButtonShowsTheClipboardsImage)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string image = (folder.Path() / "clip.png").string();
    const std::vector<BYTE> bytes = EncodeImage(*TwoColourImage(), CString("png"));
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string before = (folder.Path() / "before.png").string(), after = (folder.Path() / "after.png").string();
    const int status = HostEditorScript(folder, WritePasteBundle(folder),
                                        "png " + before + "\nclipboard-image " + image + "\nclick 60,40\npng " + after + "\n");
    ASSERT_EQ(status, 0) << ReadText(folder.Path() / "host.txt");
    EXPECT_EQ(CountPixels(ReadPicture(before).get(), kLeft), 0) << "nothing pasted before the click";
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(after);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CountPixels(picture.get(), kLeft), kImageWidth * kImageHeight / 2) << ReadText(folder.Path() / "host.txt");
    EXPECT_EQ(CountPixels(picture.get(), kRight), kImageWidth * kImageHeight / 2);
}

// Another program that takes the clipboard and never answers a request for it.
class SilentClipboardOwner {
public:
    SilentClipboardOwner() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD", False), m_window, CurrentTime);
        XSync(m_display, False);
    }
    ~SilentClipboardOwner()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    SilentClipboardOwner(const SilentClipboardOwner&) = delete;
    SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;
    bool Owns() const
    {
        return m_display && XGetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD", False)) == m_window;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

// The paste waits for the silent owner while the script ends and the host closes the
// editor and releases the plug-in: the wait ends at its own bound and the host finishes.
TEST(BitmapPanel, APasteFromAClipboardOwnerThatNeverAnswersGivesUpAndKeepsTheImage)
{
    REQUIRE_XVFB(SharedXvfbServer());
    SilentClipboardOwner silent;
    ASSERT_TRUE(silent.Owns());
    TempFolder folder;
    const std::string loaded = (folder.Path() / "loaded.png").string();
    const std::vector<BYTE> bytes = EncodeImage(*TwoColourImage(), CString("png"));
    std::ofstream(loaded, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string after = (folder.Path() / "after.png").string();
    WriteText((folder.Path() / "script.txt").string(), "click 60,40\npng " + after + "\n");
    // A bound only a hang reaches.
    const std::string command = "timeout -s KILL 300 env " + HostCommand(folder, WritePasteBundle(folder, loaded),
                                                                     "--seconds 0.05 --editor-script '" +
                                                                         (folder.Path() / "script.txt").string() + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    EXPECT_TRUE(silent.Owns()) << "the clipboard stays the other program's";
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(after);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CountPixels(picture.get(), kLeft), kImageWidth * kImageHeight / 2) << "the loaded image stays";
    EXPECT_EQ(CountPixels(picture.get(), kRight), kImageWidth * kImageHeight / 2);
}

// When the editor opens, a Yes/No box with a question; its answer sets the parameter
// "Answer".
std::string WriteBoxBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    AddPassingPanel(product);
    CInst* box = product.Make(root, kMessageBox, 20, 40);
    root->AddLink(product.Make(root, kEditorOpen, 10, 40), 0, box, 0);
    root->AddLink(Text(product, "Keep <this> & that?", 44), 0, box, 1);
    root->AddLink(Text(product, "2", 48), 0, box, 3);
    root->AddLink(Text(product, "2", 52), 0, box, 4);
    AddFollowingParameter(product, box, "Answer");
    return WriteNamedBundle(folder, "AskBox", 0x345678d0, *root);
}

TEST(BitmapPanel, AMessageBoxInTheOpenEditorAsksZenityAndItsAnswerSetsAParameter)
{
    REQUIRE_XVFB(SharedXvfbServer());
    struct Case {
        const char* exit;
        const char* value;
    };
    for (const Case c : {Case{"exit 1", "0"}, Case{"exit 0", "1"}}) {
        SCOPED_TRACE(c.exit);
        TempFolder folder;
        const std::filesystem::path bin = folder.Path() / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "zenity") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"${0%/*}/arguments\"; done\n"
                                      << c.exit << "\n";
        std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // The key's report lists the parameters' values once the editor has settled.
        const std::string command = "PATH='" + bin.string() + ":" + (path ? path : "") + "' " +
                                    HostCommand(folder, WriteBoxBundle(folder), "--seconds 0.01 --editor-key a");
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
        EXPECT_THAT(ReadText(bin / "arguments"), ::testing::StartsWith("--question\n--ok-label=Yes\n--cancel-label=No\n--title=" +
                                                                      std::string(GetProductName()) +
                                                                      "\n--text=Keep <this> & that?\n--no-markup\n"));
        const std::string log = ReadText(folder.Path() / "host.txt");
        EXPECT_THAT(log, HasSubstr("parameter 32768: \"Answer\""));
        EXPECT_THAT(log.substr(log.find("released:")), HasSubstr(std::string("value of parameter 32768: ") + c.value + "\n"));
    }
}

} // namespace
