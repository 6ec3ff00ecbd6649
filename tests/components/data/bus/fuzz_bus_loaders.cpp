// Random bytes as the stored body of a bus group, a bus end, an array builder or an array
// splitter, or as a properties relink record: the first two bytes choose the file
// version, the third the component (one past them the record); what loaded is attached
// and saved again.
#include "components/data/arrays/CInstArrayElements.h"
#include "components/data/bus/CInstBusEnd.h"
#include "components/data/bus/CInstBusGroup.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "tests/components/data/base/LoaderFuzz.h"

#include <iterator>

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

int FuzzRelinkRecord(const uint8_t* data, size_t size)
{
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    ScopedEngineSettings settings;
    BusLoaderBench bench;
    CPropertiesRelink relink(bench.Make(&CreateInstOf<CInstBusGroup>, 134), nullptr, 0);
    try {
        ReadArchive(std::vector<BYTE>(data + 3, data + size), [&](CArchive& ar) { relink.Load(ar, version); });
        ArchiveBytes([&](CArchive& ar) { relink.Save(ar); });
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 3 && data[2] % (std::size(kLoaders) + 1) == std::size(kLoaders))
        return FuzzRelinkRecord(data, size);
    return FuzzStoredBody<BusLoaderBench>(data, size, kLoaders);
}
