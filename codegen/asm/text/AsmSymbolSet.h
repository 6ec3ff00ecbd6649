#pragma once
// The set behind the assembler's Spirit symbol tables of declared names (variables and
// constants). Spirit's own set is a tree with a node for every character, and these
// tables are emptied and filled again for every text, predefined names included: one
// allocation a character, and as many frees. This set keeps the names in a hashed index
// instead and answers as the tree does: the longest name of the set that begins the
// input. Like the tree it holds no empty name and none with a null character, so a null
// in the input ends every match, as it does there. A name added again keeps the data it
// was first added with. (The DSP language's tables keep the tree: they hold a few names
// a text, and its predefined names are entered once.)
//
// Most texts never search these tables (the statement parsers look names up in indexes
// of their own), while every text enters its names and the predefined ones: a name
// added is only written down, and the names written down enter the index, in the order
// they were added, when the set is next searched or copied.
#include "codegen/asm/image/AsmNameIndex.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <class T, class CharT = char> class AsmSymbolSet {
    static_assert(std::is_same_v<CharT, char>, "the code languages' texts are narrow");

public:
    struct search_info {
        T* data;
        std::size_t length;
    };

    AsmSymbolSet() = default;
    AsmSymbolSet(const AsmSymbolSet& other) { CopyFrom(other); }
    AsmSymbolSet(AsmSymbolSet&&) noexcept = default;
    AsmSymbolSet& operator=(AsmSymbolSet&&) noexcept = default;
    // The tables are emptied for every text by assigning an empty one: that keeps the
    // room of this one rather than taking the empty one's.
    AsmSymbolSet& operator=(const AsmSymbolSet& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }

    // Spirit's symbols add a name only to enter it, and find it with find.
    template <class IteratorT> void add(IteratorT first, IteratorT const& last, T const& data)
    {
        if (first == last)
            return;
        const std::string_view name(&*first, std::size_t(last - first));
        if (name.find('\0') != std::string_view::npos)
            return;
        m_pending.push_back(Pending{m_pendingText.size(), name.size(), data});
        m_pendingText.append(name);
    }

    // The scanner does not skip: Spirit's symbols parser reads a name as a lexeme.
    template <class ScannerT> search_info find(ScannerT const& scan) const
    {
        using Iterator = typename ScannerT::iterator_t;
        static_assert(std::is_pointer_v<Iterator>, "names are read from contiguous text");
        Settle();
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
            if (const std::size_t* known = m_index.FindInText(std::string_view(first, length), room)) {
                scan.first = first + length;
                return {&At(*known), length};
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

    // The data stay in place as names are added (a match refers to its name's data), in
    // blocks that an emptied set keeps.
    static constexpr std::size_t kBlock = 64;

    T& At(std::size_t place) const { return m_blocks[place / kBlock][place % kBlock]; }

    // A name written down and not yet in the index: its characters in m_pendingText.
    struct Pending {
        std::size_t offset;
        std::size_t length;
        T data;
    };

    // The names written down enter the index. A set is searched and copied as a const
    // object; only one that holds names written down is changed, and no const object
    // does: it is made settled (a copy settles its source first) and nothing is added
    // to it afterwards.
    void Settle() const
    {
        if (!m_pending.empty())
            const_cast<AsmSymbolSet&>(*this).EnterPending();
    }

    void EnterPending()
    {
        for (const Pending& pending : m_pending)
            Enter(std::string_view(m_pendingText.data() + pending.offset, pending.length), pending.data);
        m_pending.clear();
        m_pendingText.clear();
    }

    void Enter(std::string_view name, const T& data)
    {
        // Room first, so that a name is never indexed without its data.
        if (m_count == m_blocks.size() * kBlock)
            m_blocks.push_back(std::make_unique<T[]>(kBlock));
        if (m_index.FindOrInsert(name, m_count) == m_count)
            Place(name, data);
    }

    void Place(std::string_view name, const T& data)
    {
        At(m_count++) = data;
        m_lengths[Byte(name[0])] |= LengthBit(name.size());
        if (name.size() > m_longest)
            m_longest = name.size();
    }

    void Clear()
    {
        m_pending.clear();
        m_pendingText.clear();
        if (m_count == 0)
            return;
        m_index.Clear();
        m_lengths.fill(0);
        m_longest = 0;
        m_count = 0;
    }

    void CopyFrom(const AsmSymbolSet& other)
    {
        other.Settle();
        if (other.m_count == 0)
            return;
        m_index = other.m_index;
        m_lengths = other.m_lengths;
        m_longest = other.m_longest;
        while (m_blocks.size() * kBlock < other.m_count)
            m_blocks.push_back(std::make_unique<T[]>(kBlock));
        for (std::size_t i = 0; i < other.m_count; ++i)
            At(i) = other.At(i);
        m_count = other.m_count;
    }

    AsmNameIndex<std::size_t> m_index; // a name to its place among the data
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::size_t m_count = 0;
    std::array<std::uint64_t, 256> m_lengths{}; // per first character, the lengths held
    std::size_t m_longest = 0;
    std::vector<Pending> m_pending; // in the order they were added
    std::string m_pendingText;
};
