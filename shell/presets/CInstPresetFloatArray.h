#pragma once
// CInstPresetFloatArray: an array of numbers per program and a live array; each element
// can be a host parameter. Inputs (from 0): Preset, element count, selected element,
// value of the selected element, name, alternative text, units, automatable, in preset,
// default, whole array, reset, recording, order. Outputs: live array, selected value,
// selected element, before change, after change.
#include "shell/presets/CInstPresetBase.h"

#include <vector>

class CInstPresetFloatArray : public CInstPresetBase {
public:
    struct Values {
        std::vector<float> live;
        std::vector<std::vector<float>> stored{std::vector<float>()};
    };

    CInstPresetFloatArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    int32_t GetPresetKind() override { return kindFloatArray; }
    CString GetPresetTypeName() override { return "Float Array"; }
    int32_t GetProgramCount() override { return int32_t(m_values.stored.size()); }
    int32_t GetValueCount() override;
    CString GetParameterName() override { return InputText(4); }
    bool IsInPreset() override { return InputFlag(8); }
    bool IsAutomatable() override { return InputFlag(7); }
    CString GetAltText() override { return InputText(5); }
    CString GetParameterUnits(int32_t) override { return InputText(6); }
    float GetParameterValue(int32_t hostIndex) override;
    CString GetParameterTitle(int32_t hostIndex) override;
    void SetFromHost(int32_t hostIndex, float value) override;
    void StoreFromHost(int32_t hostIndex, float value) override;
    void AnnounceFromHost(int32_t hostIndex) override;
    void SaveChunkData(CArchive& ar, bool currentOnly, bool liveForCurrent) override;
    std::unique_ptr<PresetStage> StageChunkData(CArchive& ar, bool currentOnly) override;
    std::unique_ptr<PresetStage> StageReset(bool currentOnly) override;
    void ResetToDefault(bool currentOnly) override;
    void WriteTableText(CString& text, bool currentOnly) override;
    std::unique_ptr<PresetStage> ReadTableText(PresetTextReader& text, bool currentOnly) override;

    // The text of the units input, for the export tabs.
    CString GetInput6Text() { return InputText(6); }

    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_SetNProgs(CallId count, int16_t input, bool clear) override;
    void L2R_SetCurrentProg(CallId program, int16_t input, int force) override;
    void L2R_ClearCurrentProg(int16_t input, int send) override;
    void L2R_SaveCurrentProg(int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;

    const Values& GetValues() const { return m_values; }
    void AdoptValues(Values values) { m_values = std::move(values); }

private:
    bool CurrentInside() const { return ProgramInside(m_values.stored.size()); }
    float DefaultValue() { return InputFloat(9); }
    void FireArray(CallId id);
    // The element a host index names, or -1 when the live values have none.
    int32_t HostElement(int32_t hostIndex);
    void StoreElement(int32_t element, float value);
    // The triggers of a host change around the new value (null: already stored).
    void FireHostChange(int32_t element, const float* value);
    void SelectElement();
    // Inputs 10 and 11: the live array replaced (cut or extended to the element count),
    // stored unless locked, announced and automated.
    void TakeWholeArray(CallId id, const std::vector<float>& incoming);
    void Automate(int32_t element, float value);

    Values m_values;
    BYTE m_recording = 0;
    int32_t m_selected = 0;
    CallId m_lastCallId = CallId(-1);
    CallId m_lastSelectionCallId = CallId(-1);
};
