// A colour constant's stored colour on the front panel of a product of the real
// deliverable, in the test host's editor picture under a private Xvfb: a filled rectangle
// over the whole view takes its colour from the constant; and from a colour dialog that a
// stand-in zenity on PATH answers once the schematic has loaded.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "components/gui/colour/CInstColour.h"
#include "platform/mfc/CMemFile.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace host_test;

// A rectangle over the whole view, filled with the colour of output 0 of colour.
void FillPanelFrom(StereoProduct& product, CInstModuleGui* panel, CInst* colour)
{
    CInstCustom* root = product.root;
    CInst* area = product.Make(root, 420, 40, 20);
    CInst* fill = product.Make(root, 218, 40, 10);
    root->AddLink(panel, 0, fill, 0);
    root->AddLink(panel, 0, area, 0);
    root->AddLink(area, 0, fill, 1);
    root->AddLink(colour, 0, fill, 2);
}

std::string WriteColourBundle(const TempFolder& folder, Gdiplus::ARGB colour)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    auto* constant = static_cast<CInstColour*>(product.Make(root, 403, 20, 10));
    // The colour as the schematic stores it: no properties, then alpha, red, green, blue.
    BYTE body[] = {0, 0, BYTE(colour >> 24), BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour)};
    CMemFile file(body, UINT(sizeof body));
    CArchive ar(&file, CArchive::load);
    constant->LoadBin(ar, 157);
    FillPanelFrom(product, panel, constant);
    return WriteNamedBundle(folder, "Colour", 0x3456789e, *root);
}

std::string WriteColourDialogBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* dialog = product.Make(root, 171, 20, 10);
    root->AddLink(product.Make(root, 258, 10, 10), 0, dialog, 0);
    FillPanelFrom(product, panel, dialog);
    return WriteNamedBundle(folder, "ColourDialog", 0x345678a0, *root);
}

TEST(ColourPanel, AColourChosenInTheDialogAfterLoadingFillsTheEditorsPicture)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::filesystem::path bin = folder.Path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "zenity") << "#!/bin/sh\necho \"$@\" > \"${0%/*}/arguments\"\necho 'rgb(36,104,172)'\n";
    std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const auto picture = HostEditorPicture(folder, WriteColourDialogBundle(folder), "",
                                           "PATH='" + bin.string() + ":" + (path ? path : "") + "'");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(ReadText(bin / "arguments"), "--color-selection --color=#000000\n") << "black at first";
    const int area = int(picture->GetWidth() * picture->GetHeight());
    EXPECT_GE(CountPixels(picture.get(), 0xFF2468ACu), area / 2) << "the panel in the chosen colour";
}

TEST(ColourPanel, TheStoredColourFillsTheEditorsPicture)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const Gdiplus::ARGB colours[] = {0xFF2468ACu, 0xFFC08040u};
    for (size_t k = 0; k < std::size(colours); ++k) {
        SCOPED_TRACE(testing::Message() << std::hex << colours[k]);
        TempFolder folder;
        const auto picture = HostEditorPicture(folder, WriteColourBundle(folder, colours[k]));
        ASSERT_NE(picture, nullptr);
        const int area = int(picture->GetWidth() * picture->GetHeight());
        EXPECT_GE(CountPixels(picture.get(), colours[k]), area / 2) << "the panel in the stored colour";
        EXPECT_EQ(CountPixels(picture.get(), colours[1 - k]), 0) << "not the other one";
    }
}

} // namespace
