#pragma once
// The tick that turns a fault of compiled code into the engine's crash report. A fault is
// recorded by the audio thread's recovery (one process-wide record); the report is made on
// the UI thread, where the engine may close its devices and trigger the components that
// show it. Until the schematic window's own timer drives CSynth::OnTimer, this 100 ms
// timer on the UI thread does, for as long as the engine lives; a tick that finds no fault
// recorded costs one load.
#include "engine/protocol/ProtocolTypes.h"

class CrashReportTimer {
public:
    static constexpr UINT kPeriodMs = 100;

    // Arms the timer (under the UI lock).
    explicit CrashReportTimer(CSynth* synth);
    // Kills it under the UI lock, so no tick runs once this returns.
    ~CrashReportTimer();
    CrashReportTimer(const CrashReportTimer&) = delete;
    CrashReportTimer& operator=(const CrashReportTimer&) = delete;

    // One tick, also the single-shot entry for tests: while a fault is recorded, the
    // engine's OnTimer.
    void Tick();

private:
    CSynth* m_synth;
};

// What the crash report reaches of the audio device layers, which join later.
// CSynth::CloseDSound and CSynth::CloseAsio, closing their components too.
void CrashReportCloseDevices(CSynth* synth);
