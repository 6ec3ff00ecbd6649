/*
 * Runs an owner's work on the UI thread, at once when asked there, otherwise through a posted
 * signal. Ask raises signalled and stores a self reference, OnUiThreadSignal takes both back, and
 * Run skips the owner while alive is false.
 */
#include "engine/events/UiThreadRequest.h"

UiThreadRequest::UiThreadRequest(IUiThreadRequestOwner* owner, Guard guard)
    : m_shared(std::make_shared<Shared>(owner, guard))
{
}

UiThreadRequest::~UiThreadRequest() { SetActive(false); }

void UiThreadRequest::Ask()
{
    Shared& shared = *m_shared;
    if (UiThread::IsUiThread()) {
        shared.Run();
        return;
    }
    // Only the caller that turns the flag from false to true posts; the others rely on the signal
    // already under way.
    if (!shared.signalled.exchange(true, std::memory_order_acq_rel)) {
        shared.self = m_shared; // a count, not an allocation
        PostToUiThread(shared);
    }
}

void UiThreadRequest::SetActive(bool active)
{
    if (m_shared->guard == Guard::UiLock) {
        m_shared->alive.store(active, std::memory_order_release);
        return;
    }
    // Waits for a run on another thread to finish. The mutex already orders the flag, so relaxed
    // access is enough.
    std::lock_guard lock(m_shared->mutex);
    m_shared->alive.store(active, std::memory_order_relaxed);
}

void UiThreadRequest::Shared::Run()
{
    if (guard == Guard::UiLock) {
        if (alive.load(std::memory_order_acquire))
            owner->RunUiRequest();
        return;
    }
    std::lock_guard lock(mutex);
    if (alive.load(std::memory_order_relaxed))
        owner->RunUiRequest();
}

void UiThreadRequest::Shared::OnUiThreadSignal()
{
    // Released on return: this may be the last hold of the shared state.
    const std::shared_ptr<Shared> keep = std::move(self);
    // Lowered before the run, so that a request made while the owner works posts again instead of
    // being lost. self must be emptied first, since Ask may refill it as soon as the flag is down.
    signalled.store(false, std::memory_order_release);
    Run();
}
