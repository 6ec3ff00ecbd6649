// The test hosts move the plug-in's own clock: with a script that waits or advances, the
// product's timers stand still between those lines, and each line fires exactly the
// ticks that fall within it. Only a test build's clock can be paced by the audio.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <regex>
#include <vector>

namespace {

using namespace host_test;

// A product whose parameter "Count" follows a counter that the 10 ms ticker steps, with
// a front panel for its editor; made of the library's test build.
std::string WriteCountingBundle(const TempFolder& folder)
{
    StereoProduct product;
    AddPassingPanel(product);
    CInst* counter = product.Make(product.root, 326, 5, 35);
    product.root->AddLink(product.Make(product.root, 460, 5, 30), 0, counter, 0);
    AddFollowingParameter(product, counter, "Count");
    product.root->ArrangeConnectors();
    return WriteProductBundle(folder, "Counting", *product.root, ProductSettings("Counting", 0x434E5431), false,
                              CORVANE_PLEXA3_TEST_LIBRARY);
}

// The counts of the log's perform edits, in order, and "|" for each clipboard line.
std::vector<std::string> PerformedCounts(const std::string& log)
{
    std::vector<std::string> values;
    const std::regex line("perform edit 32768 ([0-9]+)\\.0+\n|clipboard [^\n]*\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1].matched ? (*it)[1].str() : "|");
    return values;
}

class HostClockTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_XVFB(SharedXvfbServer()); }
    std::string Log() const { return ReadText(folder.Path() / "host.txt"); }

    TempFolder folder;
};

TEST_F(HostClockTest, TheProductsTimersMoveOnlyWithWaitAndAdvance)
{
    const std::string bundle = WriteCountingBundle(folder);
    struct Case {
        std::string script;
        std::vector<std::string> values; // the counts the parameter took, in order
    };
    // Each print-clipboard marks where the lines before it have ended; the moves between
    // take real time in which the ticker would step several times on the wall clock.
    const std::vector<Case> cases = {
        {"advance 30\nprint-clipboard\nmove 5,5\nmove 6,6\nprint-clipboard\nadvance 20\n",
         {"1", "2", "3", "|", "|", "4", "5"}},
        // The view's 20 ms animation timer (100) twice: 40 ms of the ticker's 10 ms steps.
        {"wait 100 2\nprint-clipboard\nmove 5,5\nprint-clipboard\nadvance 5\nadvance 5\n",
         {"1", "2", "3", "4", "|", "|", "5"}},
        // Time stands still from the start of a script that moves it.
        {"move 5,5\nmove 6,6\nprint-clipboard\nadvance 10\n", {"|", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(HostEditorScript(folder, bundle, c.script), 0) << Log();
        EXPECT_EQ(PerformedCounts(Log()), c.values) << Log();
    }
}

TEST_F(HostClockTest, AWaitForATimerTheWindowDoesNotRunFailsTheRunWithItsLine)
{
    // (A library without the test build's clock refuses both lines: see the host's
    // editor script tests.)
    const std::string bundle = WriteCountingBundle(folder);
    EXPECT_NE(HostEditorScript(folder, bundle, "advance 10\nwait 99 1\n"), 0);
    EXPECT_THAT(Log(), ::testing::HasSubstr("editor script line 2: the plug-in window's timer 99 is not running"));
}

// A library without the test build's clock cannot be paced.
TEST(HostPaced, TheDeliverableIsRefused)
{
    TempFolder folder;
    StereoProduct product;
    for (int c = 0; c < 2; ++c)
        product.root->AddLink(product.in[c], 0, product.out[c], 0);
    product.root->ArrangeConnectors();
    const std::string bundle = WriteProductBundle(folder, "Plain", *product.root, ProductSettings("Plain", 0x5041434b),
                                                  false, CORVANE_PLEXA3_DELIVERABLE);
    EXPECT_NE(std::system(HostCommand(folder, bundle, "--seconds 0.01 --paced").c_str()), 0);
    EXPECT_THAT(ReadText(folder.Path() / "host.txt"), ::testing::HasSubstr("--paced needs a test build"));
}

} // namespace
