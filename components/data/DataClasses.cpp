#include "components/data/DataClasses.h"

#include "components/data/CInstAllAbs.h"
#include "components/data/CInstAllArithmetic.h"
#include "components/data/CInstAllArrayOps.h"
#include "components/data/CInstAllCompare.h"
#include "components/data/CInstAllHeldValues.h"
#include "components/data/CInstAllSum.h"
#include "components/data/CInstAllTeachingGoal.h"
#include "components/data/CInstAllTriggerGates.h"
#include "components/data/CInstArrayElements.h"
#include "components/data/CInstArrayGetAt.h"
#include "components/data/CInstArrayReshaping.h"
#include "components/data/CInstArrayStatistics.h"
#include "components/data/CInstArrayStores.h"
#include "components/data/CInstBiquadCurves.h"
#include "components/data/CInstBooleanLogic.h"
#include "components/data/CInstCounters.h"
#include "components/data/CInstBusEnd.h"
#include "components/data/CInstBusGroup.h"
#include "components/data/CInstDrawnArrays.h"
#include "components/data/CInstFloatPrimitives.h"
#include "components/data/CInstLifecycleTriggers.h"
#include "components/data/CInstQueuesStacks.h"
#include "components/data/CInstUiTimers.h"

namespace {

constexpr InstClassEntry kDataClasses[] = {
    {"CInstAllAdd", &CreateInstOf<CInstAllAdd>},
    {"CInstAllSubtract", &CreateInstOf<CInstAllSubtract>},
    {"CInstAllMultiply", &CreateInstOf<CInstAllMultiply>},
    {"CInstAllDivide", &CreateInstOf<CInstAllDivide>},
    {"CInstAllModulo", &CreateInstOf<CInstAllModulo>},
    {"CInstAllMax", &CreateInstOf<CInstAllMax>},
    {"CInstAllMin", &CreateInstOf<CInstAllMin>},
    {"CInstAllAtan2", &CreateInstOf<CInstAllAtan2>},
    {"CInstAllHypot", &CreateInstOf<CInstAllHypot>},
    {"CInstAllAbs", &CreateInstOf<CInstAllAbs>},
    {"CInstAllSum", &CreateInstOf<CInstAllSum>},
    {"CInstAllArrayAppend", &CreateInstOf<CInstAllArrayAppend>},
    {"CInstAllLength", &CreateInstOf<CInstAllLength>},
    {"CInstAllSort", &CreateInstOf<CInstAllSort>},
    {"CInstAllChanged", &CreateInstOf<CInstAllChanged>},
    {"CInstAllTSwitch", &CreateInstOf<CInstAllTSwitch>},
    {"CInstAllLSwitch", &CreateInstOf<CInstAllLSwitch>},
    {"CInstAllSelect", &CreateInstOf<CInstAllSelect>},
    {"CInstAllCompare", &CreateInstOf<CInstAllCompare>},
    {"CInstAllTriggerBlocker", &CreateInstOf<CInstAllTriggerBlocker>},
    {"CInstAllTriggerSwitch", &CreateInstOf<CInstAllTriggerSwitch>},
    {"CInstFloatArray2", &CreateInstOf<CInstFloatArray2>},
    {"CInstIntArray", &CreateInstOf<CInstIntArray>},
    {"CInstFloatArray", &CreateInstOf<CInstFloatArray>},
    {"CInstFloatGetAt", &CreateInstOf<CInstFloatGetAt>},
    {"CInstIntGetAt", &CreateInstOf<CInstIntGetAt>},
    {"CInstFloatQueue", &CreateInstOf<CInstFloatQueue>},
    {"CInstIntQueue", &CreateInstOf<CInstIntQueue>},
    {"CInstFloatStack", &CreateInstOf<CInstFloatStack>},
    {"CInstIntStack", &CreateInstOf<CInstIntStack>},
    {"CInstFloatArrayMax", &CreateInstOf<CInstFloatArrayMax>},
    {"CInstFloatArrayMin", &CreateInstOf<CInstFloatArrayMin>},
    {"CInstFloatArrayNorm", &CreateInstOf<CInstFloatArrayNorm>},
    {"CInstFloatArrayResample", &CreateInstOf<CInstFloatArrayResample>},
    {"CInstFloatArraySection", &CreateInstOf<CInstFloatArraySection>},
    {"CInstFloatArrayShift", &CreateInstOf<CInstFloatArrayShift>},
    {"CInstCustomGraph", &CreateInstOf<CInstCustomGraph>},
    {"CInstFloatArrayDraw", &CreateInstOf<CInstFloatArrayDraw>},
    {"CInstFloatArrayHistory", &CreateInstOf<CInstFloatArrayHistory>},
    {"CInstBiquadFreq", &CreateInstOf<CInstBiquadFreq>},
    {"CInstBiquadPhase", &CreateInstOf<CInstBiquadPhase>},
    {"CInstBooleanAnd", &CreateInstOf<CInstBooleanAnd>},
    {"CInstBooleanOr", &CreateInstOf<CInstBooleanOr>},
    {"CInstBooleanXOr", &CreateInstOf<CInstBooleanXOr>},
    {"CInstBoolNot", &CreateInstOf<CInstBoolNot>},
    {"CInstBoolToTrue", &CreateInstOf<CInstBoolToTrue>},
    {"CInstBoolToFalse", &CreateInstOf<CInstBoolToFalse>},
    {"CInstIntAnd", &CreateInstOf<CInstIntAnd>},
    {"CInstIntOr", &CreateInstOf<CInstIntOr>},
    {"CInstIntXOr", &CreateInstOf<CInstIntXOr>},
    {"CInstIntNot", &CreateInstOf<CInstIntNot>},
    {"CInstIntShiftLeft", &CreateInstOf<CInstIntShiftLeft>},
    {"CInstIntShiftRight", &CreateInstOf<CInstIntShiftRight>},
    {"CInstIfThenElse", &CreateInstOf<CInstIfThenElse>},
    {"CInstCounter", &CreateInstOf<CInstCounter>},
    {"CInstCounterUpDown", &CreateInstOf<CInstCounterUpDown>},
    {"CInstIntLoop", &CreateInstOf<CInstIntLoop>},
    {"CInstIntTransition", &CreateInstOf<CInstIntTransition>},
    {"CInstFloatInv", &CreateInstOf<CInstFloatInv>},
    {"CInstFloatInvert", &CreateInstOf<CInstFloatInvert>},
    {"CInstIntInv", &CreateInstOf<CInstIntInv>},
    {"CInstFloatLog", &CreateInstOf<CInstFloatLog>},
    {"CInstFloatMaths", &CreateInstOf<CInstFloatMaths>},
    {"CInstFloatPitchToFreq", &CreateInstOf<CInstFloatPitchToFreq>},
    {"CInstFloatPow", &CreateInstOf<CInstFloatPow>},
    {"CInstFloatRand", &CreateInstOf<CInstFloatRand>},
    {"CInstFloatToPoly", &CreateInstOf<CInstFloatToPoly>},
    {"CInstFloatToTrigger", &CreateInstOf<CInstFloatToTrigger>},
    {"CInstAfterLoad", &CreateInstOf<CInstAfterLoad>},
    {"CInstAfterDuplicate", &CreateInstOf<CInstAfterDuplicate>},
    {"CInstAboutToClose", &CreateInstOf<CInstAboutToClose>},
    {"CInstCustomTimer", &CreateInstOf<CInstCustomTimer>},
    {"CInstFloatSlide", &CreateInstOf<CInstFloatSlide>},
    {"CInstAllTeachingGoal", &CreateInstOf<CInstAllTeachingGoal>},
    {"CInstBusGroup", &CreateInstOf<CInstBusGroup>},
    {"CInstBusEnd", &CreateInstOf<CInstBusEnd>},
    {"CInstAllArrayBuilder", &CreateInstOf<CInstAllArrayBuilder>},
    {"CInstAllArraySplit", &CreateInstOf<CInstAllArraySplit>},
};

} // namespace

std::span<const InstClassEntry> GetDataClasses()
{
    return kDataClasses;
}
