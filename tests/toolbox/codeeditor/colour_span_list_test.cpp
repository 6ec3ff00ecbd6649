// Span lists: a span by index, a text-wide list sliced into one line's runs, and a
// line's runs sorted with their gaps filled.
#include "toolbox/codeeditor/ColourSpanList.h"

#include "tests/toolbox/codeeditor/ColourLines.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Checks span lists as plain data, without any text: ListOf adds the spans in the order given, and
// RunsOf makes the outcome comparable. SliceLine turns text positions into runs that start at 0
// for the line, SliceLines must do the same for many lines at once, and Normalise works in place
// on runs that already belong to one line. Where spans overlap, the one added later wins the
// slice.
constexpr uint32_t kA = ColourOf(1, 2, 3);
constexpr uint32_t kB = ColourOf(200, 100, 50);

ColourSpanList ListOf(const std::vector<ColourSpan>& spans)
{
    ColourSpanList list;
    for (const ColourSpan& span : spans)
        list.AddSpan(span.First, span.Last, span.Colour);
    return list;
}

TEST(ColourSpanList, ASpanByIndexOrTheDefaultSpan)
{
    const ColourSpanList list = ListOf({{3, 7, kA}});
    EXPECT_EQ(list.GetSpan(0), (ColourSpan{3, 7, kA}));
    // An index below 0 or from the count on gives the default span; 1 is the first such index for
    // a list of one.
    for (int index : {-1, 1, INT_MAX})
        EXPECT_EQ(list.GetSpan(index), (ColourSpan{-1, -1, 0xFFFFFF})) << index;
    ColourSpanList cleared = ListOf({{0, 1, kA}, {2, 3, kB}});
    cleared.Clear();
    EXPECT_TRUE(cleared.IsEmpty());
}

TEST(ColourSpanList, SliceLineLetsLaterSpansWinAndCoversTheLine)
{
    struct Row {
        const char* what;
        std::vector<ColourSpan> spans;
        int lineFirst;
        int lineLast;
        std::vector<ColourSpan> runs;
    } const rows[] = {
        {"a later span over part of an earlier one", {{10, 19, kA}, {13, 15, kB}}, 10, 19,
         {{0, 2, kA}, {3, 5, kB}, {6, 9, kA}}},
        {"an empty line", {{10, 19, kA}}, 10, 9, {}},
        {"ends the wrong way round", {{0, 5, kA}}, 5, 0, {}},
        {"no spans: all black", {}, 0, 3, {{0, 3, kBlack}}},
        {"spans clipped to the line, black between",
         {{0, 12, kA}, {18, 30, kB}}, 10, 20, {{0, 2, kA}, {3, 7, kBlack}, {8, 10, kB}}},
        {"spans outside the line and an empty span", {{0, 9, kA}, {21, 40, kA}, {15, 14, kB}}, 10, 20,
         {{0, 10, kBlack}}},
        {"adjacent spans of one colour make one run", {{0, 1, kA}, {2, 3, kA}}, 0, 3, {{0, 3, kA}}},
        {"a span covered whole by a later one", {{4, 6, kA}, {0, 9, kB}}, 0, 9, {{0, 9, kB}}},
        {"a line of one character", {{5, 5, kA}}, 5, 5, {{0, 0, kA}}},
        {"a span reaching past the text's end", {{2, INT_MAX, kA}}, 0, 4, {{0, 1, kBlack}, {2, 4, kA}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(RunsOf(ColourSpanList::SliceLine(ListOf(row.spans), row.lineFirst, row.lineLast)), row.runs);
    }
}

TEST(ColourSpanList, SliceLinesGivesEachLineTheRunsSliceLineGivesIt)
{
    // Spans across line ends, one over another, an empty line, a line given twice and
    // lines out of order.
    const ColourSpanList spans = ListOf({{0, 12, kA}, {3, 4, kB}, {11, 30, kB}, {25, 25, kA}});
    const std::vector<ColourSpanList::LineBounds> lines = {
        {0, 5}, {8, 7}, {8, 14}, {17, 27}, {8, 14}, {0, 2}, {29, 40}};
    const std::vector<ColourSpanList> sliced = ColourSpanList::SliceLines(spans, lines);
    ASSERT_EQ(sliced.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(RunsOf(sliced[i]), RunsOf(ColourSpanList::SliceLine(spans, lines[i].first, lines[i].last))) << i;
    EXPECT_EQ(RunsOf(sliced[2]), (std::vector<ColourSpan>{{0, 2, kA}, {3, 6, kB}}));
    EXPECT_TRUE(sliced[1].IsEmpty());
    EXPECT_TRUE(ColourSpanList::SliceLines(spans, {}).empty());
}

// Gaps turn black up to the last character, lineLength - 1: for a length of 10 the runs 0 to 1 and
// 5 to 6 gain 2 to 4 and 7 to 9. Overlaps and runs beyond the length are left uncut.
TEST(ColourSpanList, NormaliseSortsTheRunsAndFillsTheGaps)
{
    struct Row {
        const char* what;
        std::vector<ColourSpan> runs;
        int lineLength;
        std::vector<ColourSpan> normalised;
    } const rows[] = {
        {"gaps before, between and after", {{5, 6, kA}, {0, 1, kA}}, 10,
         {{0, 1, kA}, {2, 4, kBlack}, {5, 6, kA}, {7, 9, kBlack}}},
        {"a gap at the start", {{3, 9, kA}}, 10, {{0, 2, kBlack}, {3, 9, kA}}},
        {"no runs", {}, 4, {{0, 3, kBlack}}},
        {"no runs, no characters", {}, 0, {}},
        {"runs already covering the line", {{4, 9, kB}, {0, 3, kA}}, 10, {{0, 3, kA}, {4, 9, kB}}},
        {"overlapping runs stay as they are", {{0, 5, kA}, {3, 7, kB}}, 8, {{0, 5, kA}, {3, 7, kB}}},
        {"runs past the line's length", {{0, 12, kA}}, 10, {{0, 12, kA}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ColourSpanList list = ListOf(row.runs);
        list.Normalise(row.lineLength);
        EXPECT_EQ(RunsOf(list), row.normalised);
    }
}

} // namespace
