#include "components/logic/LogicClasses.h"

#include "components/logic/CInstModMatrix.h"
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstRules.h"
#include "components/logic/CInstSelector.h"
#include "components/logic/CInstStateMachine.h"
#include "components/logic/CInstTriggerUtilities.h"

namespace {

constexpr InstClassEntry kLogicClasses[] = {
    {"CInstMultiplexer", &CreateInstOf<CInstMultiplexer>},
    {"CInstSelector", &CreateInstOf<CInstSelector>},
    {"CInstModMatrix", &CreateInstOf<CInstModMatrix>},
    {"CInstTriggerDiv", &CreateInstOf<CInstTriggerDiv>},
    {"CInstTriggerThread", &CreateInstOf<CInstTriggerThread>},
    {"CInstTriggerToIndex", &CreateInstOf<CInstTriggerToIndex>},
    {"CInstRuleReal", &CreateInstOf<CInstRuleReal>},
    {"CInstRuleInt", &CreateInstOf<CInstRuleInt>},
    {"CInstRuleOr", &CreateInstOf<CInstRuleOr>},
    {"CInstRuleString", &CreateInstOf<CInstRuleString>},
    {"CInstRuleStar", &CreateInstOf<CInstRuleStar>},
    {"CInstRuleAction", &CreateInstOf<CInstRuleAction>},
    {"CInstRuleAlnum", &CreateInstOf<CInstRuleAlnum>},
    {"CInstRuleSequence", &CreateInstOf<CInstRuleSequence>},
    {"CInstRuleAlpha", &CreateInstOf<CInstRuleAlpha>},
    {"CInstRulePlus", &CreateInstOf<CInstRulePlus>},
    {"CInstRuleOptional", &CreateInstOf<CInstRuleOptional>},
    {"CInstRuleRange", &CreateInstOf<CInstRuleRange>},
    {"CInstStateMachine", &CreateInstOf<CInstStateMachine>},
};

} // namespace

std::span<const InstClassEntry> GetLogicClasses()
{
    return kLogicClasses;
}
