// The hover's status texts and cursors as corvane_editor logs them while a script moves
// the pointer over the example synth (headless; nothing is selected or edited).
#include "EditorProgramSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(EditorStatus, MovesLogTheFirstStatusAndEachCursorChange)
{
    ASSERT_FALSE(ExampleProducts().vst3.empty()) << "the example synth was not exported";
    ScratchFolder folder{"corvane-editor-status"};
    const std::string script = folder / "script.txt";
    // The canvas, a component (its box at 344,184), Left Alt held, the canvas again; each
    // point clear of the name labels and of the links, which highlight under the pointer.
    WriteText(script, "move 620,460\nmove 350,190\nmove 351,191\nalt+move 600,440\nmove 610,440\n");
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {ExampleProducts().vst3, "--headless", "--script", script, "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    // Nothing is selected and nothing says more: one status record of empty texts, sent
    // again on every move but logged once. Over the component its help shows as a tip over
    // its box: its type name, as it has no description.
    const std::vector<std::string> expected = {
        "cursor 0", "status \"\" \"\"", "cursor 32512", "tip \"Float\" 344,184,112,32", "cursor 5014",
        "tip \"Float\" 344,184,112,32", "cursor 5006", "cursor 32512",
    };
    EXPECT_EQ(Lines(ReadText(folder / "log.txt")), expected);
}

} // namespace
