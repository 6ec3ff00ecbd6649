#pragma once
// Comparing the short words of the code languages (names, mnemonics, registers). Kept
// apart from the text scanning so that headers which only compare words bring in no C
// string functions.
#include <cstddef>
#include <string_view>

// Short words, compared in line: a call of memcmp for each would cost more.
inline bool SameShortWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}
