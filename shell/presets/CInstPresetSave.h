#pragma once
// CInstPresetSave: saves the presets it reaches as a program file (the current program)
// or a bank file (all programs). Inputs (from 0): file path, program names separated by
// ",", program file, plug-in id, version, save. Outputs: Preset, saved, save failed.
// The file is replaced whole or not at all: a failed save leaves the old file as it was.
#include "shell/presets/CInstPresetStorage.h"

class CInstPresetSave : public CInstPresetStorage {
public:
    using CInstPresetStorage::Save; // the base's entry stays callable beside the helper of that name
    using CInstPresetStorage::CInstPresetStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;

    // The file's bytes: header, version header and chunk.
    std::vector<uint8_t> BuildFile(const CString& namesText, bool programFile,
                                   const CString& pluginId, int version);

private:
    bool Save();
};
