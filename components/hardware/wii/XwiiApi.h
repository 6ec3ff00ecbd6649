#pragma once
// The calls of the Wii remote library that the Wii components use, bound at run time
// through the vendor loader: the deliverable links no such library and loads without it.
// The header gives the types only.
#include <xwiimote.h>

#include <optional>

struct XwiiApi {
    decltype(&::xwii_monitor_new) monitorNew;
    decltype(&::xwii_monitor_poll) monitorPoll;
    decltype(&::xwii_monitor_unref) monitorUnref;
    decltype(&::xwii_iface_new) ifaceNew;
    decltype(&::xwii_iface_unref) ifaceUnref;
    decltype(&::xwii_iface_open) ifaceOpen;
    decltype(&::xwii_iface_close) ifaceClose;
    decltype(&::xwii_iface_available) ifaceAvailable;
    decltype(&::xwii_iface_watch) ifaceWatch;
    decltype(&::xwii_iface_dispatch) ifaceDispatch;
    decltype(&::xwii_iface_set_led) ifaceSetLed;
    decltype(&::xwii_iface_rumble) ifaceRumble;
};

// The library's later revisions append the Nunchuk's events and keys to their lists (the
// lists only grow); the packaged revision stops before them, so there a Nunchuk reads
// as still.
constexpr unsigned kXwiiEventNunchukKey = 10;
constexpr unsigned kXwiiEventNunchukMove = 11;
constexpr unsigned kXwiiEventGone = 16;
constexpr unsigned kXwiiKeyC = 19;
constexpr unsigned kXwiiKeyZ = 20;

// The bound calls, or nothing when the library or one of its calls is missing.
std::optional<XwiiApi> BindXwiiApi();
