/*
 * Builds, at compile time, the table that ties the type ids of the data components to the
 * functions that create them, and hands it out as a read-only view. The rows come from two
 * sources: the list written out here, and the rows that CInstAllCompare supplies for itself
 * through RowsOf. JoinRows makes one table of both, and GetDataClasses is the only way to it from
 * outside. A new component needs its header included above and a row for each of its type ids;
 * nothing else here changes.
 */
#include "components/data/DataClasses.h"

#include "components/data/primitives/CInstAllAbs.h"
#include "components/data/primitives/CInstAllArithmetic.h"
#include "components/data/primitives/CInstAllArrayOps.h"
#include "components/data/primitives/CInstAllCompare.h"
#include "components/data/primitives/CInstAllHeldValues.h"
#include "components/data/primitives/CInstAllSum.h"
#include "components/data/primitives/CInstAllTeachingGoal.h"
#include "components/data/primitives/CInstAllTriggerGates.h"
#include "components/data/arrays/CInstArrayElements.h"
#include "components/data/arrays/CInstArrayGetAt.h"
#include "components/data/arrays/CInstArrayReshaping.h"
#include "components/data/arrays/CInstArrayStatistics.h"
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/arrays/CInstBiquadCurves.h"
#include "components/data/primitives/CInstBooleanLogic.h"
#include "components/data/primitives/CInstCounters.h"
#include "components/data/bus/CInstBusEnd.h"
#include "components/data/bus/CInstBusGroup.h"
#include "components/data/arrays/CInstDrawnArrays.h"
#include "components/data/primitives/CInstFloatPrimitives.h"
#include "components/data/primitives/CInstLifecycleTriggers.h"
#include "components/data/memory/CInstMemAccess.h"
#include "components/data/memory/CInstMemArrays.h"
#include "components/data/memory/CInstMemBlocks.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "components/data/arrays/CInstSpectralArrays.h"
#include "components/data/primitives/CInstUiTimers.h"
#include "components/data/memory/CInstWaveTables.h"
#include "components/data/strings/CInstFontAndFormat.h"
#include "components/data/strings/CInstMeasureText.h"
#include "components/data/strings/CInstCustomParser.h"
#include "components/data/strings/CInstStringArrays.h"
#include "components/data/strings/CInstStringOperations.h"
#include "components/data/strings/CInstTextConversions.h"

