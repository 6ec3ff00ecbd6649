#pragma once
// The engine's window queue (the work that must run on the UI thread: events Ruby code
// leaves for the window, deferred GUI actions, repaints) runs on the schematic window's
// 10 ms timer. An engine without a view window (a plug-in whose editor is closed, an
// exported program) has no such timer: this 10 ms timer on our UI thread runs the queue
// for it, for as long as the engine lives, and leaves it to the window while one exists.
#include "engine/protocol/ProtocolTypes.h"

class WindowTickTimer {
public:
    static constexpr UINT kPeriodMs = 10;

    // Arms the timer (under the UI lock).
    explicit WindowTickTimer(CSynth* synth);
    // Kills it under the UI lock, so no tick runs once this returns.
    ~WindowTickTimer();
    WindowTickTimer(const WindowTickTimer&) = delete;
    WindowTickTimer& operator=(const WindowTickTimer&) = delete;

    // One tick: the window queue's due events, unless a view window runs them.
    void Tick();

private:
    CSynth* m_synth;
};
