#include "components/data/DataClasses.h"

#include "components/data/CInstAllAbs.h"
#include "components/data/CInstAllArithmetic.h"
#include "components/data/CInstAllSum.h"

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
};

} // namespace

std::span<const InstClassEntry> GetDataClasses()
{
    return kDataClasses;
}
