#pragma once
// A process-wide replaceable function: the window layer or a test installs one, any
// thread calls it. The caller gets its own reference, so a hook replaced meanwhile
// stays alive until the call returns, and no lock is held during the call (a hook may
// itself install another).
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

template <class Signature>
class Hook {
public:
    using Function = std::function<Signature>;

    // Installs fn (an empty one removes the hook); returns the one it replaces.
    Function Set(Function fn)
    {
        auto next = fn ? std::make_shared<const Function>(std::move(fn)) : nullptr;
        std::lock_guard lock(m_mutex);
        std::swap(m_fn, next);
        return next ? *next : Function{};
    }

    // The installed function, or null when there is none.
    std::shared_ptr<const Function> Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_fn;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_fn;
};
