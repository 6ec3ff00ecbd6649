/*
 * Locks a recursive mutex and wraps it in a scoped lock, whose m_locked flag lets the destructor
 * give back just the one level it took.
 */
#include "platform/mfc/CMutex.h"

BOOL CMutex::Lock()
{
    m_mutex.lock();
    return TRUE;
}

BOOL CMutex::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object)
{
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock()
{
    if (!m_object)
        return FALSE;
    // A repeated call takes no further level, so one Unlock is enough.
    if (!m_locked)
        m_locked = m_object->Lock();
    return m_locked;
}

BOOL CSingleLock::Unlock()
{
    if (m_locked && m_object)
        m_locked = !m_object->Unlock();
    return !m_locked;
}
