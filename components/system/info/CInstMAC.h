#pragma once
// CInstMAC: the link-layer (MAC) addresses of the machine's network interfaces, in
// interface order, as "AA-BB-CC-DD-EE-01,AA-BB-CC-DD-EE-02", renewed on each trigger.
// Each address appears once; all-zero ones (loopback) are left out. "Not Supported" when
// the interfaces cannot be listed.
#include "components/system/info/CInstRenewedText.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

using MacAddress = std::array<uint8_t, 6>;

class CInstMAC : public CInstRenewedText {
public:
    using CInstRenewedText::CInstRenewedText;

protected:
    CString ComputeText() override;
};

// The text of the addresses, in their order, without repeats or all-zero ones.
CString MacAddressText(std::span<const MacAddress> addresses);
// The six-byte link-layer addresses of the interfaces in the system's order; none when the
// interfaces cannot be listed.
std::optional<std::vector<MacAddress>> InterfaceMacAddresses();
