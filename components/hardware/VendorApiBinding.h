#pragma once
// A vendor family's function table, bound on its first use from any thread and then
// answered without a lock. The table is all or nothing: while the family's files or one
// of its names are missing, Get answers null and tries again on the next call.
#include "components/hardware/VendorLibrary.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

template <class Api, std::size_t Count>
class VendorApiBinding {
public:
    using Names = std::array<const char*, Count>;
    using Table = std::array<FARPROC, Count>;

    // fill(api, table) copies the bound addresses into the table's fields, in names' order.
    template <class Fill>
    const Api* Get(VendorFamily family, const Names& names, Fill fill)
    {
        if (m_bound.load(std::memory_order_acquire))
            return &m_api;
        std::lock_guard lock(m_lock);
        if (m_bound.load(std::memory_order_relaxed))
            return &m_api;
        Table table{};
        if (!BindVendorFunctions(family, names, table))
            return nullptr;
        fill(m_api, table);
        m_bound.store(true, std::memory_order_release);
        return &m_api;
    }

    // The next Get binds again (tests that change the family's files).
    void Forget()
    {
        std::lock_guard lock(m_lock);
        m_bound.store(false, std::memory_order_release);
    }

private:
    std::mutex m_lock;
    Api m_api{};
    std::atomic<bool> m_bound{false};
};
