#pragma once
// The life of one of our process-wide service threads (the UI thread, the multimedia
// timer thread): started on demand, stopped by an exit handler registered at the first
// start, never waited for from inside itself. The service's own mutex guards the stop
// flags, so that its loop can test them in the same wait as its work.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ServiceThread {
public:
    // stateMutex and wake belong to the service; the loop waits on wake under stateMutex.
    // atExit is registered with std::atexit at the first start; it should call Stop.
    ServiceThread(std::mutex& stateMutex, std::condition_variable& wake, std::function<void()> loop,
                  void (*atExit)());
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Starts the thread unless its loop runs; a stop not yet carried out is called off.
    // A no-op on the thread itself.
    void Start();
    // Asks the loop to end; waits for the thread unless on it or mayWait is false (the
    // thread may need a lock the caller holds), in which case the next Start or Stop
    // from elsewhere waits for it.
    void Stop(bool mayWait = true);
    // Stop for the exit handler: as Stop, but a thread it cannot wait for is detached,
    // since nothing will start or stop it again.
    void StopAtExit(bool mayWait);
    bool IsRunning();
    bool IsCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }

    // For the loop, with stateMutex held.
    bool StopRequestedLocked() const { return m_stopRequested; }
    // Answers true when a stop is asked for and marks the loop ended; the loop must then
    // return without taking any lock a caller of Stop may hold.
    bool EndIfStopRequestedLocked();

private:
    void Run();
    void RequestStop();
    void StopImpl(bool mayWait, bool detachIfNotWaiting);

    std::mutex& m_stateMutex;
    std::condition_variable& m_wake;
    const std::function<void()> m_loop;
    void (*const m_atExit)();
    bool m_stopRequested = false; // guarded by m_stateMutex
    bool m_loopRunning = false;   // guarded by m_stateMutex

    std::mutex m_control; // serialises Start and Stop from other threads
    std::thread m_thread;
    bool m_atExitRegistered = false;
    std::atomic<std::thread::id> m_threadId{};
};
