#pragma once
// The infrared transceiver: received codes as hex text with a repeat count, learned codes
// with their timing, and a learned code sent again from the same text.
#include "components/hardware/phidgets/CInstPhidgets.h"

class CInstPhidgetsIR final : public CInstPhidgets {
public:
    CInstPhidgetsIR(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsIR() override { CloseGate(); }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 77; }
    // Library thread, under the gate; info is null for a received code.
    void OnCode(const unsigned char* data, int length, int repeat, const PhidgetIRCodeInfo* info);

private:
    static int CodeCallback(PhidgetHandle, void* context, unsigned char* data, int length, int bitCount, int repeat);
    static int LearnCallback(PhidgetHandle, void* context, unsigned char* data, int length, PhidgetIRCodeInfo* info);
    void Transmit();

    CString m_code;
    CString m_learned;
    int m_repeats = 0;
};
