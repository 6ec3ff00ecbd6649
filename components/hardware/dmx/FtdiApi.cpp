#include "components/hardware/dmx/FtdiApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>

namespace {

// In the order of FtdiApi's fields.
constexpr const char* kNames[] = {
    "ftdi_new",          "ftdi_free",       "ftdi_usb_find_all",      "ftdi_list_free",
    "ftdi_usb_open_dev", "ftdi_usb_close",  "ftdi_usb_reset",         "ftdi_set_baudrate",
    "ftdi_set_line_property", "ftdi_set_line_property2", "ftdi_setflowctrl", "ftdi_setrts",
    "ftdi_tcioflush",    "ftdi_write_data",
};

template <class F>
void Take(F& target, FARPROC address)
{
    target = reinterpret_cast<F>(address);
}

} // namespace

std::optional<FtdiApi> BindFtdiApi()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::ftdi, kNames, table))
        return std::nullopt;
    FtdiApi api{};
    Take(api.newContext, table[0]);
    Take(api.freeContext, table[1]);
    Take(api.findAll, table[2]);
    Take(api.freeList, table[3]);
    Take(api.openDevice, table[4]);
    Take(api.close, table[5]);
    Take(api.reset, table[6]);
    Take(api.setBaudRate, table[7]);
    Take(api.setLineProperty, table[8]);
    Take(api.setLineProperty2, table[9]);
    Take(api.setFlowControl, table[10]);
    Take(api.setRts, table[11]);
    Take(api.purgeBoth, table[12]);
    Take(api.write, table[13]);
    return api;
}
