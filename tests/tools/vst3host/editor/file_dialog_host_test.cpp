// A file dialog in a product of the real deliverable, run by the test host with its
// editor open: once the schematic has loaded a stand-in zenity on PATH is asked with the
// product's filter and the initial folder in the plug-in's folder, and the path it
// answers names the file that the plug-in then writes.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "shell/presets/CInstPresetString.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace host_test;
using ::testing::HasSubstr;

enum : int {
    kAfterLoad = 258,
    kFileDialog = 103,
    kTextSave = 287,
    kPresetString = 536,
};

CInst* Text(StereoProduct& product, const std::string& text, int16_t y)
{
    auto* string = static_cast<CInstPresetString*>(product.Make(product.root, kPresetString, 20, y));
    string->AdoptValues({text.c_str(), {text.c_str()}});
    return string;
}

// After load, the dialog; its path names the file the text goes to once confirmed.
std::string WriteFileDialogBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    AddPassingPanel(product);
    CInst* dialog = product.Make(root, kFileDialog, 20, 40);
    root->AddLink(product.Make(root, kAfterLoad, 10, 40), 0, dialog, 0);
    root->AddLink(Text(product, "Notes|txt", 44), 0, dialog, 1);
    root->AddLink(Text(product, "Samples", 48), 0, dialog, 4);
    CInst* save = product.Make(root, kTextSave, 40, 40);
    root->AddLink(Text(product, "chosen in the dialog", 52), 0, save, 0);
    root->AddLink(dialog, 0, save, 1);
    root->AddLink(dialog, 1, save, 2);
    return WriteNamedBundle(folder, "FileDialog", 0x345678b1, *root);
}

TEST(FileDialogHost, APathChosenAfterLoadingNamesTheFileThePlugInWrites)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::filesystem::path bin = folder.Path() / "bin";
    const std::filesystem::path chosen = folder.Path() / "picked.txt";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "zenity") << "#!/bin/sh\necho \"$@\" > \"${0%/*}/arguments\"\necho '" << chosen.string()
                                  << "'\n";
    std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string bundle = WriteFileDialogBundle(folder);
    HostEditorPicture(folder, bundle, "", "PATH='" + bin.string() + ":" + (path ? path : "") + "'");

    const std::string arguments = ReadText(bin / "arguments");
    EXPECT_THAT(arguments, HasSubstr("--file-selection --title=Choose File --filename=" + bundle));
    EXPECT_THAT(arguments, HasSubstr("/Samples/filename.txt --file-filter=Notes | *.txt\n"));
    EXPECT_EQ(ReadText(chosen), "chosen in the dialog");
}

} // namespace
