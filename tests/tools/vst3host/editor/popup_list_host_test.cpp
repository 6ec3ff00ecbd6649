// The popup list through the real deliverable and the test host under a private Xvfb: a
// list over a small area of the panel whose index sets the preset value "Value"; pressed,
// moved over its rows and released inside or outside, and held below a long list while the
// plug-in's clock moves.
#include "PopupListProduct.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace host_test;

std::vector<std::string> ValueEdits(const std::string& log)
{
    std::vector<std::string> values;
    const std::regex perform("perform edit 32768 ([-0-9.]+)\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), perform); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

std::string WriteListBundle(const TempFolder& folder, const std::string& entries)
{
    StereoProduct product;
    AddPopupList(product, entries);
    product.root->ArrangeConnectors();
    // The test build's library, whose clock the host's script moves.
    return WriteProductBundle(folder, "List", *product.root, ProductSettings("List", 0x4C495354), false,
                              CORVANE_PLEXA3_TEST_LIBRARY);
}

class PopupListHostTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_XVFB(SharedXvfbServer()); }
    std::string Log() const { return ReadText(folder.Path() / "host.txt"); }
    TempFolder folder;
};

TEST_F(PopupListHostTest, AReleaseTwoRowsDownChoosesEntryTwoAndOutsideNone)
{
    const int row = MeasuredRowHeight({"alpha", "beta", "gamma", "delta", "epsilon"});
    ASSERT_GT(row, 0);
    const std::string bundle = WriteListBundle(folder, "alpha,beta,gamma,delta,epsilon");
    const std::string down = std::to_string(24 + 2 * row);
    const std::string chosen = (folder.Path() / "chosen.png").string();
    ASSERT_EQ(HostEditorScript(folder, bundle,
                               "press 40,24\nmove 40," + down + "\nrelease 40," + down + "\npng-screen \"" + chosen +
                                   "\" 0,0 240x96\n"),
              0)
        << Log();
    EXPECT_EQ(ValueEdits(Log()), std::vector<std::string>{"2.000000"}) << Log();
    const std::string outside = (folder.Path() / "outside.png").string();
    ASSERT_EQ(HostEditorScript(folder, bundle,
                               "press 40,24\nmove 200,24\nrelease 200,24\npng-screen \"" + outside +
                                   "\" 0,0 240x96\n"),
              0)
        << Log();
    EXPECT_EQ(ValueEdits(Log()), std::vector<std::string>{"0.000000"}) << Log();
    // The area shows the chosen text; after a release outside it is empty.
    const auto inkIn = [](const std::string& png) {
        std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(png);
        int ink = 0;
        for (int y = 16; picture && y < 32; ++y)
            for (int x = 16; x < 96; ++x) {
                Gdiplus::Color c;
                picture->GetPixel(x, y, &c);
                ink += c.GetR() < 0x40 && c.GetG() < 0x40 && c.GetB() < 0x40;
            }
        return ink;
    };
    EXPECT_GT(inkIn(chosen), 10);
    EXPECT_EQ(inkIn(outside), 0);
}

TEST_F(PopupListHostTest, HeldBelowALongListItScrollsToItsLastPageAsTheClockMoves)
{
    std::string entries;
    std::vector<CString> texts;
    for (int i = 0; i < 20; ++i) {
        entries += (i ? "," : "") + std::to_string(i);
        texts.push_back(CString(std::to_string(i).c_str()));
    }
    const int row = MeasuredRowHeight(texts);
    ASSERT_GT(row, 0);
    const std::string bundle = WriteListBundle(folder, entries);
    // The list opens with entry 0 over the area, its top at pixel 17 of the panel. Held
    // 150 pixels below that for half a second, then released on its top row.
    const std::string below = std::to_string(17 + 150);
    const std::string top = std::to_string(17 + 1 + row / 2);
    ASSERT_EQ(HostEditorScript(folder, bundle,
                               "press 40,24\nmove 40," + below + "\nadvance 500\nmove 40," + top + "\nrelease 40," +
                                   top + "\n"),
              0)
        << Log();
    EXPECT_EQ(ValueEdits(Log()), std::vector<std::string>{"12.000000"}) << Log();
}

} // namespace
