/*
 * Runs a service's loop on a thread that can be stopped and started again. Two mutexes split the
 * work: m_control orders Start and Stop among callers and is held across a join, while the
 * service's state mutex guards the two flags that the loop tests.
 */
#include "platform/win/ServiceThread.h"

#include <cstdlib>

ServiceThread::ServiceThread(std::mutex& stateMutex, std::condition_variable& wake, std::function<void()> loop,
                             void (*atExit)())
    : m_stateMutex(stateMutex), m_wake(wake), m_loop(std::move(loop)), m_atExit(atExit)
{
}

void ServiceThread::Start()
{
    if (IsCurrentThread())
        return;
    std::lock_guard control(m_control);
    {
        std::lock_guard lock(m_stateMutex);
        // The loop marks itself ended under this same mutex, so it either sees the request
        // withdrawn and goes on, or has already given up and is joined below.
        if (m_loopRunning) {
            m_stopRequested = false;
            return;
        }
    }
    if (m_thread.joinable())
        m_thread.join(); // it has left its loop and takes no lock any more
    {
        std::lock_guard lock(m_stateMutex);
        m_stopRequested = false;
        m_loopRunning = true;
    }
    if (!m_atExitRegistered && m_atExit) {
        std::atexit(m_atExit);
        m_atExitRegistered = true;
    }
    m_thread = std::thread([this] { Run(); });
}

void ServiceThread::StopAtExit(bool mayWait) { StopImpl(mayWait, true); }

void ServiceThread::Stop(bool mayWait) { StopImpl(mayWait, false); }

void ServiceThread::StopImpl(bool mayWait, bool detachIfNotWaiting)
{
    // Returns before m_control is taken: another thread may hold that while it joins this one.
    if (IsCurrentThread()) {
        RequestStop();
        return;
    }
    std::lock_guard control(m_control);
    if (!m_thread.joinable())
        return;
    RequestStop();
    if (mayWait)
        m_thread.join();
    else if (detachIfNotWaiting)
        m_thread.detach(); // the process is ending: it ends by itself once it sees the request
}

bool ServiceThread::IsRunning()
{
    std::lock_guard lock(m_stateMutex);
    return m_loopRunning && !m_stopRequested;
}

bool ServiceThread::EndIfStopRequestedLocked()
{
    if (m_stopRequested)
        m_loopRunning = false;
    return m_stopRequested;
}

void ServiceThread::RequestStop()
{
    {
        std::lock_guard lock(m_stateMutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
}

void ServiceThread::Run()
{
    // Set by the thread itself before the loop, so IsCurrentThread already holds for everything
    // the loop calls.
    m_threadId.store(std::this_thread::get_id());
    m_loop();
    m_threadId.store(std::thread::id());
}
