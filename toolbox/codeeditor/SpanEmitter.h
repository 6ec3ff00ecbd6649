#pragma once
// Where a colouring parse writes its spans: the list it fills and the first character of
// the text, from which span offsets are counted. A formatter holds one for the parse it
// is running.
#include "toolbox/codeeditor/ColourSpanList.h"

#include <cstdint>

class SpanEmitter {
public:
    void Begin(ColourSpanList& spans, const char* textStart)
    {
        m_spans = &spans;
        m_textStart = textStart;
    }
    void End()
    {
        m_spans = nullptr;
        m_textStart = nullptr;
    }
    const char* TextStart() const { return m_textStart; }

    // A span over the matched range [first, last) in the colour r, g, b.
    void EmitSpan(const char* first, const char* last, uint8_t r, uint8_t g, uint8_t b) const
    {
        if (m_spans)
            m_spans->AddSpan(int32_t(first - m_textStart), int32_t(last - m_textStart - 1), ColourOf(r, g, b));
    }

private:
    ColourSpanList* m_spans = nullptr;
    const char* m_textStart = nullptr;
};
