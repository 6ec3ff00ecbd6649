#pragma once
// The set behind the code languages' Spirit symbol tables of declared names (variables,
// constants, arrays). Spirit's own set is a tree with a node for every character, and
// these tables are emptied and filled again for every text: one allocation a character,
// and as many frees. This set keeps the names in a hashed index instead and answers as
// the tree does: the longest name of the set that begins the input. Like the tree it
// holds no empty name and none with a null character, so a null in the input ends every
// match, as it does there. A name added again keeps the data it was first added with.
#include "codegen/asm/AsmNameIndex.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <type_traits>

template <class T, class CharT = char> class AsmSymbolSet {
    static_assert(std::is_same_v<CharT, char>, "the code languages' texts are narrow");

public:
    struct search_info {
        T* data;
        std::size_t length;
    };

    template <class IteratorT> T* add(IteratorT first, IteratorT const& last, T const& data)
    {
        if (first == last)
            return nullptr;
        const std::string_view name(&*first, std::size_t(last - first));
        if (name.find('\0') != std::string_view::npos)
            return nullptr;
        if (const std::size_t* known = m_index.Find(name))
            return &m_data[*known];
        m_index.Insert(name, m_data.size());
        m_data.push_back(data);
        m_lengths[Byte(name[0])] |= LengthBit(name.size());
        if (name.size() > m_longest)
            m_longest = name.size();
        return &m_data.back();
    }

    // The scanner does not skip: Spirit's symbols parser reads a name as a lexeme.
    template <class ScannerT> search_info find(ScannerT const& scan) const
    {
        using Iterator = typename ScannerT::iterator_t;
        static_assert(std::is_pointer_v<Iterator>, "names are read from contiguous text");
        if (scan.at_end())
            return {nullptr, 0};
        const CharT* first = scan.first;
        const std::uint64_t lengths = m_lengths[Byte(*first)];
        if (lengths == 0)
            return {nullptr, 0};
        // No name of this first character is longer than its longest length.
        const std::size_t most =
            (lengths >> kLongBit) ? m_longest : std::size_t(std::bit_width(lengths)) - 1;
        const std::size_t room = std::size_t(scan.last - first);
        const std::size_t available = most < room ? most : room;
        for (std::size_t length = available; length > 0; --length) {
            if (length < kLongBit) {
                // Straight to the longest length up to here that the set holds names of.
                const std::uint64_t held = lengths & ((LengthBit(length) << 1) - 1);
                length = held == 0 ? 0 : std::size_t(std::bit_width(held)) - 1;
                if (length == 0)
                    break;
            } else if (!(lengths & LengthBit(kLongBit))) {
                length = kLongBit; // no long names: on to the shorter ones
                continue;
            }
            if (const std::size_t* known = m_index.Find(std::string_view(first, length))) {
                scan.first = first + length;
                return {&m_data[*known], length};
            }
        }
        return {nullptr, 0};
    }

private:
    // Lengths from kLongBit on share the last bit.
    static constexpr std::size_t kLongBit = 63;

    static std::size_t Byte(CharT c) { return static_cast<unsigned char>(c); }
    static std::uint64_t LengthBit(std::size_t length)
    {
        return std::uint64_t(1) << (length < kLongBit ? length : kLongBit);
    }

    AsmNameIndex<std::size_t> m_index;        // a name to its place in m_data
    mutable std::deque<T> m_data;             // stays in place as names are added
    std::array<std::uint64_t, 256> m_lengths{}; // per first character, the lengths held
    std::size_t m_longest = 0;
};
