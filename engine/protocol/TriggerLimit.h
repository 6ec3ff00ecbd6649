#pragma once
// The process-wide trigger limit that every link checks its nesting against: a chain
// passes a link while its nesting is below limit + margin, and marks the link and its
// module from the limit on. The engine registry sets the pair from the trigger-limit
// mode; before any mode is applied it is (2, 1).

struct TriggerLimits {
    int limit;
    int margin;
};

TriggerLimits GetTriggerLimits();
void SetTriggerLimits(int limit, int margin);
