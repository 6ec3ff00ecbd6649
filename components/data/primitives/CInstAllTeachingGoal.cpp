/*
 * Records when a trigger first arrives and keeps the engine's goal list in step with the
 * component's life: construction, reinsertion and Register add the goal, OnRemove and Unregister
 * take it out. L2R_TriggerId closes the goal, and Clear opens it again when the types or the text
 * change. Both report the change to the engine, and the state is saved with the component.
 */
#include "components/data/primitives/CInstAllTeachingGoal.h"

#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"

#include <ctime>

namespace {

constexpr int kGoalTypes[][1] = {{9}, {2}, {3}, {1}, {15}, {13}, {8}, {23}, {24}, {33}};
// Bodies before this version carry no connector type block.
constexpr int16_t kLastVersionWithoutTypes = 151;

} // namespace

CInstAllTeachingGoal::CInstAllTeachingGoal(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                           int16_t y)
    : CInstAllBase(typeId, synth, parent, x, y)
{
    RegisterForActivation();
    if (IEngineServices* engine = Engine())
        engine->AddTeachingGoal(this);
}

TypeCombinationTable CInstAllTeachingGoal::GetTypeCombinations() const { return MakeTypeTable(kGoalTypes); }

void CInstAllTeachingGoal::Clear()
{
    // An open goal has nothing to reset, so editing its text sends no notification from here.
    if (!m_reached)
        return;
    m_reached = false;
    m_secondsToReach = 0;
    if (IEngineServices* engine = Engine())
        engine->NotifyGoalsChanged();
}

void CInstAllTeachingGoal::OnTypesChanged(CallId) { Clear(); }

void CInstAllTeachingGoal::SetGoalText(const CString& text)
{
    SetName(text);
    Clear();
}

void CInstAllTeachingGoal::L2R_TriggerId(CallId, int16_t)
{
    if (m_reached)
        return;
    // Set before the engine is looked up: without an engine the goal still counts as reached, and
    // only the time and the notification are left out.
    m_reached = true;
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const int64_t created = engine->GetCreationTime();
    const int64_t now = int64_t(std::time(nullptr));
    // Created at 1000 and triggered at 1090 gives 90; a time that is not positive gives 0, which
    // covers the -1 std::time returns on failure.
    m_secondsToReach = created > 0 && now > 0 ? int32_t(now - created) : 0;
    engine->NotifyGoalsChanged();
}

void CInstAllTeachingGoal::OnRemove()
{
    UnregisterForActivation();
    if (IEngineServices* engine = Engine())
        engine->RemoveTeachingGoal(this);
    CInstAllBase::OnRemove();
}

void CInstAllTeachingGoal::OnReinsert()
{
    CInstAllBase::OnReinsert();
    if (IEngineServices* engine = Engine())
        engine->AddTeachingGoal(this);
    RegisterForActivation();
}

void CInstAllTeachingGoal::Unregister()
{
    if (IEngineServices* engine = Engine())
        engine->RemoveTeachingGoal(this);
    CInstAllBase::Unregister();
}

void CInstAllTeachingGoal::Register()
{
    if (IEngineServices* engine = Engine())
        engine->AddTeachingGoal(this);
}

void CInstAllTeachingGoal::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadConnectorTypesAfter(ar, fileVersion, kLastVersionWithoutTypes);
    BYTE reached = 0;
    INT seconds = 0;
    // Read in the order SaveBin writes: the base's part, the flag byte, then the seconds.
    ar >> reached >> seconds;
    m_reached = reached != 0;
    m_secondsToReach = seconds;
}

void CInstAllTeachingGoal::SaveBin(CArchive& ar)
{
    CInstAllBase::SaveBin(ar);
    ar << BYTE(m_reached ? 1 : 0) << INT(m_secondsToReach);
}
