#pragma once
// What the tests compare colourings by: the runs of every line of a coloured text, sliced
// as the code editor slices them (a line ends before its carriage return, and the
// character after the carriage return is skipped), and the colours by name.
#include "toolbox/codeeditor/ColourSpanList.h"

#include <ostream>
#include <string_view>
#include <vector>

inline constexpr uint32_t kBlack = ColourOf(0, 0, 0);
inline constexpr uint32_t kGrey = ColourOf(128, 128, 128);
inline constexpr uint32_t kBlue = ColourOf(0, 0, 255);
inline constexpr uint32_t kGreen = ColourOf(0, 128, 0);
inline constexpr uint32_t kOlive = ColourOf(128, 128, 0);
inline constexpr uint32_t kMagenta = ColourOf(255, 0, 255);
inline constexpr uint32_t kTeal = ColourOf(0, 150, 150);
inline constexpr uint32_t kMaroon = ColourOf(128, 0, 0);
inline constexpr uint32_t kInactive = ColourOf(180, 180, 140);

using LineRuns = std::vector<ColourSpan>;

inline std::vector<ColourSpan> RunsOf(const ColourSpanList& list)
{
    return std::vector<ColourSpan>(list.begin(), list.end());
}

// The first and last character of each line of `text`.
inline std::vector<ColourSpanList::LineBounds> LineBoundsOf(std::string_view text)
{
    std::vector<ColourSpanList::LineBounds> lines;
    const int length = int(text.size());
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (text[size_t(i)] == '\r') {
            lines.push_back({start, i - 1});
            start = i + 2;
            ++i;
        }
    }
    if (start <= length)
        lines.push_back({start, length - 1});
    return lines;
}

// The runs of each line, sliced one line at a time.
inline std::vector<LineRuns> LinesOf(std::string_view text, const ColourSpanList& spans)
{
    std::vector<LineRuns> lines;
    for (const ColourSpanList::LineBounds& line : LineBoundsOf(text))
        lines.push_back(RunsOf(ColourSpanList::SliceLine(spans, line.first, line.last)));
    return lines;
}

// The same, sliced all at once.
inline std::vector<LineRuns> LinesAtOnceOf(std::string_view text, const ColourSpanList& spans)
{
    std::vector<LineRuns> lines;
    for (const ColourSpanList& runs : ColourSpanList::SliceLines(spans, LineBoundsOf(text)))
        lines.push_back(RunsOf(runs));
    return lines;
}

inline void PrintTo(const ColourSpan& span, std::ostream* os)
{
    *os << "{" << span.First << ", " << span.Last << ", 0x" << std::hex << span.Colour << std::dec << "}";
}
