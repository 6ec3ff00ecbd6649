#include "components/hardware/phidgets/Phidget21Api.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

#define PHIDGET21_NAME(name, parameters, arguments) #name,
constexpr const char* kNames[] = {PHIDGET21_CALLS(PHIDGET21_NAME)};
#undef PHIDGET21_NAME

} // namespace

bool BindPhidget21(Phidget21Api& api)
{
    api = Phidget21Api{};
    std::array<FARPROC, std::size(kNames)> table{};
    if (!LoadVendorLibrary(VendorFamily::phidgets) || !BindVendorFunctions(VendorFamily::phidgets, kNames, table))
        return false;
    size_t k = 0;
#define PHIDGET21_TAKE(name, parameters, arguments) api.name = reinterpret_cast<decltype(api.name)>(table[k++]);
    PHIDGET21_CALLS(PHIDGET21_TAKE)
#undef PHIDGET21_TAKE
    return true;
}
