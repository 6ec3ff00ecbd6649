#include "engine/synth/EngineLock.h"

#include "platform/mfc/CMutex.h"

namespace {

CMutex& EngineMutex()
{
    static CMutex* mutex = new CMutex; // never destroyed: threads may hold it at exit
    return *mutex;
}

// Made with the other process-wide objects, before any engine or thread exists.
[[maybe_unused]] CMutex& g_engineMutexAtStartUp = EngineMutex();

} // namespace

void LockEngine()
{
    EngineMutex().Lock();
}

void UnlockEngine()
{
    EngineMutex().Unlock();
}

bool TryLockEngine()
{
    return EngineMutex().TryLock();
}
