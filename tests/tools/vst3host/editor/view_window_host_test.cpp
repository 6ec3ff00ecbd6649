// A product's view window through the real deliverable and the test host under the shared
// Xvfb: shown after load as a top-level of the plug-in's own titled "Scope", its picture
// is its chain's fill, a click in it reaches a mouse component whose x a parameter
// follows, and the window manager's close request hides it (its shown output falls).
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "components/gui/colour/CInstColour.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "platform/mfc/CMemFile.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace host_test;
using ::testing::HasSubstr;

constexpr Gdiplus::ARGB kFill = 0xFF20A040;

enum : int {
    kIntEdit = 29,
    kMouseLDown = 89,
    kBoolToTrue = 197,
    kBoolToFalse = 198,
    kFillRect = 218,
    kNot = 256,
    kAfterLoad = 258,
    kTextSave = 287,
    kColour = 403,
    kViewArea = 420,
    kViewWindow = 1189,
};

CInst* Number(StereoProduct& product, int value, int16_t y)
{
    auto* edit = static_cast<CInstAllEdit*>(product.Make(product.root, kIntEdit, 10, y));
    edit->SetEditText(CString(std::to_string(value).c_str()));
    edit->CommitEditText(); // the value as a typed text leaves it
    return edit;
}

// A file the plug-in writes when the trigger comes.
void SaveOn(StereoProduct& product, const std::string& path, CInst* trigger, int16_t y)
{
    CInstCustom* root = product.root;
    CInst* save = product.Make(root, kTextSave, 60, y);
    root->AddLink(AddPresetText(product, "written", y), 0, save, 0);
    root->AddLink(AddPresetText(product, path, y + 2), 0, save, 1);
    root->AddLink(trigger, 0, save, 2);
}

std::string WriteViewBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    AddPassingPanel(product);
    CInst* view = product.Make(root, kViewWindow, 40, 40);
    root->AddLink(product.Make(root, kNot, 30, 40), 0, view, 0); // true: show
    root->AddLink(product.Make(root, kAfterLoad, 30, 42), 0, view, 0);
    root->AddLink(Number(product, 200, 44), 0, view, 1);
    root->AddLink(Number(product, 100, 46), 0, view, 2);
    root->AddLink(AddPresetText(product, "Scope", 48), 0, view, 4);
    // The chain: a fill over the whole view, and a left-press component.
    auto* colour = static_cast<CInstColour*>(product.Make(root, kColour, 20, 50));
    BYTE body[] = {0, 0, BYTE(kFill >> 24), BYTE(kFill >> 16), BYTE(kFill >> 8), BYTE(kFill)};
    CMemFile file(body, UINT(sizeof body));
    CArchive ar(&file, CArchive::load);
    colour->LoadBin(ar, 157);
    CInst* area = product.Make(root, kViewArea, 50, 50);
    CInst* fill = product.Make(root, kFillRect, 50, 52);
    root->AddLink(view, 0, area, 0);
    root->AddLink(view, 0, fill, 0);
    root->AddLink(area, 0, fill, 1);
    root->AddLink(colour, 0, fill, 2);
    CInst* press = product.Make(root, kMouseLDown, 50, 56);
    root->AddLink(view, 0, press, 0);
    AddFollowingParameter(product, press, "X");
    CInst* rose = product.Make(root, kBoolToTrue, 50, 60);
    CInst* fell = product.Make(root, kBoolToFalse, 50, 62);
    root->AddLink(view, 1, rose, 0);
    root->AddLink(view, 1, fell, 0);
    SaveOn(product, (folder.Path() / "shown.txt").string(), rose, 64);
    SaveOn(product, (folder.Path() / "hidden.txt").string(), fell, 68);
    return WriteNamedBundle(folder, "View", 0x56494557, *root);
}

TEST(ViewWindowHost, ShownAfterLoadItPaintsItsChainTakesAClickAndHidesWhenClosed)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteViewBundle(folder);
    const std::string png = (folder.Path() / "view.png").string();
    ASSERT_EQ(HostEditorScript(folder, bundle, "window-png \"" + png + "\"\nclick view:40,24\nwindow-close\n"), 0)
        << ReadText(folder.Path() / "host.txt");
    const std::string log = ReadText(folder.Path() / "host.txt");
    EXPECT_THAT(log, HasSubstr("view window \"Scope\"\n"));
    EXPECT_THAT(log, HasSubstr("wrote the view window's 200 x 100 picture"));
    EXPECT_THAT(log, HasSubstr("perform edit 32768 5.000000\n"));
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(png);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CountPixels(picture.get(), kFill), 200 * 100);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "shown.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "hidden.txt"));
}

} // namespace
