#include "components/logic/CInstGoalProgress.h"

#include "base/StringUtils.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

CInstGoalProgress::CInstGoalProgress(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    RegisterForActivation();
    TakeSlot();
}

CInstGoalProgress::~CInstGoalProgress()
{
    LeaveSlot(); // the engine never tells a component that is gone
    UnregisterForActivation();
}

void CInstGoalProgress::TakeSlot()
{
    if (IEngineServices* engine = Engine())
        engine->SetGoalProgress(this);
}

void CInstGoalProgress::LeaveSlot()
{
    if (IEngineServices* engine = Engine())
        engine->ClearGoalProgress(this);
}

void CInstGoalProgress::OnRemove()
{
    UnregisterForActivation();
    LeaveSlot();
    CInst::OnRemove();
}

void CInstGoalProgress::OnReinsert()
{
    CInst::OnReinsert();
    TakeSlot();
    RegisterForActivation();
}

void CInstGoalProgress::Unregister()
{
    LeaveSlot();
    CInst::Unregister();
}

void CInstGoalProgress::Register()
{
    CInst::Register();
    TakeSlot();
}

void CInstGoalProgress::FireAll()
{
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < 3; ++output)
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(id);
}

void CInstGoalProgress::OnGoalsChanged()
{
    const IEngineServices* engine = Engine();
    if (!engine)
        return;
    m_goalCount = engine->GetTeachingGoalCount();
    m_completedCount = engine->CountCompletedGoals();
    FireAll();
}

void CInstGoalProgress::L2R_TriggerId(CallId, int16_t)
{
    m_completedCount = 0;
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    m_goalCount = engine->GetTeachingGoalCount();
    engine->ResetGoals();
    FireAll();
}

int32_t CInstGoalProgress::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 0: return m_goalCount;
    case 1: return m_completedCount;
    default: return 0;
    }
}

CString CInstGoalProgress::R2L_GetString(CallId, int16_t)
{
    CString report;
    if (const IEngineServices* engine = Engine())
        JoinStrings(engine->FormatGoals(), report, "\r\n", true);
    return report;
}
