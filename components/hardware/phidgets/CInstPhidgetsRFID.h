#pragma once
// The RFID reader: the tag in front of it as hex text and whether one is there, and its
// antenna, LED and two digital outputs.
#include "components/hardware/phidgets/CInstPhidgets.h"

class CInstPhidgetsRFID final : public CInstPhidgets {
public:
    CInstPhidgetsRFID(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgetsRFID() override { CloseGate(); }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // The first five bytes of a tag's text as ten hex digits; bytes past its end are 0.
    static CString TagText(const char* tag);

protected:
    void CreateHandle() override;
    void SetHandlers() override;
    bool IsSupportedDevice(int deviceId) override { return deviceId == 48 || deviceId == 49; }
    // Library thread, under the gate.
    void OnTag(const CString& text);
    void OnTagLost();

private:
    static int TagCallback(PhidgetHandle, void* context, char* tag, int protocol);
    static int TagLostCallback(PhidgetHandle, void* context, char* tag, int protocol);
    void ReadAntenna();

    CString m_tag;
    bool m_antennaOn = false;
    bool m_tagPresent = false;
};
