/*
 * Runs a stored function on a thread of its own. The sender and the thread meet in a Shared block
 * guarded by one mutex: Post raises the pending count and wakes the thread, Run lowers the count
 * and fires, and Stop sets a flag that both check. Each side holds the block by shared pointer, so
 * it lasts as long as either needs it.
 */
#include "components/logic/TriggerWorker.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

struct TriggerWorker::Shared {
    explicit Shared(std::function<void()> f) : fire(std::move(f)) {}
    std::function<void()> fire;
    mutable std::mutex mutex;
    std::condition_variable wake;
    int pending = 0;
    bool stopped = false;
    int64_t dropped = 0;
    int threadsStarted = 0;
};

TriggerWorker::TriggerWorker(std::function<void()> fire)
    : m_shared(std::make_shared<Shared>(std::move(fire)))
{
}

TriggerWorker::~TriggerWorker() { Stop(); }

bool TriggerWorker::Post()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->stopped || m_shared->pending >= kMaxPendingFires) {
        ++m_shared->dropped;
        return false;
    }
    if (!m_thread.joinable()) {
        try {
            // The new thread blocks on the mutex held here until Post returns, so it finds the
            // fire counted below.
            m_thread = std::thread(&TriggerWorker::Run, m_shared);
        } catch (const std::system_error&) {
            ++m_shared->dropped;
            return false;
        }
        ++m_shared->threadsStarted;
    }
    ++m_shared->pending;
    m_shared->wake.notify_one();
    return true;
}

void TriggerWorker::Run(std::shared_ptr<Shared> shared)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stopped || shared->pending > 0; });
        if (shared->stopped)
            return;
        --shared->pending;
        // Fires run unlocked, so Post and Stop can take the mutex meanwhile, even when called from
        // inside the fire.
        lock.unlock();
        shared->fire();
        lock.lock();
    }
}

void TriggerWorker::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopped = true;
        m_shared->pending = 0;
    }
    m_shared->wake.notify_all();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
        return;
    }
    // The thread let go keeps the stopped state; a restarted worker gets a fresh one.
    m_thread.detach();
    auto fresh = std::make_shared<Shared>(m_shared->fire);
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    fresh->stopped = true;
    fresh->dropped = m_shared->dropped;
    fresh->threadsStarted = m_shared->threadsStarted;
    // The guard still holds the old block's mutex; that block survives the assignment because the
    // running thread owns a pointer to it.
    m_shared = std::move(fresh);
}

void TriggerWorker::Restart()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_thread.joinable())
        m_shared->stopped = false;
}

int64_t TriggerWorker::GetDroppedFires() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->dropped;
}

int TriggerWorker::GetThreadsStarted() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->threadsStarted;
}
