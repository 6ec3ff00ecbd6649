#include "components/hardware/phidgets/PhidgetAddress.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <vector>

bool HasIPv4Shape(const CString& text)
{
    const int first = text.Find('.', 1);
    if (first < 0)
        return false;
    const int second = text.Find('.', std::max(first + 1, 3));
    if (second < 0)
        return false;
    return text.Find('.', std::max(second + 1, 5)) >= 0;
}

PhidgetAddress ParsePhidgetAddress(const CString& text)
{
    std::vector<CString> parts;
    SplitString(text, parts, ",", true, true);
    PhidgetAddress address;
    if (parts.empty())
        return address;
    address.serial = crt::atol(parts[0].GetString());
    if (parts.size() == 1)
        return address;
    address.server = parts[1];
    if (parts.size() == 2) {
        address.kind = PhidgetAddress::remoteServer;
        return address;
    }
    if (parts.size() == 3 && !HasIPv4Shape(parts[1])) {
        address.kind = PhidgetAddress::remoteServer;
        address.password = parts[2];
        return address;
    }
    address.kind = PhidgetAddress::remoteAddress;
    address.port = crt::atol(parts[2].GetString());
    if (parts.size() >= 4)
        address.password = parts[3];
    return address;
}
