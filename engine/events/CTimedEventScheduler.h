#pragma once
// The engine's scheduler of timed events. It owns the engine's event clock (seconds) and
// two queues, each ordered by time and then by the events' sequence numbers:
// - the main queue runs sample-accurately inside audio blocks (RunAudioBlock, on the
//   audio thread under the engine lock), and on a 10 ms multimedia timer while audio is
//   not running or no block has started for 1000 ms (RunTimerTick; under the engine lock
//   in the editor, whose window changes the graph on another thread, else without it);
// - the window queue runs on the schematic window's 10 ms timer (RunWindowTick, UI thread).
//
// Locks: the queue lock guards both queues, the stopped flag and the record of events
// under way; it is never held while an event runs. Posting works from any thread.
//
// A queued event belongs to its queue; once it has run, or is cancelled or flushed, it is
// disposed of. Beyond 10000 events in one run every further event still runs, and Ruby
// components that such events target have their interpreter switched off.
//
// A destroyed component (OnTargetDestroyed, from the component's destructor) loses its
// queued events, and its destruction waits for an event of it that another thread is
// running, so that no event runs on a component that is gone.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CMutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class IAsioOutputEndPoint;
class IAudioOutputProcessing;
class IDirectSoundOutputEndPoint;
class IEngineServices;

class CTimedEventScheduler {
public:
    static constexpr int kEventLimit = 10000;
    static constexpr uint32_t kTimerPeriodMs = 10;
    static constexpr uint32_t kAudioIdleMs = 1000;
    static constexpr int kRubyEditTypeId = 1110;

    // The sample-range render of the block path: (outputs, offset, count, add flag).
    using RenderSink = std::function<void(float** outputs, int offset, int count, bool add)>;
    // Wall time in milliseconds, wrapping at 2^32.
    using WallClock = std::function<uint32_t()>;

    // With startTimer the 10 ms multimedia timer runs the timer path; without it only
    // RunTimerTick does (tests drive it one tick at a time).
    explicit CTimedEventScheduler(CSynth* synth, bool startTimer = true);
    CTimedEventScheduler(const CTimedEventScheduler&) = delete;
    CTimedEventScheduler& operator=(const CTimedEventScheduler&) = delete;
    // Stops, kills the timer (waiting for a callback under way, so none runs once the
    // storage is freed) and disposes of both queues.
    ~CTimedEventScheduler();

    // Kills the 10 ms timer (waiting for a callback under way); from here on only calls of
    // RunTimerTick run the timer path. For benches that must not race the wall clock.
    void StopTimer();

    // ---- Posting (any thread); the scheduler owns the event from here ---------------------
    void Post(CTimedEventBase* event);
    void PostWindowEvent(CTimedEventBase* event);
    // The first event of the main queue when its time is at most t (the window queue:
    // strictly before t); the caller then owns it.
    CTimedEventBase* PopDue(double t);
    CTimedEventBase* PopDueWindowEvent(double t);

    // ---- Run paths --------------------------------------------------------------------------
    // One host audio block of count samples: the events due within it run at their sample
    // positions; the samples before each are rendered one at a time, the rest in one call.
    // The engine lock is held by the caller.
    void RunAudioBlock(float** outputs, int offset, int count, bool add);
    // One ASIO block of count samples: the output end point's code renders it and copies
    // it into the channel buffers. Silent throughout, the buffers cleared, when the engine
    // is muted or the output has no compiled code (tested once, at the start); the events
    // run either way. The engine lock is held by the caller.
    void RunAsioBlock(IAsioOutputEndPoint* output, float* const* buffers, int count, int channels);
    // The same for one DirectSound block of count interleaved 16-bit stereo frames.
    void RunDirectSoundBlock(IDirectSoundOutputEndPoint* output, int16_t* buffer, int count);
    // One tick of the timer path (the multimedia timer calls it every 10 ms).
    void RunTimerTick();
    // One tick of the window path, then the engine's recorded repaints are flushed.
    void RunWindowTick();

