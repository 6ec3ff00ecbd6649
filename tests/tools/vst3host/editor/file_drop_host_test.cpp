// Files dragged from another program onto a product's front panel, through the real
// deliverable and the test host's XDND source under the shared Xvfb: the source finds the
// host's top-level, which points it to the plug-in's window; a dropped-files component
// filtering *.wav over the whole panel takes the wav file. Its paths go to a text file the
// plug-in writes at the drop, and its over output to files written as it rises and falls.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"


#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace host_test;
using ::testing::HasSubstr;

enum : int {
    kBoolToTrue = 197,
    kBoolToFalse = 198,
    kTextSave = 287,
    kViewArea = 420,
    kJoinStrings = 573,
    kDropFiles = 662,
};

// A text file the plug-in writes with the text when the trigger comes.
void SaveOn(StereoProduct& product, CInst* text, const std::string& path, CInst* trigger, int16_t output, int16_t y)
{
    CInstCustom* root = product.root;
    CInst* save = product.Make(root, kTextSave, 60, y);
    root->AddLink(text, 0, save, 0);
    root->AddLink(AddPresetText(product, path, y), 0, save, 1);
    root->AddLink(trigger, output, save, 2);
}

std::string WriteDropBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* drop = product.Make(root, kDropFiles, 40, 10);
    CInst* area = product.Make(root, kViewArea, 30, 10);
    root->AddLink(panel, 0, drop, 0);
    root->AddLink(panel, 0, area, 0);
    root->AddLink(area, 0, drop, 1);
    root->AddLink(AddPresetText(product, "*.wav", 12), 0, drop, 2);
    CInst* join = product.Make(root, kJoinStrings, 50, 10);
    root->AddLink(drop, 0, join, 0);
    root->AddLink(AddPresetText(product, ";", 14), 0, join, 1);
    SaveOn(product, join, (folder.Path() / "dropped.txt").string(), drop, 4, 20);
    CInst* rose = product.Make(root, kBoolToTrue, 50, 30);
    CInst* fell = product.Make(root, kBoolToFalse, 50, 34);
    root->AddLink(drop, 3, rose, 0);
    root->AddLink(drop, 3, fell, 0);
    // over.txt reads 1 while the files are over the panel and 0 once they went away.
    SaveOn(product, AddPresetText(product, "1", 40), (folder.Path() / "over.txt").string(), rose, 0, 42);
    SaveOn(product, AddPresetText(product, "0", 44), (folder.Path() / "over.txt").string(), fell, 0, 46);
    SaveOn(product, AddPresetText(product, "rose", 48), (folder.Path() / "rose.txt").string(), rose, 0, 50);
    return WriteNamedBundle(folder, "Drop", 0x44524f50, *root);
}

TEST(FileDropHost, AWavFileDroppedOnThePanelIsTakenAndNamedInThePlugInsFile)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteDropBundle(folder);
    const std::string wav = (folder.Path() / "a.wav").string(), text = (folder.Path() / "b.txt").string();
    EXPECT_EQ(HostEditorScript(folder, bundle, "drop 100,40 \"" + wav + "\" \"" + text + "\"\n"), 0)
        << ReadText(folder.Path() / "host.txt");
    EXPECT_THAT(ReadText(folder.Path() / "host.txt"), HasSubstr("drop of 2 files taken\n"));
    EXPECT_EQ(ReadText(folder.Path() / "dropped.txt"), wav);
    EXPECT_EQ(ReadText(folder.Path() / "rose.txt"), "rose");
    EXPECT_EQ(ReadText(folder.Path() / "over.txt"), "0");
}

TEST(FileDropHost, FilesTheComponentRefusesAreRefusedAndWriteNothing)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteDropBundle(folder);
    EXPECT_EQ(HostEditorScript(folder, bundle, "drop 100,40 \"" + (folder.Path() / "b.txt").string() + "\"\n"), 0)
        << ReadText(folder.Path() / "host.txt");
    EXPECT_THAT(ReadText(folder.Path() / "host.txt"), HasSubstr("drop of 1 file refused\n"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "dropped.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "over.txt"));
}

} // namespace
