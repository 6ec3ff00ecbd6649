#pragma once
// The process-wide UI lock. The UI thread holds it around every dispatch (a timer
// callback, one piece of posted work); host entry points that belong on the UI thread
// take it too, so that they and the UI thread act as one thread. Lock order: the UI lock
// first, then the host-notification mutex, then the engine lock. The audio thread never
// takes it.
#include <atomic>
#include <mutex>
#include <thread>

class UiLockMutex {
public:
    UiLockMutex() = default;
    UiLockMutex(const UiLockMutex&) = delete;
    UiLockMutex& operator=(const UiLockMutex&) = delete;

    // Recursive, without time-out.
    void lock();
    void unlock();
    bool try_lock();

    bool HeldByCurrentThread() const;

    // For a holder that must wait for the UI thread: releases every level it holds and
    // answers how many; Reacquire takes them again.
    unsigned ReleaseAll();
    void Reacquire(unsigned depth);

private:
    void NoteAcquired();

    std::recursive_mutex m_mutex;
    // Written only by the holder, so a thread reading its own id here knows it holds it.
    std::atomic<std::thread::id> m_owner{};
    unsigned m_depth = 0; // touched only by the holder
};

// The one UI lock of the process; usable during static initialisation and after exit().
UiLockMutex& UiLock();

// Holds the UI lock for a scope.
class UiLockGuard {
public:
    UiLockGuard() { UiLock().lock(); }
    ~UiLockGuard() { UiLock().unlock(); }
    UiLockGuard(const UiLockGuard&) = delete;
    UiLockGuard& operator=(const UiLockGuard&) = delete;
};
