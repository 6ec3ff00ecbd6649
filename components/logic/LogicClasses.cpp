#include "components/logic/LogicClasses.h"

#include "components/logic/CInstEngineStates.h"
#include "components/logic/CInstGoalProgress.h"
#include "components/logic/CInstIsPlayingBool.h"
#include "components/logic/CInstKeyEvents.h"
#include "components/logic/CInstModMatrix.h"
#include "components/logic/CInstModuleHelp.h"
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstRedrawLimiter.h"
#include "components/logic/CInstRules.h"
#include "components/logic/CInstSelector.h"
#include "components/logic/CInstStateMachine.h"
#include "components/logic/CInstTransportTime.h"
#include "components/logic/CInstTriggerUtilities.h"

namespace {

constexpr InstClassEntry kLogicClasses[] = {
    {"CInstMultiplexer", &CreateInstOf<CInstMultiplexer>},
    {"CInstSelector", &CreateInstOf<CInstSelector>},
    {"CInstModMatrix", &CreateInstOf<CInstModMatrix>},
    {"CInstTriggerDiv", &CreateInstOf<CInstTriggerDiv>},
    {"CInstTriggerThread", &CreateInstOf<CInstTriggerThread>},
    {"CInstTriggerToIndex", &CreateInstOf<CInstTriggerToIndex>},
    {"CInstOfflineMode", &CreateInstOf<CInstOfflineMode>},
    {"CInstSampleRate", &CreateInstOf<CInstSampleRate>},
    {"CInstSetSampleRate", &CreateInstOf<CInstSetSampleRate>},
    {"CInstRedrawsSuspended", &CreateInstOf<CInstRedrawsSuspended>},
    {"CInstQuitExe", &CreateInstOf<CInstQuitExe>},
    {"CInstSleep", &CreateInstOf<CInstSleep>},
    {"CInstLMFP", &CreateInstOf<CInstLMFP>},
    {"CInstRedrawLimiter", &CreateInstOf<CInstRedrawLimiter>},
    {"CInstMHelp", &CreateInstOf<CInstMHelp>},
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
    {"CInstTempo", &CreateInstOf<CInstTempo>},
    {"CInstTimeSignature", &CreateInstOf<CInstTimeSignature>},
    {"CInstSystemTime", &CreateInstOf<CInstSystemTime>},
    {"CInstSync", &CreateInstOf<CInstSync>},
    {"CInstKeyDown", &CreateInstOf<CInstKeyDown>},
    {"CInstKeyUp", &CreateInstOf<CInstKeyUp>},
    {"CInstIsPlayingBool", &CreateInstOf<CInstIsPlayingBool>},
    {"CInstGoalProgress", &CreateInstOf<CInstGoalProgress>},
};

} // namespace

std::span<const InstClassEntry> GetLogicClasses()
{
    return kLogicClasses;
}
