#pragma once
// Names to values, for the lookups that nearly every operand of the assembler makes (is
// this word a variable, a constant; which variable is it). The names are short words,
// so the table is open addressing over a power of two, hashed from the length and a few
// characters, and compared in line; a name entered twice keeps its first value.
#include "codegen/asm/image/AsmWordCompare.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

template <class Value> class AsmNameIndex {
public:
    // The value entered for `name`, or null.
    [[gnu::always_inline]] const Value* Find(std::string_view name) const
    {
        // Most words looked up in a table of constants are none of them.
        if (!(m_lengthsByFirst[FirstChar(name)] & LengthBit(name.size())))
            return nullptr;
        const Entry* entries = m_entries.data();
        for (size_t i = Slot(name);; i = (i + 1) & m_mask) {
            const Entry& entry = entries[i];
            if (entry.length == name.size() && SameCharacters(entry.name.data(), name.data(), name.size()))
                return &entry.value;
            if (!entry.used)
                return nullptr;
        }
    }

    // The same for a name at the start of a text of which `readable` characters may be
    // read: a short name is then compared with an entry's first characters all at once.
    [[gnu::always_inline]] const Value* FindInText(std::string_view name, size_t readable) const
    {
        const size_t n = name.size();
        if (n - 1 >= AsmPackedWord::kLongest || readable < AsmPackedWord::kLongest)
            return FindOutOfLine(name);
        if (!(m_lengthsByFirst[static_cast<unsigned char>(name[0])] & LengthBit(n)))
            return nullptr;
        const TextWord word(name.data(), n);
        const Entry* entries = m_entries.data();
        for (size_t i = Slot(name);; i = (i + 1) & m_mask) {
            const Entry& entry = entries[i];
            if (entry.length == n && word.Matches(entry.packed))
                return &entry.value;
            if (!entry.used)
                return nullptr;
        }
    }

    // The same, to change the value in place.
    Value* Find(std::string_view name)
    {
        return const_cast<Value*>(static_cast<const AsmNameIndex&>(*this).Find(name));
    }

    [[gnu::always_inline]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    // Some name entered is `word` or begins it.
    bool ContainsPrefixOf(std::string_view word) const
    {
        // The empty name, which begins every word, is kept with the first character 0.
        if ((m_lengthsByFirst[0] & LengthBit(0)) && Find(std::string_view()))
            return true;
        const uint32_t lengths = m_lengthsByFirst[FirstChar(word)];
        if (lengths == 0)
            return false;
        for (size_t length = 1; length <= word.size(); ++length) {
            if ((lengths & LengthBit(length)) && Find(word.substr(0, length)))
                return true;
        }
        return false;
    }

    // Enters `name` unless it is in already; false then, and its first value stays.
    bool Insert(std::string_view name, Value value)
    {
        if (Find(name))
            return false;
        Add(name, std::move(value));
        return true;
    }

    // The value of `name`, entered with `value` where the name is not in yet: one lookup.
    Value& FindOrInsert(std::string_view name, Value value)
    {
        if (Value* known = Find(name))
            return *known;
        return Add(name, std::move(value));
    }

    // Empty; the table keeps its room, and each entry the room of its name's characters
    // (a free entry's name is never read). Only the first characters of the names held
    // have length bits to take back.
    void Clear()
    {
        if (m_count == 0)
            return;
        for (Entry& entry : m_entries) {
            if (!entry.used)
                continue;
            entry.used = false;
            entry.length = kFree;
            m_lengthsByFirst[FirstChar(entry.name)] = 0;
        }
        m_count = 0;
    }

    size_t Size() const { return m_count; }

private:
    struct Entry {
        AsmPackedWord packed; // of the name's first characters
        // The name's length; the length of none (never that of a name read from a
        // text) while the entry is free.
        size_t length = kFree;
        bool used = false;
        Value value{};
        std::string name;
    };
    static constexpr size_t kFree = ~size_t(0);

    // The first characters of a name read from a text, where sixteen may be read, to
    // compare with an entry's packed characters: as one vector where the target has one.
    class TextWord {
    public:
        TextWord(const char* text, size_t n)
#if defined(__SSE2__)
            : m_text(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text))), m_mask((1u << n) - 1)
#else
            : m_packed(AsmPackedWord::OfText(std::string_view(text, n)))
#endif
        {
        }
        // The entry's name, of this name's length, has the same characters.
        bool Matches(const AsmPackedWord& packed) const
        {
#if defined(__SSE2__)
            const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&packed));
            const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m_text, stored)));
            return (same & m_mask) == m_mask;
