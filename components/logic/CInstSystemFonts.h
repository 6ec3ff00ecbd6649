#pragma once
// The installed font families: output 0 their names as a string array, output 1 every
// name followed by CR LF, output 2 their number. The list is read at construction and
// again at every trigger, which then fires all three outputs with its call id.
#include "engine/protocol/CInst.h"

#include <vector>

class CInstSystemFonts final : public CInst {
public:
    CInstSystemFonts(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Enumerate();

    std::vector<CString> m_fonts;
};
