#pragma once
// The Nunchuk of a connected Wii remote (type 585), chosen by its number on input 0; a
// trigger there reads it. Outputs: 0 remote found, 1 and 2 the buttons C and Z, 3 and 4
// the stick (-1 to 1), 5 and 6 pitch and roll (degrees), 7 to 9 the acceleration (g).
#include "components/hardware/wii/CWiiRemote.h"
#include "engine/protocol/CInst.h"

class CInstWiiNunchuck : public CInst {
public:
    CInstWiiNunchuck(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    bool m_found = false;
    WiiNunchukState m_state;
};