#else
            return packed == m_packed;
#endif
        }

    private:
#if defined(__SSE2__)
        __m128i m_text;
        unsigned m_mask;
#else
        AsmPackedWord m_packed;
#endif
    };

    static size_t FirstChar(std::string_view name)
    {
        return name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    }
    static uint32_t LengthBit(size_t length) { return uint32_t(1) << (length < 31 ? length : 31); }

    // The name's first and last characters (eight of each, or four, or for the shortest
    // names each one) and its length, mixed by multiplication: read as a few whole
    // machine words, since nearly every operand's name is hashed. A place is taken from
    // the top bits, where every character has moved.
    [[gnu::always_inline]] static uint64_t Hash(std::string_view name)
    {
        const size_t n = name.size();
        const char* p = name.data();
        uint64_t key = 0;
        if (n >= 8) {
            key = Load<uint64_t>(p) * 0xC2B2AE3D27D4EB4Full + Load<uint64_t>(p + n - 8);
        } else if (n >= 4) {
            key = uint64_t(Load<uint32_t>(p)) | uint64_t(Load<uint32_t>(p + n - 4)) << 32;
        } else if (n > 0) {
            const auto at = [p](size_t i) { return uint64_t(static_cast<unsigned char>(p[i])); };
            key = at(0) | at(n / 2) << 8 | at(n - 1) << 16;
        }
        return (key ^ uint64_t(n) << 56) * 0x9E3779B97F4A7C15ull;
    }

    [[gnu::always_inline]] size_t Slot(std::string_view name) const { return size_t(Hash(name) >> m_shift); }

    // The `n` characters at `a` and at `b` are the same: compared as the hash reads them,
    // a few whole machine words from both ends.
    [[gnu::always_inline]] static bool SameCharacters(const char* a, const char* b, size_t n)
    {
        if (n >= 8) {
            for (size_t i = 0; i + 8 < n; i += 8) {
                if (Load<uint64_t>(a + i) != Load<uint64_t>(b + i))
                    return false;
            }
            return Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
        }
        if (n >= 4)
            return Load<uint32_t>(a) == Load<uint32_t>(b) && Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }

    template <class Word> static Word Load(const char* p)
    {
        Word word;
        __builtin_memcpy(&word, p, sizeof word);
        return word;
    }

    // Names that the text path does not take.
    [[gnu::noinline]] const Value* FindOutOfLine(std::string_view name) const { return Find(name); }

    Value& Add(std::string_view name, Value value)
    {
        if ((m_count + 1) * 2 > m_entries.size())
            Grow();
        Entry& entry = Place(name, std::move(value));
        m_lengthsByFirst[FirstChar(name)] |= LengthBit(name.size());
        ++m_count;
        return entry.value;
    }

    // A cleared table is mostly filled again with the same names in the same order, so a
    // name lands where it stood and keeps that entry's room for its characters.
    Entry& Place(std::string_view name, Value value)
    {
        size_t i = Slot(name);
        while (m_entries[i].used)
            i = (i + 1) & m_mask;
        Entry& entry = m_entries[i];
        // A free entry keeps the characters of the name it last held, and its packed
        // form: most often that same name.
        if (entry.name.size() != name.size() || !SameCharacters(entry.name.data(), name.data(), name.size())) {
            entry.packed = AsmPackedWord::Of(name);
            entry.name.assign(name.data(), name.size());
        }
        entry.length = name.size();
        entry.value = std::move(value);
        entry.used = true;
        return entry;
    }

    void Grow()
    {
        std::vector<Entry> old = std::exchange(m_entries, std::vector<Entry>(m_entries.empty() ? 64 : m_entries.size() * 2));
        m_mask = m_entries.size() - 1;
        m_shift = 64 - std::countr_zero(m_entries.size());
        for (Entry& entry : old) {
            if (entry.used)
                Place(entry.name, std::move(entry.value));
        }
    }

    std::vector<Entry> m_entries; // a power of two in size, or empty
    size_t m_mask = 0;            // its size less one
    int m_shift = 63;             // 64 less the bits of a place
    size_t m_count = 0;
    // For each first character, a bit for each length of the names that begin with it
    // (31 and longer share one); none is set while the table is empty.
    std::array<uint32_t, 256> m_lengthsByFirst{};
};
