#include "platform/win/MultimediaTimer.h"

#include "platform/win/Clock.h"
#include "platform/win/GuardedCall.h"
#include "platform/win/ServiceThread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The longest sleep between looks at the timers, so that a new timer or a stop is seen soon.
constexpr uint64_t kMaxSleepUs = 10000;

struct MultimediaEvent {
    UINT id;
    uint64_t periodUs;
    uint64_t dueUs;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
    bool periodic;
};

class TimerThreadState {
public:
    UINT Set(UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic)
    {
        UINT id = 0;
        {
            std::lock_guard lock(m_mutex);
            id = FreshId();
            const uint64_t periodUs = uint64_t(delayMs) * 1000u;
            m_events.push_back({id, periodUs, GetClock().NowMicroseconds() + periodUs, callback, user, periodic});
        }
        m_changed.notify_all();
        StartUnlessHeld();
        return id;
    }

    MMRESULT Kill(UINT id)
    {
        if (id == 0)
            return MMSYSERR_INVALPARAM;
        std::unique_lock lock(m_mutex);
        const auto it = std::find_if(m_events.begin(), m_events.end(), [id](const auto& e) { return e.id == id; });
        const bool found = it != m_events.end();
        if (found)
            m_events.erase(it);
        // A one-shot timer under way is no longer listed but is still waited for, except
        // from inside its callback (on the timer thread or in RunDue's caller).
        const std::thread::id self = std::this_thread::get_id();
        m_changed.wait(lock, [&] { return m_running != id || m_runningOn == self; });
        return found ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
    }

    void Start() { StartUnlessHeld(); }
    void Stop() { m_thread.Stop(); }
    bool IsTimerThread() const { return m_thread.IsCurrentThread(); }

    void Hold(bool held)
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = held;
        }
        if (held)
            m_thread.Stop();
        else if (HasEvents())
            m_thread.Start();
    }

    void RunDue()
    {
        std::unique_lock lock(m_mutex);
        const uint64_t now = GetClock().NowMicroseconds();
        // A periodic timer that fires is next due after now, a one-shot one is gone, so
        // each fires at most once here even when a callback sets further timers.
        for (;;) {
            const auto next = Earliest();
            if (next == m_events.end() || next->dueUs > now)
                return;
            Fire(lock, next, now);
        }
    }

private:
    static void StopAtExit();

    void StartUnlessHeld()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_held)
                return;
        }
        m_thread.Start();
    }

    bool HasEvents()
    {
        std::lock_guard lock(m_mutex);
        return !m_events.empty();
    }

    std::vector<MultimediaEvent>::iterator Earliest()
    {
        return std::min_element(m_events.begin(), m_events.end(),
                                [](const auto& a, const auto& b) { return a.dueUs < b.dueUs; });
    }

    // Under the lock, which is released around the callback: fires the timer due at now
    // and moves it on (or removes a one-shot one).
    void Fire(std::unique_lock<std::mutex>& lock, std::vector<MultimediaEvent>::iterator next, uint64_t now)
    {
        const MultimediaEvent fired = *next;
        if (!fired.periodic)
            m_events.erase(next);
        else if ((next->dueUs += fired.periodUs) <= now)
            next->dueUs = now + fired.periodUs; // after a stall: no burst of missed calls
        m_running = fired.id;
        m_runningOn = std::this_thread::get_id();
        lock.unlock();
        CallGuarded("multimedia timer: a callback", [&] { fired.callback(fired.id, 0, fired.user, 0, 0); });
        lock.lock();
        m_running = 0;
        m_runningOn = {};
        m_changed.notify_all();
    }

    UINT FreshId()
    {
        const auto inUse = [this](UINT id) {
            return id == 0 || std::any_of(m_events.begin(), m_events.end(), [id](const auto& e) { return e.id == id; });
        };
        while (inUse(m_nextId))
            ++m_nextId;
        return m_nextId++;
    }

    void Loop()
    {
        std::unique_lock lock(m_mutex);
        while (!m_thread.EndIfStopRequestedLocked()) {
            if (m_events.empty()) {
                m_changed.wait(lock, [&] { return m_thread.StopRequestedLocked() || !m_events.empty(); });
                continue;
            }
            const uint64_t now = GetClock().NowMicroseconds();
            const auto next = Earliest();
            if (next->dueUs > now) {
                const uint64_t sleepUs = std::min(next->dueUs - now, kMaxSleepUs);
                lock.unlock();
                GetClock().SleepMilliseconds(uint32_t((sleepUs + 999) / 1000));
                lock.lock();
                continue;
            }
            Fire(lock, next, now);
        }
    }

    std::mutex m_mutex;
    // Signals a new timer, a stop, and the end of a callback.
    std::condition_variable m_changed;
    std::vector<MultimediaEvent> m_events;
    UINT m_running = 0; // the timer whose callback is under way
    std::thread::id m_runningOn; // and the thread it runs on
    UINT m_nextId = 1;
    bool m_held = false; // the thread stays stopped: RunDue fires the timers
    ServiceThread m_thread{m_mutex, m_changed, [this] { Loop(); }, &TimerThreadState::StopAtExit};
};

TimerThreadState& State()
{
    // Never destroyed: the thread may outlive exit() when exit() is called on it.
    static TimerThreadState* const state = new TimerThreadState;
    return *state;
}

void TimerThreadState::StopAtExit() { State().Stop(); }

} // namespace

UINT timeSetEvent(UINT delayMs, UINT /*resolutionMs*/, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags)
{
    if (delayMs == 0 || !callback || (flags & ~TIME_PERIODIC) != 0)
        return 0;
    return State().Set(delayMs, callback, user, (flags & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(UINT id) { return State().Kill(id); }

void MultimediaTimerThread::Start() { State().Start(); }
void MultimediaTimerThread::Stop() { State().Stop(); }
bool MultimediaTimerThread::IsTimerThread() { return State().IsTimerThread(); }
void MultimediaTimerThread::Hold(bool held) { State().Hold(held); }
void MultimediaTimerThread::RunDue() { State().RunDue(); }
