// The code editor's text buffer: lines with CR LF ends and a flag word each, and its undo
// history in groups, against a plain string under random edits.
#include "toolbox/codeeditor/text/CTextBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Position = CTextBuffer::Position;

// The text with every line end written as CR LF.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Where the character at `offset` of a CR LF text stands; an offset never falls between
// a CR and its LF.
Position PositionOf(const std::string& text, size_t offset)
{
    Position at;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\r') {
            ++at.line;
            at.character = 0;
            ++i;
        } else {
            ++at.character;
        }
    }
    return at;
}

// A random offset of the text that is not between a CR and its LF.
size_t OffsetIn(const std::string& text, std::mt19937& random)
{
    size_t offset = std::uniform_int_distribution<size_t>(0, text.size())(random);
    if (offset > 0 && offset < text.size() && text[offset - 1] == '\r')
        --offset;
    return offset;
}

std::string RandomInsertion(std::mt19937& random)
{
    static const char* const pieces[] = {"a", "bc", " ", "\t", "\r\n", "\n", "\r", "x\r\ny", "\xE9", "\r\n\r\n"};
    std::string text;
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
    return text;
}

TEST(TextBuffer, RandomEditsUndosAndRedosFollowAPlainString)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        CTextBuffer buffer;
        std::string model = "first line\r\n\r\nthird\tline";
        buffer.SetText(model);
        const std::string firstText = model;
        // The texts after each group done, the first text first; `done` of them apply.
        std::vector<std::string> history{model};
        size_t done = 0;
        for (int step = 0; step < 400; ++step) {
            const int what = std::uniform_int_distribution<int>(0, 9)(random);
            if (what == 0 && done > 0) {
                ASSERT_TRUE(buffer.Undo());
                model = history[--done];
            } else if (what == 1 && done + 1 < history.size()) {
                ASSERT_TRUE(buffer.Redo());
                model = history[++done];
            } else {
                // One to three changes as one group.
                const int changes = std::uniform_int_distribution<int>(1, 3)(random);
                buffer.BeginUndoGroup(0);
                for (int c = 0; c < changes; ++c) {
                    if (std::uniform_int_distribution<int>(0, 2)(random) > 0 || model.empty()) {
                        const size_t offset = OffsetIn(model, random);
                        const std::string text = RandomInsertion(random);
                        buffer.InsertText(PositionOf(model, offset), text);
                        model.insert(offset, WithCrLf(text));
                    } else {
                        size_t a = OffsetIn(model, random), b = OffsetIn(model, random);
                        if (b < a)
                            std::swap(a, b);
                        buffer.DeleteText(PositionOf(model, b), PositionOf(model, a));
                        model.erase(a, b - a);
                    }
                }
                buffer.FlushUndoGroup();
                if (model != history[done]) {
                    history.resize(done + 1);
                    history.push_back(model);
                    ++done;
                }
            }
            ASSERT_EQ(buffer.GetText(), model) << "step " << step;
        }
        const std::string lastText = history.back();
        while (buffer.Undo()) {
        }
        EXPECT_EQ(buffer.GetText(), firstText);
        while (buffer.Redo()) {
        }
        EXPECT_EQ(buffer.GetText(), lastText);
    }
}

TEST(TextBuffer, LinesEndInCrLfWhateverTheyCameWith)
{
    CTextBuffer buffer;
    EXPECT_EQ(buffer.GetLineCount(), 1);
    EXPECT_EQ(buffer.GetText(), "");
    buffer.SetText("one\ntwo\rthree\r\n\r\nfive");
    EXPECT_EQ(buffer.GetLineCount(), 5);
    EXPECT_EQ(buffer.GetLine(2), "three");
    EXPECT_EQ(buffer.GetLine(3), "");
    EXPECT_EQ(buffer.GetText(), "one\r\ntwo\r\nthree\r\n\r\nfive");
    EXPECT_EQ(buffer.GetText({1, 1}, {2, 2}), "wo\r\nth");
    EXPECT_FALSE(buffer.CanUndo()); // setting the text is no edit
}

