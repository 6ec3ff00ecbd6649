#pragma once
// The class library's dynamic array. Elements are contiguous (GetData); an index
// outside the array, a negative size or count throws CInvalidArgException. The
// growth step given to SetSize decides how much room each enlargement adds (by default
// an eighth of the size, between 4 and 1024 elements).
#include "platform/mfc/CException.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
    static_assert(!std::is_same_v<TYPE, bool>, "use BYTE elements: GetData needs real bools");

public:
    INT_PTR GetSize() const { return INT_PTR(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised; growBy -1 keeps the current step.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            throw CInvalidArgException();
        if (growBy >= 0)
            m_growBy = growBy;
        Reserve(newSize);
        m_items.resize(size_t(newSize));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_items[Checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_items[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE value) { m_items[Checked(index)] = value; }
    const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
    TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return GetAt(index); }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    // Grows the array to hold index when it lies beyond the end.
    void SetAtGrow(INT_PTR index, ARG_TYPE value)
    {
        if (index < 0)
            throw CInvalidArgException();
        TYPE copy(value);
        if (index >= GetSize())
            SetSize(index + 1);
        m_items[size_t(index)] = std::move(copy);
    }
    // The index of the new element.
    INT_PTR Add(ARG_TYPE value)
    {
        INT_PTR index = GetSize();
        SetAtGrow(index, value);
        return index;
    }
    // The index of the first appended element.
    INT_PTR Append(const CArray& other)
    {
        INT_PTR first = GetSize();
        std::vector<TYPE> copy(other.m_items);
        Reserve(first + INT_PTR(copy.size()));
        m_items.insert(m_items.end(), std::make_move_iterator(copy.begin()),
                       std::make_move_iterator(copy.end()));
        return first;
    }
    void Copy(const CArray& other)
    {
        if (this != &other)
            m_items = other.m_items;
    }

    // count copies of value at index; an index beyond the end grows the array first.
    void InsertAt(INT_PTR index, ARG_TYPE value, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            throw CInvalidArgException();
        TYPE copy(value);
        if (index > GetSize())
            SetSize(index);
        Reserve(GetSize() + count);
        m_items.insert(m_items.begin() + index, size_t(count), copy);
    }
    void InsertAt(INT_PTR index, const CArray* other)
    {
        if (!other || index < 0)
            throw CInvalidArgException();
        std::vector<TYPE> copy(other->m_items);
        if (index > GetSize())
            SetSize(index);
        Reserve(GetSize() + INT_PTR(copy.size()));
        m_items.insert(m_items.begin() + index, std::make_move_iterator(copy.begin()),
                       std::make_move_iterator(copy.end()));
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (index < 0 || count < 0 || count > GetSize() - index)
            throw CInvalidArgException();
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    size_t Checked(INT_PTR index) const
    {
        if (index < 0 || index >= GetSize())
            throw CInvalidArgException();
        return size_t(index);
    }
    void Reserve(INT_PTR needed)
    {
        if (size_t(needed) <= m_items.capacity())
            return;
        INT_PTR step = m_growBy > 0 ? m_growBy : std::clamp<INT_PTR>(GetSize() / 8, 4, 1024);
        m_items.reserve(size_t(std::max(needed, GetSize() + step)));
    }

    std::vector<TYPE> m_items;
    INT_PTR m_growBy = 0;
};
