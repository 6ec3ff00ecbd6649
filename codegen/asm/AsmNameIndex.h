#pragma once
// Names to values, for the lookups that nearly every operand of the assembler makes (is
// this word a variable, a constant; which variable is it). The names are short words,
// so the table is open addressing over a power of two, hashed from the length and a few
// characters, and compared in line; a name entered twice keeps its first value.
#include "codegen/asm/AsmWordCompare.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class Value> class AsmNameIndex {
public:
    // The value entered for `name`, or null.
    [[gnu::always_inline]] const Value* Find(std::string_view name) const
    {
        // Most words looked up in a table of constants are none of them.
        if (!(m_lengthsByFirst[FirstChar(name)] & LengthBit(name.size())))
            return nullptr;
        const Entry* entries = m_entries.data();
        for (size_t i = Hash(name) & m_mask;; i = (i + 1) & m_mask) {
            const Entry& entry = entries[i];
            if (!entry.used)
                return nullptr;
            if (SameShortWord(entry.name, name))
                return &entry.value;
        }
    }

    // The same for a name at the start of a text of which `readable` characters may be
    // read: a short name is then compared as two machine words.
    [[gnu::always_inline]] const Value* FindInText(std::string_view name, size_t readable) const
    {
        if (name.size() > AsmPackedWord::kLongest || readable < AsmPackedWord::kLongest)
            return Find(name);
        if (!(m_lengthsByFirst[FirstChar(name)] & LengthBit(name.size())))
            return nullptr;
        const AsmPackedWord packed = AsmPackedWord::OfText(name);
        const Entry* entries = m_entries.data();
        for (size_t i = Hash(name) & m_mask;; i = (i + 1) & m_mask) {
            const Entry& entry = entries[i];
            if (!entry.used)
                return nullptr;
            if (entry.packed == packed && entry.name.size() == name.size())
                return &entry.value;
        }
    }

    // The same, to change the value in place.
    Value* Find(std::string_view name)
    {
        return const_cast<Value*>(static_cast<const AsmNameIndex&>(*this).Find(name));
    }

    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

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
        if ((m_count + 1) * 2 > m_entries.size())
            Grow();
        Place(std::string(name), std::move(value));
        m_lengthsByFirst[FirstChar(name)] |= LengthBit(name.size());
        ++m_count;
        return true;
    }

    // Empty; the table keeps its room.
    void Clear()
    {
        for (Entry& entry : m_entries) {
            entry.used = false;
            entry.name.clear();
        }
        m_lengthsByFirst.fill(0);
        m_count = 0;
    }

    size_t Size() const { return m_count; }

private:
    struct Entry {
        std::string name;
        AsmPackedWord packed; // of the name's first characters
        Value value{};
        bool used = false;
    };

    static size_t FirstChar(std::string_view name)
    {
        return name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    }
    static uint32_t LengthBit(size_t length) { return uint32_t(1) << (length < 31 ? length : 31); }

    // The length, the two first and the two last characters, mixed by one multiplication:
    // the names of one text mostly differ there (and a name of a few characters is all
    // of them).
    static size_t Hash(std::string_view name)
    {
        const size_t n = name.size();
        uint64_t h = n;
        if (n > 0) {
            const auto at = [&](size_t i) { return uint64_t(static_cast<unsigned char>(name[i])); };
            h = h << 32 | at(0) << 24 | at(n / 2) << 16 | at(n - 1) << 8 | at(n > 1 ? n - 2 : 0);
        }
        h *= 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32);
    }

    void Place(std::string name, Value value)
    {
        size_t i = Hash(name) & m_mask;
        while (m_entries[i].used)
            i = (i + 1) & m_mask;
        m_entries[i].packed = AsmPackedWord::Of(name);
        m_entries[i].name = std::move(name);
        m_entries[i].value = std::move(value);
        m_entries[i].used = true;
    }

    void Grow()
    {
        std::vector<Entry> old = std::exchange(m_entries, std::vector<Entry>(m_entries.empty() ? 64 : m_entries.size() * 2));
        m_mask = m_entries.size() - 1;
        for (Entry& entry : old) {
            if (entry.used)
                Place(std::move(entry.name), std::move(entry.value));
        }
    }

    std::vector<Entry> m_entries; // a power of two in size, or empty
    size_t m_mask = 0;            // its size less one
    size_t m_count = 0;
    // For each first character, a bit for each length of the names that begin with it
    // (31 and longer share one); none is set while the table is empty.
    std::array<uint32_t, 256> m_lengthsByFirst{};
};
