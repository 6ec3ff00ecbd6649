#include "engine/modules/EngineClasses.h"

#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstDeprecated.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"

namespace {

// Module inputs and outputs also add their connector to the parent module, so they keep
// create functions of their own.
constexpr InstClassEntry kEngineClasses[] = {
    {"CInstAllIn", &CInstAllIn::Create},
    {"CInstAllOut", &CInstAllOut::Create},
    {"CInstModuleGui", &CreateInstOf<CInstModuleGui, true>},
    {"CInstDeprecated", &CreateInstOf<CInstDeprecated>},
    {"CInstWirelessOut", &CreateInstOf<CInstWirelessOut>},
    {"CInstWirelessIn", &CreateInstOf<CInstWirelessIn>},
};

} // namespace

std::span<const InstClassEntry> GetEngineClasses()
{
    return kEngineClasses;
}