    // ---- Removing events --------------------------------------------------------------------
    // Disposes of every event aimed at the component (directly or through a connector of
    // it) in both queues; the others keep their order.
    void CancelEventsFor(CInst* target, bool deleteNow);
    // The component is being destroyed: its proxy forgets it, its events go (once stopped
    // they wait, inert, for the final flush), and an event of it that another thread runs
    // is waited for. Safe to call more than once.
    void OnTargetDestroyed(CInst* target);
    void Flush();

    // No event runs after this returns (an event under way on another thread is waited
    // for); every path returns at once, the window path still flushes repaints.
    void Stop();
    bool IsStopped() const { return m_stopped.load(std::memory_order_acquire); }

    // ---- The clock and the engine's audio state ----------------------------------------
    double GetNow() const { return m_now.load(std::memory_order_acquire); }
    void SetAudioRunning(bool running) { m_audioRunning.store(running, std::memory_order_relaxed); }
    bool IsAudioRunning() const { return m_audioRunning.load(std::memory_order_relaxed); }

    // Replace the engine's render and the wall clock (tests); empty restores the default.
    void SetRenderSink(RenderSink sink);
    void SetWallClock(WallClock clock);

    // Threads waiting for an event under way before their component is destroyed.
    int CountWaitingForTargets();

private:
    enum Path { pathBlock, pathTimer, pathWindow, pathCount };

    // An event under way on one path: the components it is aimed at, on which thread.
    struct Running {
        const CInst* target = nullptr;
        const CInst* owner = nullptr;
        std::thread::id thread;
    };

    // A run of one path: events counted against the limit.
    struct RunState {
        int count = 0;
        bool rubySwitchedOff = false; // the window path switches off one component a run
    };

    // Adapts the queue lock to the condition variable.
    struct QueueLockRef {
        CMutex& mutex;
        void lock() { mutex.Lock(); }
        void unlock() { mutex.Unlock(); }
    };

    static void TimerCallback(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

    static void PushEvent(std::vector<CTimedEventBase*>& queue, CTimedEventBase* event);
    static CTimedEventBase* PopFirst(std::vector<CTimedEventBase*>& queue);
    // Under the lock: the first event of the queue when due (strict: before t), removed.
    static CTimedEventBase* TakeFirstDueLocked(std::vector<CTimedEventBase*>& queue, double t, bool strict);
    // The first event of the path's queue when due, recorded as under way on the path;
    // none once stopped.
    CTimedEventBase* TakeDue(Path path, double t);
    // Runs an event taken with TakeDue and disposes of it.
    void RunEvent(Path path, CTimedEventBase* event, RunState& run);
    void SwitchOffRubyTarget(Path path, CTimedEventBase* event, RunState& run);
    void CancelLocked(std::vector<CTimedEventBase*>& queue, CInst* target, bool deleteNow);
    void DisposeAllLocked(std::vector<CTimedEventBase*>& queue);
    // Under the lock: until no other thread runs an event matching the test.
    template <class Matches> void WaitWhileRunningLocked(Matches matches);
    // Sets the stopped flag and waits for events under way on other threads.
    void StopRuns();
    void Render(float** outputs, int offset, int count, bool add);
    // The block algorithm shared by the block paths: render (first, n) renders samples.
    template <class RenderRange> void RunBlock(int count, RenderRange render);
    bool DeviceBlockIsSilent(IAudioOutputProcessing* processing) const;
    // Moves the clock to t unless another path has already taken it further.
    void AdvanceNow(double t);
    uint32_t WallTime();

    std::atomic<uint32_t> m_lastBlockTime{0};
    std::atomic<uint32_t> m_lastTickTime{0};
    std::atomic<bool> m_audioRunning{false};
    std::atomic<bool> m_stopped{false}; // written under the queue lock
    std::atomic<double> m_now{0.0};
    std::vector<CTimedEventBase*> m_queue;
    std::vector<CTimedEventBase*> m_windowQueue;
    CSynth* m_synth;          // the subject the seams name
    IEngineServices* m_engine; // the same engine's services
    UINT m_timerId = 0;
    CMutex m_lock;
    Running m_running[pathCount];
    int m_waiting = 0; // under the queue lock
    std::condition_variable_any m_runningDone;
    RenderSink m_renderSink;
    WallClock m_wallClock;
};
