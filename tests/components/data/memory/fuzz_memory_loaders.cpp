// Random bytes as the stored body of a memory or spectral component: the first two bytes
// choose the file version, the third the component; what loaded is saved again.
#include "components/data/memory/CInstMemArrays.h"
#include "components/data/memory/CInstMemBlocks.h"
#include "components/data/arrays/CInstSpectralArrays.h"
#include "tests/components/data/base/LoaderFuzz.h"
#include "tests/components/data/memory/MemBench.h"

namespace {

// Every class here that stores something.
const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstMemCreate>, 344},
    {&CreateInstOf<CInstMemArraySetAt>, 537},
    {&CreateInstOf<CInstFloatArrayFFT>, 1195},
    {&CreateInstOf<CInstFloatArrayIFFT>, 1196},
    {&CreateInstOf<CInstFloatArrayToMagPhase>, 1197},
    {&CreateInstOf<CInstFloatArrayFromMagPhase>, 1198},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<MemBench>(data, size, kLoaders);
}
