#pragma once
// The output-only Phidgets: four analogue voltages with their enables, and an LED
// controller's selected LED with the board's voltage and current-limit settings. Both
// send their inputs only while attached; an attach sends the linked ones again.
#include "components/hardware/phidgets/CInstPhidgets.h"

class CInstPhidgetsAnalog final : public CInstPhidgets {
public:
    CInstPhidgetsAnalog(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsAnalog() override { CloseGate(); }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

protected:
    void CreateHandle() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 55; }
};

class CInstPhidgetsLED final : public CInstPhidgets {
public:
    CInstPhidgetsLED(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsLED() override { CloseGate(); }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

protected:
    void CreateHandle() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 74 || deviceId == 76; }

private:
    void FireWith(CallId id, int output);

    int m_ledCount = 0;
    int m_selected = 0;
    double m_brightness = 0;
};
