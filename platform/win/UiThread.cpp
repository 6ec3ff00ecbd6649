#include "platform/win/UiThread.h"

#include "platform/win/Clock.h"
#include "platform/win/GuardedCall.h"
#include "platform/win/ServiceThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// The items posted without allocating: a lock-free stack that the drain takes whole.
class UiThreadSignalList {
public:
    void Push(UiThreadSignal& item)
    {
        UiThreadSignal* head = m_head.load(std::memory_order_relaxed);
        do
            item.m_next = head;
        while (!m_head.compare_exchange_weak(head, &item, std::memory_order_release,
                                             std::memory_order_relaxed));
    }
    // Everything posted so far, oldest first, linked through Next.
    UiThreadSignal* TakeAll()
    {
        UiThreadSignal* item = m_head.exchange(nullptr, std::memory_order_acquire);
        UiThreadSignal* oldest = nullptr;
        while (item) {
            UiThreadSignal* next = item->m_next;
            item->m_next = oldest;
            oldest = item;
            item = next;
        }
        return oldest;
    }
    bool Empty() const { return m_head.load(std::memory_order_acquire) == nullptr; }
    static UiThreadSignal* Next(const UiThreadSignal* item) { return item->m_next; }

private:
    std::atomic<UiThreadSignal*> m_head{nullptr};
};

namespace {

// The thread re-reads the clock at least this often, so that it also follows a clock that
// a test moves by hand.
constexpr uint64_t kMaxWaitUs = 10000;

class UiThreadState {
public:
    UINT_PTR SetTimer(const void* owner, UINT_PTR id, UINT elapseMs, TimerCallback callback)
    {
        UINT_PTR answer = 0;
        {
            std::lock_guard lock(m_mutex);
            answer = m_timers.Set(owner, id, elapseMs, std::move(callback), GetClock().NowMicroseconds());
            ++m_wakeGeneration; // the thread may be waiting for a later due time
        }
        Wake();
        return answer;
    }

    bool KillTimer(const void* owner, UINT_PTR id)
    {
        std::lock_guard lock(m_mutex);
        return m_timers.Kill(owner, id);
    }

    void Post(std::function<void()> work)
    {
        {
            std::lock_guard lock(m_mutex);
            m_posted.push_back(std::move(work));
        }
        Wake();
    }

    // Not woken: the thread looks for signals at least every kMaxWaitUs.
    void Post(UiThreadSignal& item) { m_signals.Push(item); }

    void SetEventSource(UiThreadEventSource* source)
    {
        {
            std::lock_guard lock(m_mutex);
            if (source && m_eventFd.load() < 0)
                m_eventFd.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
            m_source = source;
        }
        Wake();
    }

    void RunModal(const std::function<bool()>& finished, UiThreadEventSource& source, bool keepUiLock = false,
                  bool forAnswer = false)
    {
        // On the UI thread a stop ends the modal loop as it ends the thread's own.
        const bool onThread = IsUiThread();
        const unsigned depth = keepUiLock ? 0 : UiLock().ReleaseAll();
        BoundedWaitCount counted(m_boundedWaits, keepUiLock);
        BoundedWaitCount answer(m_answerWaits, keepUiLock || forAnswer);
        for (;;) {
            Drain(onThread);
            Tick(onThread);
            bool done = false;
            {
                UiLockGuard ui;
                // Posted work or a timer may have ended what the loop waits for (and deleted
                // what its windows show): then nothing more is dispatched.
                done = finished();
                if (!done) {
                    CallGuarded("UI thread: window events in a modal loop", [&] { source.Dispatch(); });
                    done = finished();
                }
            }
            if (done || !WaitInModalLoop(source.Fd(), onThread))
                break;
        }
        if (!keepUiLock)
            UiLock().Reacquire(depth);
    }

    bool InBoundedWait() const { return m_boundedWaits.load() > 0; }
    bool InWaitForAnswer() const { return m_answerWaits.load() > 0; }

    void RunOneTick() { Tick(false); }
    void RunOneDrain() { Drain(false); }

    void Start() { m_thread.Start(); }
    // The thread may be waiting for the UI lock that the caller holds.
    void Stop()
    {
        Wake();
        m_thread.Stop(!UiLock().HeldByCurrentThread());
    }
    bool IsRunning() { return m_thread.IsRunning(); }
    bool IsUiThread() const { return m_thread.IsCurrentThread(); }

private:
    static void StopAtExit();

