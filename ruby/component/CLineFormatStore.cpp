/*
 * Collects colour sections line by line, always working on the last line, which is sorted and
 * completed with colour 0 when it ends.
 */
#include "ruby/component/CLineFormatStore.h"

#include <algorithm>

void CLineFormatStore::AddSection(int32_t start, int32_t end, int32_t colour)
{
    if (m_lines.empty() || end < start)
        return;
    m_lines.back().push_back({start, end, colour});
}

void CLineFormatStore::EndLine(int32_t length)
{
    if (m_lines.empty())
        return;
    Line& line = m_lines.back();
    std::stable_sort(line.begin(), line.end(), [](const Section& a, const Section& b) { return a.start < b.start; });
    Line finished;
    int64_t position = 0;
    for (const Section& section : line) {
        if (section.start > position)
            finished.push_back({int32_t(position), section.start - 1, 0});
        finished.push_back(section);
        // The maximum keeps a short section inside a longer one from moving the position back:
        // after 0-9 and 2-4 it stays at 10.
        position = std::max<int64_t>(position, int64_t(section.end) + 1);
    }
    if (position < length)
        finished.push_back({int32_t(position), length - 1, 0});
    line = std::move(finished);
}
