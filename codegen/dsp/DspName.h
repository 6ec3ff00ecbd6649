#pragma once
// The name a variable operand holds. Operands are copied and moved by nearly every
// operation, and nearly every name is short, so a short name is held in place and is
// copied as a block of bytes; only a longer one is held on the heap.
#include "codegen/dsp/DspShortCopy.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class DspName {
public:
    DspName() = default;
    DspName(std::string_view text) { Set(text); } // NOLINT: names convert from any text
    DspName(const DspName& other) { CopyFrom(other); }
    DspName(DspName&& other) noexcept { TakeFrom(other); }
    DspName& operator=(const DspName& other)
    {
        if (this != &other) {
            DspName copy(other); // a failed allocation leaves this name as it was
            Free();
            TakeFrom(copy);
        }
        return *this;
    }
    DspName& operator=(DspName&& other) noexcept
    {
        if (this != &other) {
            Free();
            TakeFrom(other);
        }
        return *this;
    }
    ~DspName() { Free(); }

    void assign(std::string_view text) { *this = DspName(text); }

    std::string_view View() const { return {data(), m_size}; }
    operator std::string_view() const { return View(); } // NOLINT: used wherever text is
    const char* data() const { return m_size <= kShort ? m_short : m_long; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    friend bool operator==(const DspName& a, std::string_view b) { return a.View() == b; }

private:
    static constexpr size_t kShort = 24;

    void Set(std::string_view text)
    {
        if (text.size() > kShort) {
            char* held = new char[text.size()];
            std::memcpy(held, text.data(), text.size());
            m_long = held;
        } else if (text.size() > 16) {
            // Sixteen characters, then the last eight (overlapping them).
            const size_t tail = text.size() - 8;
            std::memcpy(m_short, text.data(), 16);
            std::memcpy(m_short + tail, text.data() + tail, 8);
        } else {
            PutShortCopy(m_short, text.data(), text.size()); // a few moves, not a call
        }
        m_size = text.size();
    }
    void CopyFrom(const DspName& other)
    {
        if (other.m_size > kShort) {
            Set(other.View());
        } else {
            std::memcpy(m_short, other.m_short, kShort);
            m_size = other.m_size;
        }
    }
    // The bytes of the other name, its heap text included, become this name's.
    void TakeFrom(DspName& other) noexcept
    {
        std::memcpy(m_short, other.m_short, kShort);
        m_size = other.m_size;
        other.m_size = 0;
    }
    void Free() noexcept
    {
        if (m_size > kShort)
            delete[] m_long;
        m_size = 0;
    }

    size_t m_size = 0;
    union {
        char m_short[kShort] = {};
        char* m_long;
    };
};
