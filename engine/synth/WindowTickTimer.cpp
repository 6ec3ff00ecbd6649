/*
 * Runs the engine's window queue from a timer that lasts from construction to destruction.
 */
#include "engine/synth/WindowTickTimer.h"

#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CSynth.h"
#include "platform/win/UiThread.h"

namespace {
constexpr UINT_PTR kTimerId = 2;
}

WindowTickTimer::WindowTickTimer(CSynth* synth) : m_synth(synth)
{
    UiLockGuard lock;
    SetTimer(this, kTimerId, kPeriodMs, [this](UINT_PTR) { Tick(); });
}

WindowTickTimer::~WindowTickTimer()
{
    UiLockGuard lock;
    KillTimer(this, kTimerId);
}

void WindowTickTimer::Tick()
{
    // View and scheduler are looked up at every tick, so opening or closing a view needs no
    // re-arming.
    if (!m_synth->GetView())
        if (CTimedEventScheduler* scheduler = m_synth->GetScheduler())
            scheduler->RunWindowTick();
}
