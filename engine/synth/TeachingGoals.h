#pragma once
// The engine's side of the teaching goals: what it reads of a goal, and the one
// goal-progress component it tells when the goals change.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class ITeachingGoal {
public:
    virtual ~ITeachingGoal() = default;
    virtual bool IsGoalReached() const = 0;
    // Whole seconds from the engine's creation to the trigger that reached the goal.
    virtual int32_t GetSecondsToReach() const = 0;
    // The goal's name: its label text.
    virtual CString GetGoalCaption() const = 0;
    // Open again; the seconds stay as they were.
    virtual void ReopenGoal() = 0;
    // The editor's rename: the caption changes and the goal has to be reached again.
    virtual void SetGoalText(const CString&) {}
};

class IGoalProgress {
public:
    virtual ~IGoalProgress() = default;
    virtual void OnGoalsChanged() = 0;
};

// One line per goal, in list order: the caption (or "Goal<n>" with n its place from 1),
// and ", Completed in hh:mm:ss" once reached.
std::vector<CString> FormatGoalLines(const std::vector<ITeachingGoal*>& goals);
