#pragma once
// The game-pad component (type 1093), polled every 10 ms. Inputs: 0 the pad's index
// (0 to 3), 1 connect, 2 and 3 the left and right motors (0 to 1). Outputs: 0 connected,
// 1 to 14 the buttons A, B, X, Y, pad up, down, left, right, left and right shoulder,
// start, back, left and right stick press, 15 to 18 the sticks (left X, Y, right X, Y;
// -1 to 1, Y upward), 19 and 20 the triggers (0 to 1). A tick sends the buttons that
// changed, then every stick and trigger; a pad that goes away disconnects, sending every
// output.
#include "components/hardware/gamepad/SdlApi.h"
#include "components/hardware/gamepad/CXInputPad.h"
#include "engine/events/CInstIOComponentBase.h"

class CInstXBox360 : public CInstIOComponentTickerBase {
public:
    CInstXBox360(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int GetRequiredLibraryMask() override { return kGameControllerLibraryMask; }
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

private:
    void Connect();
    void Disconnect();
    void ApplyMotors();

    CXInputPad m_pad;
    bool m_connected = false;
    bool m_buttons[14] = {};
    float m_analog[6] = {};
};
