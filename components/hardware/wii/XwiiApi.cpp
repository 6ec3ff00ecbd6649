#include "components/hardware/wii/XwiiApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace {

// In the order of XwiiApi's members.
constexpr const char* kNames[] = {
    "xwii_monitor_new", "xwii_monitor_poll", "xwii_monitor_unref", "xwii_iface_new",
    "xwii_iface_unref", "xwii_iface_open",   "xwii_iface_close",   "xwii_iface_available",
    "xwii_iface_watch", "xwii_iface_dispatch", "xwii_iface_set_led", "xwii_iface_rumble",
};

static_assert(sizeof(XwiiApi) == std::size(kNames) * sizeof(FARPROC));
static_assert(std::is_trivially_copyable_v<XwiiApi>);

} // namespace

std::optional<XwiiApi> BindXwiiApi()
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::wiimote, kNames, table))
        return std::nullopt;
    // Every member is a function pointer, in the order of the names.
    XwiiApi api;
    std::memcpy(&api, table.data(), sizeof(api));
    return api;
}
