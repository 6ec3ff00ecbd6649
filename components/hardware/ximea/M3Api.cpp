/*
 * Resolves the camera calls by name through the shared vendor binder and returns them as one table
 * of typed pointers, or nothing if the binding fails.
 */
#include "components/hardware/ximea/M3Api.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

// In the order of M3Api's fields.
constexpr const char* kNames[] = {"xiOpenDevice", "xiCloseDevice", "xiSetParam", "xiGetImage"};

} // namespace

std::optional<M3Api> BindM3Api()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::ximea, kNames, table))
        return std::nullopt;
    M3Api api{};
    // Each index is the name's position in kNames; a changed order there would put a call behind
    // the wrong signature.
    TakeVendorFunction(api.openDevice, table[0]);
    TakeVendorFunction(api.closeDevice, table[1]);
    TakeVendorFunction(api.setParam, table[2]);
    TakeVendorFunction(api.getImage, table[3]);
    return api;
}
