#pragma once
// The use records of one variable: where a 32-bit field of the code holds the variable's
// data offset plus an addend. The encoders add one for nearly every memory operand, so
// the list lets them write a record into room it already has without a call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

// One place in the code that refers to a variable: the 32-bit field at `offset` of
// section `section` must hold the variable's data offset + `addend`.
// A plain record (no member defaults), so that a growing list moves its uses as one block
// of bytes: a variable of a long text collects thousands of them.
struct CVarUse {
    int32_t offset;
    int8_t section;
    int32_t addend;
};
static_assert(std::is_trivial_v<CVarUse>);

class CVarUseList {
public:
    CVarUseList() = default;
    CVarUseList(const CVarUseList& other) { *this = other; }
    CVarUseList& operator=(const CVarUseList& other)
    {
        if (this != &other) {
            m_size = 0;
            reserve(other.m_size);
            if (other.m_size > 0)
                std::copy_n(other.m_uses.get(), other.m_size, m_uses.get());
            m_size = other.m_size;
        }
        return *this;
    }
    CVarUseList(CVarUseList&& other) noexcept { *this = std::move(other); }
    CVarUseList& operator=(CVarUseList&& other) noexcept
    {
        m_uses = std::move(other.m_uses);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    bool HasRoom() const { return m_size != m_capacity; }
    const CVarUse& operator[](size_t i) const { return m_uses[i]; }
    CVarUse* begin() { return m_uses.get(); }
    CVarUse* end() { return m_uses.get() + m_size; }
    const CVarUse* begin() const { return m_uses.get(); }
    const CVarUse* end() const { return m_uses.get() + m_size; }

    void clear() { m_size = 0; }
    // The first `size` records stay.
    void Truncate(size_t size) { m_size = std::min(m_size, size); }
    void reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            Reallocate(capacity);
    }
    void push_back(const CVarUse& use)
    {
        if (!HasRoom())
            Reallocate(std::max<size_t>(1, m_capacity * 2));
        PushInRoom(use);
    }
    // Only where HasRoom().
    [[gnu::always_inline]] void PushInRoom(const CVarUse& use) { m_uses[m_size++] = use; }

private:
    [[gnu::noinline]] void Reallocate(size_t capacity)
    {
        std::unique_ptr<CVarUse[]> uses(new CVarUse[capacity]);
        if (m_size > 0)
            std::copy_n(m_uses.get(), m_size, uses.get());
        m_uses = std::move(uses);
        m_capacity = capacity;
    }

    std::unique_ptr<CVarUse[]> m_uses;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
