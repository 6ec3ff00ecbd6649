// Random bytes as the stored body of a bus group, a bus end, an array builder or an array
// splitter: the first two bytes choose the file version, the third the component; what
// loaded is attached and saved again.
#include "components/data/CInstArrayElements.h"
#include "components/data/CInstBusEnd.h"
#include "components/data/CInstBusGroup.h"
#include "tests/components/data/LoaderFuzz.h"

namespace {

class BusLoaderBench : public DataBench {
public:
    BusLoaderBench()
    {
        TestCatalogue& c = Bench().Catalogue();
        c.Define(134, {{ctString, "", 0, 3}}, {{ctBus, "", 6, 3}}).SetBounds(Gdiplus::RectF(-1, 0, 8, 7));
        c.Define(200, {{ctString, "", 0, 3}, {ctBus, "", 0, 5}}, {}).SetBounds(Gdiplus::RectF(-1, 0, 8, 7));
        for (int id : {1059, 1063})
            c.Define(id, {{ctTemplate, "", 0, 3}}, {{ctTemplate, "", 6, 3}});
    }
};

const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstBusGroup>, 134},
    {&CreateInstOf<CInstBusEnd>, 200},
    {&CreateInstOf<CInstAllArrayBuilder>, 1059},
    {&CreateInstOf<CInstAllArraySplit>, 1063},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<BusLoaderBench>(data, size, kLoaders);
}
