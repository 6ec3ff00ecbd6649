// The teaching goals through the engine: reaching, the engine's count and lines, reopening
// by a label edit or a reset, the list order after removal and re-insertion, and the
// stored bodies with and without the connector type block.
#include "components/data/primitives/CInstAllTeachingGoal.h"
#include "tests/components/data/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

constexpr int kGoal = 1071;

class GoalBench : public PrimitiveBench {
public:
    GoalBench() { Bench().Catalogue().Define(kGoal, {ctTemplate}, {}); }
    // Makes a goal in the bench's top module. With the default empty caption the engine's line
    // falls back to a numbered name, such as Goal2 for the second goal.
    CInstAllTeachingGoal* Goal(const char* caption = "")
    {
        auto* goal = Make<CInstAllTeachingGoal>(kGoal);
        goal->SetName(caption);
        return goal;
    }
    CSynth& Synth() { return Bench().Synth(); }
};

// Counts the engine's notifications.
class CountingProgress : public IGoalProgress {
public:
    void OnGoalsChanged() override { ++changes; }
    int changes = 0;
};

TEST(TeachingGoal, AGoalReachedAfter3725SecondsFormatsItsTime)
{
    GoalBench bench;
    CountingProgress progress;
    bench.Synth().SetGoalProgress(&progress);
    bench.Goal("First");
    CInstAllTeachingGoal* second = bench.Goal();
    // Puts the creation time 3725 seconds back. That is 3600 + 120 + 5, which the line shows as
    // 01:02:05.
    bench.Synth().GetRegistry()->m_creationTime = int64_t(std::time(nullptr)) - 3725;
    // Making and naming the goals may already have notified, so the count starts again here.
    progress.changes = 0;
    second->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(progress.changes, 1);
    EXPECT_EQ(bench.Synth().CountCompletedGoals(), 1);
    const std::vector<CString> lines = bench.Synth().FormatGoals();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], CString("First"));
    // The clock may pass a second boundary between the two reads.
    EXPECT_TRUE(lines[1] == CString("Goal2, Completed in 01:02:05") ||
                lines[1] == CString("Goal2, Completed in 01:02:06"))
        << lines[1].GetString();

    // A goal already reached ignores another trigger: although the creation time has moved, no
    // second notification follows.
    bench.Synth().GetRegistry()->m_creationTime = 0;
    second->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(progress.changes, 1);
    EXPECT_GE(second->GetSecondsToReach(), 3725);
    // The progress object is declared after the bench and so is destroyed before it. Unregistering
    // it keeps the engine from calling a dead object while the bench is torn down.
    bench.Synth().ClearGoalProgress(&progress);
}

TEST(TeachingGoal, ALabelEditOrAResetReopensIt)
{
    GoalBench bench;
    CInstAllTeachingGoal* goal = bench.Goal("Find the filter");
    goal->L2R_TriggerId(bench.NewId(), 0);
    ASSERT_TRUE(goal->IsGoalReached());
    // A new label makes it a new goal: the reached state and the seconds are both cleared, and its
    // line is the bare label again.
    goal->SetGoalText("Find the envelope");
    EXPECT_FALSE(goal->IsGoalReached());
    EXPECT_EQ(goal->GetSecondsToReach(), 0);
    EXPECT_EQ(bench.Synth().FormatGoals(), std::vector<CString>{"Find the envelope"});

    // Reached once more first, so that the count of 0 below is the work of the reset.
    goal->L2R_TriggerId(bench.NewId(), 0);
    bench.Synth().ResetGoals();
    EXPECT_EQ(bench.Synth().CountCompletedGoals(), 0);
}

TEST(TeachingGoal, RemovalAndReinsertionMoveItToTheEnd)
{
    GoalBench bench;
    CInstAllTeachingGoal* a = bench.Goal("A");
    bench.Goal("B");
    bench.Goal("C");
    bench.Bench().Top()->GetContents().RemoveComponent(a);
    EXPECT_EQ(bench.Synth().FormatGoals(), (std::vector<CString>{"B", "C"}));
    // Insertion appends to the engine's list. The goal does not get its former first place back.
    bench.Bench().Top()->GetContents().InsertComponent(a);
    EXPECT_EQ(bench.Synth().FormatGoals(), (std::vector<CString>{"B", "C", "A"}));
}

TEST(TeachingGoal, StoredBodiesWithAndWithoutTypes)
{
    GoalBench bench;
    CInstAllTeachingGoal* goal = bench.Goal();
    // The older body is five bytes: the reached flag, then the seconds as a four-byte integer.
    // Version 151 reads it without a type block in front.
    const std::vector<BYTE> old = ArchiveBytes([](CArchive& ar) { ar << BYTE(1) << INT(77); });
    EXPECT_EQ(DataBench::LoadBody(goal, old, 151), 0u);
    EXPECT_TRUE(goal->IsGoalReached());
    EXPECT_EQ(goal->GetSecondsToReach(), 77);
    const std::vector<BYTE> current = DataBench::SaveBody(goal);
    ASSERT_GT(current.size(), old.size());
    // The current body only adds the type block before those five bytes, so the old body must be
    // its exact tail.
    EXPECT_TRUE(std::equal(old.begin(), old.end(), current.end() - long(old.size())));

    GoalBench other;
    CInstAllTeachingGoal* loaded = other.Goal();
    EXPECT_EQ(DataBench::LoadBody(loaded, current, 152), 0u);
    EXPECT_EQ(DataBench::SaveBody(loaded), current);
    // Two bytes short, the body ends in the middle of the seconds, and the load has to throw
    // rather than accept a partial value.
    EXPECT_THROW(DataBench::LoadBody(loaded, std::vector<BYTE>(current.begin(), current.end() - 2), 152),
                 std::exception);
}

} // namespace
