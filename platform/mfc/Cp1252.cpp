/*
 * Converts text between Windows-1252 bytes and UTF-8 or UTF-16. Decoding widens each byte with
 * ToUnicode. Encoding first reduces the input to code points and passes each one to FromUnicode,
 * so both directions share one table. Nothing is kept between calls, and the CString functions at
 * the end only wrap these conversions.
 */
#include "platform/mfc/Cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// Code points of the bytes 0x80 .. 0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

constexpr char kUnmappable = '?';

// Three bytes are the longest form needed, as the callers pass ToUnicode's results, which end at
// U+2122. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i past it, or past its longest
// valid beginning when it is malformed (answering U+FFFD).
char32_t NextUtf8(std::string_view text, size_t& i)
{
    unsigned char lead = (unsigned char)text[i++];
    if (lead < 0x80)
        return lead;
    int more;
    char32_t c;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        // After E0 a second byte below A0 would spell a value under 0x800, which has a shorter
        // form. F0 with its limit of 90 is the same case for values under 0x10000.
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90;
        // A second byte above 8F would pass U+10FFFF, the last code point.
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return 0xFFFD;
    }
    // The narrowed range holds for the second byte only, so the loop step widens it again.
    for (int k = 0; k < more; ++k, lo = 0x80, hi = 0xBF) {
        if (i >= text.size())
            return 0xFFFD;
        unsigned char b = (unsigned char)text[i];
        // The offending byte is not consumed and is read next as a lead: E2 82 41 gives U+FFFD,
        // then 'A'.
        if (b < lo || b > hi)
            return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    return c;
}

} // namespace

char16_t ToUnicode(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kHigh[byte - 0x80] : char16_t(byte);
}

unsigned char FromUnicode(char32_t codePoint)
{
    // 0x80 to 0x9F must go through the table: U+0081 is found at index 1 and gives byte 0x81,
    // while U+0080 is not found and gives '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return (unsigned char)codePoint;
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == codePoint)
            return (unsigned char)(0x80 + i);
    }
    return kUnmappable;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += ToUnicode((unsigned char)c);
    return out;
}

std::string ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, ToUnicode((unsigned char)c));
    return out;
}

std::string FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        bool high = u >= 0xD800 && u <= 0xDBFF;
        // Here u stays the high half, which the table lacks, so the pair yields one '?'. A lone
        // half takes the same path without the skip.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i; // a pair is one character beyond the code page
        out += char(FromUnicode(u));
    }
    return out;
}

std::string FromUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // NextUtf8 consumes at least the lead byte, so the loop ends on malformed text too.
    for (size_t i = 0; i < text.size();)
        out += char(FromUnicode(NextUtf8(text, i)));
    return out;
}

} // namespace cp1252

namespace {

std::string_view View(const CString& text)
{
    return {text.GetString(), size_t(text.GetLength())};
}

CString FromBytes(const std::string& bytes)
{
    return CString(bytes.data(), int(bytes.size()));
}

} // namespace

std::u16string CStringToUtf16(const CString& text)
{
    return cp1252::ToUtf16(View(text));
}

std::string CStringToUtf8(const CString& text)
{
    return cp1252::ToUtf8(View(text));
}

CString Utf16ToCString(std::u16string_view text)
{
    return FromBytes(cp1252::FromUtf16(text));
}

CString Utf8ToCString(std::string_view text)
{
    return FromBytes(cp1252::FromUtf8(text));
}