    // Counts a bounded wait while it runs (a modal loop that keeps the UI lock).
    class BoundedWaitCount {
    public:
        BoundedWaitCount(std::atomic<int>& count, bool counts) : m_count(counts ? &count : nullptr)
        {
            if (m_count)
                ++*m_count;
        }
        ~BoundedWaitCount()
        {
            if (m_count)
                --*m_count;
        }
        BoundedWaitCount(const BoundedWaitCount&) = delete;
        BoundedWaitCount& operator=(const BoundedWaitCount&) = delete;

    private:
        std::atomic<int>* m_count;
    };

    void Wake()
    {
        m_wake.notify_one();
        if (const int fd = m_eventFd.load(); fd >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
        }
    }

    void Loop()
    {
        do {
            Drain(true);
            Tick(true);
            DispatchSource();
        } while (WaitForWork());
    }

    void DispatchSource()
    {
        UiLockGuard ui;
        UiThreadEventSource* source = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (Halted(true))
                return;
            source = m_source;
        }
        if (source)
            CallGuarded("UI thread: window events", [&] { source->Dispatch(); });
    }

    // Waits in poll on the eventfd and the source's descriptor; answers false when the
    // loop ends.
    bool PollForWork(std::unique_lock<std::mutex>& lock, uint64_t waitUs)
    {
        const int sourceFd = m_source->Fd();
        const int eventFd = m_eventFd.load();
        lock.unlock();
        pollfd fds[2] = {{eventFd, POLLIN, 0}, {sourceFd, POLLIN, 0}};
        poll(fds, sourceFd >= 0 ? 2 : 1, int((waitUs + 999) / 1000));
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(eventFd, &count, sizeof count);
        }
        lock.lock();
        return !m_thread.EndIfStopRequestedLocked();
    }

    // For the loop (fromLoop), nothing more starts once a stop is asked for, and the clock
    // is read only under m_mutex after that check: an exit handler that cannot wait for the
    // thread (exit() under the UI lock) thus leaves it touching nothing exit() destroys.
    bool Halted(bool fromLoop) const { return fromLoop && m_thread.StopRequestedLocked(); }

    void Tick(bool fromLoop)
    {
        uint64_t now = 0, round = 0;
        {
            std::lock_guard lock(m_mutex);
            if (Halted(fromLoop))
                return;
            now = GetClock().NowMicroseconds();
            round = ++m_round;
        }
        for (;;) {
            // Taken under the UI lock, so that a timer killed under it never runs after.
            UiLockGuard ui;
            std::shared_ptr<const ThreadTimerTable::Timer> timer;
            {
                std::lock_guard lock(m_mutex);
                if (Halted(fromLoop))
                    return;
                timer = m_timers.TakeDue(now, round);
            }
            if (!timer)
                return;
            CallGuarded("UI thread: a timer callback", [&] { timer->callback(timer->id); });
        }
    }

    void Drain(bool fromLoop)
    {
        RunSignals(fromLoop);
        size_t count = 0;
        {
            std::lock_guard lock(m_mutex);
            count = m_posted.size();
        }
        // One item per hold of the UI lock: host threads may come in between, and two
        // threads draining at once still run the items in queue order.
        for (; count > 0; --count) {
            UiLockGuard ui;
            std::function<void()> work;
            {
                std::lock_guard lock(m_mutex);
                if (m_posted.empty() || Halted(fromLoop))
                    return;
                work = std::move(m_posted.front());
                m_posted.pop_front();
            }
            CallGuarded("UI thread: posted work", work);
        }
    }

    // Taken and run in one hold of the UI lock, so that a drain of a test holding it
    // finds every item the thread has not run yet.
    void RunSignals(bool fromLoop)
    {
        if (m_signals.Empty())
            return;
        UiLockGuard ui;
        {
            std::lock_guard lock(m_mutex);
            if (Halted(fromLoop))
                return;
        }
        for (UiThreadSignal* item = m_signals.TakeAll(); item;) {
            // Once it has run, the item may be posted again, which relinks it.
            UiThreadSignal* const next = UiThreadSignalList::Next(item);
            CallGuarded("UI thread: a posted signal", [item] { item->OnUiThreadSignal(); });
            item = next;
        }
    }

    // Waits until work is queued, a timer may be due or a stop is asked for; answers
    // false when the loop ends.
    bool WaitForWork()
    {
        std::unique_lock lock(m_mutex);
        if (m_thread.EndIfStopRequestedLocked())
            return false;
        if (!m_posted.empty() || !m_signals.Empty())
            return true;
        const uint64_t waitUs = NextWaitUsLocked();
        if (m_source)
            return PollForWork(lock, waitUs);
        const uint64_t generation = m_wakeGeneration;
        m_wake.wait_for(lock, std::chrono::microseconds(waitUs), [&] {
            return m_thread.StopRequestedLocked() || !m_posted.empty() || m_wakeGeneration != generation;
        });
        return !m_thread.EndIfStopRequestedLocked();
    }

    // As WaitForWork, for a modal loop: also wakes for the source's descriptor and never
    // ends the thread; answers false when a stop is asked for.
    bool WaitInModalLoop(int sourceFd, bool onThread)
    {
        std::unique_lock lock(m_mutex);
        if (onThread && m_thread.StopRequestedLocked())
            return false;
        if (!m_posted.empty())
            return true;
        const uint64_t waitUs = NextWaitUsLocked();
        const int eventFd = m_eventFd.load();
        if (sourceFd >= 0 || eventFd >= 0) {
            lock.unlock();
            pollfd fds[2] = {{eventFd, POLLIN, 0}, {sourceFd, POLLIN, 0}};
            poll(fds, 2, int((waitUs + 999) / 1000)); // a negative descriptor is skipped
            if (fds[0].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = read(eventFd, &count, sizeof count);
            }
            return true;
        }
        const uint64_t generation = m_wakeGeneration;
        m_wake.wait_for(lock, std::chrono::microseconds(waitUs), [&] {
            return m_thread.StopRequestedLocked() || !m_posted.empty() || m_wakeGeneration != generation;
        });
        return true;
    }

    uint64_t NextWaitUsLocked() const
    {
        const uint64_t now = GetClock().NowMicroseconds();
        uint64_t waitUs = kMaxWaitUs;
        if (const auto next = m_timers.NextDueUs())
            waitUs = *next > now ? std::min(*next - now, kMaxWaitUs) : 0;
        return waitUs;
    }

    // Guards the timers, the queue and the flags below; never held while a callback runs.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    ThreadTimerTable m_timers;
    std::deque<std::function<void()>> m_posted;
    UiThreadSignalList m_signals;
    uint64_t m_round = 0;
    uint64_t m_wakeGeneration = 0;
    UiThreadEventSource* m_source = nullptr;
    std::atomic<int> m_eventFd{-1}; // made with the first source; never closed (the thread may outlive exit)
    std::atomic<int> m_boundedWaits{0};
    std::atomic<int> m_answerWaits{0}; // bounded waits and modal loops for another program's answer
    ServiceThread m_thread{m_mutex, m_wake, [this] { Loop(); }, &UiThreadState::StopAtExit};
};

