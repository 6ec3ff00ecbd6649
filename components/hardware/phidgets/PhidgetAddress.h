#pragma once
// The address of a Phidgets device as a schematic gives it: a serial number, then a
// server id and a password, or an IPv4 address, a port and a password, separated by
// commas. The address may carry a password: it is never logged or shown.
#include "platform/mfc/CString.h"

struct PhidgetAddress {
    enum Kind { local, remoteServer, remoteAddress };
    Kind kind = local;
    int serial = -1;
    CString server; // the server id or the IPv4 address
    int port = 0;
    CString password;
};

PhidgetAddress ParsePhidgetAddress(const CString& text);

// A dot after position 0, a second at position 3 or later, a third at 5 or later.
bool HasIPv4Shape(const CString& text);
