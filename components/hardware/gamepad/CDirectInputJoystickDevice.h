#pragma once
// One game controller read as a joystick through SDL: six axes and two sliders
// (0..65535, centre 32767), four hats (hundredths of degrees, 0xFFFFFFFF centred) and
// 32 buttons (0x80 while down), the layout the joystick component keeps. Every call is
// made on the UI thread.
#include "base/Guid.h"
#include "platform/mfc/CString.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

struct SdlApi;

struct JoystickState {
    int32_t axes[8] = {}; // X, Y, Z, Rx, Ry, Rz, slider 1, slider 2
    uint32_t hats[4] = {};
    uint8_t buttons[32] = {};

    friend bool operator==(const JoystickState&, const JoystickState&) = default;
};

struct JoystickListing {
    CString name;
    // "{...}": stable for the device between sessions, different for identical devices.
    CString instanceText;
};

class CDirectInputJoystickDevice {
public:
    CDirectInputJoystickDevice() = default;
    CDirectInputJoystickDevice(const CDirectInputJoystickDevice&) = delete;
    CDirectInputJoystickDevice& operator=(const CDirectInputJoystickDevice&) = delete;
    ~CDirectInputJoystickDevice();

    // Closes first; then opens the controller of the instance GUID, or without one the
    // first attached controller that opens. False when none did (or SDL is missing).
    bool Open(const std::optional<GUID>& instance);
    void Close();
    bool IsOpen() const { return m_joystick != nullptr; }
    // The controller's state now; none when closed or the controller has gone.
    std::optional<JoystickState> Poll();

    // The attached controllers in SDL's order; false when SDL is missing.
    static bool EnumerateJoysticks(std::vector<JoystickListing>& listings);

private:
    const SdlApi* m_api = nullptr;
    SDL_Joystick* m_joystick = nullptr;
};
