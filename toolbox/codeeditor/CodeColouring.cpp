/*
 * Colours DSP and assembler text up to its first NUL with the calling thread's formatter,
 * answering 0 to any exception.
 */
#include "toolbox/codeeditor/CodeColouring.h"

#include "toolbox/codeeditor/CAsmFormatter.h"
#include "toolbox/codeeditor/CDspFormatter.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace {

std::string_view UpToNul(const CString& text)
{
    const char* first = text.GetString();
    return std::string_view(first, std::strlen(first));
}

// One object per thread and Formatter type. Should its construction throw, the next call on that
// thread tries again.
template <class Formatter> Formatter& ThreadFormatter()
{
    thread_local const std::unique_ptr<Formatter> formatter = std::make_unique<Formatter>();
    return *formatter;
}

} // namespace

int ColourDspCode(const CString& text, ColourSpanList& spans)
{
    try {
        return ThreadFormatter<CDspFormatter>().Colour(UpToNul(text), spans);
    } catch (...) {
        // Building the grammar ran out of memory: nothing is taken.
        return 0;
    }
}

int ColourAsmCode(const CString& text, ColourSpanList& spans, int architecture)
{
    try {
        CAsmFormatter& formatter = ThreadFormatter<CAsmFormatter>();
        // The formatter outlives the call, so without this it would keep the previous call's
        // architecture.
        formatter.SetArchitecture(architecture);
        return formatter.Colour(UpToNul(text), spans);
    } catch (...) {
        return 0;
    }
}
