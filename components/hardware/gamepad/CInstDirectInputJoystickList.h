#pragma once
// The controller list (type 1092): a trigger on input 0 lists the attached game
// controllers; output 0 their product names, output 1 their instance GUID texts (what
// the joystick component's input 0 takes), in the same order. An empty list answers no
// array.
#include "components/hardware/gamepad/SdlApi.h"
#include "engine/protocol/CInst.h"

#include <vector>

class CInstDirectInputJoystickList : public CInst {
public:
    CInstDirectInputJoystickList(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    int GetRequiredLibraryMask() override { return kGameControllerLibraryMask; }
    bool WantsValueOnLink(int16_t input) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    std::vector<CString> m_names;
    std::vector<CString> m_instanceTexts;
};
