// The goal-progress component through the engine's goal list: the engine tells only the
// one it holds, which is the last built, and a reset reopens every goal.
#include "components/logic/CInstGoalProgress.h"
#include "engine/synth/CSynth.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

enum : int {
    kGoalProgress = 1072,
    kProbe = 9003,
};

struct FakeGoal : ITeachingGoal {
    bool IsGoalReached() const override { return reached; }
    int32_t GetSecondsToReach() const override { return 65; }
    CString GetGoalCaption() const override { return caption; }
    void ReopenGoal() override { reached = false; }
    bool reached = false;
    CString caption;
};

class GoalBench : public EngineBench {
public:
    GoalBench()
    {
        Catalogue().Define(kGoalProgress, {ctTrigger}, {ctInt, ctInt, ctString});
        Catalogue().Define(kProbe, {ctTrigger}, {});
    }
    CProbeInst* Probe(CInst* component)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, 0, probe, 0);
        probe->triggers.clear();
        return probe;
    }
};

TEST(GoalProgress, OnlyTheOneBuiltLastIsToldAndRemovingItEmptiesTheSlot)
{
    const struct {
        bool removeFirst, removeSecond;
        size_t firstTold, secondTold;
    } cases[] = {
        {false, false, 0, 1},
        {true, false, 0, 1}, // removing the other changes nothing
        {false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removeFirst * 10 + c.removeSecond);
        GoalBench bench;
        auto* first = bench.Make<CInstGoalProgress>(kGoalProgress);
        auto* second = bench.Make<CInstGoalProgress>(kGoalProgress);
        CProbeInst* firstProbe = bench.Probe(first);
        CProbeInst* secondProbe = bench.Probe(second);
        if (c.removeFirst)
            bench.Top()->GetContents().RemoveComponent(first);
        if (c.removeSecond)
            bench.Top()->GetContents().RemoveComponent(second);
        firstProbe->triggers.clear();
        secondProbe->triggers.clear();
        FakeGoal goal;
        goal.reached = true;
        bench.Synth().AddTeachingGoal(&goal);
        EXPECT_EQ(firstProbe->triggers.size(), c.firstTold);
        EXPECT_EQ(secondProbe->triggers.size(), c.secondTold);
        if (c.secondTold) {
            EXPECT_EQ(second->R2L_GetInt(second->NextTriggerId(), 0), 1);
            EXPECT_EQ(second->R2L_GetInt(second->NextTriggerId(), 1), 1);
        }
        bench.Synth().RemoveTeachingGoal(&goal);
        // A removed component belongs to whoever removed it; put it back for the bench to
        // delete with the rest.
        for (auto [removed, component] : {std::pair{c.removeFirst, first}, std::pair{c.removeSecond, second}})
            if (removed)
                bench.Top()->GetContents().InsertComponent(component);
    }
}

TEST(GoalProgress, AResetReportsNoneCompletedAndReopensEveryGoal)
{
    GoalBench bench;
    auto* progress = bench.Make<CInstGoalProgress>(kGoalProgress);
    FakeGoal a, b;
    a.caption = "Tune";
    a.reached = b.reached = true;
    bench.Synth().AddTeachingGoal(&a);
    bench.Synth().AddTeachingGoal(&b);
    EXPECT_EQ(progress->R2L_GetInt(progress->NextTriggerId(), 1), 2);
    CProbeInst* probe = bench.Probe(progress);
    progress->L2R_TriggerId(progress->NextTriggerId(), 0);
    EXPECT_EQ(probe->triggers.size(), 1u);
    EXPECT_FALSE(a.reached);
    EXPECT_FALSE(b.reached);
    EXPECT_EQ(progress->R2L_GetInt(progress->NextTriggerId(), 0), 2);
    EXPECT_EQ(progress->R2L_GetInt(progress->NextTriggerId(), 1), 0);
    EXPECT_EQ(progress->R2L_GetString(progress->NextTriggerId(), 2), CString("Tune\r\nGoal2"));
    bench.Synth().RemoveTeachingGoal(&a);
    bench.Synth().RemoveTeachingGoal(&b);
}

} // namespace
