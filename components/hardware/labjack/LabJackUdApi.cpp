#include "components/hardware/labjack/LabJackUdApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

// In the order of LabJackUdApi's fields.
constexpr const char* kNames[] = {
    "OpenLabJack", "ePut", "eDAC", "eDO", "AddRequest", "GoOne", "GetResult", "eTCConfig", "eTCValues",
};

template <class F>
void Take(F& target, FARPROC address)
{
    target = reinterpret_cast<F>(address);
}

} // namespace

std::optional<LabJackUdApi> BindLabJackUdApi()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::labJack, kNames, table))
        return std::nullopt;
    LabJackUdApi api{};
    Take(api.openLabJack, table[0]);
    Take(api.ePut, table[1]);
    Take(api.eDAC, table[2]);
    Take(api.eDO, table[3]);
    Take(api.addRequest, table[4]);
    Take(api.goOne, table[5]);
    Take(api.getResult, table[6]);
    Take(api.eTCConfig, table[7]);
    Take(api.eTCValues, table[8]);
    return api;
}
