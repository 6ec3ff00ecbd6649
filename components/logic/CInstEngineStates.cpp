/*
 * Connects components to their engine and host: changes arrive through listener callbacks and
 * leave as triggers on output 0, while requests go out when a trigger comes in. The two listening
 * components subscribe on construction, Register and reinsertion, and unsubscribe on Unregister,
 * removal and destruction. The offline flag is looked up at each pull, whereas the sample rate is
 * answered from the last stored report. Code that needs the engine first checks that there is one.
 */
#include "components/logic/CInstEngineStates.h"

#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ExecutableWindowHook.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/Clock.h"

#include <algorithm>

namespace {

constexpr int16_t kFlagVersion = 115;
constexpr int32_t kMinSampleRate = 1000;
constexpr int32_t kMaxSampleRate = 192000;

void FireAt(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

int32_t PullInt(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(id) : 0;
}

bool PullBoolean(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(id);
}

} // namespace

// ---- Offline mode ------------------------------------------------------------------------

CInstOfflineMode::CInstOfflineMode(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y)
    : CInst(typeId, synth, parent, x, y), IHostSyncSubscriber(synth)
{
    HostSync_Subscribe(hsOffline, this);
    RegisterForActivation();
}

CInstOfflineMode::~CInstOfflineMode()
{
    // After OnRemove this runs a second time, so unsubscribing must tolerate a subscription that
    // is already gone.
    HostSync_Unsubscribe(hsOffline, this);
    UnregisterForActivation();
}

void CInstOfflineMode::OnRemove()
{
    HostSync_Unsubscribe(hsOffline, this);
    CInst::OnRemove();
    UnregisterForActivation(); // a removed component never subscribes again on activation
}

void CInstOfflineMode::OnReinsert()
{
    // The mirror image of OnRemove: the base class comes back first and the subscription follows,
    // so no host change reaches a component that is only half restored.
    CInst::OnReinsert();
    HostSync_Subscribe(hsOffline, this);
    RegisterForActivation();
}

void CInstOfflineMode::Unregister()
{
    // Unlike OnRemove, this keeps the activation registration, so a deactivated component can
    // still be subscribed again.
    HostSync_Unsubscribe(hsOffline, this);
    CInst::Unregister();
}

void CInstOfflineMode::Register()
{
    CInst::Register();
    HostSync_Subscribe(hsOffline, this);
}

void CInstOfflineMode::OnHostSyncChanged(int, CallId id) { FireAt(*this, 0, id); }

// The host value is a number; anything but 0 counts as offline.
bool CInstOfflineMode::R2L_GetBoolean(CallId, int16_t) { return HostSync_GetValue(hsOffline) != 0.0; }

// ---- Sample rate -------------------------------------------------------------------------

CInstSampleRate::CInstSampleRate(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y)
    : CInst(typeId, synth, parent, x, y), ISampleRateListener(synth)
{
    // Subscribing comes before the first read, so a rate change between the two is not missed. The
    // read also fires output 0; FireAt skips an output that does not exist.
    ISampleRateListener::Register();
    OnSampleRateChanged();
    RegisterForActivation();
}

CInstSampleRate::~CInstSampleRate()
{
    ISampleRateListener::Unregister();
    UnregisterForActivation();
}

void CInstSampleRate::OnRemove()
{
    ISampleRateListener::Unregister();
    CInst::OnRemove();
    UnregisterForActivation(); // a removed component never subscribes again on activation
}

void CInstSampleRate::OnReinsert()
{
    CInst::OnReinsert();
    ISampleRateListener::Register();
    OnSampleRateChanged();
    RegisterForActivation();
}

void CInstSampleRate::Unregister()
{
    ISampleRateListener::Unregister();
    CInst::Unregister();
}

void CInstSampleRate::Register()
{
    CInst::Register();
    ISampleRateListener::Register();
    OnSampleRateChanged();
}

void CInstSampleRate::OnSampleRateChanged()
{
    const IEngineServices* engine = Engine();
    // Without an engine the last known rate stays and nothing fires.
    if (!engine)
        return;
    // Stored before firing, because receivers pull the rate while the trigger runs.
    m_rate = engine->GetSampleRate();
    FireAt(*this, 0, NextTriggerId());
}

float CInstSampleRate::R2L_GetFloat(CallId, int16_t) { return m_rate.load(); }

// ---- Set sample rate ---------------------------------------------------------------------

void CInstSetSampleRate::L2R_TriggerId(CallId id, int16_t input)
{
    IEngineServices* engine = Engine();
    if (input != 1 || !engine)
        return;
    const int32_t asked = PullInt(*this, 0, id);
    const int32_t rate = std::clamp(asked, kMinSampleRate, kMaxSampleRate);
    // Compares the rate as asked, before clamping. With the engine at 1000, asking for 1000 ends
    // here, but asking for 500 goes on, requests 1000 and fires.
    if (float(asked) == engine->GetSampleRate())
        return;
    const bool accepted = engine->SetSampleRate(float(rate), false);
    // Output 0 reports a deviation, not success: 48000 accepted stays silent, while 500 raised to
    // 1000 fires even if the engine accepts it.
    if (!accepted || rate != asked)
        FireAt(*this, 0, id);
}

// ---- Redraws suspended -------------------------------------------------------------------

bool CInstRedrawsSuspended::R2L_GetBoolean(CallId, int16_t)
{
    const IEngineServices* engine = Engine();
    return engine && engine->GetRepaintSuspendCount() > 0;
}

// ---- Sleep -------------------------------------------------------------------------------

void CInstQuitExe::L2R_TriggerId(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    if (IExecutableWindowHook* hook = engine ? engine->GetExecutableWindowHook() : nullptr)
        hook->Quit();
}

void CInstSleep::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    // A negative time becomes 0 and skips the sleep; 25000 is cut to 10000. The time is pulled
    // under a fresh id, while the trigger goes on under its own.
    const int32_t ms = std::clamp(PullInt(*this, 1, NextTriggerId()), 0, kMaxSleepMs);
    // An audio block must never wait.
    if (ms > 0 && CurrentThreadActivity() != ThreadActivity::audioBlock)
        Sleep(uint32_t(ms));
    FireAt(*this, 0, id);
}

// ---- Edition marker ----------------------------------------------------------------------

void CInstLMFP::L2R_TriggerId(CallId id, int16_t) { m_flag = PullBoolean(*this, 0, id) ? 1 : 0; }

void CInstLMFP::LoadBin(CArchive& ar, int16_t version)
{
    // Data below version 115 is taken to hold no flag byte. Reading one anyway would swallow a
    // byte of whatever follows, so the flag keeps its present value.
    if (version < kFlagVersion)
        return;
    BYTE flag = 0;
    ar >> flag;
    // Any nonzero byte is stored as 1, so saving again writes only 0 or 1.
    m_flag = flag != 0 ? 1 : 0;
}

// Written without a condition, as the single byte LoadBin expects from version 115 on.
void CInstLMFP::SaveBin(CArchive& ar) { ar << BYTE(m_flag); }
