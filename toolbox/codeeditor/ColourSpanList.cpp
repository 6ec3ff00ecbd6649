#include "toolbox/codeeditor/ColourSpanList.h"

#include <algorithm>

ColourSpan ColourSpanList::GetSpan(int index) const
{
    if (index < 0 || size_t(index) >= m_spans.size())
        return ColourSpan();
    return m_spans[size_t(index)];
}

ColourSpanList ColourSpanList::SliceLine(const ColourSpanList& source, int32_t lineFirst, int32_t lineLast)
{
    ColourSpanList runs;
    // An empty line, or ends given the wrong way round, slices to nothing.
    if (uint32_t(lineLast) - uint32_t(lineFirst) >= 0x7FFFFFFFu)
        return runs;
    std::vector<uint32_t> colours(size_t(int64_t(lineLast) - lineFirst) + 1, 0);
    for (const ColourSpan& span : source.m_spans) {
        const int64_t first = std::max<int64_t>(span.First, lineFirst);
        const int64_t last = std::min<int64_t>(span.Last, lineLast);
        if (first > last)
            continue;
        std::fill(colours.begin() + (first - lineFirst), colours.begin() + (last - lineFirst) + 1, span.Colour);
    }
    size_t start = 0;
    for (size_t i = 1; i <= colours.size(); ++i) {
        if (i == colours.size() || colours[i] != colours[start]) {
            runs.AddSpan(int32_t(start), int32_t(i - 1), colours[start]);
            start = i;
        }
    }
    return runs;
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
