/*
 * Runs timed events in time order from two heaps, one shared by the block and timer paths and one
 * for the window path. A path loops over TakeDue, which removes a due event and records it as
 * under way in one locked step, and RunEvent, which executes it without the queue lock, clears the
 * record and disposes of it. Target destruction and stopping use that record to wait for events on
 * other threads. The block and timer paths move the shared clock m_now forward; the window path
 * only reads it.
 */
#include "engine/events/CTimedEventScheduler.h"

#include "base/RunMode.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "platform/win/Clock.h"
#include "platform/win/MultimediaTimer.h"

#include <algorithm>
#include <optional>

namespace {

// Heap order: the event that should run later sorts first, so the heap's top is the
// earliest event (time, then sequence number compared as signed).
bool RunsLater(const CTimedEventBase* a, const CTimedEventBase* b)
{
    // The standard heap functions keep the greatest element on top, so "greater" has to mean
    // later. Events (time 1.0, number 5), (1.0, 6) and (0.5, 9) come out as 9, 5, 6.
    if (a->GetTime() != b->GetTime())
        return a->GetTime() > b->GetTime();
    return a->GetSequence() > b->GetSequence();
}

// Room for the events of a busy block, so that posting rarely grows a queue.
constexpr size_t kInitialQueueRoom = 256;

} // namespace

CTimedEventScheduler::CTimedEventScheduler(CSynth* synth, bool startTimer)
    : m_synth(synth), m_engine(EngineServicesOf(synth))
{
    NotifyEngineSeam("CTimedEventScheduler::CTimedEventScheduler", m_synth);
    m_queue.reserve(kInitialQueueRoom);
    m_windowQueue.reserve(kInitialQueueRoom);
    // Counts as a block start: when audio is reported running before its first block, the timer
    // path still holds off for kAudioIdleMs.
    m_lastBlockTime.store(WallTime(), std::memory_order_relaxed);
    // Comes last because a callback may arrive on another thread as soon as the timer exists, and
    // it uses the members set above.
    if (startTimer)
        m_timerId = timeSetEvent(kTimerPeriodMs, 0, &CTimedEventScheduler::TimerCallback, DWORD_PTR(this),
                                 TIME_PERIODIC);
}

CTimedEventScheduler::~CTimedEventScheduler()
{
    NotifyEngineSeam("CTimedEventScheduler::~CTimedEventScheduler", m_synth);
    // The order matters: first no path can take another event, then the timer goes, and only then
    // are the queues emptied. StopRuns has released the queue lock by the time StopTimer runs, so
    // a tick that needs the lock can finish.
    StopRuns();
    StopTimer();
    Flush();
}

void CTimedEventScheduler::StopTimer()
{
    // Killing waits for a callback under way, so none runs on freed storage.
    if (m_timerId != 0)
        timeKillEvent(m_timerId);
    // A zero id makes a repeated call do nothing, as when the destructor follows an explicit
    // StopTimer.
    m_timerId = 0;
}

void CTimedEventScheduler::TimerCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    reinterpret_cast<CTimedEventScheduler*>(user)->RunTimerTick();
}

// ---- Queues ------------------------------------------------------------------------------

void CTimedEventScheduler::PushEvent(std::vector<CTimedEventBase*>& queue, CTimedEventBase* event)
{
    queue.push_back(event);
    std::push_heap(queue.begin(), queue.end(), RunsLater);
}

CTimedEventBase* CTimedEventScheduler::PopFirst(std::vector<CTimedEventBase*>& queue)
{
    // Moves the earliest event to the back of the vector, where it can be removed cheaply, and
    // restores the heap among the rest. The queue must not be empty.
    std::pop_heap(queue.begin(), queue.end(), RunsLater);
    CTimedEventBase* event = queue.back();
    queue.pop_back();
    return event;
}

void CTimedEventScheduler::Post(CTimedEventBase* event)
{
    if (!event)
        return;
    CSingleLock lock(&m_lock, TRUE);
    PushEvent(m_queue, event);
}

void CTimedEventScheduler::PostWindowEvent(CTimedEventBase* event)
{
    if (!event)
        return;
    CSingleLock lock(&m_lock, TRUE);
    PushEvent(m_windowQueue, event);
}

CTimedEventBase* CTimedEventScheduler::TakeFirstDueLocked(std::vector<CTimedEventBase*>& queue, double t,
                                                          bool strict)
{
    if (queue.empty())
        return nullptr;
    const double time = queue.front()->GetTime();
    // With an event at 2.0 and t at 2.0, the main queue gives it up, while the strict window queue
    // keeps it until t is past 2.0.
    if (strict ? !(time < t) : time > t)
        return nullptr;
    return PopFirst(queue);
}

