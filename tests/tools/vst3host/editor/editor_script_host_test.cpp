// The test host playing an editor script in the example synth's open editor: each edit
// printed as it comes, the clipboard and focus verbs, the screen's picture, and lines the
// host cannot play refused with their number.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <regex>
#include <vector>

namespace {

using namespace host_test;

class EditorScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        bundle = WriteExampleBundle(folder);
    }
    std::string File(const char* name) const { return (folder.Path() / name).string(); }
    // Runs the host with the script; answers its exit status.
    int Run(const std::string& script) { return HostEditorScript(folder, bundle, script); }
    std::string Log() const { return ReadText(folder.Path() / "host.txt"); }

    TempFolder folder;
    std::string bundle;
};

TEST_F(EditorScriptHostTest, ADragOnTheKnobPrintsItsBeginPerformAndEndEdits)
{
    // The Gain knob's centre, then 40 pixels up in 8 steps.
    ASSERT_EQ(Run("drag 64,48 64,8 8\n"), 0) << Log();
    const std::string log = Log();
    const size_t begin = log.find("begin edit 32768\n");
    const size_t perform = log.find("perform edit 32768 ");
    const size_t end = log.find("end edit 32768\n");
    ASSERT_NE(begin, std::string::npos) << log;
    ASSERT_NE(perform, std::string::npos) << log;
    ASSERT_NE(end, std::string::npos) << log;
    EXPECT_LT(begin, perform);
    EXPECT_LT(perform, end);
    EXPECT_EQ(log.find("begin edit 32768\n", begin + 1), std::string::npos) << "one gesture: " << log;
    EXPECT_GT(std::stod(log.substr(perform + std::string("perform edit 32768 ").size())), 0.5) << "up raises it";
    EXPECT_THAT(log, ::testing::HasSubstr("\nGain 0.500000 -> ")) << "the render takes the edit";
}

TEST_F(EditorScriptHostTest, TheClipboardFocusAndScreenVerbsPlay)
{
    const std::string screen = File("screen.png");
    ASSERT_EQ(Run("clipboard \"0.5 \xe9\"\nprint-clipboard\nfocus-away\npng-screen \"" + screen +
                  "\" 10,10 50x40\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_THAT(log, ::testing::HasSubstr("clipboard \"0.5 \xe9\"\n"));
    EXPECT_THAT(log, ::testing::HasSubstr("wrote the screen's 50 x 40 picture to " + screen));
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(screen);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 50u);
    EXPECT_EQ(picture->GetHeight(), 40u);
}

TEST_F(EditorScriptHostTest, LinesTheHostCannotPlayFailTheRunWithTheirNumber)
{
    struct Case {
        std::string script;
        std::string message;
        bool deliverable = false; // the product made of the deliverable, which has no clock
    };
    const std::vector<Case> cases = {
        {"jump 1,1\n", "script.txt: line 1: unknown verb \"jump\""},
        {"move 1,1\nadvance 10\n",
         "editor script line 2: the plug-in library has no clock a host may move (only its test build has one)",
         true},
        {"menu cancel\n", "editor script line 1: the host has no schematic to answer this line"},
        {"click toolbox:1,1\n", "editor script line 1: there is no window \"toolbox\" in the host"},
    };
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    const std::string deliverable =
        WriteProductBundle(folder, "Deliverable", *example.module, example.settings, false, CORVANE_PLEXA3_DELIVERABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_NE(HostEditorScript(folder, c.deliverable ? deliverable : bundle, c.script), 0);
        EXPECT_THAT(Log(), ::testing::HasSubstr(c.message));
    }
}

} // namespace
