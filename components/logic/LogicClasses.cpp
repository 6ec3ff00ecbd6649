/*
 * Holds the table that links type numbers to the logic component classes and hands it out as a
 * read-only view. A row carries a number, a second number and a pointer to a creation function,
 * instantiated from CreateInstOf for the class it names. That is why the header of each listed
 * class is included here: the template has to see the class to construct it. A component class
 * added to this folder becomes part of the table through its header and a row.
 */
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
#include "components/logic/CInstXSettings.h"

namespace {

// The first numbers are all different, but they are not sorted (149, 137, 444 and so on), so a
// search by number has to scan the rows or build its own index. A class may appear more than once:
// 137 and 444 both create CInstSelector, and the row for 444 carries 137 as its second number
// where the other rows have 0.
constexpr InstClassEntry kLogicClasses[] = {
    {149, 0, &CreateInstOf<CInstMultiplexer>},
    {137, 0, &CreateInstOf<CInstSelector>},
    {444, 137, &CreateInstOf<CInstSelector>},
    {541, 0, &CreateInstOf<CInstModMatrix>},
    {231, 0, &CreateInstOf<CInstTriggerDiv>},
    {262, 0, &CreateInstOf<CInstTriggerThread>},
    {1085, 0, &CreateInstOf<CInstTriggerToIndex>},
    {473, 0, &CreateInstOf<CInstOfflineMode>},
    {472, 0, &CreateInstOf<CInstSampleRate>},
    {556, 0, &CreateInstOf<CInstSetSampleRate>},
    {477, 0, &CreateInstOf<CInstRedrawsSuspended>},
    {558, 0, &CreateInstOf<CInstQuitExe>},
    {261, 0, &CreateInstOf<CInstSleep>},
    {526, 0, &CreateInstOf<CInstLMFP>},
    {478, 0, &CreateInstOf<CInstRedrawLimiter>},
    {170, 0, &CreateInstOf<CInstMHelp>},
    {244, 0, &CreateInstOf<CInstRuleReal>},
    {245, 0, &CreateInstOf<CInstRuleInt>},
    {246, 0, &CreateInstOf<CInstRuleOr>},
    {247, 0, &CreateInstOf<CInstRuleString>},
    {248, 0, &CreateInstOf<CInstRuleStar>},
    {250, 0, &CreateInstOf<CInstRuleAction>},
    {251, 0, &CreateInstOf<CInstRuleAlnum>},
    {252, 0, &CreateInstOf<CInstRuleSequence>},
    {254, 0, &CreateInstOf<CInstRuleAlpha>},
    {255, 0, &CreateInstOf<CInstRulePlus>},
    {264, 0, &CreateInstOf<CInstRuleOptional>},
    {265, 0, &CreateInstOf<CInstRuleRange>},
    {268, 0, &CreateInstOf<CInstStateMachine>},
    {474, 0, &CreateInstOf<CInstTempo>},
    {495, 0, &CreateInstOf<CInstTimeSignature>},
    {484, 0, &CreateInstOf<CInstSystemTime>},
    {126, 0, &CreateInstOf<CInstSync>},
    {210, 0, &CreateInstOf<CInstKeyDown>},
    {211, 0, &CreateInstOf<CInstKeyUp>},
    {475, 0, &CreateInstOf<CInstIsPlayingBool>},
    {1072, 0, &CreateInstOf<CInstGoalProgress>},
    {286, 0, &CreateInstOf<CInstShellExecute>},
    {329, 0, &CreateInstOf<CInstShowCursor>},
    {456, 0, &CreateInstOf<CInstPluginFolder>},
    {1066, 0, &CreateInstOf<CInstSchematicFolder>},
    {544, 0, &CreateInstOf<CInstSystemFolders>},
    {443, 0, &CreateInstOf<CInstSystemFonts>},
    {288, 0, &CreateInstOf<CInstTextLoad>},
    {287, 0, &CreateInstOf<CInstTextSave>},
    {455, 0, &CreateInstOf<CInstWebURL>},
    {607, 0, &CreateInstOf<CInstVstPluginInfo>},
    {167, 0, &CreateInstOf<CInstXSettings>},
    {267, 0, &CreateInstOf<CInstNoteNameToInt>},
    {214, 0, &CreateInstOf<CInstPen>},
    {424, 0, &CreateInstOf<CInstPixelToGrid>},
    {425, 0, &CreateInstOf<CInstPixelToGridArea>},
    {376, 0, &CreateInstOf<CInstSetPixel>},
    {224, 0, &CreateInstOf<CInstSmooth>},
};

} // namespace

// The array has static storage, so the view stays valid while the program runs and a caller may
// keep it. Its length comes from the array itself.
std::span<const InstClassEntry> GetLogicClasses()
{
    return kLogicClasses;
}
