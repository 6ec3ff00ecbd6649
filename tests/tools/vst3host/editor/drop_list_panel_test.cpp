// A drop list on the front panel of a product of the real deliverable, in the test host's
// editor under a private Xvfb: a click anywhere on the panel opens it at (2, 2) of the
// view, its index over 4 feeds the product's one parameter, and the menu window is
// answered with the pointer and the keys.
#include "DropListProduct.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using namespace host_test;

constexpr POINT kCorner = kDropListCorner;

std::string WriteDropListBundle(const TempFolder& folder)
{
    StereoProduct product;
    BuildDropListProduct(product);
    return WriteNamedBundle(folder, "DropList", 0x345678b0, *product.root);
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
    static std::string Item(int index) { return DropListItem(index); }
    std::vector<std::string> Edits() const { return PerformEdits(Log()); }

    TempFolder folder;
    std::string bundle;
};

constexpr const char* kOpen = kOpenDropList;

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
