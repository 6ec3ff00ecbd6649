#pragma once
// CInstPresetToPlainText: writes the presets it reaches as a plain-text table. Inputs
// (from 0): program names separated by ",", current program only, write. Outputs:
// Preset, the table, written.
#include "shell/presets/CInstPresetTextStorage.h"

class CInstPresetToPlainText : public CInstPresetTextStorage {
public:
    using CInstPresetTextStorage::CInstPresetTextStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
};
