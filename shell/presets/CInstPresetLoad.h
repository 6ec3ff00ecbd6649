#pragma once
// CInstPresetLoad: loads a program file into the current program or a bank file into all
// programs of the presets it reaches, then selects a program so that the live values
// follow (a bank file's current program). Inputs (from 0): file path, program-change
// options, program file, plug-in id, lowest and highest accepted version, load. Outputs:
// Preset, program names read (CR LF between them), loaded, load failed, version. A file
// that does not load changes no value.
#include "shell/presets/CInstPresetTextStorage.h"

#include <optional>

class CInstPresetLoad : public CInstPresetTextStorage {
public:
    using CInstPresetTextStorage::Load; // the base's entry stays callable beside the helper of that name
    using CInstPresetTextStorage::CInstPresetTextStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;

    // The checks and the load of a file's bytes, under the caller's program change and
    // engine lock: the program to select (-1: keep the current one), or nothing when the
    // bytes are refused, which then changed nothing.
    struct Window {
        int64_t low = 0;
        int64_t high = 0x7fffffff;
    };
    std::optional<int32_t> LoadBytes(const std::vector<uint8_t>& bytes, bool programFile,
                                     const CString& pluginId, const Window& window);

private:
    Window AcceptedVersions();
    void Load(const std::vector<uint8_t>& bytes, bool programFile, const CString& pluginId,
              const Window& window, int options);

    int32_t m_version = 0;
};
