#pragma once
// The spans of a text or the runs of one line, in the order they were added. A text-wide
// list may hold overlapping spans, a later one winning over an earlier one where they
// meet; SliceLine turns it into one line's runs, which cover the line in column order.
// The list holds its spans by value: clearing or destroying it frees them all.
#include "toolbox/codeeditor/ColourSpan.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ColourSpanList {
public:
    void AddSpan(int32_t first, int32_t last, uint32_t colour) { m_spans.push_back({first, last, colour}); }
    // A copy of the span at `index`, or the default span where there is none.
    ColourSpan GetSpan(int index) const;
    int GetCount() const { return int(m_spans.size()); }
    bool IsEmpty() const { return m_spans.empty(); }
    void Clear() { m_spans.clear(); }

    // The runs of the line whose first and last characters are at text offsets lineFirst
    // and lineLast (an empty line has lineLast = lineFirst - 1 and no runs): every
    // character takes the colour of the last span of `source` that covers it, black where
    // none does, and each stretch of one colour is one run, its columns counted from the
    // line's start.
    static ColourSpanList SliceLine(const ColourSpanList& source, int32_t lineFirst, int32_t lineLast);

    // A line's first and last characters as text offsets, for SliceLines.
    struct LineBounds {
        int32_t first;
        int32_t last;
    };
    // The runs of each of `lines`, each as SliceLine gives them, in one walk over the
    // spans: a text's lines sliced one by one walk every span once per line.
    static std::vector<ColourSpanList> SliceLines(const ColourSpanList& source, std::span<const LineBounds> lines);

    // Sorts the runs by their first column and fills every gap before, between and after
    // them, up to lineLength characters, with black runs. Overlapping runs stay as they are.
    void Normalise(int lineLength);

    std::vector<ColourSpan>::const_iterator begin() const { return m_spans.begin(); }
    std::vector<ColourSpan>::const_iterator end() const { return m_spans.end(); }
    friend bool operator==(const ColourSpanList&, const ColourSpanList&) = default;

private:
    std::vector<ColourSpan> m_spans;
};
