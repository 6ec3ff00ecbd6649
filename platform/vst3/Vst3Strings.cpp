/*
 * Converts text between UTF-16 and UTF-8 and moves it in and out of fixed-size fields. Both
 * conversions pass through whole code points: one joins surrogate pairs and writes bytes, the
 * other decodes bytes and splits large values into pairs. Bad input does not stop a conversion,
 * which puts in a replacement character and goes on. Capacities count characters, not bytes.
 */
#include "platform/vst3/Vst3Strings.h"

#include <algorithm>

namespace vst3 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16 c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16 c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16>(c);
        return;
    }
    // Leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, which gives 0xD83D and 0xDE00.
    c -= 0x10000;
    out += static_cast<char16>(0xD800 | (c >> 10));
    out += static_cast<char16>(0xDC00 | (c & 0x3FF));
}

// The lead bytes of multi-byte UTF-8 sequences: the bits that mark them, the count of
// continuation bytes and the smallest value each may encode (smaller ones are overlong).
struct Utf8Lead {
    unsigned char mask;
    unsigned char marker;
    int continuations;
    char32_t minimum;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
};

// One code point from UTF-8 at text[i], advancing i; overlong forms, surrogates and
// values past U+10FFFF are invalid.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    for (const Utf8Lead& form : kUtf8Leads) {
        if ((lead & form.mask) != form.marker)
            continue;
        char32_t c = lead & static_cast<unsigned char>(~form.mask);
        for (int k = 0; k < form.continuations; ++k) {
            // The byte that breaks a sequence is not consumed, so it is decoded afresh by the next
            // call: E2 82 41 gives one U+FFFD and then 'A'.
            if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
                return kReplacement;
            c = (c << 6) | (byte(i++) & 0x3F);
        }
        if (c < form.minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return kReplacement;
        return c;
    }
    // A stray continuation byte or a lead of 0xF8 and above matches no form and costs one byte and
    // one U+FFFD.
    return kReplacement;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16 c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // The loop has no increment of its own; it ends because DecodeUtf8 consumes at least the lead
    // byte on each call.
    for (size_t i = 0; i < text.size();)
        AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

std::u16string_view FieldText(const char16* field, size_t capacity)
{
    const char16* end = std::find(field, field + capacity, u'\0');
    return std::u16string_view(field, size_t(end - field));
}

void CopyText(char16* field, size_t capacity, std::u16string_view text)
{
    // capacity must be at least 1, since 0 - 1 wraps to the largest size_t and nothing would be
    // cut.
    size_t length = std::min(text.size(), capacity - 1);
    // Only a cut can split a pair: with capacity 4, "ab" plus a pair is cut to 3 and then to 2. A
    // lone high surrogate ending an uncut text is copied as it is.
    if (length > 0 && length < text.size() && IsHighSurrogate(text[length - 1]))
        --length;
    std::copy_n(text.data(), length, field);
    std::fill(field + length, field + capacity, u'\0');
}

void CopyText(char* field, size_t capacity, std::string_view text)
{
    const size_t length = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), length, field);
    std::fill(field + length, field + capacity, '\0');
}

std::string UidToString(const char* id)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Plain char may be signed, and a negative value would index before kDigits.
        const auto b = static_cast<unsigned char>(id[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

} // namespace vst3
