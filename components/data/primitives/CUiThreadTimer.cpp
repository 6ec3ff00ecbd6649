#include "components/data/primitives/CUiThreadTimer.h"

#include "platform/win/UiLock.h"

namespace {

bool OnUiSide() { return UiThread::IsUiThread() || UiLock().HeldByCurrentThread(); }

constexpr uint64_t kPresent = uint64_t(1) << 63;

uint64_t Pack(UiTimerCommand command)
{
    return kPresent | uint64_t(command.op) << 32 | uint32_t(command.value);
}

UiTimerCommand Unpack(uint64_t packed)
{
    return {uint8_t(packed >> 32), int32_t(uint32_t(packed))};
}

} // namespace

CUiThreadTimer::CUiThreadTimer(IUiTimerOwner* owner)
    : m_owner(owner), m_shared(std::make_shared<Shared>(owner))
{
}

CUiThreadTimer::~CUiThreadTimer()
{
    {
        std::lock_guard<std::mutex> hold(m_shared->mutex);
        m_shared->alive = false; // a signal still on its way runs nothing
    }
    StopAndDropPosted();
}

void CUiThreadTimer::Start(int32_t ms)
{
    if (m_entry)
        return;
    m_entry = std::make_unique<TimerEntry>();
    AddTimer(m_entry.get(), ms, m_owner);
}

void CUiThreadTimer::Stop()
{
    if (!m_entry)
        return;
    RemoveTimer(m_entry.get());
    m_entry.reset();
}

void CUiThreadTimer::Post(UiTimerCommand command)
{
    Shared& shared = *m_shared;
    if (OnUiSide() && !shared.signalled.load(std::memory_order_acquire)) {
        m_owner->RunUiCommand(command);
        return;
    }
    shared.Enqueue(command);
    if (!shared.signalled.exchange(true, std::memory_order_acq_rel)) {
        shared.self = m_shared; // a count, not an allocation
        PostToUiThread(shared);
    }
}

void CUiThreadTimer::StopAndDropPosted()
{
    // The shared state stays the same for the timer's life: triggers on other threads
    // read it while this runs. What they posted before now is taken out and dropped.
    m_shared->DropPosted();
    Stop();
}

void CUiThreadTimer::Shared::DropPosted()
{
    std::lock_guard<std::mutex> hold(mutex);
    UiTimerCommand command;
    while (commands.Pop(command)) {
    }
    newest.store(0, std::memory_order_release);
}

void CUiThreadTimer::Shared::Enqueue(UiTimerCommand command)
{
    const uint64_t packed = Pack(command);
    uint64_t held = newest.load(std::memory_order_acquire);
    for (;;) {
        if (held != 0) {
            if (newest.compare_exchange_weak(held, packed, std::memory_order_acq_rel,
                                             std::memory_order_acquire))
                return;
            continue;
        }
        if (commands.Push(command))
            return;
        if (newest.compare_exchange_strong(held, packed, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return;
    }
}

void CUiThreadTimer::Shared::OnUiThreadSignal()
{
    // Released after the mutex below: this may be the last hold of the shared state.
    const std::shared_ptr<Shared> keep = std::move(self);
    signalled.store(false, std::memory_order_release);
    std::lock_guard<std::mutex> hold(mutex);
    UiTimerCommand command;
    while (commands.Pop(command))
        if (alive)
            owner->RunUiCommand(command);
    // Taken only once the queue is empty, so nothing newer has run before it.
    const uint64_t packed = newest.exchange(0, std::memory_order_acq_rel);
    if (packed != 0 && alive) {
        owner->RunUiCommand({kStopCommand, 0}); // a lost command may have been a stop
        owner->RunUiCommand(Unpack(packed));
    }
}
