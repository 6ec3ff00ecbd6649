#pragma once
// CInstPresetFromPlainText: reads a plain-text table into the presets it reaches, then
// selects a program so that the live values follow. Inputs (from 0): the table,
// program-change options, current program only, read. Outputs: Preset, program names
// read (CR LF between them), read, refused. A refused table changes no value.
#include "shell/presets/CInstPresetTextStorage.h"

class CInstPresetFromPlainText : public CInstPresetTextStorage {
public:
    using CInstPresetTextStorage::CInstPresetTextStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
};
