// A drop list on the front panel of a product of the real deliverable, in the test host's
// editor under a private Xvfb: a click anywhere on the panel opens it at (2, 2) of the
// view, its index over 4 feeds the product's one parameter, and the menu window is
// answered with the pointer and the keys.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "components/gui/controls/CInstAllEdit.h"
#include "platform/window/CPopupMenuWnd.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using namespace host_test;

constexpr int kGrid = 8;                      // editor pixels a grid unit
constexpr POINT kCorner{2 * kGrid, 2 * kGrid}; // where the menu opens, in editor pixels
constexpr const char* kEntries = "A,B,C,D,More,<<,E,>>";

CInst* Edit(StereoProduct& product, int type, const char* text, int y)
{
    auto* edit = static_cast<CInstAllEdit*>(product.Make(product.root, type, 5, y));
    edit->SetEditText(text);
    edit->CommitEditText();
    return edit;
}

std::string WriteDropListBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* area = product.Make(root, 420, 10, 30);
    CInst* mouseArea = product.Make(root, 65, 15, 30);
    CInst* press = product.Make(root, 89, 20, 30);
    CInst* list = product.Make(root, 237, 25, 30);
    CInst* divide = product.Make(root, 66, 30, 30); // Float / Float
    root->AddLink(panel, 0, area, 0);
    root->AddLink(panel, 0, mouseArea, 0);
    root->AddLink(area, 0, mouseArea, 1);
    root->AddLink(mouseArea, 0, press, 0);
    root->AddLink(press, 2, list, 4);
    root->AddLink(panel, 0, list, 0);
    root->AddLink(Edit(product, 11, "2", 40), 0, list, 1);
    root->AddLink(Edit(product, 11, "2", 44), 0, list, 2);
    root->AddLink(Edit(product, 88, kEntries, 48), 0, list, 3);
    root->AddLink(list, 1, divide, 0);
    root->AddLink(Edit(product, 11, "4", 52), 0, divide, 1);
    AddFollowingParameter(product, divide, "Index");
    return WriteNamedBundle(folder, "DropList", 0x345678b0, *root);
}

class DropListPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        bundle = WriteDropListBundle(folder);
    }
    int Run(const std::string& script) { return HostEditorScript(folder, bundle, script); }
    std::string Log() const { return ReadText(folder.Path() / "host.txt"); }
    // The centre of the menu's item, in editor pixels.
    static std::string Item(int index)
    {
        const int y = kCorner.y + CPopupMenuWnd::kBorder + index * CPopupMenuWnd::kItemHeight +
                      CPopupMenuWnd::kItemHeight / 2;
        return std::to_string(kCorner.x + 30) + "," + std::to_string(y);
    }
    std::vector<std::string> Edits() const
    {
        std::vector<std::string> edits;
        const std::string log = Log();
        for (size_t at = log.find("perform edit "); at != std::string::npos; at = log.find("perform edit ", at + 1))
            edits.push_back(log.substr(at, log.find('\n', at) - at));
        return edits;
    }

    TempFolder folder;
    std::string bundle;
};

// Far from where the menu opens: the opening click's release lands on no item.
constexpr const char* kOpen = "click 200,80\n";

TEST_F(DropListPanel, TheMenuOpensAtTheAreasCornerAndItsThirdItemSetsTheParameterOnce)
{
    const std::string screen = (folder.Path() / "screen.png").string();
    ASSERT_EQ(Run(std::string(kOpen) + "png-screen \"" + screen + "\" 0,0 240x160\nclick " + Item(2) + "\n"), 0)
        << Log();
    EXPECT_THAT(Edits(), ::testing::ElementsAre(::testing::StartsWith("perform edit 32768 0.5"))) << Log();
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(screen);
    ASSERT_NE(picture, nullptr);
    const auto rgb = [&](LONG x, LONG y) {
        Gdiplus::Color c;
        picture->GetPixel(INT(x), INT(y), &c);
        return c.GetValue() & 0xFFFFFFu;
    };
    EXPECT_EQ(rgb(kCorner.x, kCorner.y), 0x808080u) << "the menu's edge at the corner";
    EXPECT_EQ(rgb(kCorner.x + 4, kCorner.y + 4), 0xF0F0F0u) << "its face inside";
    EXPECT_NE(rgb(kCorner.x - 1, kCorner.y - 1), 0xF0F0F0u) << "nothing of it before the corner";
}

TEST_F(DropListPanel, EscapeChoosesNothingAndKeysChooseASubmenuItem)
{
    ASSERT_EQ(Run(std::string(kOpen) + "key Escape\n"), 0) << Log();
    EXPECT_THAT(Edits(), ::testing::IsEmpty()) << Log();
    // Down five times lights More, Right opens it on E, the fifth entry: 4 / 4.
    ASSERT_EQ(Run(std::string(kOpen) + "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\nkey Return\n"), 0)
        << Log();
    EXPECT_THAT(Edits(), ::testing::ElementsAre(::testing::StartsWith("perform edit 32768 1"))) << Log();
}

} // namespace
