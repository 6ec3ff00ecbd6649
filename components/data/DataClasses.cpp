#include "components/data/DataClasses.h"

#include "components/data/CInstAllAbs.h"
#include "components/data/CInstAllArithmetic.h"
#include "components/data/CInstAllArrayOps.h"
#include "components/data/CInstAllCompare.h"
#include "components/data/CInstAllHeldValues.h"
#include "components/data/CInstAllSum.h"
#include "components/data/CInstAllTriggerGates.h"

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
};

} // namespace

std::span<const InstClassEntry> GetDataClasses()
{
    return kDataClasses;
}
