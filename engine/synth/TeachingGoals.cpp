/*
 * Turns a list of goals into display lines, reading each goal through its interface and changing
 * none of them.
 */
#include "engine/synth/TeachingGoals.h"

#include <algorithm>

std::vector<CString> FormatGoalLines(const std::vector<ITeachingGoal*>& goals)
{
    std::vector<CString> lines;
    lines.reserve(goals.size());
    for (size_t k = 0; k < goals.size(); ++k) {
        const ITeachingGoal* goal = goals[k];
        CString line = goal->GetGoalCaption();
        if (line.IsEmpty())
            line.Format("Goal%d", int(k + 1));
        if (goal->IsGoalReached()) {
            // Negative seconds count as 0; 3725 gives 01:02:05, and 100 hours or more widen the
            // first field.
            const int seconds = std::max(goal->GetSecondsToReach(), 0);
            CString completed;
            completed.Format(", Completed in %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
            line += completed;
        }
        lines.push_back(line);
    }
    return lines;
}
