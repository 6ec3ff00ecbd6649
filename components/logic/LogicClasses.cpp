#include "components/logic/LogicClasses.h"

#include "components/logic/CInstDrawingUtilities.h"
#include "components/logic/CInstEngineStates.h"
#include "components/logic/CInstFolders.h"
#include "components/logic/CInstGoalProgress.h"
#include "components/logic/CInstIsPlayingBool.h"
#include "components/logic/CInstKeyEvents.h"
#include "components/logic/CInstModMatrix.h"
#include "components/logic/CInstModuleHelp.h"
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstRedrawLimiter.h"
#include "components/logic/CInstRules.h"
#include "components/logic/CInstSelector.h"
#include "components/logic/CInstShellExecute.h"
#include "components/logic/CInstShowCursor.h"
#include "components/logic/CInstStateMachine.h"
#include "components/logic/CInstSystemFonts.h"
#include "components/logic/CInstTextFiles.h"
#include "components/logic/CInstTransportTime.h"
#include "components/logic/CInstTriggerUtilities.h"
#include "components/logic/CInstVstPluginInfo.h"
#include "components/logic/CInstWebURL.h"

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
    {"CInstShellExecute", &CreateInstOf<CInstShellExecute>},
    {"CInstShowCursor", &CreateInstOf<CInstShowCursor>},
    {"CInstPluginFolder", &CreateInstOf<CInstPluginFolder>},
    {"CInstSchematicFolder", &CreateInstOf<CInstSchematicFolder>},
    {"CInstSystemFolders", &CreateInstOf<CInstSystemFolders>},
    {"CInstSystemFonts", &CreateInstOf<CInstSystemFonts>},
    {"CInstTextLoad", &CreateInstOf<CInstTextLoad>},
    {"CInstTextSave", &CreateInstOf<CInstTextSave>},
    {"CInstWebURL", &CreateInstOf<CInstWebURL>},
    {"CInstVstPluginInfo", &CreateInstOf<CInstVstPluginInfo>},
    {"CInstNoteNameToInt", &CreateInstOf<CInstNoteNameToInt>},
    {"CInstPen", &CreateInstOf<CInstPen>},
    {"CInstPixelToGrid", &CreateInstOf<CInstPixelToGrid>},
    {"CInstPixelToGridArea", &CreateInstOf<CInstPixelToGridArea>},
    {"CInstSetPixel", &CreateInstOf<CInstSetPixel>},
    {"CInstSmooth", &CreateInstOf<CInstSmooth>},
};

} // namespace

std::span<const InstClassEntry> GetLogicClasses()
{
    return kLogicClasses;
}
