#pragma once
// CInstPresetFloat: one number per program and a live value, which can be a host
// parameter. Inputs (from 0): Preset, value, name, alternative text, units,
// automatable, in preset, default, recording, order. Outputs: value, before change,
// after change.
#include "shell/presets/CInstPresetBase.h"

#include <vector>

class CInstPresetFloat : public CInstPresetBase {
public:
    struct Values {
        float live = 0.0f;
        std::vector<float> stored{0.0f};
    };

    using CInstPresetBase::CInstPresetBase;

    int32_t GetPresetKind() override { return kindFloat; }
    CString GetPresetTypeName() override { return "Float"; }
    int32_t GetProgramCount() override { return int32_t(m_values.stored.size()); }
    CString GetParameterName() override { return InputText(2); }
    bool IsInPreset() override { return InputFlag(6); }
    bool IsAutomatable() override { return InputFlag(5); }
    CString GetAltText() override { return InputText(3); }
    CString GetParameterUnits(int32_t) override { return InputText(4); }
    float GetParameterValue(int32_t) override { return m_values.live; }
    void SetFromHost(int32_t hostIndex, float value) override;
    void StoreFromHost(int32_t hostIndex, float value) override;
    void AnnounceFromHost(int32_t hostIndex) override;
    void SaveChunkData(CArchive& ar, bool currentOnly, bool liveForCurrent) override;
    std::unique_ptr<PresetStage> StageChunkData(CArchive& ar, bool currentOnly) override;
    std::unique_ptr<PresetStage> StageReset(bool currentOnly) override;
    void ResetToDefault(bool currentOnly) override;
    void WriteTableText(CString& text, bool currentOnly) override;
    std::unique_ptr<PresetStage> ReadTableText(PresetTextReader& text, bool currentOnly) override;

    // The texts of the name and units inputs, for the export tabs.
    CString GetInput2Text() { return InputText(2); }
    CString GetInput4Text() { return InputText(4); }

    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_SetNProgs(CallId count, int16_t input, bool clear) override;
    void L2R_SetCurrentProg(CallId program, int16_t input, int force) override;
    void L2R_ClearCurrentProg(int16_t input, int send) override;
    void L2R_SaveCurrentProg(int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;

    const Values& GetValues() const { return m_values; }
    void AdoptValues(Values values) { m_values = std::move(values); }
    bool IsRecording() const { return m_recording != 0; }

private:
    bool CurrentInside() const { return ProgramInside(m_values.stored.size()); }
    float DefaultValue() { return InputFloat(7); }
    void StoreLive(float value);
    // The triggers of a host change around the new value (null: already stored).
    void FireHostChange(const float* value);

    Values m_values;
    BYTE m_recording = 0;
    BYTE m_recordingFromInput = 0;
    CallId m_lastCallId = CallId(-1);
};
