/*
 * Keeps the text in use apart from the texts kept for each program, both in one Values struct that
 * AdoptValues replaces as a whole. Name, default text and preset membership are not stored: they
 * are read from the inputs whenever asked for, so they follow what is linked there.
 */
#pragma once
// CInstPresetString: one text per program and a live text; never a host parameter.
// Inputs (from 0): Preset, value, name, default text, order, in preset. Outputs: value,
// before change, after change.
#include "shell/presets/CInstPresetBase.h"

#include <vector>

class CInstPresetString : public CInstPresetBase {
public:
    struct Values {
        CString live;
        // Starts with one empty text, so a new component already counts one program.
        std::vector<CString> stored{CString()};
    };

    using CInstPresetBase::CInstPresetBase;

    // Written in front of the record and compared on loading, so a record of another kind makes
    // the chunk refused.
    int32_t GetPresetKind() override { return kindString; }
    CString GetPresetTypeName() override { return "String"; }
    int32_t GetProgramCount() override { return int32_t(m_values.stored.size()); }
    CString GetParameterName() override { return InputText(2); }
    bool IsInPreset() override { return InputFlag(5); }
    void SaveChunkData(CArchive& ar, bool currentOnly, bool liveForCurrent) override;
    std::unique_ptr<PresetStage> StageChunkData(CArchive& ar, bool currentOnly) override;
    std::unique_ptr<PresetStage> StageReset(bool currentOnly) override;
    void ResetToDefault(bool currentOnly) override;
    void WriteTableText(CString& text, bool currentOnly) override;
    std::unique_ptr<PresetStage> ReadTableText(PresetTextReader& text, bool currentOnly) override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_SetNProgs(CallId count, int16_t input, bool clear) override;
    void L2R_SetCurrentProg(CallId program, int16_t input, int force) override;
    void L2R_ClearCurrentProg(int16_t input, int send) override;
    void L2R_SaveCurrentProg(int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    const Values& GetValues() const { return m_values; }
    void AdoptValues(Values values) { m_values = std::move(values); }

private:
    // Must hold before stored is indexed with the current program.
    bool CurrentInside() const { return ProgramInside(m_values.stored.size()); }
    CString DefaultValue() { return InputText(3); }

    Values m_values;
    CallId m_lastCallId = CallId(-1);
};
