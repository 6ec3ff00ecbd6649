#pragma once
// The logic bench with the rows of the trigger utilities: the divider, the thread trigger
// and the trigger-to-index component (its one catalogue input at y 3, its output at y 3).
#include "tests/components/logic/LogicBench.h"

class TriggerBench : public LogicBench {
public:
    static constexpr int kDivider = 231;
    static constexpr int kThread = 262;
    static constexpr int kToIndex = 1085;
    static constexpr int kTriggerSource = 9300;

    TriggerBench()
    {
        Bench().Catalogue().Define(kDivider, {ctTrigger, ctInt}, {ctTrigger});
        Bench().Catalogue().Define(kThread, {ctTrigger}, {ctTrigger});
        Bench().Catalogue().Define(kToIndex, {{ctTrigger, "", 0, 3}}, {{ctInt, "", 6, 3}});
        Bench().Catalogue().Define(kTriggerSource, {}, {ctTrigger});
    }
};
