#pragma once
// The statements of a section for the other target are read only to find them well
// formed, and a text repeats the same few of them in every such section. A quiet reading
// calls no action and reads nothing but the statement's characters and the parse state
// that the action set's stamp stands for (the name tables, the section's target, the
// compatibility mode): one that read a statement through to its first ";" reads the same
// characters under the same stamp the same way. Those statements are kept here, by their
// characters, so that one met again is passed over without being read.
//
// Only a statement without "/" is kept: no comment can stand in it, so its first ";" is
// the one the statement ends with, and none of its readings looks past it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class AsmInactiveStatementMemo {
public:
    // Just past the first ";" from `first` on, or null where a "/" comes before it or
    // the text ends without one.
    static const char* KeptEnd(const char* first, const char* last)
    {
        const char* p = first;
#if defined(__SSE2__)
        while (last - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned hits = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')), _mm_cmpeq_epi8(v, _mm_set1_epi8('/')))));
            if (hits != 0) {
                p += __builtin_ctz(hits);
                return *p == ';' ? p + 1 : nullptr;
            }
            p += 16;
        }
#endif
        for (; p != last; ++p) {
            if (*p == ';')
                return p + 1;
            if (*p == '/')
                return nullptr;
        }
        return nullptr;
    }

    // [first, end) (end from KeptEnd) was read whole under `stamp` before.
    bool Holds(const char* first, const char* end, uint64_t stamp) const
    {
        if (stamp != m_stamp)
            return false;
        const size_t length = size_t(end - first);
        const uint64_t hash = Hash(first, length);
        for (size_t i = Slot(hash), probes = 0; probes < kSize; i = (i + 1) & kMask, ++probes) {
            const Entry& entry = m_entries[i];
            if (entry.period != m_period)
                return false;
            if (entry.hash == hash && entry.length == length && Same(m_text.data() + entry.offset, first, length))
                return true;
        }
        return false;
    }

    // Keeps [first, end), read whole under `stamp`; what was kept under another stamp
    // is forgotten. A full memo keeps nothing more.
    void Keep(const char* first, const char* end, uint64_t stamp)
    {
        if (stamp != m_stamp) {
            // A stamp may come back (sections of two other targets in turn): what was kept
            // under it before is gone with its text.
            m_stamp = stamp;
            ++m_period;
            m_text.clear();
            m_count = 0;
        }
        const size_t length = size_t(end - first);
        if (m_count >= kSize / 2 || m_text.size() + length > kMostText)
            return;
        const uint64_t hash = Hash(first, length);
        size_t i = Slot(hash);
        while (m_entries[i].period == m_period)
            i = (i + 1) & kMask;
        m_entries[i] = Entry{m_period, hash, uint32_t(m_text.size()), uint32_t(length)};
        m_text.append(first, length);
        ++m_count;
    }

private:
    static constexpr size_t kSize = 256; // a power of two
    static constexpr size_t kMask = kSize - 1;
    static constexpr size_t kMostText = 1 << 16;

    // Entries of an earlier period than the memo's are free.
    struct Entry {
        uint64_t period = 0;
        uint64_t hash = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    static uint64_t Load(const char* p)
    {
        uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    }

    // Statements are a few words long: read as whole machine words, the last of them
    // ending with the statement (and so overlapping the one before).
    static uint64_t Hash(const char* p, size_t n)
    {
        uint64_t h = uint64_t(n) * 0x9E3779B97F4A7C15ull;
        if (n < 8) {
            for (size_t i = 0; i < n; ++i)
                h = (h ^ static_cast<unsigned char>(p[i])) * 0xC2B2AE3D27D4EB4Full;
            return h;
        }
        for (size_t i = 0; i + 8 < n; i += 8)
            h = (h ^ Load(p + i)) * 0xC2B2AE3D27D4EB4Full;
        return (h ^ Load(p + n - 8)) * 0x9E3779B97F4A7C15ull;
    }

    // The top bits, where every character has moved.
    static size_t Slot(uint64_t hash) { return size_t(hash >> 56) & kMask; }

    static bool Same(const char* a, const char* b, size_t n)
    {
        if (n < 8)
            return std::memcmp(a, b, n) == 0;
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (Load(a + i) != Load(b + i))
                return false;
        }
        return Load(a + n - 8) == Load(b + n - 8);
    }

    // 0 is no stamp (see CAsmBase::StatementStamp): a new memo holds nothing. A period
    // lasts while one stamp does.
    uint64_t m_stamp = 0;
    uint64_t m_period = 1;
    size_t m_count = 0;
    std::array<Entry, kSize> m_entries{};
    std::string m_text;
};
