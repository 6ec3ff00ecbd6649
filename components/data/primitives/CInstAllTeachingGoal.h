#pragma once
// A point of a schematic a learner has to reach: the first trigger at its input marks it
// reached with the seconds since the engine was created; the engine lists every goal and
// formats the progress from their captions (the label text).
#include "components/data/primitives/CInstAllBase.h"
#include "engine/synth/TeachingGoals.h"

class CInstAllTeachingGoal : public CInstAllBase, public ITeachingGoal {
public:
    CInstAllTeachingGoal(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    void OnTypesChanged(CallId id) override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnRemove() override;
    void OnReinsert() override;
    // The module's activation list: the module itself was removed or put back.
    void Unregister() override;
    void Register() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    // The editor's label edit: a reached goal has to be reached again.
    void SetGoalText(const CString& text) override;

    bool IsGoalReached() const override { return m_reached; }
    int32_t GetSecondsToReach() const override { return m_secondsToReach; }
    CString GetGoalCaption() const override { return GetName(); }
    void ReopenGoal() override { m_reached = false; }

private:
    void Clear();
    bool m_reached = false;
    int32_t m_secondsToReach = 0;
};
