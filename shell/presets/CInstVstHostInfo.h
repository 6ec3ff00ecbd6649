#pragma once
// CInstVstHostInfo: the host's vendor, name and version on outputs 0, 1 and 2 once the
// host has told them; until then a pass-through of inputs 0, 1 and 2.
#include "engine/protocol/CInst.h"

class CInstVstHostInfo : public CInst {
public:
    CInstVstHostInfo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstVstHostInfo() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void Unregister() override;
    void Register() override;
};
