#pragma once
// The colour sections of the lines of a code text, as a component's parse method returns
// them for the code editor: per line, sections of inclusive character positions with a
// colour (a Windows RGB value, red in the low byte).
#include <cstdint>
#include <vector>

class CLineFormatStore {
public:
    struct Section {
        int32_t start;
        int32_t end;
        int32_t colour;
        bool operator==(const Section&) const = default;
    };
    using Line = std::vector<Section>;

    void NewLine() { m_lines.emplace_back(); }
    // To the last line; nothing without one or for a reversed range.
    void AddSection(int32_t start, int32_t end, int32_t colour);
    // Sorts the last line's sections by start and fills the gaps up to `length`
    // characters with colour 0; overlapping sections are neither merged nor cut.
    void EndLine(int32_t length);
    void Clear() { m_lines.clear(); }
    const std::vector<Line>& GetLines() const { return m_lines; }

private:
    std::vector<Line> m_lines;
};
