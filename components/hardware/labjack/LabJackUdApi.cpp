/*
 * Fills the driver call table in one step, so a caller gets either all nine functions or nothing.
 */
#include "components/hardware/labjack/LabJackUdApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

// In the order of LabJackUdApi's fields.
constexpr const char* kNames[] = {
    "OpenLabJack", "ePut", "eDAC", "eDO", "AddRequest", "GoOne", "GetResult", "eTCConfig", "eTCValues",
};

} // namespace

std::optional<LabJackUdApi> BindLabJackUdApi()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::labJack, kNames, table))
        return std::nullopt;
    LabJackUdApi api{};
    // Each index is the name's position in kNames. Adding or moving a name means renumbering here,
    // since an untyped FARPROC gives no sign that a function landed in a field with another
    // signature.
    TakeVendorFunction(api.openLabJack, table[0]);
    TakeVendorFunction(api.ePut, table[1]);
    TakeVendorFunction(api.eDAC, table[2]);
    TakeVendorFunction(api.eDO, table[3]);
    TakeVendorFunction(api.addRequest, table[4]);
    TakeVendorFunction(api.goOne, table[5]);
    TakeVendorFunction(api.getResult, table[6]);
    TakeVendorFunction(api.eTCConfig, table[7]);
    TakeVendorFunction(api.eTCValues, table[8]);
    return api;
}
