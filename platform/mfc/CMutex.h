#pragma once
// The class library's synchronisation objects as this system uses them: a recursive
// mutex taken without time-out, and a scoped lock that releases what it holds when it
// goes out of scope.
#include "platform/win/WinTypes.h"

#include <mutex>

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    // Blocks until the calling thread owns the object.
    virtual BOOL Lock() = 0;
    virtual BOOL Unlock() = 0;
};

// Recursive: the owning thread may lock again and must unlock as often.
class CMutex final : public CSyncObject {
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    BOOL Lock() override;
    BOOL Unlock() override;
    // Takes the mutex only when that needs no waiting (the owner may take it again).
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    // Locking a held lock, or unlocking one not held, does nothing.
    BOOL Lock();
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    bool m_locked = false;
};
