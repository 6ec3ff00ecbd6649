#include "toolbox/codeeditor/CDspFormatter.h"

CDspFormatter::CDspFormatter() : m_grammar(*this) {}

int CDspFormatter::Colour(std::string_view text, ColourSpanList& spans)
{
    const char* const first = text.data();
    const char* const last = first + text.size();
    m_emit.Begin(spans, first);
    ResetParseState();
    m_stopOffset = -1;
    try {
        const char* stop = first;
        if (!m_grammar.Parse(first, last, stop))
            m_stopOffset = int(stop - first);
    } catch (...) {
        // Only running out of memory gets here; the text counts as not taken from the
        // item that was being read.
        m_stopOffset = GetItemStart() ? int(GetItemStart() - first) : 0;
    }
    ResetParseState();
    m_emit.End();
    return m_stopOffset;
}
