#pragma once
// The infra-red camera of a connected Wii remote (type 584), chosen by its number on
// input 0; a trigger there reads the four dots. Outputs: 0 remote found, then for each
// dot d: 1 + 3d visible, 2 + 3d X, 3 + 3d Y (0 to 1). Nothing points at the remote
// between triggers, so a remote that goes away is never read.
#include "components/hardware/wii/CWiiRemote.h"
#include "engine/protocol/CInst.h"

class CInstWiimoteIR : public CInst {
public:
    CInstWiimoteIR(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    bool m_found = false;
    WiiDot m_dots[4];
};
