#pragma once
// One job of a kind kept for reuse, so that posting it (from an audio block or the timer
// path too) allocates nothing: Take answers it unless another post holds it (another
// thread posting the same kind for the same component, or a post that a busy interpreter
// still holds); the caller then makes a job of its own.
#include <atomic>
#include <memory>

template <class Job>
class RubyJobSlot {
public:
    explicit RubyJobSlot(std::shared_ptr<Job> job) : m_job(std::move(job)) {}

    // The kept job, or null; a taken job goes back with Give once its post returned and
    // the caller let go of it.
    std::shared_ptr<Job> Take()
    {
        if (!m_job || m_taken.exchange(true, std::memory_order_acquire))
            return nullptr;
        // The host lets go of the jobs it holds before their posts return.
        if (m_job.use_count() != 1) {
            m_taken.store(false, std::memory_order_release);
            return nullptr;
        }
        return m_job;
    }
    void Give() { m_taken.store(false, std::memory_order_release); }

private:
    std::shared_ptr<Job> m_job;
    std::atomic<bool> m_taken{false};
};