// Unlike TakeDue, this neither looks at the stopped flag nor records the event in m_running, so
// OnTargetDestroyed and StopRuns do not wait for an event taken this way.
CTimedEventBase* CTimedEventScheduler::PopDue(double t)
{
    CSingleLock lock(&m_lock, TRUE);
    return TakeFirstDueLocked(m_queue, t, false);
}

CTimedEventBase* CTimedEventScheduler::PopDueWindowEvent(double t)
{
    CSingleLock lock(&m_lock, TRUE);
    return TakeFirstDueLocked(m_windowQueue, t, true);
}

CTimedEventBase* CTimedEventScheduler::TakeDue(Path path, double t)
{
    // One lock spans both the removal and the record. Otherwise a destructor could look in
    // between, find the event neither queued nor under way, and let the component go just before
    // the event runs on it.
    CSingleLock lock(&m_lock, TRUE);
    if (m_stopped)
        return nullptr;
    CTimedEventBase* event = path == pathWindow ? TakeFirstDueLocked(m_windowQueue, t, true)
                                                : TakeFirstDueLocked(m_queue, t, false);
    // Read under the lock: a component being destroyed clears its proxy under it too.
    if (event)
        m_running[path] = {event->GetTarget(), event->GetConnectorOwner(), std::this_thread::get_id()};
    return event;
}

// ---- Running events --------------------------------------------------------------------

void CTimedEventScheduler::RunEvent(Path path, CTimedEventBase* event, RunState& run)
{
    // The queue lock is free here, so an event can post further events while it runs.
    event->Execute();
    // The count includes the event just run, so the 10000th passes and the 10001st is the first to
    // get here. The record is still set, which keeps the target from being destroyed by another
    // thread while it is examined.
    if (++run.count > kEventLimit)
        SwitchOffRubyTarget(path, event, run);
    {
        CSingleLock lock(&m_lock, TRUE);
        m_running[path] = Running{};
        // m_waiting changes under the same lock, so a waiter is either counted here already or
        // will see the cleared record before it sleeps.
        if (m_waiting > 0)
            m_runningDone.notify_all();
    }
    RubyHostDisposeJob(event, false);
}

void CTimedEventScheduler::SwitchOffRubyTarget(Path path, CTimedEventBase* event, RunState& run)
{
    // On the block and timer paths each event past the limit is examined, so several components
    // can be switched off in one run.
    if (path == pathWindow && run.rubySwitchedOff)
        return;
    CConnectorBase* connector = event->GetConnector();
    // An event aimed at a connector is charged to the component that owns the connector.
    CInst* target = connector ? connector->GetOwner() : event->GetTarget();
    if (!target || target->GetTypeId() != kRubyEditTypeId)
        return;
    RubyEditSetRubyOff(target, true, true);
    run.rubySwitchedOff = true;
}

void CTimedEventScheduler::Render(float** outputs, int offset, int count, bool add)
{
    // Muting also bypasses the sink, and leaves the outputs as the caller passed them.
    if (m_engine && m_engine->IsMuted())
        return;
    if (m_renderSink)
        m_renderSink(outputs, offset, count, add);
    else if (m_engine)
        m_engine->RenderRange(outputs, offset, count, add);
}

void CTimedEventScheduler::AdvanceNow(double t)
{
    // The block and timer paths may overlap while audio starts or stops; the clock only
    // moves forward, so an event posted against the later of them is never left behind.
    double now = m_now.load(std::memory_order_relaxed);
    // A failed exchange reloads now, so the loop ends once t is stored or another thread has got
    // at least as far. If t is 1.5 and another path stores 2.0 first, the clock stays at 2.0.
    while (now < t && !m_now.compare_exchange_weak(now, t, std::memory_order_acq_rel, std::memory_order_relaxed)) {
    }
}

uint32_t CTimedEventScheduler::WallTime()
{
    return m_wallClock ? m_wallClock() : timeGetTime();
}

template <class RenderRange> void CTimedEventScheduler::RunBlock(int count, RenderRange render)
{
    const ThreadActivityScope activity(ThreadActivity::audioBlock);
    m_lastBlockTime.store(WallTime(), std::memory_order_relaxed);
    const float sampleRate = m_engine ? m_engine->GetSampleRate() : 44100.0f;
    // The division is done in float and then widened, so event positions and the block's end carry
    // float rounding.
    const double dt = double(1.0f / sampleRate);
    const double t0 = GetNow();
    const double end = t0 + count * dt;
    int i = 0;
    double s = t0;
    RunState run;
    // Events posted by a running event are picked up in the same block if they are due by its end.
    while (CTimedEventBase* event = TakeDue(pathBlock, end)) {
        // Renders up to the first sample that is not before the event. With 1 ms samples, a block
        // of 4 from time 0 and an event at 0.0015, samples 0 and 1 are rendered, the event runs,
        // and samples 2 and 3 follow in one call. An event already past its time renders nothing
        // first.
        while (i < count && event->GetTime() > s) {
            render(i, 1);
            ++i;
            s += dt;
        }
        AdvanceNow(event->GetTime());
        RunEvent(pathBlock, event, run);
    }
    if (count - i > 0)
        render(i, count - i);
    // Moves the clock over the rest of the block, or over all of it when no event was due, before
    // the engine's end-of-block step.
    AdvanceNow(end);
    if (m_engine)
        m_engine->EndOfBlockStep(count);
}

