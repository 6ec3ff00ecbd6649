#pragma once
// The engine lock: one recursive mutex that every engine of the process shares. It
// serialises what touches compiled code, data blocks, sound processes, voices and
// program changes against rendering. It is made during static initialisation and lives
// until the process ends, so threads still running at exit can take it. Taken without
// time-out; a thread that holds it may take it again. Order: the UI lock, then an
// engine's host-notification mutex, then this lock.

void LockEngine();
void UnlockEngine();
// Takes the lock only when it is free (or held by this thread); for device callbacks,
// which write silence rather than wait.
bool TryLockEngine();
// Whether the calling thread holds the lock (at any depth).
bool EngineLockHeldByThisThread();

// Holds the engine lock for its lifetime.
class EngineLockScope {
public:
    EngineLockScope() { LockEngine(); }
    ~EngineLockScope() { UnlockEngine(); }
    EngineLockScope(const EngineLockScope&) = delete;
    EngineLockScope& operator=(const EngineLockScope&) = delete;
};

// Holds the engine lock for its lifetime when it could be taken without waiting.
class EngineTryLockScope {
public:
    EngineTryLockScope() : m_locked(TryLockEngine()) {}
    ~EngineTryLockScope()
    {
        if (m_locked)
            UnlockEngine();
    }
    EngineTryLockScope(const EngineTryLockScope&) = delete;
    EngineTryLockScope& operator=(const EngineTryLockScope&) = delete;
    bool Locked() const { return m_locked; }

private:
    bool m_locked;
};
