// Random bytes as the stored body of a string component: the first two bytes choose the
// file version, the third the component.
#include "components/data/CInstArrayStores.h"
#include "components/data/CInstQueuesStacks.h"
#include "components/data/CInstStringArrays.h"
#include "tests/components/data/LoaderFuzz.h"
#include "tests/components/data/TextBench.h"

namespace {

const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstStringArray>, 338},
    {&CreateInstOf<CInstStringGetAt>, 273},
    {&CreateInstOf<CInstStringQueue>, 589},
    {&CreateInstOf<CInstStringStack>, 590},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<TextBench>(data, size, kLoaders);
}