namespace {

// Each row holds a type id, a second id or 0, and the creating function. A nonzero second id is
// itself the first id of a row here that has 0 in second place and creates the same class: 59
// names 1042, both create CInstAllAdd, and 1042 has 0. The same holds for 39, which names 412
// among the CInstFloatMaths rows. Keep such pairs together when changing a row. One class may
// serve many ids, as CInstFloatMaths does for 39 and 410 to 418. The rows are not in order of id,
// so a search by halves would not work on them as they stand. The array takes its length from the
// list.
constexpr auto kRows = std::to_array<InstClassEntry>({
    {59, 1042, &CreateInstOf<CInstAllAdd>},
    {127, 1042, &CreateInstOf<CInstAllAdd>},
    {128, 1042, &CreateInstOf<CInstAllAdd>},
    {292, 1042, &CreateInstOf<CInstAllAdd>},
    {359, 1042, &CreateInstOf<CInstAllAdd>},
    {360, 1042, &CreateInstOf<CInstAllAdd>},
    {1042, 0, &CreateInstOf<CInstAllAdd>},
    {63, 1043, &CreateInstOf<CInstAllSubtract>},
    {291, 1043, &CreateInstOf<CInstAllSubtract>},
    {548, 1043, &CreateInstOf<CInstAllSubtract>},
    {549, 1043, &CreateInstOf<CInstAllSubtract>},
    {1043, 0, &CreateInstOf<CInstAllSubtract>},
    {56, 1044, &CreateInstOf<CInstAllMultiply>},
    {164, 1044, &CreateInstOf<CInstAllMultiply>},
    {289, 1044, &CreateInstOf<CInstAllMultiply>},
    {358, 1044, &CreateInstOf<CInstAllMultiply>},
    {502, 1044, &CreateInstOf<CInstAllMultiply>},
    {1044, 0, &CreateInstOf<CInstAllMultiply>},
    {66, 1045, &CreateInstOf<CInstAllDivide>},
    {174, 1045, &CreateInstOf<CInstAllDivide>},
    {290, 1045, &CreateInstOf<CInstAllDivide>},
    {1045, 0, &CreateInstOf<CInstAllDivide>},
    {173, 1170, &CreateInstOf<CInstAllModulo>},
    {301, 1170, &CreateInstOf<CInstAllModulo>},
    {1170, 0, &CreateInstOf<CInstAllModulo>},
    {58, 1046, &CreateInstOf<CInstAllMax>},
    {299, 1046, &CreateInstOf<CInstAllMax>},
    {1046, 0, &CreateInstOf<CInstAllMax>},
    {57, 1047, &CreateInstOf<CInstAllMin>},
    {300, 1047, &CreateInstOf<CInstAllMin>},
    {1047, 0, &CreateInstOf<CInstAllMin>},
    {1194, 0, &CreateInstOf<CInstAllAtan2>},
    {1199, 0, &CreateInstOf<CInstAllHypot>},
    {302, 1166, &CreateInstOf<CInstAllAbs>},
    {304, 1166, &CreateInstOf<CInstAllAbs>},
    {547, 1166, &CreateInstOf<CInstAllAbs>},
    {1166, 0, &CreateInstOf<CInstAllAbs>},
    {148, 1168, &CreateInstOf<CInstAllSum>},
    {1168, 0, &CreateInstOf<CInstAllSum>},
    {1010, 1171, &CreateInstOf<CInstAllArrayAppend>},
    {1011, 1171, &CreateInstOf<CInstAllArrayAppend>},
    {1012, 1171, &CreateInstOf<CInstAllArrayAppend>},
    {1171, 0, &CreateInstOf<CInstAllArrayAppend>},
    {434, 1172, &CreateInstOf<CInstAllLength>},
    {1172, 0, &CreateInstOf<CInstAllLength>},
    {147, 1169, &CreateInstOf<CInstAllSort>},
    {277, 1169, &CreateInstOf<CInstAllSort>},
    {1169, 0, &CreateInstOf<CInstAllSort>},
    {1058, 0, &CreateInstOf<CInstAllChanged>},
    {90, 1053, &CreateInstOf<CInstAllTSwitch>},
    {100, 1053, &CreateInstOf<CInstAllTSwitch>},
    {104, 1053, &CreateInstOf<CInstAllTSwitch>},
    {129, 1053, &CreateInstOf<CInstAllTSwitch>},
    {496, 1053, &CreateInstOf<CInstAllTSwitch>},
    {497, 1053, &CreateInstOf<CInstAllTSwitch>},
    {498, 1053, &CreateInstOf<CInstAllTSwitch>},
    {1053, 0, &CreateInstOf<CInstAllTSwitch>},
    {93, 1054, &CreateInstOf<CInstAllLSwitch>},
    {97, 1054, &CreateInstOf<CInstAllLSwitch>},
    {125, 1054, &CreateInstOf<CInstAllLSwitch>},
    {404, 1054, &CreateInstOf<CInstAllLSwitch>},
    {450, 1054, &CreateInstOf<CInstAllLSwitch>},
    {1016, 1054, &CreateInstOf<CInstAllLSwitch>},
    {1017, 1054, &CreateInstOf<CInstAllLSwitch>},
    {1054, 0, &CreateInstOf<CInstAllLSwitch>},
    {94, 1057, &CreateInstOf<CInstAllSelect>},
    {101, 1057, &CreateInstOf<CInstAllSelect>},
    {293, 1057, &CreateInstOf<CInstAllSelect>},
    {1057, 0, &CreateInstOf<CInstAllSelect>},
    {67, 1056, &CreateInstOf<CInstAllTriggerBlocker>},
    {561, 1056, &CreateInstOf<CInstAllTriggerBlocker>},
    {562, 1056, &CreateInstOf<CInstAllTriggerBlocker>},
    {563, 1056, &CreateInstOf<CInstAllTriggerBlocker>},
    {1056, 0, &CreateInstOf<CInstAllTriggerBlocker>},
    {259, 1060, &CreateInstOf<CInstAllTriggerSwitch>},
    {1060, 0, &CreateInstOf<CInstAllTriggerSwitch>},
    {350, 0, &CreateInstOf<CInstFloatArray2>},
    {336, 0, &CreateInstOf<CInstIntArray>},
    {87, 0, &CreateInstOf<CInstFloatArray>},
    {348, 0, &CreateInstOf<CInstFloatGetAt>},
    {337, 0, &CreateInstOf<CInstIntGetAt>},
    {559, 0, &CreateInstOf<CInstFloatQueue>},
    {587, 0, &CreateInstOf<CInstIntQueue>},
    {238, 0, &CreateInstOf<CInstFloatStack>},
    {588, 0, &CreateInstOf<CInstIntStack>},
    {232, 0, &CreateInstOf<CInstFloatArrayMax>},
    {550, 0, &CreateInstOf<CInstFloatArrayMin>},
    {195, 0, &CreateInstOf<CInstFloatArrayNorm>},
    {529, 0, &CreateInstOf<CInstFloatArrayResample>},
    {168, 0, &CreateInstOf<CInstFloatArraySection>},
    {454, 0, &CreateInstOf<CInstFloatArrayShift>},
    {182, 0, &CreateInstOf<CInstCustomGraph>},
    {613, 0, &CreateInstOf<CInstFloatArrayDraw>},
    {449, 0, &CreateInstOf<CInstFloatArrayHistory>},
    {356, 0, &CreateInstOf<CInstBiquadFreq>},
    {357, 0, &CreateInstOf<CInstBiquadPhase>},
    {439, 0, &CreateInstOf<CInstBooleanAnd>},
    {440, 0, &CreateInstOf<CInstBooleanOr>},
    {1020, 0, &CreateInstOf<CInstBooleanXOr>},
    {256, 0, &CreateInstOf<CInstBoolNot>},
    {197, 0, &CreateInstOf<CInstBoolToTrue>},
    {198, 0, &CreateInstOf<CInstBoolToFalse>},
    {507, 0, &CreateInstOf<CInstIntAnd>},
    {1022, 0, &CreateInstOf<CInstIntOr>},
    {1021, 0, &CreateInstOf<CInstIntXOr>},
    {1023, 0, &CreateInstOf<CInstIntNot>},
    {508, 0, &CreateInstOf<CInstIntShiftLeft>},
    {509, 0, &CreateInstOf<CInstIntShiftRight>},
    {1006, 0, &CreateInstOf<CInstIfThenElse>},
    {326, 0, &CreateInstOf<CInstCounter>},
    {257, 0, &CreateInstOf<CInstCounterUpDown>},
    {272, 0, &CreateInstOf<CInstIntLoop>},
    {266, 0, &CreateInstOf<CInstIntTransition>},
    {305, 0, &CreateInstOf<CInstFloatInv>},
    {306, 0, &CreateInstOf<CInstFloatInvert>},
    {303, 0, &CreateInstOf<CInstIntInv>},
    {240, 0, &CreateInstOf<CInstFloatLog>},
    {39, 412, &CreateInstOf<CInstFloatMaths>},
    {410, 0, &CreateInstOf<CInstFloatMaths>},
    {411, 0, &CreateInstOf<CInstFloatMaths>},
    {412, 0, &CreateInstOf<CInstFloatMaths>},
    {413, 0, &CreateInstOf<CInstFloatMaths>},
    {414, 0, &CreateInstOf<CInstFloatMaths>},
    {415, 0, &CreateInstOf<CInstFloatMaths>},
    {416, 0, &CreateInstOf<CInstFloatMaths>},
    {417, 0, &CreateInstOf<CInstFloatMaths>},
    {418, 0, &CreateInstOf<CInstFloatMaths>},
    {283, 0, &CreateInstOf<CInstFloatPitchToFreq>},
    {99, 0, &CreateInstOf<CInstFloatPow>},
    {483, 0, &CreateInstOf<CInstFloatRand>},
    {19, 0, &CreateInstOf<CInstFloatToPoly>},
    {37, 0, &CreateInstOf<CInstFloatToTrigger>},
    {258, 0, &CreateInstOf<CInstAfterLoad>},
    {551, 0, &CreateInstOf<CInstAfterDuplicate>},
    {1068, 0, &CreateInstOf<CInstAboutToClose>},
    {327, 0, &CreateInstOf<CInstCustomTimer>},
    {328, 0, &CreateInstOf<CInstFloatSlide>},
    {1071, 0, &CreateInstOf<CInstAllTeachingGoal>},
    {134, 0, &CreateInstOf<CInstBusGroup>},
    {200, 0, &CreateInstOf<CInstBusEnd>},
    {1007, 1059, &CreateInstOf<CInstAllArrayBuilder>},
    {1008, 1059, &CreateInstOf<CInstAllArrayBuilder>},
    {1009, 1059, &CreateInstOf<CInstAllArrayBuilder>},
    {1059, 0, &CreateInstOf<CInstAllArrayBuilder>},
    {1063, 0, &CreateInstOf<CInstAllArraySplit>},
    {1195, 0, &CreateInstOf<CInstFloatArrayFFT>},
    {1196, 0, &CreateInstOf<CInstFloatArrayIFFT>},
    {1197, 0, &CreateInstOf<CInstFloatArrayToMagPhase>},
    {1198, 0, &CreateInstOf<CInstFloatArrayFromMagPhase>},
    {229, 0, &CreateInstOf<CInstFloatArrayDecibel>},
    {344, 0, &CreateInstOf<CInstMemCreate>},
    {457, 0, &CreateInstOf<CInstFloatArrayToFloatMem>},
    {458, 0, &CreateInstOf<CInstIntArrayToFloatMem>},
    {490, 0, &CreateInstOf<CInstIntArrayToIntMem>},
    {1180, 0, &CreateInstOf<CInstMemSection>},
    {1181, 0, &CreateInstOf<CInstMemCopy>},
    {1182, 0, &CreateInstOf<CInstMemInfo>},
    {378, 0, &CreateInstOf<CInstMemReadByte>},
    {380, 0, &CreateInstOf<CInstMemWriteByte>},
    {1179, 0, &CreateInstOf<CInstMemToFloatArray>},
    {347, 0, &CreateInstOf<CInstMemStereoToFloatArray>},
    {362, 0, &CreateInstOf<CInstMemToMemArray>},
    {537, 0, &CreateInstOf<CInstMemArraySetAt>},
    {346, 0, &CreateInstOf<CInstMemGetAt>},
    {361, 0, &CreateInstOf<CInstMemArrayGetAt>},
    {1178, 0, &CreateInstOf<CInstCreateWaveTable>},
    {448, 0, &CreateInstOf<CInstMemToMipmap>},
    {431, 0, &CreateInstOf<CInstAsciiToString>},
    {510, 0, &CreateInstOf<CInstIntToHex>},
    {511, 0, &CreateInstOf<CInstHexToInt>},
    {593, 0, &CreateInstOf<CInstHexToString>},
    {1001, 0, &CreateInstOf<CInstHexToBinary>},
    {407, 0, &CreateInstOf<CInstFormatString>},
    {215, 0, &CreateInstOf<CInstFont>},
    {1015, 0, &CreateInstOf<CInstMeasureText>},
    {243, 0, &CreateInstOf<CInstCustomParser>},
    {338, 0, &CreateInstOf<CInstStringArray>},
    {273, 0, &CreateInstOf<CInstStringGetAt>},
    {493, 0, &CreateInstOf<CInstStringArrayFind>},
    {494, 0, &CreateInstOf<CInstStringArraySplit>},
    {441, 0, &CreateInstOf<CInstStringArrayToString>},
    {573, 0, &CreateInstOf<CInstStringArrayToString2>},
    {438, 0, &CreateInstOf<CInstStringToStringArray>},
    {572, 0, &CreateInstOf<CInstStringToStringArray2>},
    {435, 0, &CreateInstOf<CInstStringFind>},
    {437, 0, &CreateInstOf<CInstStringReplace>},
    {436, 0, &CreateInstOf<CInstStringSplit>},
    {433, 0, &CreateInstOf<CInstStringSubStr>},
    {432, 0, &CreateInstOf<CInstStringToAscii>},
    {592, 0, &CreateInstOf<CInstStringToHex>},
    {1000, 0, &CreateInstOf<CInstStringBinaryToHex>},
    {249, 0, &CreateInstOf<CInstStringNewLine>},
    {216, 0, &CreateInstOf<CInstStringFormat>},
    {589, 0, &CreateInstOf<CInstStringQueue>},
    {590, 0, &CreateInstOf<CInstStringStack>},
});

// The comparison keeps its ids itself: its constructor chooses its relation by them.
constexpr auto kDataClasses = JoinRows(kRows, RowsOf<CInstAllCompare>());

} // namespace

// The table is a constant with static storage, so the view stays valid for the whole run and calls
// from several threads need no lock. Its contents are fixed at compile time, which means that
// static initialisers in other source files can call this without depending on the order in which
// they run.
std::span<const InstClassEntry> GetDataClasses()
{
    // Returns the joined table and not kRows, which lacks the ids of CInstAllCompare. Only a
    // pointer and a length are passed back; no row is copied, and the const element type keeps
    // callers from changing one.
    return kDataClasses;
}