TEST(TextBuffer, PositionsOutsideTheTextAreClampedIntoIt)
{
    CTextBuffer buffer;
    buffer.SetText("ab\r\ncd");
    struct Row {
        Position at;
        Position clamped;
    } const rows[] = {
        {{-1, 5}, {0, 2}}, {{0, -3}, {0, 0}}, {{7, 1}, {1, 1}}, {{1, 99}, {1, 2}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(buffer.Clamp(row.at), row.clamped);
    EXPECT_EQ(buffer.InsertText({9, 9}, "!"), (Position{1, 3}));
    buffer.DeleteText({-4, -4}, {0, 1});
    EXPECT_EQ(buffer.GetText(), "b\r\ncd!");
    EXPECT_EQ(buffer.GetLine(5), "");
    EXPECT_EQ(buffer.GetLineFlags(-1), 0u);
}

TEST(TextBuffer, EachLineKeepsItsFlagsAndAnUndoneJoinGivesThemBack)
{
    CTextBuffer buffer;
    buffer.SetText("a\r\nb\r\nc");
    buffer.SetLineFlags(0, 0x1);
    buffer.SetLineFlags(1, 0x200000);
    buffer.SetLineFlags(2, 0x80000000u);
    // A line split keeps its flags on its first part.
    buffer.InsertText({0, 1}, "\r\nnew");
    EXPECT_EQ(buffer.GetLineFlags(0), 0x1u);
    EXPECT_EQ(buffer.GetLineFlags(1), 0u);
    EXPECT_EQ(buffer.GetLineFlags(2), 0x200000u);
    // Joining lines takes the lines after the first away.
    buffer.DeleteText({1, 3}, {3, 0});
    EXPECT_EQ(buffer.GetText(), "a\r\nnewc");
    EXPECT_EQ(buffer.GetLineFlags(1), 0u);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.GetText(), "a\r\nnew\r\nb\r\nc");
    EXPECT_EQ(buffer.GetLineFlags(2), 0x200000u);
    EXPECT_EQ(buffer.GetLineFlags(3), 0x80000000u);
}

TEST(TextBuffer, AGroupIsOneStepAndClosingItTellsTheListener)
{
    CTextBuffer buffer;
    std::vector<std::pair<int, std::string>> edits;
    buffer.SetEditListener([&](int kind, std::string_view inserted) { edits.emplace_back(kind, inserted); });
    buffer.BeginUndoGroup(4);
    buffer.InsertText({0, 0}, "ab");
    buffer.BeginUndoGroup(7); // continues the open group
    buffer.InsertText({0, 2}, "c\nd");
    buffer.FlushUndoGroup();
    EXPECT_TRUE(edits.empty());
    buffer.FlushUndoGroup();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], (std::pair<int, std::string>{4, "c\r\nd"}));
    // A change outside a group is a step of its own, of kind 0.
    buffer.DeleteText({0, 0}, {0, 1});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[1], (std::pair<int, std::string>{0, ""}));
    // A group that changed nothing is no step and tells nothing.
    buffer.BeginUndoGroup(9);
    buffer.DeleteText({0, 1}, {0, 1});
    buffer.FlushUndoGroup();
    EXPECT_EQ(edits.size(), 2u);

    Position caret;
    ASSERT_TRUE(buffer.Undo(&caret));
    EXPECT_EQ(buffer.GetText(), "abc\r\nd");
    EXPECT_EQ(caret, (Position{0, 0}));
    ASSERT_TRUE(buffer.Undo(&caret));
    EXPECT_EQ(buffer.GetText(), "");
    EXPECT_FALSE(buffer.Undo());
    ASSERT_TRUE(buffer.Redo(&caret));
    EXPECT_EQ(buffer.GetText(), "abc\r\nd");
    EXPECT_EQ(caret, (Position{1, 1}));
    // Redoing a deletion that joined lines puts the caret where it deleted, not at the
    // line that went.
    buffer.DeleteText({0, 3}, {1, 0});
    ASSERT_TRUE(buffer.Undo());
    ASSERT_TRUE(buffer.Redo(&caret));
    EXPECT_EQ(buffer.GetText(), "abcd");
    EXPECT_EQ(caret, (Position{0, 3}));
    // A new change drops what could have been redone.
    buffer.InsertText({0, 0}, "z");
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(buffer.GetText(), "zabcd");
}

} // namespace
