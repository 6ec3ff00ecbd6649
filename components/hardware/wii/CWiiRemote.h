#pragma once
// One Wii remote through the remote library: the first remote that no other component of
// the process holds, its core buttons, accelerometer, infra-red camera and any Nunchuk
// plugged into it. Nothing reads the remote on a thread of its own: RefreshState takes
// the events waiting on the remote's descriptor without blocking, on the UI thread,
// where every call is made.
#include "components/hardware/wii/XwiiApi.h"

#include <cstdint>
#include <optional>
#include <string>

struct WiiDot {
    bool visible = false;
    float x = 0.0f; // 0 to 1 across the camera's view
    float y = 0.0f;
    float size = 0.0f;
};

struct WiiNunchukState {
    bool c = false;
    bool z = false;
    float joystickX = 0.0f; // -1 to 1
    float joystickY = 0.0f;
    float pitch = 0.0f; // degrees
    float roll = 0.0f;
    float accelX = 0.0f; // g
    float accelY = 0.0f;
    float accelZ = 0.0f;
};

struct WiiRemoteState {
    // The remote's button word: A 0x0800, B 0x0400, up 0x0008, down 0x0004, left 0x0001,
    // right 0x0002, minus 0x1000, plus 0x0010, home 0x8000, one 0x0200, two 0x0100.
    uint16_t buttons = 0;
    float pitch = 0.0f; // degrees, updated only while the remote is nearly still
    float roll = 0.0f;
    float accelX = 0.0f; // g
    float accelY = 0.0f;
    float accelZ = 0.0f;
    WiiDot dots[4];
    WiiNunchukState nunchuk;
};

class CWiiRemote {
public:
    CWiiRemote() = default;
    CWiiRemote(const CWiiRemote&) = delete;
    CWiiRemote& operator=(const CWiiRemote&) = delete;
    ~CWiiRemote();

    // The first available remote; false when none opens or the library is missing.
    bool Connect();
    void Disconnect();
    bool IsConnected() const { return m_iface && !m_lost; }
    // The remote went away while connected (until Disconnect).
    bool ConnectionLost() const { return m_iface && m_lost; }
    // Takes the waiting events; true when the state changed.
    bool RefreshState();
    const WiiRemoteState& State() const { return m_state; }
    // Bit 0 is LED 1.
    void SetLeds(unsigned bits);
    void SetRumble(bool on);

private:
    void OpenInterfaces();
    void Apply(const xwii_event& event);

    std::optional<XwiiApi> m_api;
    xwii_iface* m_iface = nullptr;
    std::string m_path;
    bool m_lost = false;
    WiiRemoteState m_state;
};

// Pitch and roll in degrees from an acceleration in g, or none while the remote moves
// (its squared length outside 0.8 to 1.2).
struct Tilt {
    float pitch;
    float roll;
};
std::optional<Tilt> TiltOf(float x, float y, float z);
