#pragma once
// The DMX output component (type 1064): connects to the n-th FTDI adapter and hands the
// frame given as hexadecimal text (two digits per slot, slot 1 first) to its sender,
// which transmits the newest frame continuously. Its one output is the status text.
#include "components/hardware/dmx/CDmxSender.h"
#include "engine/protocol/CInst.h"

class CInstDMX : public CInst {
public:
    CInstDMX(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstDMX() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // Closes the sender; the status keeps its text.
    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    int GetRequiredLibraryMask() override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    // The 512 slots of a frame text: one per whole pair of digits, the rest 0.
    static CDmxSender::Frame FrameOfText(const CString& text);

private:
    void SetStatus(const char* status);

    CDmxSender m_sender;
    CString m_status;
};
