// A colour constant's stored colour on the front panel of a product of the real
// deliverable, in the test host's editor picture under a private Xvfb: a filled rectangle
// over the whole view takes its colour from the constant.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "components/gui/CInstColour.h"
#include "platform/mfc/CMemFile.h"

namespace {

using namespace host_test;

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
    CInst* area = product.Make(root, 420, 40, 20);
    CInst* fill = product.Make(root, 218, 40, 10);
    root->AddLink(panel, 0, fill, 0);
    root->AddLink(panel, 0, area, 0);
    root->AddLink(area, 0, fill, 1);
    root->AddLink(constant, 0, fill, 2);
    return WriteNamedBundle(folder, "Colour", 0x3456789e, *root);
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
