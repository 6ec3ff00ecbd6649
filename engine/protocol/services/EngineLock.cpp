#include "engine/protocol/services/EngineLock.h"

#include "platform/mfc/CMutex.h"

namespace {

CMutex& EngineMutex()
{
    static CMutex* mutex = new CMutex; // never destroyed: threads may hold it at exit
    return *mutex;
}

// Made with the other process-wide objects, before any engine or thread exists.
[[maybe_unused]] CMutex& g_engineMutexAtStartUp = EngineMutex();

thread_local int t_depth = 0; // levels of the lock this thread holds

} // namespace

void LockEngine()
{
    EngineMutex().Lock();
    ++t_depth;
}

void UnlockEngine()
{
    --t_depth;
    EngineMutex().Unlock();
}

bool TryLockEngine()
{
    if (!EngineMutex().TryLock())
        return false;
    ++t_depth;
    return true;
}

bool EngineLockHeldByThisThread()
{
    return t_depth > 0;
}
