#include "components/system/info/CInstMAC.h"

#include "base/StringUtils.h"

#include <algorithm>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>

namespace {

constexpr const char* kNotSupported = "Not Supported";

bool IsZero(const MacAddress& address)
{
    return std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; });
}

} // namespace

CString MacAddressText(std::span<const MacAddress> addresses)
{
    CString text;
    std::vector<MacAddress> seen;
    for (const MacAddress& a : addresses) {
        if (IsZero(a) || std::find(seen.begin(), seen.end(), a) != seen.end())
            continue;
        seen.push_back(a);
        if (!text.IsEmpty())
            text += ',';
        text += FormatString("%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    }
    return text;
}

std::optional<std::vector<MacAddress>> InterfaceMacAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<MacAddress> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6)
            continue;
        MacAddress address;
        std::copy_n(link->sll_addr, 6, address.begin());
        addresses.push_back(address);
    }
    freeifaddrs(list);
    return addresses;
}

CString CInstMAC::ComputeText()
{
    const std::optional<std::vector<MacAddress>> addresses = InterfaceMacAddresses();
    return addresses ? MacAddressText(*addresses) : CString(kNotSupported);
}
