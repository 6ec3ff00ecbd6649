#include "components/hardware/ximea/M3Api.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

// In the order of M3Api's fields.
constexpr const char* kNames[] = {"xiOpenDevice", "xiCloseDevice", "xiSetParam", "xiGetImage"};

template <class F>
void Take(F& target, FARPROC address)
{
    target = reinterpret_cast<F>(address);
}

} // namespace

std::optional<M3Api> BindM3Api()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::ximea, kNames, table))
        return std::nullopt;
    M3Api api{};
    Take(api.openDevice, table[0]);
    Take(api.closeDevice, table[1]);
    Take(api.setParam, table[2]);
    Take(api.getImage, table[3]);
    return api;
}
