#pragma once
// CInstPresetToPlainText: writes the presets it reaches as a plain-text table. Inputs
// (from 0): program names separated by ",", current program only, write. Outputs:
// Preset, the table, written.
#include "shell/presets/CInstPresetStorage.h"

class CInstPresetToPlainText : public CInstPresetStorage {
public:
    using CInstPresetStorage::CInstPresetStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    CString m_text;
};
