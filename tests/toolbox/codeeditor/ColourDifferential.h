#pragma once
// The colourers against the translator and the assembler they share their grammars with:
// on any bytes, the colouring's result is where the translator's or the assembler's parse
// stops (-1 where it takes the whole text), every span lies in the text, and the runs of
// every line cover it exactly. Each check answers what it found wrong, empty when nothing.
// The fuzz targets and the seed test run the same checks.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/dsp/TranslateDspCode.h"
#include "platform/win/DebugLog.h"
#include "tests/toolbox/codeeditor/ColourLines.h"
#include "toolbox/codeeditor/CodeColouring.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace colour_differential {

// Both colourers, like the translator and the assembler as the editor hands them a text,
// read up to the first NUL.
inline std::string_view UpToNul(std::string_view bytes)
{
    return bytes.substr(0, std::min(bytes.size(), bytes.find('\0')));
}

inline std::string Where(int result, int expected)
{
    return "colouring gave " + std::to_string(result) + ", the parse stopped at " + std::to_string(expected);
}

// Spans inside the text; each line's runs from column 0 to the line's end, one after another.
inline std::string CheckSpansAndRuns(std::string_view text, const ColourSpanList& spans)
{
    for (const ColourSpan& span : spans) {
        if (span.First < 0 || span.Last >= int(text.size()) || span.First > span.Last)
            return "span " + std::to_string(span.First) + ".." + std::to_string(span.Last) + " outside the text";
    }
    const std::vector<LineRuns> lines = LinesOf(text, spans);
    if (LinesAtOnceOf(text, spans) != lines)
        return "the lines sliced at once differ from the lines sliced one by one";
    size_t start = 0;
    for (const LineRuns& runs : lines) {
        const size_t end = std::min(text.find('\r', start), text.size());
        int column = 0;
        for (const ColourSpan& run : runs) {
            if (run.First != column || run.Last < run.First)
                return "runs of the line at " + std::to_string(start) + " do not follow each other";
            column = run.Last + 1;
        }
        if (size_t(column) != end - start)
            return "runs of the line at " + std::to_string(start) + " do not cover it";
        start = end + 2;
    }
    return {};
}

// The debug log's lines while it lives.
class LogCapture {
public:
    LogCapture() : m_previous(SetDebugLogHook([this](const char* text) { m_lines.emplace_back(text); })) {}
    ~LogCapture() { SetDebugLogHook(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Holds(std::string_view prefix) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }

private:
    std::vector<std::string> m_lines;
    DebugLogHook m_previous;
};

inline std::string CheckDsp(std::string_view bytes)
{
    const std::string text(UpToNul(bytes));
    const CString code(text.data(), int(text.size()));
    ColourSpanList spans;
    const int result = ColourDspCode(code, spans);
    const DspTranslation translation = TranslateDspCode(code);
    // A translation that fails with a message failed past the grammar: its stop says
    // nothing of where the grammar stops.
    if (translation.ok && result != -1)
        return Where(result, -1);
    if (!translation.ok && translation.message.IsEmpty() && result != translation.errorPosition)
        return Where(result, translation.errorPosition);
    return CheckSpansAndRuns(text, spans);
}

inline std::string CheckAsm(std::string_view bytes, int architecture)
{
    const std::string text(UpToNul(bytes));
    const CString code(text.data(), int(text.size()));
    ColourSpanList spans;
    int result = 0;
    std::vector<std::string> colourLog;
    {
        const LogCapture log;
        result = ColourAsmCode(code, spans, architecture);
        colourLog = log.Lines();
    }
    const std::vector<std::string> expectedLog =
        result < 0 ? std::vector<std::string>()
                   : std::vector<std::string>{"ASM Code Error near: " + text.substr(size_t(result)) + "\r\n"};
    if (colourLog != expectedLog)
        return "colouring's debug log is not the one line of the rest of the text";
    int position = -1;
    bool ok = false;
    bool undefinedLabel = false;
    bool stoppedParsing = false;
    {
        const LogCapture log;
        ok = !AssembleCode(code, architecture, &position)->IsFailed();
        undefinedLabel = log.Holds("ASM Code Error: undefined label");
        stoppedParsing = log.Holds("ASM Code Error near: ");
    }
    // A jump to a label its section does not define fails the assembly after a whole
    // parse; a failure of the encoders (a message of their own) says nothing of the parse.
    if ((ok || undefinedLabel) && result != -1)
        return Where(result, -1);
    if (!ok && !undefinedLabel && stoppedParsing && position >= 0 && result != position)
        return Where(result, position);
    return CheckSpansAndRuns(text, spans);
}

} // namespace colour_differential
