// Random bytes as the stored body of a Float or Int array component: the first two bytes
// choose the file version, the third the component; what loaded is saved again.
#include "components/data/arrays/CInstArrayGetAt.h"
#include "components/data/arrays/CInstArrayStatistics.h"
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/arrays/CInstDrawnArrays.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "tests/components/data/arrays/ArrayBench.h"
#include "tests/components/data/base/LoaderFuzz.h"

namespace {

// Every class here that stores something.
const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstFloatArray2>, 350},      {&CreateInstOf<CInstIntArray>, 336},
    {&CreateInstOf<CInstFloatArray>, 87},        {&CreateInstOf<CInstFloatGetAt>, 348},
    {&CreateInstOf<CInstIntGetAt>, 337},         {&CreateInstOf<CInstFloatQueue>, 559},
    {&CreateInstOf<CInstIntQueue>, 587},         {&CreateInstOf<CInstFloatStack>, 238},
    {&CreateInstOf<CInstIntStack>, 588},         {&CreateInstOf<CInstFloatArrayNorm>, 195},
    {&CreateInstOf<CInstCustomGraph>, 182},      {&CreateInstOf<CInstFloatArrayDraw>, 613},
    {&CreateInstOf<CInstFloatArrayHistory>, 449},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<ArrayBench>(data, size, kLoaders);
}
