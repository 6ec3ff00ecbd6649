#include "toolbox/codeeditor/CAsmFormatter.h"

#include "platform/win/DebugLog.h"

#include <string>

CAsmFormatter::CAsmFormatter(int architecture) : m_grammar(*this)
{
    SetImageTarget(architecture);
    ResetAsmFormatter();
}

int CAsmFormatter::Colour(std::string_view text, ColourSpanList& spans)
{
    const char* const first = text.data();
    const char* const last = first + text.size();
    m_emit.Begin(spans, first);
    ResetAsmFormatter();
    const char* stop = first;
    bool parsed = false;
    try {
        parsed = m_grammar.Parse(first, last, stop);
    } catch (...) {
        // Only running out of memory gets here: the text counts as not taken from its
        // start.
        stop = first;
    }
    ResetAsmFormatter();
    m_emit.End();
    if (!parsed) {
        try {
            const std::string line = "ASM Code Error near: " + std::string(stop, last) + "\r\n";
            OutputDebugStringA(line.c_str());
        } catch (...) {
            // The log line is left out rather than the result.
        }
        m_stopOffset = int(stop - first);
    }
    return m_stopOffset;
}
