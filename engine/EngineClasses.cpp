#include "engine/EngineClasses.h"

#include "engine/CInstAllIn.h"
#include "engine/CInstAllOut.h"
#include "engine/CInstDeprecated.h"
#include "engine/CInstModuleGui.h"
#include "engine/CInstWirelessIn.h"
#include "engine/CInstWirelessOut.h"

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
