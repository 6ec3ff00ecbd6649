#include "components/hardware/hid/HidApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

constexpr const char* kNames[] = {
    "hid_enumerate", "hid_free_enumeration", "hid_open_path", "hid_write", "hid_read_timeout", "hid_close",
};

} // namespace

std::optional<HidApi> BindHidApi()
{
    if (!LoadVendorLibrary(VendorFamily::hidapi))
        return std::nullopt;
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::hidapi, kNames, table))
        return std::nullopt;
    HidApi api{};
    TakeVendorFunction(api.enumerate, table[0]);
    TakeVendorFunction(api.freeEnumeration, table[1]);
    TakeVendorFunction(api.openPath, table[2]);
    TakeVendorFunction(api.write, table[3]);
    TakeVendorFunction(api.readTimeout, table[4]);
    TakeVendorFunction(api.close, table[5]);
    return api;
}
