// A product of the 32-bit deliverable holding a USB-1208FS, run by the test host with the
// fake board library beside the product under the board library's file name: the board's
// analog input 0 drives a host parameter, which shows the fake channel's volts from the
// first tick on and follows a change of them in the tick that reads it; played as a stream
// value to the host's outputs, the volts are heard, and a change of them soon after the
// tick that reads it.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

namespace {

#if defined(CORVANE_FAKE_CBW)

using namespace host_test;

constexpr int k1208FSType = 1025;

// The product's bundle with the fake board library beside the product's library.
std::string WriteWithFakeBoards(const TempFolder& folder, StereoProduct& product, const char* name, uint32_t id)
{
    product.root->ArrangeConnectors();
    const std::string bundle = WriteProductBundle(folder, name, *product.root, ProductSettings(name, id), false,
                                                  CORVANE_PLEXA3_TEST_LIBRARY);
    std::filesystem::create_symlink(CORVANE_FAKE_CBW, std::filesystem::path(bundle) / "Contents" /
                                                          Vst3Module::MachineFolder() / "libcbw.so.1");
    return bundle;
}

std::string WriteBoardBundle(const TempFolder& folder)
{
    StereoProduct product;
    AddPassingPanel(product);
    CInst* board = product.Make(product.root, k1208FSType, 5, 35);
    AddFollowingParameter(product, board, "Volts", 1);
    return WriteWithFakeBoards(folder, product, "Board", 0x44415131);
}

// The board's analog input 0 (its output 1) as a stream value on both host outputs.
std::string WriteStreamingBoardBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInst* board = product.Make(product.root, k1208FSType, 5, 35);
    for (int c = 0; c < 2; ++c)
        Connect(product.root, board, 1, product.out[c], 0);
    return WriteWithFakeBoards(folder, product, "StreamingBoard", 0x44415132);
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

// 480 samples at 48 kHz are 10 ms: the paced clock moves one tick after each block, and
// the board is read once a tick. Reads 1 to 4 give 0.25 volts, read 5 on 0.75.
TEST(HostDaqBoard, TheFakeChannelsVoltsPlayAsAStreamAndAChangeIsHeardWithinTwoTicks)
{
    constexpr int kTick = 480;
    TempFolder folder;
    const std::string bundle = WriteStreamingBoardBundle(folder);
    const std::string command = "FAKE_CBW_CHANNEL0='0.25,0.25,0.25,0.25,0.75' " +
                                HostCommand(folder, bundle, "--rate 48000 --block 480 --seconds 0.1 --paced");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    const WavAudio audio = ReadWav((folder.Path() / "out.wav").string());
    ASSERT_EQ(audio.channels.size(), 2u);
    ASSERT_EQ(audio.channels[0].size(), size_t(10 * kTick));
    EXPECT_EQ(audio.channels[0], audio.channels[1]);
    // The sample where each value is first heard, and what plays between.
    const std::vector<float>& left = audio.channels[0];
    const auto firstOf = [&](float value) {
        return size_t(std::find(left.begin(), left.end(), value) - left.begin());
    };
    const size_t quarter = firstOf(0.25f);
    const size_t threeQuarters = firstOf(0.75f);
    // Tick n falls after block n - 1: read 1 is heard in block 1, read 5 in block 5.
    EXPECT_EQ(quarter, size_t(kTick)) << "heard in the block after the first tick";
    EXPECT_EQ(threeQuarters, size_t(5 * kTick)) << "the change heard in the block after the tick that read it";
    EXPECT_LE(threeQuarters, size_t(4 * kTick + 2 * kTick)) << "within two ticks of the change";
    for (size_t i = 0; i < left.size(); ++i) {
        const float expected = i < quarter ? 0.0f : i < threeQuarters ? 0.25f : 0.75f;
        ASSERT_EQ(left[i], expected) << "sample " << i;
    }
}

#endif

} // namespace