void CTimedEventScheduler::RunAudioBlock(float** outputs, int offset, int count, bool add)
{
    if (IsStopped())
        return;
    RunBlock(count, [&](int first, int n) { Render(outputs, offset + first, n, add); });
}

bool CTimedEventScheduler::DeviceBlockIsSilent(IAudioOutputProcessing* processing) const
{
    // The order of the tests matters: processing may be null, and callers use it only when this
    // returns false.
    return !processing || !processing->IsCompiled() || (m_engine && m_engine->IsMuted());
}

void CTimedEventScheduler::RunAsioBlock(IAsioOutputEndPoint* output, float* const* buffers, int count, int channels)
{
    if (IsStopped() || !output)
        return;
    IAudioOutputProcessing* processing = output->Processing();
    // Tested once: a block is either rendered throughout or silent throughout.
    const bool silent = DeviceBlockIsSilent(processing);
    if (silent)
        for (int c = 0; c < channels; ++c)
            if (buffers[c])
                std::fill(buffers[c], buffers[c] + count, 0.0f);
    // RunBlock is called even for a silent block, because it runs the events and moves the clock.
    RunBlock(count, [&](int first, int n) {
        if (!silent)
            processing->ProcessSamples(first, n, channels);
    });
    if (!silent)
        output->CopyOutputBuffers(buffers, channels, count);
}

void CTimedEventScheduler::RunDirectSoundBlock(IDirectSoundOutputEndPoint* output, int16_t* buffer, int count)
{
    if (IsStopped() || !output)
        return;
    IAudioOutputProcessing* processing = output->Processing();
    const bool silent = DeviceBlockIsSilent(processing);
    // Each frame holds two samples, so 512 frames clear 1024 values.
    if (silent)
        std::fill(buffer, buffer + 2 * size_t(count), int16_t(0));
    RunBlock(count, [&](int first, int n) {
        if (!silent)
            processing->ProcessSamples(first, n, 2);
    });
    if (!silent)
        output->FillSamples(buffer, count);
}

void CTimedEventScheduler::RunTimerTick()
{
    if (IsStopped())
        return;
    // Read before the wall clock: a block starting in between then cannot put this time ahead of
    // it, which would wrap the difference to nearly 2^32.
    const uint32_t lastBlock = m_lastBlockTime.load(std::memory_order_relaxed);
    // Differences of wrapping milliseconds, so that the test holds across the wrap.
    if (IsAudioRunning() && uint32_t(WallTime() - lastBlock) < kAudioIdleMs)
        return;
    uint32_t lastTick = m_lastTickTime.load(std::memory_order_relaxed);
    // Measures from the later of the last tick and the last block, as blocks have already moved
    // the clock over their own time. With a tick at 5000, a block at 9000 and now 10000, 1000 ms
    // are elapsed, not 5000.
    if (int32_t(lastBlock - lastTick) > 0)
        lastTick = lastBlock;
    const ThreadActivityScope activity(ThreadActivity::schedulerTimer);
    const uint32_t w = WallTime();
    const uint32_t elapsed = w - lastTick;
    m_lastTickTime.store(w, std::memory_order_relaxed);
    const double target = GetNow() + elapsed * 0.001;
    // In the editor the schematic window changes the graph while this path walks it: the
    // window edits under the engine lock, so the tick runs its events under it too.
    std::optional<EngineLockScope> editing;
    // Taken before any event is recorded as under way and held until the tick returns. A thread
    // that holds the engine lock while it waits in OnTargetDestroyed is thus not waiting for a
    // tick blocked on that lock.
    if (GetRunMode() == kRunModeEditor)
        editing.emplace();
    RunState run;
    while (CTimedEventBase* event = TakeDue(pathTimer, target)) {
        AdvanceNow(event->GetTime());
        RunEvent(pathTimer, event, run);
    }
    AdvanceNow(target);
}

