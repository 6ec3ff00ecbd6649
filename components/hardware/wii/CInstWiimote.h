#pragma once
// The Wii remote component (type 583), polled every 10 ms. Inputs: 0 connect, 1 to 4 the
// LEDs, 5 rumble. Outputs: 0 connected, 1 to 11 the buttons A, B, up, down, left, right,
// minus, plus, home, one, two, 12 and 13 pitch and roll (degrees), 14 to 16 the
// acceleration (g), 17 the remote's number in the process-wide list (0 when not in it).
#include "components/hardware/wii/CWiiRemote.h"
#include "engine/events/CInstIOComponentBase.h"

class CInstWiimote : public CInstIOComponentTickerBase {
public:
    CInstWiimote(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstWiimote() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // Leaving the engine disconnects the remote and takes it out of the list.
    void Unregister() override;
    void OnAttach() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

private:
    void Connect();
    void ApplyLeds();
    void ApplyRumble();

    CWiiRemote m_remote;
    bool m_connected = false;
    bool m_buttons[11] = {};
    float m_values[5] = {}; // pitch, roll, acceleration X, Y, Z
    int m_number = 0;
};
