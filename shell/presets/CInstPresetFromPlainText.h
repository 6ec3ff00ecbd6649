#pragma once
// CInstPresetFromPlainText: reads a plain-text table into the presets it reaches, then
// selects a program so that the live values follow. Inputs (from 0): the table,
// program-change options, current program only, read. Outputs: Preset, program names
// read (CR LF between them), read, refused. A refused table changes no value.
#include "shell/presets/CInstPresetStorage.h"

class CInstPresetFromPlainText : public CInstPresetStorage {
public:
    using CInstPresetStorage::CInstPresetStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    CString m_text;
};
