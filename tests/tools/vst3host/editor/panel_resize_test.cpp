// A view resize behind the root's front panel of a product of the real deliverable, in
// the test host under a private Xvfb: triggered once the schematic has loaded (on the
// host's thread), it makes the 20 x 8 panel 30 x 12 and the editor asks its frame for the
// new size.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "components/gui/controls/CInstAllEdit.h"

#include <string>

namespace {

using namespace host_test;

std::string WriteResizingBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    panel->SetFaceSize(24, 10);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 20, 8));
    CInst* resize = product.Make(root, 12, 20, 20);
    root->AddLink(panel, 0, resize, 0);
    const int sides[] = {30, 12};
    for (int k = 0; k < 2; ++k) {
        auto* side = static_cast<CInstAllEdit*>(product.Make(root, 11, 10, 20 + 4 * k));
        side->SetEditText(CString(std::to_string(sides[k]).c_str()));
        side->CommitEditText();
        root->AddLink(side, 0, resize, 1 + k);
    }
    root->AddLink(product.Make(root, 258, 10, 30), 0, resize, 3);
    return WriteNamedBundle(folder, "Resize", 0x345678a1, *root);
}

TEST(PanelResize, TheEditorAsksItsFrameForTheResizedPanel)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const auto picture = HostEditorPicture(folder, WriteResizingBundle(folder));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 240u);
    EXPECT_EQ(picture->GetHeight(), 96u);
    const std::string report = ReadText(folder.Path() / "host.txt");
    EXPECT_NE(report.find("the editor asked to be 240 x 96"), std::string::npos) << report;
}

} // namespace
