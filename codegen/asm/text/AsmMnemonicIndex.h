#pragma once
// Mnemonic to its run of rows of the instruction table. Every statement looks its first
// word up here, so a word is packed into two machine words (its characters, zero beyond
// its end: no word character is zero), hashed from them, and found by open addressing
// with one comparison of the packed words for each probe. The index of the table is
// built while compiling.
#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/text/AsmTextScan.h"
#include "codegen/asm/image/AsmWordCompare.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class AsmMnemonicIndex {
public:
    // `table` holds the rows of each mnemonic together.
    constexpr explicit AsmMnemonicIndex(std::span<const AsmInstruction> table)
    {
        const AsmInstruction* first = table.data();
        const AsmInstruction* end = table.data() + table.size();
        for (const AsmInstruction* row = first; row != end; ++row) {
            const bool last = row + 1 == end || std::string_view(row[1].mnemonic) != row->mnemonic;
            if (last) {
                Enter(first->mnemonic, std::span<const AsmInstruction>(first, row + 1));
                first = row + 1;
            }
        }
    }

    std::span<const AsmInstruction> Find(std::string_view word) const { return Find(word, word.size()); }

    // The same, where `readable` characters from the word's start may be read (its own
    // and those of the text after it).
    [[gnu::always_inline]] std::span<const AsmInstruction> Find(std::string_view word, size_t readable) const
    {
        if (word.empty() || word.size() > AsmPackedWord::kLongest)
            return {};
        return FindPacked(readable >= AsmPackedWord::kLongest ? AsmPackedWord::OfText(word) : AsmPackedWord::Of(word));
    }

    // The rows of the word packed as `key` (of one to kLongest characters).
    [[gnu::always_inline]] std::span<const AsmInstruction> FindPacked(const AsmPackedWord& key) const
    {
        for (size_t i = Slot(key);; i = (i + 1) & kMask) {
            const Entry& entry = m_entries[i];
            if (entry.key == key)
                return std::span<const AsmInstruction>(entry.rows, entry.count);
            if (entry.count == 0)
                return {};
        }
    }

private:
    static constexpr size_t kSize = 1024; // a power of two, over four times the mnemonics
    static constexpr size_t kMask = kSize - 1;

    struct Entry {
        AsmPackedWord key; // no word character is zero: a free entry's key is no word's
        const AsmInstruction* rows = nullptr;
        size_t count = 0; // 0: a free entry
    };

    static constexpr size_t Slot(const AsmPackedWord& key)
    {
        const uint64_t h = (key.low ^ (key.high * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 54) & kMask;
    }

    constexpr void Enter(std::string_view mnemonic, std::span<const AsmInstruction> rows)
    {
        if (mnemonic.empty() || mnemonic.size() > AsmPackedWord::kLongest || rows.empty())
            throw "a mnemonic the index cannot hold";
        const AsmPackedWord key = AsmPackedWord::Of(mnemonic);
        size_t i = Slot(key);
        while (m_entries[i].count != 0)
            i = (i + 1) & kMask;
        m_entries[i] = {key, rows.data(), rows.size()};
    }

    std::array<Entry, kSize> m_entries{};
};

// The index of the whole instruction table.
extern const AsmMnemonicIndex kAsmMnemonicIndex;

// The rows of the word [first, end) of a text that ends at `last`; empty for a word that is
// no mnemonic.
inline std::span<const AsmInstruction> FindAsmMnemonicIn(const char* first, const char* end, const char* last)
{
    return kAsmMnemonicIndex.Find(std::string_view(first, size_t(end - first)), size_t(last - first));
}

// The rows of the word (letters, digits, "_") that begins at `first` of a text that ends
// at `last`, with `end` set to where the word ends. Every statement's first word is
// scanned and looked up: where sixteen characters may be read, the word is classed and
// packed from the same characters at once.
[[gnu::always_inline]] inline std::span<const AsmInstruction> FindAsmMnemonicAt(const char* first, const char* last,
                                                                                const char*& end)
{
    const char* p = first;
#if defined(__SSE2__)
    if (last - first >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        const unsigned word = AsmWordCharBits(v);
        const unsigned other = ~word & 0xFFFFu;
        if (other != 0) {
            const size_t n = size_t(__builtin_ctz(other));
            end = first + n;
            if (n == 0)
                return {};
            // Packed as AsmPackedWord::OfText packs it: the word's characters kept, the rest
            // zero, with a mask of n bytes read from sixteen of all ones and sixteen zeros.
            static constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            const __m128i kept =
                _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - n)));
            uint64_t words[2];
            static_assert(sizeof words == sizeof kept);
            __builtin_memcpy(words, &kept, sizeof words);
            return kAsmMnemonicIndex.FindPacked(AsmPackedWord{words[0], words[1]});
        }
        p += 16;
    }
#endif
    while (p != last && IsAsmWordChar(*p))
        ++p;
    end = p;
    return FindAsmMnemonicIn(first, p, last);
}
