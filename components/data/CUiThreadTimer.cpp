/*
 * Keeps at most one timer entry and brings the actions that start or stop it to the UI side.
 * Posted actions hold the shared state themselves, so they can still find out that their owner has
 * gone.
 */
#include "components/data/CUiThreadTimer.h"

#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"

namespace {

bool OnUiSide() { return UiThread::IsUiThread() || UiLock().HeldByCurrentThread(); }

} // namespace

CUiThreadTimer::CUiThreadTimer(IWindowsTimer* ticker)
    : m_ticker(ticker), m_shared(std::make_shared<Shared>())
{
}

CUiThreadTimer::~CUiThreadTimer() { StopAndDropPosted(); }

void CUiThreadTimer::Start(int32_t ms)
{
    if (m_entry)
        return;
    m_entry = std::make_unique<TimerEntry>();
    AddTimer(m_entry.get(), ms, m_ticker);
}

void CUiThreadTimer::Stop()
{
    if (!m_entry)
        return;
    // The service was given the raw pointer, so the entry is removed there before it is freed.
    RemoveTimer(m_entry.get());
    m_entry.reset();
}

void CUiThreadTimer::RunOnUiSide(std::function<void()> action)
{
    if (OnUiSide() && m_shared->pending.load() == 0) {
        action();
        return;
    }
    // Counted before posting, so that a later call on the UI side queues behind this action
    // instead of overtaking it.
    m_shared->pending.fetch_add(1);
    PostToUiThread([shared = m_shared, action = std::move(action)] {
        std::lock_guard<std::mutex> hold(shared->mutex);
        shared->pending.fetch_sub(1);
        if (shared->alive)
            action();
    });
}

void CUiThreadTimer::StopAndDropPosted()
{
    {
        // Waits for a posted action that is running.
        std::lock_guard<std::mutex> hold(m_shared->mutex);
        m_shared->alive = false;
    }
    Stop();
    // Work posted before now stays bound to the old shared state and is dropped.
    m_shared = std::make_shared<Shared>();
}
