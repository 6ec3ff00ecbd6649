#pragma once
// The bytes of one section of a code image. Besides appending, it lends the encoders room
// at its end: an instruction is written there through a plain pointer and then taken in
// with one call, instead of a size check and an update for every byte of it. (No
// <cstring> here: the header reaches files that include the Ruby headers after it.)
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <cstddef>
#include <memory>

class CCodeBytes {
public:
    CCodeBytes() = default;
    CCodeBytes(const CCodeBytes& other) { *this = other; }
    CCodeBytes& operator=(const CCodeBytes& other)
    {
        if (this != &other) {
            m_size = 0;
            Append(other.data(), other.size());
        }
        return *this;
    }

    const BYTE* data() const { return m_bytes.get(); }
    BYTE* data() { return m_bytes.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    BYTE operator[](size_t i) const { return m_bytes[i]; }
    BYTE& operator[](size_t i) { return m_bytes[i]; }

    void clear() { m_size = 0; }
    void reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            Reallocate(capacity);
    }
    // New bytes are zero.
    void resize(size_t size)
    {
        if (size > m_capacity)
            Reallocate(std::max(m_capacity * 2, size));
        if (size > m_size)
            std::fill_n(m_bytes.get() + m_size, size - m_size, BYTE(0));
        m_size = size;
    }
    void push_back(BYTE value) { *Room(1) = value; ++m_size; }
    void Append(const BYTE* bytes, size_t count)
    {
        if (count == 0)
            return;
        std::copy_n(bytes, count, Room(count));
        m_size += count;
    }

    // Where the next byte goes, with room for at least `count` bytes; nothing written
    // there belongs to the section until Commit.
    BYTE* Room(size_t count)
    {
        if (m_capacity - m_size < count)
            Reallocate(std::max(m_capacity * 2, m_size + count));
        return m_bytes.get() + m_size;
    }
    // The bytes written into the room up to `end` become the section's.
    void Commit(const BYTE* end) { m_size = size_t(end - m_bytes.get()); }

private:
    [[gnu::noinline]] void Reallocate(size_t capacity)
    {
        std::unique_ptr<BYTE[]> bytes(new BYTE[capacity]);
        if (m_size > 0)
            std::copy_n(m_bytes.get(), m_size, bytes.get());
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    std::unique_ptr<BYTE[]> m_bytes;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
