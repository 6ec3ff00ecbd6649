#include "engine/synth/CrashReportTimer.h"

#include "codegen/asm/run/AsmFaultFilter.h"
#include "engine/synth/CAudioDevicePaths.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/UiThread.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
}

CrashReportTimer::CrashReportTimer(CSynth* synth) : m_synth(synth)
{
    UiLockGuard lock;
    SetTimer(this, kTimerId, kPeriodMs, [this](UINT_PTR) { Tick(); });
}

CrashReportTimer::~CrashReportTimer()
{
    UiLockGuard lock;
    KillTimer(this, kTimerId);
}

void CrashReportTimer::Tick()
{
    if (IsAsmFaultRecorded())
        m_synth->OnTimer();
}

void CrashReportCloseDevices(CSynth* synth)
{
    NotifyEngineSeam("CSynth::CloseDSound+CloseAsio", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr) {
        devices->CloseDirectSound(true);
        devices->CloseAsio(true);
    }
}
