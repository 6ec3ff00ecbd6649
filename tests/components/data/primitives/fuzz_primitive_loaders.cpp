// Random bytes as the stored body of the logic, counter, maths, goal and trigger-to-index
// components: the first two bytes choose the file version, the third the component.
#include "components/data/primitives/CInstAllTeachingGoal.h"
#include "components/data/primitives/CInstBooleanLogic.h"
#include "components/data/primitives/CInstCounters.h"
#include "components/data/primitives/CInstFloatPrimitives.h"
#include "components/logic/CInstTriggerUtilities.h"
#include "tests/components/data/base/LoaderFuzz.h"
#include "tests/components/data/primitives/PrimitiveBench.h"

namespace {

class LoaderBench : public PrimitiveBench {
public:
    LoaderBench()
    {
        Bench().Catalogue().Define(1071, {ctTemplate}, {});
        Bench().Catalogue().Define(1085, {{ctTrigger, "", 0, 3}}, {{ctInt, "", 6, 3}});
    }
};

const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstBoolToTrue>, 197},      {&CreateInstOf<CInstBoolToFalse>, 198},
    {&CreateInstOf<CInstCounter>, 326},         {&CreateInstOf<CInstCounterUpDown>, 257},
    {&CreateInstOf<CInstFloatRand>, 483},       {&CreateInstOf<CInstAllTeachingGoal>, 1071},
    {&CreateInstOf<CInstTriggerToIndex>, 1085},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<LoaderBench>(data, size, kLoaders);
}
