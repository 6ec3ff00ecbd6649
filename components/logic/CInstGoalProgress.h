#pragma once
// The progress of the teaching goals: the engine tells the one goal-progress component
// it holds (the last one built) when a goal is added, removed or reached.
#include "engine/protocol/CInst.h"
#include "engine/synth/TeachingGoals.h"

class CInstGoalProgress final : public CInst, public IGoalProgress {
public:
    CInstGoalProgress(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstGoalProgress() override;
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    // The reset input: every goal open again.
    void L2R_TriggerId(CallId id, int16_t input) override;
    int32_t R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void OnGoalsChanged() override;

private:
    void TakeSlot();
    void LeaveSlot();
    void FireAll();

    int32_t m_goalCount = 0;
    int32_t m_completedCount = 0;
};
