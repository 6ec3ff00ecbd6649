#pragma once
// The end of a word (letters, digits, "_") in the translator's parsers. A word is read at
// nearly every operand and statement, so the scan is put in line where it is used rather
// than called; the characters it takes are those the assembler's scanner takes.
#include "codegen/asm/text/AsmTextScan.h"

#include <array>
#include <cstddef>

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

// The end of the word that begins at p, always in line.
[[gnu::always_inline]] inline const char* DspWordEnd(const char* p, const char* last)
{
    return AsmWordEndInLine(p, last);
}
