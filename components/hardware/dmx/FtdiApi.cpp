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

} // namespace

std::optional<FtdiApi> BindFtdiApi()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::ftdi, kNames, table))
        return std::nullopt;
    FtdiApi api{};
    TakeVendorFunction(api.newContext, table[0]);
    TakeVendorFunction(api.freeContext, table[1]);
    TakeVendorFunction(api.findAll, table[2]);
    TakeVendorFunction(api.freeList, table[3]);
    TakeVendorFunction(api.openDevice, table[4]);
    TakeVendorFunction(api.close, table[5]);
    TakeVendorFunction(api.reset, table[6]);
    TakeVendorFunction(api.setBaudRate, table[7]);
    TakeVendorFunction(api.setLineProperty, table[8]);
    TakeVendorFunction(api.setLineProperty2, table[9]);
    TakeVendorFunction(api.setFlowControl, table[10]);
    TakeVendorFunction(api.setRts, table[11]);
    TakeVendorFunction(api.purgeBoth, table[12]);
    TakeVendorFunction(api.write, table[13]);
    return api;
}