UiThreadState& State()
{
    // Never destroyed: the thread may outlive exit() when exit() is called on it.
    static UiThreadState* const state = new UiThreadState;
    return *state;
}

void UiThreadState::StopAtExit() { State().m_thread.StopAtExit(!UiLock().HeldByCurrentThread()); }

} // namespace

UINT_PTR SetTimer(const void* owner, UINT_PTR id, UINT elapseMs, TimerCallback callback)
{
    return State().SetTimer(owner, id, elapseMs, std::move(callback));
}

BOOL KillTimer(const void* owner, UINT_PTR id) { return State().KillTimer(owner, id) ? TRUE : FALSE; }

void PostToUiThread(std::function<void()> work)
{
    if (work)
        State().Post(std::move(work));
}

void PostToUiThread(UiThreadSignal& item) { State().Post(item); }

void UiThread::SetEventSource(UiThreadEventSource* source) { State().SetEventSource(source); }
void UiThread::Start() { State().Start(); }
void UiThread::Stop() { State().Stop(); }
bool UiThread::IsRunning() { return State().IsRunning(); }
bool UiThread::IsUiThread() { return State().IsUiThread(); }
void UiThread::RunOneTick() { State().RunOneTick(); }
void UiThread::RunModalLoop(const std::function<bool()>& finished, UiThreadEventSource& source)
{
    State().RunModal(finished, source);
}
void UiThread::RunBoundedWait(const std::function<bool()>& finished, UiThreadEventSource& source)
{
    State().RunModal(finished, source, true);
}
void UiThread::RunOneDrain() { State().RunOneDrain(); }
bool UiThread::InBoundedWait() { return State().InBoundedWait(); }
void UiThread::RunModalLoopForAnswer(const std::function<bool()>& finished, UiThreadEventSource& source)
{
    State().RunModal(finished, source, false, true);
}
bool UiThread::InWaitForAnswer() { return State().InWaitForAnswer(); }
