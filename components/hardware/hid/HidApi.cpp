#include "components/hardware/hid/HidApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

constexpr const char* kNames[] = {
    "hid_enumerate", "hid_free_enumeration", "hid_open_path", "hid_write", "hid_read_timeout", "hid_close",
};

template <class F>
void Take(F& target, FARPROC address)
{
    target = reinterpret_cast<F>(address);
}

} // namespace

std::optional<HidApi> BindHidApi()
{
    if (!LoadVendorLibrary(VendorFamily::hidapi))
        return std::nullopt;
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::hidapi, kNames, table))
        return std::nullopt;
    HidApi api{};
    Take(api.enumerate, table[0]);
    Take(api.freeEnumeration, table[1]);
    Take(api.openPath, table[2]);
    Take(api.write, table[3]);
    Take(api.readTimeout, table[4]);
    Take(api.close, table[5]);
    return api;
}
