#pragma once
// Comparing the short words of the code languages (names, mnemonics, registers). Kept
// apart from the text scanning so that headers which only compare words bring in no C
// string functions.
#include <cstddef>
#include <cstdint>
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

// A word of up to sixteen characters as two machine words: its characters in order, zero
// beyond its end. Two words of one length are equal exactly when their packed forms are.
struct AsmPackedWord {
    uint64_t low = 0;
    uint64_t high = 0;

    static constexpr size_t kLongest = 16;

    // One character at a time (also while compiling); `word` holds at most kLongest.
    static constexpr AsmPackedWord Of(std::string_view word)
    {
        AsmPackedWord packed;
        const size_t n = word.size() < kLongest ? word.size() : kLongest;
        for (size_t i = 0; i < n && i < 8; ++i)
            packed.low |= uint64_t(static_cast<unsigned char>(word[i])) << (8 * i);
        for (size_t i = 8; i < n; ++i)
            packed.high |= uint64_t(static_cast<unsigned char>(word[i])) << (8 * (i - 8));
        return packed;
    }

    // The same with two loads and masks, for a word of at most kLongest characters at
    // the start of a text of which kLongest characters may be read.
    static AsmPackedWord OfText(std::string_view word)
    {
        const size_t n = word.size();
        uint64_t low = 0;
        uint64_t high = 0;
        __builtin_memcpy(&low, word.data(), 8);
        __builtin_memcpy(&high, word.data() + 8, 8);
        const auto keep = [](size_t bytes) { return bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * bytes)) - 1; };
        return {low & keep(n), n > 8 ? high & keep(n - 8) : 0};
    }

    friend constexpr bool operator==(const AsmPackedWord& a, const AsmPackedWord& b)
    {
        return a.low == b.low && a.high == b.high;
    }
};
