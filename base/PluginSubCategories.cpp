#include "base/PluginSubCategories.h"

#include <iterator>

namespace {

// Indices 1 to 25; index 0 and any other value give "Fx".
constexpr const char* kSubCategories[] = {
    "Fx",
    "Fx|Analyzer", "Fx|Delay", "Fx|Distortion", "Fx|Dynamics", "Fx|EQ", "Fx|Filter",
    "Fx|Generator", "Fx|Instrument", "Fx|Instrument|External", "Fx|Mastering",
    "Fx|Modulation", "Fx|Network", "Fx|Pitch Shift", "Fx|Restoration", "Fx|Reverb",
    "Fx|Spatial", "Fx|Surround", "Fx|Tools",
    "Instrument", "Instrument|Drum", "Instrument|External", "Instrument|Piano",
    "Instrument|Sampler", "Instrument|Synth", "Instrument|Synth|Sampler",
};
static_assert(std::size(kSubCategories) == kPluginSubCategoryCount);

} // namespace

const char* GetPluginSubCategories(int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= int(std::size(kSubCategories)))
        return kSubCategories[0];
    return kSubCategories[typeIndex];
}
