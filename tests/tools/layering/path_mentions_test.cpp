/*
 * Checks that file paths named in comments lead to files that exist, first in the project's own
 * tree and then in fixture trees. MentionTree supplies the top folders engine and tools with one
 * file each; a test adds files whose comments name paths and calls Check, which treats build as
 * generated. The results are LayeringFault values, so file, line and message are compared as in
 * the layering tests.
 */
#include "tools/layering/PathMentions.h"

#include "tests/tools/layering/FixtureTree.h"

#include <gtest/gtest.h>

namespace {

// Every path the tree's own comments name is a file of the tree.
TEST(PathMentions, SourceTreeNamesOnlyFilesItHolds)
{
    for (const LayeringFault& fault : CheckPathMentions(CORVANE_SOURCE_DIR, ProjectGeneratedFolders()))
        ADD_FAILURE() << FormatFault(fault);
}

// A fixture tree holding two files a comment may name.
class MentionTree : public FixtureTree {
public:
    MentionTree()
    {
        // These two files also make engine and tools top folders of the tree, without which
        // engine/Gone.h wouldn't count as a path into it.
        Write("engine/Held.h", "#pragma once\n");
        Write("tools/Tool.cpp", "int main() {}\n");
    }
    std::vector<LayeringFault> Check() const { return CheckPathMentions(Root(), {"build"}); }
};

struct MentionCase {
    const char* name;
    const char* text;
    int faultLine; // 0: no fault
    // Must occur in the fault's message; not read when faultLine is 0.
    const char* missing;
};

TEST(PathMentions, NamesEachCommentThatNamesAMissingFile)
{
    // The quote cases guard the reading of comments: the apostrophe in 1'000 must not open a
    // character literal that swallows the comment after it, and the one in "it's" must not hide
    // the path that follows.
    const MentionCase cases[] = {
        {"a held file", "// engine/Held.h keeps it\n", 0, ""},
        {"a missing header", "int a;\n// see engine/Gone.h\n", 2, "engine/Gone.h"},
        {"a missing source in a block comment", "/* one\n   two engine/Gone.cpp */\n", 2,
         "engine/Gone.cpp"},
        {"a missing assembly source", "// tools/Entry.S\n", 1, "tools/Entry.S"},
        {"a code line is no comment", "const char* p = \"engine/Gone.h\";\n", 0, ""},
        {"a raw string is no comment", "auto p = R\"x(// engine/Gone.h)x\";\n", 0, ""},
        {"a quote in a comment", "// it's engine/Gone.h\n", 1, "engine/Gone.h"},
        {"a digit separator keeps the comment", "int n = 1'000; // engine/Gone.h\n", 1,
         "engine/Gone.h"},
        {"a path whose first segment is no top folder", "// ruby/thread.h\n", 0, ""},
        {"a generated folder is no top folder", "// build/release/x.h\n", 0, ""},
        {"a longer name is another path", "// engine/Held.hpp2\n", 0, ""},
        {"a folder alone", "// engine/ and tools/\n", 0, ""},
    };
    for (const MentionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so a fault can only come from that case's text.
        MentionTree tree;
        tree.Write("tools/Mentions.cpp", c.text);
        const std::vector<LayeringFault> faults = tree.Check();
        if (c.faultLine == 0) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : FormatFault(faults[0]));
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].file, "tools/Mentions.cpp");
        EXPECT_EQ(faults[0].line, c.faultLine);
        EXPECT_NE(faults[0].message.find(c.missing), std::string::npos) << faults[0].message;
    }
}

TEST(PathMentions, ReadsEveryTopFolderButTheGeneratedOnes)
{
    MentionTree tree;
    tree.Write("engine/deep/er/Note.h", "// tools/Gone.cpp\n");
    // Same missing path as in the engine file, but under build, so a second fault would mean that
    // generated folders are read.
    tree.Write("build/release/Copy.h", "// tools/Gone.cpp\n");
    const std::vector<LayeringFault> faults = tree.Check();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, "engine/deep/er/Note.h");
}

} // namespace
