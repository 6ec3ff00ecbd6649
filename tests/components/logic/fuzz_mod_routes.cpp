// Random bytes as a modulation matrix's route text: the first two bytes choose the source
// and destination counts, the rest is the text. Every route the tables hold names an
// existing source and destination, and both tables hold the same routes.
#include "components/logic/ModRoutes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int sources = data[0] % 40;
    const int destinations = data[1] % 40;
    const CString text(reinterpret_cast<const char*>(data + 2), int(size - 2));
    const ModRoutes routes = ModRoutes::Parse(text, sources, destinations);
    if (int(routes.bySource.size()) != sources || int(routes.byDestination.size()) != destinations)
        std::abort();
    size_t bySource = 0;
    size_t byDestination = 0;
    for (const std::vector<int>& list : routes.bySource) {
        bySource += list.size();
        for (int d : list)
            if (d < 0 || d >= destinations)
                std::abort();
    }
    for (const std::vector<int>& list : routes.byDestination) {
        byDestination += list.size();
        for (int s : list)
            if (s < 0 || s >= sources)
                std::abort();
    }
    if (bySource != byDestination)
        std::abort();
    return 0;
}
