#pragma once
// Scanning the text of the code languages: what stands between tokens, and words.
#include "codegen/asm/image/AsmWordCompare.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The class of every character, looked up rather than compared range by range: words
// are scanned a character at a time at almost every token.
enum AsmCharClass : unsigned char { kAsmWordChar = 1, kAsmNameLead = 2 };

inline constexpr std::array<unsigned char, 256> kAsmCharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        classes[size_t(c)] = (letter || digit ? kAsmWordChar : 0) | (letter ? kAsmNameLead : 0);
    }
    return classes;
}();

// Letters, digits and "_".
inline bool IsAsmWordChar(char c)
{
    return (kAsmCharClasses[static_cast<unsigned char>(c)] & kAsmWordChar) != 0;
}

// Letters and "_": what a name begins with.
inline bool IsAsmNameStart(char c)
{
    return (kAsmCharClasses[static_cast<unsigned char>(c)] & kAsmNameLead) != 0;
}

#if defined(__SSE2__)
// One bit for each of the sixteen characters of `v` that is a word character. A byte is
// in [lo, hi] where it lies below -128 + (hi - lo) + 1 once lo is moved to -128; letters
// are tested with case folded.
[[gnu::always_inline]] inline unsigned AsmWordCharBits(__m128i v)
{
    const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(char(0x80 - '0'))),
                                         _mm_set1_epi8(char(0x80 + 10)));
    const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(folded, _mm_set1_epi8(char(0x80 - 'a'))),
                                          _mm_set1_epi8(char(0x80 + 26)));
    const __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, letter), underscore)));
}
#endif

// The end of the word (letters, digits, "_") that begins at p, put in line where a
// parser reads a word at nearly every token; where the text goes on far enough, sixteen
// characters are classed at once.
[[gnu::always_inline]] inline const char* AsmWordEndInLine(const char* p, const char* last)
{
#if defined(__SSE2__)
    if (last - p >= 16) {
        const unsigned other = ~AsmWordCharBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) & 0xFFFFu;
        if (other != 0)
            return p + __builtin_ctz(other);
        p += 16;
    }
#endif
    while (p != last && IsAsmWordChar(*p))
        ++p;
    return p;
}

// The same, left to the compiler to call or put in line.
inline const char* AsmWordEnd(const char* p, const char* last)
{
    return AsmWordEndInLine(p, last);
}

// White space, "//" comments to the end of the line (a line feed, and with
// kReturnEndsLine a carriage return too), and "/*" comments to the next "*/" (not
// nested; one without its end is not skipped). Returns the position after them.
template <bool kReturnEndsLine> const char* SkipBlanksFrom(const char* p, const char* last)
{
    while (p != last) {
        const char c = *p;
        // Tab, line feed, vertical tab, form feed and carriage return are 9 to 13.
        if (c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t') {
            ++p;
        } else if (c == '/' && p + 1 != last && p[1] == '/') {
            p += 2;
            if constexpr (!kReturnEndsLine) {
                const void* feed = std::memchr(p, '\n', size_t(last - p));
                p = feed ? static_cast<const char*>(feed) : last;
            } else {
                while (p != last && *p != '\n' && *p != '\r')
                    ++p;
            }
        } else if (c == '/' && p + 1 != last && p[1] == '*') {
            const char* q = p + 2;
            while (q != last && !(*q == '*' && q + 1 != last && q[1] == '/'))
                ++q;
            if (q == last)
                break; // an open block comment stays in the text, where nothing takes it
            p = q + 2;
        } else {
            break;
        }
    }
    return p;
}

// Parsers skip before nearly every token they try, mostly where nothing is to skip.
// Most often nothing is to skip, and next most often one space.
template <bool kReturnEndsLine> [[gnu::always_inline]] inline const char* SkipBlanksInLine(const char* p, const char* last)
{
    if (p != last && *p > ' ' && *p != '/')
        return p;
    if (p != last && *p == ' ' && p + 1 != last && p[1] > ' ' && p[1] != '/')
        return p + 1;
    return SkipBlanksFrom<kReturnEndsLine>(p, last);
}

// The same, left to the compiler to put in line or not.
template <bool kReturnEndsLine> inline const char* SkipBlanks(const char* p, const char* last)
{
    return SkipBlanksInLine<kReturnEndsLine>(p, last);
}
