// A product of the 32-bit deliverable holding a USB-1208FS, run by the test host with the
// fake board library beside the product under the board library's file name: the board's
// analog input 0 drives a host parameter, which shows the fake channel's volts from the
// first tick on and follows a change of them in the tick that reads it.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <vector>

namespace {

#if defined(CORVANE_FAKE_CBW)

using namespace host_test;

constexpr int k1208FSType = 1025;

std::string WriteBoardBundle(const TempFolder& folder)
{
    StereoProduct product;
    AddPassingPanel(product);
    CInst* board = product.Make(product.root, k1208FSType, 5, 35);
    AddFollowingParameter(product, board, "Volts", 1);
    product.root->ArrangeConnectors();
    const std::string bundle = WriteProductBundle(folder, "Board", *product.root,
                                                  ProductSettings("Board", 0x44415131), false,
                                                  CORVANE_PLEXA3_TEST_LIBRARY);
    std::filesystem::create_symlink(CORVANE_FAKE_CBW, std::filesystem::path(bundle) / "Contents" /
                                                          Vst3Module::MachineFolder() / "libcbw.so.1");
    return bundle;
}

// The values of the log's perform edits, in order, and "|" for each clipboard line.
std::vector<std::string> PerformedValues(const std::string& log)
{
    std::vector<std::string> values;
    const std::regex line("perform edit 32768 ([-0-9.]+)\n|clipboard [^\n]*\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1].matched ? (*it)[1].str() : "|");
    return values;
}

TEST(HostDaqBoard, TheFakeChannelsVoltsReachTheHostInTheTickThatReadsThem)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteBoardBundle(folder);
    const std::string script = (folder.Path() / "script.txt").string();
    // One tick per line: the first reads 0.25, the second the same, the third 0.75.
    WriteText(script, "advance 10\nprint-clipboard\nadvance 10\nprint-clipboard\nadvance 10\nprint-clipboard\n");
    const std::string command = "FAKE_CBW_CHANNEL0='0.25,0.25,0.75' " +
                                HostCommand(folder, bundle, "--seconds 0.05 --editor-script '" + script + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    const std::vector<std::string> values = PerformedValues(ReadText(folder.Path() / "host.txt"));
    ASSERT_EQ(values.size(), 5u) << ReadText(folder.Path() / "host.txt");
    EXPECT_EQ(std::stof(values[0]), 0.25f);
    EXPECT_EQ(values[1], "|");
    EXPECT_EQ(values[2], "|") << "an unchanged value is not sent again";
    EXPECT_EQ(std::stof(values[3]), 0.75f);
    EXPECT_EQ(values[4], "|");
}

#endif

} // namespace
