#include "toolbox/codeeditor/ColourSpanList.h"

#include <algorithm>
#include <climits>
#include <cstdint>

ColourSpan ColourSpanList::GetSpan(int index) const
{
    if (index < 0 || size_t(index) >= m_spans.size())
        return ColourSpan();
    return m_spans[size_t(index)];
}

namespace {

// An empty line, or ends given the wrong way round, slices to nothing.
bool SlicesToNothing(int32_t lineFirst, int32_t lineLast)
{
    return uint32_t(lineLast) - uint32_t(lineFirst) >= 0x7FFFFFFFu;
}

// Paints every span of `spans`, clipped to [from, to], into `colours`, which holds the
// colours of the characters from `from` on: later spans over earlier ones.
void Paint(const std::vector<ColourSpan>& spans, int64_t from, int64_t to, std::vector<uint32_t>& colours)
{
    for (const ColourSpan& span : spans) {
        const int64_t first = std::max<int64_t>(span.First, from);
        const int64_t last = std::min<int64_t>(span.Last, to);
        if (first <= last)
            std::fill(colours.begin() + (first - from), colours.begin() + (last - from) + 1, span.Colour);
    }
}

// The runs of the characters [first, last] of `colours`, columns counted from `first`.
ColourSpanList Runs(const uint32_t* first, const uint32_t* last)
{
    ColourSpanList runs;
    const uint32_t* start = first;
    for (const uint32_t* p = first + 1; p <= last + 1; ++p) {
        if (p == last + 1 || *p != *start) {
            runs.AddSpan(int32_t(start - first), int32_t(p - 1 - first), *start);
            start = p;
        }
    }
    return runs;
}

} // namespace

ColourSpanList ColourSpanList::SliceLine(const ColourSpanList& source, int32_t lineFirst, int32_t lineLast)
{
    if (SlicesToNothing(lineFirst, lineLast))
        return ColourSpanList();
    std::vector<uint32_t> colours(size_t(int64_t(lineLast) - lineFirst) + 1, 0);
    Paint(source.m_spans, lineFirst, lineLast, colours);
    return Runs(colours.data(), colours.data() + colours.size() - 1);
}

std::vector<ColourSpanList> ColourSpanList::SliceLines(const ColourSpanList& source, std::span<const LineBounds> lines)
{
    std::vector<ColourSpanList> sliced(lines.size());
    // Every character takes the colour of the last span over it whichever line it is
    // sliced for, so the characters of all the lines are painted once.
    int64_t from = INT64_MAX;
    int64_t to = INT64_MIN;
    for (const LineBounds& line : lines) {
        if (SlicesToNothing(line.first, line.last))
            continue;
        from = std::min<int64_t>(from, line.first);
        to = std::max<int64_t>(to, line.last);
    }
    if (from > to)
        return sliced;
    std::vector<uint32_t> colours(size_t(to - from) + 1, 0);
    Paint(source.m_spans, from, to, colours);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!SlicesToNothing(lines[i].first, lines[i].last))
            sliced[i] = Runs(colours.data() + (lines[i].first - from), colours.data() + (lines[i].last - from));
    }
    return sliced;
}

void ColourSpanList::Normalise(int lineLength)
{
    std::sort(m_spans.begin(), m_spans.end(),
              [](const ColourSpan& a, const ColourSpan& b) { return a.First < b.First; });
    std::vector<ColourSpan> filled;
    filled.reserve(m_spans.size() * 2 + 1);
    int64_t cursor = 0;
    for (const ColourSpan& run : m_spans) {
        if (run.First > cursor)
            filled.push_back({int32_t(cursor), run.First - 1, 0});
        filled.push_back(run);
        cursor = int64_t(run.Last) + 1;
    }
    if (filled.empty()) {
        if (lineLength > 0)
            filled.push_back({0, lineLength - 1, 0});
    } else if (filled.back().Last < lineLength - 1) {
        filled.push_back({filled.back().Last + 1, lineLength - 1, 0});
    }
    m_spans = std::move(filled);
}
