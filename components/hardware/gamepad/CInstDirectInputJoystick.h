#pragma once
// The joystick component (type 1091): reads one game controller every 10 ms. Inputs:
// 0 the controller's instance GUID text ("" for the first attached), 1 connect.
// Outputs: 0 connected, 1 the 32 buttons (0 or 1), 2 to 7 the axes X, Y, Z, Rx, Ry, Rz,
// 8 and 9 the sliders (-1 to 1), 10 to 13 the hats (degrees, -1 centred). A tick sends
// the values that changed, with one call id.
#include "components/hardware/gamepad/SdlApi.h"
#include "components/hardware/gamepad/CDirectInputJoystickDevice.h"
#include "engine/events/CInstIOComponentBase.h"

#include <vector>

class CInstDirectInputJoystick : public CInstIOComponentTickerBase {
public:
    CInstDirectInputJoystick(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstDirectInputJoystick() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int GetRequiredLibraryMask() override { return kGameControllerLibraryMask; }
    // Leaving the engine closes the controller and clears connected, so that a later
    // connect opens it again.
    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

private:
    void Connect(bool connect);

    CDirectInputJoystickDevice m_device;
    bool m_connected = false;
    JoystickState m_state;
    std::vector<int> m_buttons = std::vector<int>(32, 0);
};
