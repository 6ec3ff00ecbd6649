// Random bytes as the stored body of a data component: the first two bytes choose the file
// version, the third the component.
#include "components/data/primitives/CInstAllAbs.h"
#include "components/data/primitives/CInstAllArithmetic.h"
#include "components/data/primitives/CInstAllArrayOps.h"
#include "components/data/primitives/CInstAllCompare.h"
#include "components/data/primitives/CInstAllHeldValues.h"
#include "components/data/primitives/CInstAllSum.h"
#include "components/data/primitives/CInstAllTriggerGates.h"
#include "tests/components/data/base/DataBench.h"
#include "tests/components/data/base/LoaderFuzz.h"

namespace {

// Registered and older ids, so that the presets that read nothing are driven too.
const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstAllAdd>, 1042},          {&CreateInstOf<CInstAllAdd>, 128},
    {&CreateInstOf<CInstAllDivide>, 174},        {&CreateInstOf<CInstAllMax>, 1046},
    {&CreateInstOf<CInstAllAbs>, 1166},          {&CreateInstOf<CInstAllSum>, 1168},
    {&CreateInstOf<CInstAllArrayAppend>, 1010},  {&CreateInstOf<CInstAllLength>, 1172},
    {&CreateInstOf<CInstAllSort>, 1169},         {&CreateInstOf<CInstAllSort>, 147},
    {&CreateInstOf<CInstAllChanged>, 1058},      {&CreateInstOf<CInstAllTSwitch>, 129},
    {&CreateInstOf<CInstAllTSwitch>, 498},       {&CreateInstOf<CInstAllLSwitch>, 1017},
    {&CreateInstOf<CInstAllSelect>, 94},         {&CreateInstOf<CInstAllCompare>, 1048},
    {&CreateInstOf<CInstAllTriggerBlocker>, 67}, {&CreateInstOf<CInstAllTriggerSwitch>, 259},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<DataBench>(data, size, kLoaders);
}
