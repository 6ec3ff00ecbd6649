#pragma once
// The UI thread: one thread of our own per process that stands for the Windows UI thread,
// since Linux hosts give a plug-in no message loop. It runs the thread timers and the work
// posted to it, each dispatch under the UI lock.
//
// It starts only when asked (the first engine calls UiThread::Start; never during static
// initialisation). Timers may be set and work posted before that, even during static
// initialisation: they wait for the thread or for a test's RunOneTick / RunOneDrain. Once
// started, the thread is stopped by an exit handler, and its state is never destroyed,
// so exit() never pulls anything from under it.
#include "platform/win/ThreadTimerTable.h"
#include "platform/win/UiLock.h"
#include "platform/win/WinTypes.h"

#include <functional>

// Arms (or re-arms, for an (owner, id) that exists) a timer whose callback runs on the UI
// thread under the UI lock every elapseMs (clamped to 10 ms .. 2^31-1 ms), measured on the
// replaceable clock. The caller holds the UI lock, or runs before the UI thread starts.
// owner is an opaque key (a window, a component); with no owner the id is chosen here
// unless it names an existing timer without owner. Answers the id, or 0 without callback.
UINT_PTR SetTimer(const void* owner, UINT_PTR id, UINT elapseMs, TimerCallback callback);
// Answers whether the timer existed. Under the UI lock, a killed timer never fires again,
// even when it is killed from inside its own callback.
BOOL KillTimer(const void* owner, UINT_PTR id);

// Queues work for the UI thread from any thread; it runs under the UI lock, in the order
// of posting for each posting thread.
void PostToUiThread(std::function<void()> work);

// Work that a thread which may neither allocate nor wait (the audio thread) hands to the
// UI thread. The poster owns the item and keeps it alive until it has run; it posts an
// item only when that item is not queued already (its own flag says so).
class UiThreadSignal {
public:
    virtual ~UiThreadSignal() = default;
    // On the UI side under the UI lock, once per posting.
    virtual void OnUiThreadSignal() = 0;

private:
    friend class UiThreadSignalList;
    UiThreadSignal* m_next = nullptr;
};

// Lock-free and allocation-free: the item runs at a drain of the UI thread, which looks
// for such items at least every 10 ms (it is not woken). Items run in the order of
// posting for each posting thread.
void PostToUiThread(UiThreadSignal& item);

// What else the UI thread waits on: the window layer's display connection. Once installed,
// the thread waits in poll on its descriptor and on an eventfd that posts and timers
// signal, and calls Dispatch (under the UI lock) after each drain and tick.
class UiThreadEventSource {
public:
    virtual ~UiThreadEventSource() = default;
    virtual int Fd() = 0; // -1: nothing to wait on any more
    virtual void Dispatch() = 0;
};

class UiThread {
public:
    // Installs the source (not owned; null removes it); the caller holds the UI lock.
    static void SetEventSource(UiThreadEventSource* source);

    // Starts the thread unless it runs; the first start registers the exit handler.
    static void Start();
    // Stops the thread and waits for it, unless called on the UI thread or under the UI
    // lock (where waiting could never end): then the thread only stops after its current
    // dispatch and is waited for by the next Start or Stop. Timers and queued work stay.
    static void Stop();
    static bool IsRunning();
    static bool IsUiThread();

    // A modal loop on the window thread (a tracked menu): releases every level of the UI
    // lock the caller holds, then runs posted work, due timers and source.Dispatch() (each
    // under the UI lock) and waits for more, until finished() (asked under the UI lock,
    // before and after each dispatch) answers true or the UI thread is asked to stop;
    // takes the lock's levels back before it returns.
    static void RunModalLoop(const std::function<bool()>& finished, UiThreadEventSource& source);
    // As RunModalLoop, for a short wait that finished() bounds (a read from another
    // program): the caller keeps the UI lock throughout. Work that waits so may hold locks
    // that come after the UI lock (a panel's GUI mutex under a click, a component's own
    // mutex); a host thread that took the UI lock meanwhile and then wanted one of them
    // would wait for this thread while it waited for the UI lock.
    static void RunBoundedWait(const std::function<bool()>& finished, UiThreadEventSource& source);
    // Whether a bounded wait runs now (any thread may ask).
    static bool InBoundedWait();
    // As RunModalLoop, for a read from another program that lets the UI lock go meanwhile
    // (the edit boxes' paste).
    static void RunModalLoopForAnswer(const std::function<bool()>& finished, UiThreadEventSource& source);
    // Whether the UI thread waits for another program's answer now: a bounded wait or a
    // RunModalLoopForAnswer runs (any thread may ask; a test host asks so it can answer
    // what the wait is for before it looks at the plug-in's windows). A modal loop that
    // lasts (a menu) does not count: it is a state, not a wait.
    static bool InWaitForAnswer();

    // For tests: on the calling thread, without waiting on the clock.
    // Runs every timer due now by the clock, each at most once.
    static void RunOneTick();
    // Runs the signals and the work queued when it starts; work posted meanwhile waits
    // for the next drain.
    static void RunOneDrain();
};
