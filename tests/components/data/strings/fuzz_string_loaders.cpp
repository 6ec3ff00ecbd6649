// Random bytes as the stored body of a string component: the first two bytes choose the
// file version, the third the component.
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "components/data/strings/CInstStringArrays.h"
#include "tests/components/data/base/LoaderFuzz.h"
#include "tests/components/data/strings/TextBench.h"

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