void CTimedEventScheduler::RunWindowTick()
{
    RunState run;
    // The clock is read afresh for each event, so the window path follows whatever the other paths
    // have reached meanwhile.
    while (CTimedEventBase* event = TakeDue(pathWindow, GetNow()))
        RunEvent(pathWindow, event, run);
    if (m_engine)
        m_engine->FlushPendingRepaints();
}

// ---- Removing events ---------------------------------------------------------------------

void CTimedEventScheduler::CancelLocked(std::vector<CTimedEventBase*>& queue, CInst* target, bool deleteNow)
{
    // remove_if applies the test exactly once to each element, so disposing inside it handles each
    // matching event once. The slots left behind kept are erased without being read.
    const auto kept = std::remove_if(queue.begin(), queue.end(), [&](CTimedEventBase* event) {
        if (!event->IsAimedAt(target))
            return false;
        RubyHostDisposeJob(event, deleteNow);
        return true;
    });
    if (kept == queue.end())
        return;
    queue.erase(kept, queue.end());
    // Time and sequence number order the events completely, so the rest leave the
    // rebuilt heap in the order they had.
    std::make_heap(queue.begin(), queue.end(), RunsLater);
}

// Removes queued events only; it does not wait for one that is already running, as
// OnTargetDestroyed does.
void CTimedEventScheduler::CancelEventsFor(CInst* target, bool deleteNow)
{
    if (!target)
        return;
    CSingleLock lock(&m_lock, TRUE);
    CancelLocked(m_queue, target, deleteNow);
    CancelLocked(m_windowQueue, target, deleteNow);
}

template <class Matches> void CTimedEventScheduler::WaitWhileRunningLocked(Matches matches)
{
    const std::thread::id self = std::this_thread::get_id();
    const auto busy = [&] {
        // The caller's own event is left out, since its record is cleared only after Execute
        // returns and waiting for it would never end. A default thread id marks a path with
        // nothing under way.
        return std::any_of(std::begin(m_running), std::end(m_running),
                           [&](const Running& r) { return r.thread != self && r.thread != std::thread::id() && matches(r); });
    };
    if (!busy())
        return;
    ++m_waiting;
    QueueLockRef ref{m_lock};
    // The wait releases the queue lock while asleep, which lets RunEvent clear its record; the
    // queues may have changed when it returns.
    m_runningDone.wait(ref, [&] { return !busy(); });
    --m_waiting;
}

void CTimedEventScheduler::OnTargetDestroyed(CInst* target)
{
    if (!target)
        return;
    CSingleLock lock(&m_lock, TRUE);
    target->GetProxy()->Clear();
    // Once stopped nothing runs; the queues go with the scheduler, so the teardown of a
    // whole engine does not search them once per component.
    if (!m_stopped) {
        CancelLocked(m_queue, target, true);
        CancelLocked(m_windowQueue, target, true);
    }
    // The owner is compared too, because an event can reach the component through one of its
    // connectors.
    WaitWhileRunningLocked([target](const Running& r) { return r.target == target || r.owner == target; });
}

void CTimedEventScheduler::DisposeAllLocked(std::vector<CTimedEventBase*>& queue)
{
    while (!queue.empty())
        RubyHostDisposeJob(PopFirst(queue), false);
}

void CTimedEventScheduler::Flush()
{
    CSingleLock lock(&m_lock, TRUE);
    DisposeAllLocked(m_queue);
    DisposeAllLocked(m_windowQueue);
}

// ---- Stopping ------------------------------------------------------------------------------

void CTimedEventScheduler::StopRuns()
{
    CSingleLock lock(&m_lock, TRUE);
    // TakeDue tests this under the same lock, so no event can start after this point. When an
    // event itself stops the scheduler, that event still runs to its end.
    m_stopped = true;
    WaitWhileRunningLocked([](const Running&) { return true; });
}

void CTimedEventScheduler::Stop()
{
    NotifyEngineSeam("CTimedEventScheduler::Stop", m_synth);
    StopRuns();
}

// Includes threads waiting in StopRuns, as both kinds of wait share the counter.
int CTimedEventScheduler::CountWaitingForTargets()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_waiting;
}

void CTimedEventScheduler::SetRenderSink(RenderSink sink)
{
    // Not guarded by the queue lock, and Render reads it on the block path, so it has to be set
    // while no block is running.
    m_renderSink = std::move(sink);
}

void CTimedEventScheduler::SetWallClock(WallClock clock)
{
    m_wallClock = std::move(clock);
    // Times read from the old clock mean nothing on the new one: a first tick would take
    // their difference as elapsed time and run weeks of events in one go.
    const uint32_t now = WallTime();
    m_lastBlockTime.store(now, std::memory_order_relaxed);
    m_lastTickTime.store(now, std::memory_order_relaxed);
}
