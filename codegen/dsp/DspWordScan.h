#pragma once
// The end of a word (letters, digits, "_") in the translator's parsers. A word is read at
// nearly every operand and statement, so the scan is put in line where it is used rather
// than called; the characters it takes are those the assembler's scanner takes.
#include "codegen/asm/AsmTextScan.h"

#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The characters a token may begin with where no blanks stand before it: above the space
// (as a signed character, so no byte past 127) and not the "/" a comment begins with.
inline constexpr std::array<bool, 256> kDspTokenLeads = [] {
    std::array<bool, 256> leads{};
    for (int c = 0; c < 256; ++c)
        leads[size_t(c)] = static_cast<signed char>(c) > ' ' && c != '/';
    return leads;
}();

[[gnu::always_inline]] inline bool IsDspTokenLead(char c)
{
    return kDspTokenLeads[static_cast<unsigned char>(c)];
}

// The end of the word that begins at p; where the text goes on far enough, sixteen
// characters are classed at once.
[[gnu::always_inline]] inline const char* DspWordEnd(const char* p, const char* last)
{
#if defined(__SSE2__)
    if (last - p >= 16) {
        // A byte is in [lo, hi] where it lies below -128 + (hi - lo) + 1 once lo is moved
        // to -128; letters are tested with case folded.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(char(0x80 - '0'))),
                                             _mm_set1_epi8(char(0x80 + 10)));
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(folded, _mm_set1_epi8(char(0x80 - 'a'))),
                                              _mm_set1_epi8(char(0x80 + 26)));
        const __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
        const unsigned word =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, letter), underscore)));
        const unsigned other = ~word & 0xFFFFu;
        if (other != 0)
            return p + __builtin_ctz(other);
        p += 16;
    }
#endif
    while (p != last && IsAsmWordChar(*p))
        ++p;
    return p;
}
