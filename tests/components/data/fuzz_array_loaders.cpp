// Random bytes as the stored body of a Float or Int array component: the first two bytes
// choose the file version, the third the component; what loaded is saved again.
#include "components/data/CInstArrayGetAt.h"
#include "components/data/CInstArrayStatistics.h"
#include "components/data/CInstArrayStores.h"
#include "components/data/CInstDrawnArrays.h"
#include "components/data/CInstQueuesStacks.h"
#include "tests/components/data/ArrayBench.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>

namespace {

struct Loader {
    InstCreateFunc create;
    int typeId;
};
// Every class here that stores something.
const Loader kLoaders[] = {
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
    if (size < 3)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const Loader& loader = kLoaders[data[2] % std::size(kLoaders)];
    const std::vector<BYTE> body(data + 3, data + size);
    ScopedEngineSettings settings;
    ArrayBench bench;
    CInst* component = bench.Make(loader.create, loader.typeId);
    try {
        DataBench::LoadBody(component, body, version);
        component->OnAttach();
        DataBench::SaveBody(component);
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}
