#pragma once
// The engine's registration lists: the components and interfaces that asked to be told
// of an engine event. Add appends unless the pointer is already there; Remove erases the
// first equal entry and keeps the order of the rest; a notification visits the entries
// from the first registered to the last. No lock: lists change on the thread that creates
// and deletes components.
#include <algorithm>
#include <vector>

template <class T>
class RegistrationList {
public:
    // False when the pointer was registered already.
    bool Add(T* entry)
    {
        if (Contains(entry))
            return false;
        m_entries.push_back(entry);
        return true;
    }
    // Appends even when the pointer is registered already.
    void AddAgain(T* entry) { m_entries.push_back(entry); }
    // False when the pointer was not registered.
    bool Remove(T* entry)
    {
        auto it = std::find(m_entries.begin(), m_entries.end(), entry);
        if (it == m_entries.end())
            return false;
        m_entries.erase(it);
        return true;
    }
    // Erases every entry equal to the pointer.
    void RemoveAll(T* entry)
    {
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    }
    bool Contains(const T* entry) const
    {
        return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
    }
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return int(m_entries.size()); }
    void Clear() { m_entries.clear(); }

    // In registration order.
    const std::vector<T*>& Entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<T*> m_entries;
};
