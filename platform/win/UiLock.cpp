/*
 * Wraps a recursive mutex with an owner and a depth, so that a thread can ask whether it holds the
 * lock and can let go of every level at once.
 */
#include "platform/win/UiLock.h"

void UiLockMutex::lock()
{
    m_mutex.lock();
    NoteAcquired();
}

bool UiLockMutex::try_lock()
{
    if (!m_mutex.try_lock())
        return false;
    NoteAcquired();
    return true;
}

void UiLockMutex::NoteAcquired()
{
    if (m_depth++ == 0)
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void UiLockMutex::unlock()
{
    // Cleared before the mutex is released; afterwards it could overwrite the next holder's id.
    if (--m_depth == 0)
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
    m_mutex.unlock();
}

unsigned UiLockMutex::ReleaseAll()
{
    if (!HeldByCurrentThread())
        return 0;
    // Copied first because each unlock lowers m_depth.
    const unsigned depth = m_depth;
    for (unsigned i = 0; i < depth; ++i)
        unlock();
    return depth;
}

void UiLockMutex::Reacquire(unsigned depth)
{
    for (unsigned i = 0; i < depth; ++i)
        lock();
}

bool UiLockMutex::HeldByCurrentThread() const
{
    return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

UiLockMutex& UiLock()
{
    // Never destroyed: threads still running while exit() runs may hold it.
    static UiLockMutex* const lock = new UiLockMutex;
    return *lock;
}
