/*
 * Converts text in two independent steps, line ends and character set. Outgoing text has its line
 * ends reduced before the characters are converted, and incoming text gets "\r\n" after them.
 */
#include "platform/window/ClipboardText.h"

#include "platform/mfc/Cp1252.h"

namespace clipboard_text {

namespace {

// Turns "\r\n" and a lone '\r' each into one '\n'.
std::string BareLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string CrLfLineEnds(std::string_view text)
{
    // Reducing first keeps an existing "\r\n" from becoming "\r\r\n": "a\r\nb\nc" passes through
    // "a\nb\nc" to "a\r\nb\r\nc".
    const std::string bare = BareLineEnds(text);
    std::string out;
    out.reserve(bare.size() + bare.size() / 16);
    for (const char c : bare) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string ToServerUtf8(std::string_view cfText) { return cp1252::ToUtf8(BareLineEnds(cfText)); }

std::string ToServerLatin1(std::string_view cfText)
{
    std::string out;
    for (const char c : BareLineEnds(cfText)) {
        const char16_t unit = cp1252::ToUnicode(static_cast<unsigned char>(c));
        // The euro sign, byte 0x80, is U+20AC and so becomes '?'.
        out += unit <= 0xFF ? char(unit) : '?';
    }
    return out;
}

std::string FromServerUtf8(std::string_view utf8) { return CrLfLineEnds(cp1252::FromUtf8(utf8)); }

std::string FromServerLatin1(std::string_view latin1)
{
    std::u16string units;
    units.reserve(latin1.size());
    for (const char c : latin1)
        units += char16_t(static_cast<unsigned char>(c));
    return CrLfLineEnds(cp1252::FromUtf16(units));
}

} // namespace clipboard_text
