#include "components/data/primitives/CInstUiTimers.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/GuardedCall.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t ReadInt(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetInt(id) : 0;
}

float ReadFloat(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

bool IsLinked(CInst& component, int16_t input)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in && in->GetLinkCount() > 0;
}

} // namespace

CInstUiTimerBase::CInstUiTimerBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y)
    : CInst(typeId, synth, parent, x, y), IAboutToCloseListener(synth)
{
    RegisterForActivation();
    IAboutToCloseListener::Register();
}

CInstUiTimerBase::~CInstUiTimerBase()
{
    m_timer.StopAndDropPosted();
    IAboutToCloseListener::Unregister();
    UnregisterForActivation();
}

void CInstUiTimerBase::OnRemove()
{
    m_timer.StopAndDropPosted();
    IAboutToCloseListener::Unregister();
    UnregisterForActivation();
    CInst::OnRemove();
}

void CInstUiTimerBase::OnReinsert()
{
    CInst::OnReinsert();
    IAboutToCloseListener::Register();
    RegisterForActivation();
}

void CInstUiTimerBase::Unregister()
{
    PostStop();
    CInst::Unregister();
}

void CInstUiTimerBase::OnAboutToClose() { PostStop(); }

void CInstUiTimerBase::OnTimer(TimerEntry*)
{
    if (!m_timer.IsRunning())
        return;
    IEngineServices* engine = Engine();
    if (engine)
        engine->GetGuiMutex().Lock();
    CallGuarded("A timer component's tick", [this] { Tick(); });
    if (engine)
        engine->GetGuiMutex().Unlock();
}

void CInstUiTimerBase::FireFresh()
{
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(NextTriggerId());
}

// ---- Custom timer ------------------------------------------------------------------------

void CInstCustomTimer::RunUiCommand(UiTimerCommand command)
{
    m_timer.Stop();
    if (command.op == kRestart && m_running.load() && command.value > 0)
        m_timer.Start(command.value);
}

void CInstCustomTimer::L2R_TriggerId(CallId id, int16_t input)
{
    switch (input) {
    case 0:
        m_timer.Post({kRestart, ReadInt(*this, 0, id)});
        break;
    case 1:
        m_running = 1;
        m_timer.Post({kRestart, ReadInt(*this, 0, id)});
        break;
    case 2:
        m_running = 0;
        PostStop();
        break;
    default:
        break;
    }
}

// ---- Float slide -------------------------------------------------------------------------

CInstFloatSlide::CInstFloatSlide(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y)
    : CInstUiTimerBase(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CInstFloatSlide::StartIfMoving()
{
    const float value = m_value.load();
    const float target = m_target.load();
    const float step = m_step.load();
    const bool differs = !(value == target); // a NaN differs
    const bool stepped = !(step == 0.0f);    // a NaN is not 0
    if (differs && stepped && m_interval.load() != 0)
        m_timer.Start(m_interval.load());
}

void CInstFloatSlide::RunUiCommand(UiTimerCommand command)
{
    if (command.op != kStartIfMoving)
        m_timer.Stop();
    if (command.op != CUiThreadTimer::kStopCommand)
        StartIfMoving();
}

void CInstFloatSlide::OnAttach()
{
    CInst::OnAttach();
    const float target = ReadFloat(*this, 0, NextTriggerId());
    m_value = target;
    m_target = target;
    m_started = 1;
    m_interval = std::max(ReadInt(*this, 1, NextTriggerId()), 0);
    m_step = ReadFloat(*this, 2, NextTriggerId());
}

void CInstFloatSlide::UpdateInputProperties(int16_t)
{
    if (!IsLinked(*this, 0) || !IsLinked(*this, 1) || !IsLinked(*this, 2))
        PostStop();
}

float CInstFloatSlide::R2L_GetFloat(CallId, int16_t) { return m_value.load(); }

void CInstFloatSlide::L2R_TriggerId(CallId id, int16_t input)
{
    switch (input) {
    case 0:
        m_target = ReadFloat(*this, 0, id);
        if (!m_started.load()) {
            PostStop();
            m_value = m_target.load();
            m_started = 1;
            RenewCallId(&id);
            if (CConnectorOut* out = GetOutputConnector(0))
                out->L2R_TriggerId(id);
            return;
        }
        m_timer.Post({kRestartIfMoving, 0});
        break;
    case 1:
        m_interval = std::max(ReadInt(*this, 1, id), 0);
        m_timer.Post({kRestartIfMoving, 0});
        break;
    case 2:
        m_step = ReadFloat(*this, 2, id);
        m_timer.Post({kStartIfMoving, 0});
        break;
    case 3:
        m_value = ReadFloat(*this, 3, id);
        break;
    default:
        break;
    }
}

void CInstFloatSlide::Tick()
{
    const float target = m_target.load();
    const float step = std::fabs(m_step.load());
    float value = m_value.load();
    const float delta = target < value ? -step : step;
    value += delta;
    if (delta > 0.0f)
        value = std::min(value, target);
    else if (delta < 0.0f)
        value = std::max(value, target);
    m_value = value;
    if (value == target || step == 0.0f)
        m_timer.Stop();
    FireFresh();
}
