/*
 * Looks up the library's functions by name and hands them out as one table of typed pointers, so a
 * caller tests a single optional instead of each pointer.
 */
#include "components/x86/daq/McDaqApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

// In the order of McDaqApi's fields.
constexpr const char* kNames[] = {
    "cbAIn", "cbToEngUnits", "cbVIn", "cbTIn", "cbDIn", "cbDBitOut",
    "cbDConfigPort", "cbDConfigBit", "cbAOut", "cbCIn", "cbCLoad", "cbSetConfig",
};

} // namespace

std::optional<McDaqApi> BindMcDaqApi()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::daq, kNames, table))
        return std::nullopt;
    McDaqApi api{};
    // Only the position ties a pointer to its field: a name added or moved in kNames needs the
    // same change in these indices, or a field would call another function with the wrong
    // arguments.
    TakeVendorFunction(api.aIn, table[0]);
    TakeVendorFunction(api.toEngUnits, table[1]);
    TakeVendorFunction(api.vIn, table[2]);
    TakeVendorFunction(api.tIn, table[3]);
    TakeVendorFunction(api.dIn, table[4]);
    TakeVendorFunction(api.dBitOut, table[5]);
    TakeVendorFunction(api.dConfigPort, table[6]);
    TakeVendorFunction(api.dConfigBit, table[7]);
    TakeVendorFunction(api.aOut, table[8]);
    TakeVendorFunction(api.cIn, table[9]);
    TakeVendorFunction(api.cLoad, table[10]);
    TakeVendorFunction(api.setConfig, table[11]);
    return api;
}
