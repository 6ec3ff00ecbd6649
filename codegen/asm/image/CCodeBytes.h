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
            m_end = m_bytes.get();
            Append(other.data(), other.size());
        }
        return *this;
    }

    const BYTE* data() const { return m_bytes.get(); }
    BYTE* data() { return m_bytes.get(); }
    size_t size() const { return size_t(m_end - m_bytes.get()); }
    bool empty() const { return m_end == m_bytes.get(); }
    BYTE operator[](size_t i) const { return m_bytes[i]; }
    BYTE& operator[](size_t i) { return m_bytes[i]; }

    void clear() { m_end = m_bytes.get(); }
    void reserve(size_t capacity)
    {
        if (capacity > Capacity())
            Reallocate(capacity);
    }
    // New bytes are zero.
    void resize(size_t size)
    {
        if (size > Capacity())
            Reallocate(std::max(Capacity() * 2, size));
        if (size > this->size())
            std::fill_n(m_end, size - this->size(), BYTE(0));
        m_end = m_bytes.get() + size;
    }
    void push_back(BYTE value) { *Room(1) = value; ++m_end; }
    void Append(const BYTE* bytes, size_t count)
    {
        if (count == 0)
            return;
        std::copy_n(bytes, count, Room(count));
        m_end += count;
    }

    // Where the next byte goes, with room for at least `count` bytes; nothing written
    // there belongs to the section until Commit. The end and the end of the room are
    // kept as pointers: every instruction asks for room and commits.
    BYTE* Room(size_t count)
    {
        if (size_t(m_limit - m_end) < count)
            Reallocate(std::max(Capacity() * 2, size() + count));
        return m_end;
    }
    // The bytes written into the room up to `end` become the section's.
    void Commit(const BYTE* end) { m_end = const_cast<BYTE*>(end); }

private:
    size_t Capacity() const { return size_t(m_limit - m_bytes.get()); }
    [[gnu::noinline]] void Reallocate(size_t capacity)
    {
        const size_t size = this->size();
        std::unique_ptr<BYTE[]> bytes(new BYTE[capacity]);
        if (size > 0)
            std::copy_n(m_bytes.get(), size, bytes.get());
        m_bytes = std::move(bytes);
        m_end = m_bytes.get() + size;
        m_limit = m_bytes.get() + capacity;
    }

    std::unique_ptr<BYTE[]> m_bytes;
    BYTE* m_end = nullptr;
    BYTE* m_limit = nullptr;
};
