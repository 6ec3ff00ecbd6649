#pragma once
// CInstPresetManager: the preset storage that owns a schematic's programs (how many,
// which is current, their names) and is the plug-in's side of the host's parameters,
// programs and state. Inputs (from 0): program count, current program, name, lock,
// store, all names, program-change options, lowest and highest accepted chunk version,
// reset current program, reset all programs. Outputs: Preset, current program, current
// name, all names, before change, after change, chunk loaded, chunk refused, loaded
// version.
#include "engine/protocol/services/IPresetManager.h"
#include "engine/synth/ProgramChangeScope.h"
#include "shell/presets/CInstPresetStorage.h"

#include <optional>
#include <vector>

class CInstPresetManager : public CInstPresetStorage, public IPresetManager {
public:
    static constexpr int32_t kMaxPrograms = 9999;

    CInstPresetManager(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPresetManager() override;

    void NumberParameters() override;
    int32_t CountParameters();
    int32_t GetParameterCount();
    CString GetParameterTitle(int32_t index);
    CString GetParameterUnits(int32_t index);
    float GetParameterValue(int32_t index);
    void SetParameter(int32_t index, float value);
    // The two halves of SetParameter for the audio thread (see CInstPresetBase).
    void StoreParameter(int32_t index, float value);
    void AnnounceParameter(int32_t index);
    CString GetProgramName(int32_t index);
    CString GetCurrentProgramName() { return GetProgramName(m_currentProgram); }
    // The current program's name, cut as the name input cuts it; with fire the name
    // outputs follow a change.
    void SetCurrentProgramName(const CString& name, bool fire);
    int32_t GetProgramCount() const { return m_programCount; }
    int32_t GetCurrentProgram() const { return m_currentProgram; }
    uint32_t GetLoadedVersion() const { return m_loadedVersion; }
    void SelectProgram(int32_t index, bool notify, bool repaint);
    // The state chunk with its version header; the bytes stay the manager's until the
    // next call.
    int32_t GetChunk(const BYTE** bytes, bool currentOnly);
    // False when the chunk is refused; never throws. A refused chunk changes no value.
    bool SetChunk(const BYTE* bytes, int32_t length, bool currentOnly);
    void ApplyProgramInputs(bool fromAttach) override;
    // The version this plug-in writes in front of its chunks.
    int32_t GetOwnVersion();

    void L2R_TriggerId(CallId id, int16_t input) override;
    bool WantsValueOnLink(int16_t input) override { return input != 9 && input != 10; }
    void R2L_PresetFloatAutomation(CallId hostIndex, float value, int16_t output) override;
    void R2L_PresetFloatAutomationRecording(CallId hostIndex, int begin, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void Unregister() override;
    void Register() override;

private:
    void Join();
    void Leave();
    void NotifyOwner();
    // A trigger with a fresh call id; a program change remembers its ids, so that they
    // are ignored when they come back to the inputs.
    void FireFresh(int output, bool remember = false);
    CInstPresetBase* ParameterOwner(int32_t index);
    CString AllNames(const char* separator);
    void SetProgramNameAt(int32_t index, const CString& name);
    int ProgramOptions();
    ProgramChangeScope::Options ChangeOptions(bool notify, bool repaint);
    // Inside a program change, under the engine lock: the program becomes current and
    // the components follow it.
    // With notify, the compile hold is cleared before the after-change trigger.
    void SwitchProgram(int32_t index, bool notify, ProgramChangeScope& change);
    struct LoadedChunk {
        StagedChunk staged;
        uint32_t version = 0;
        bool hasHeader = false;
    };
    std::optional<LoadedChunk> ReadChunk(const BYTE* bytes, int32_t length, bool currentOnly);
    void ApplyChunk(LoadedChunk& loaded, bool currentOnly);
    void OnCountInput();
    void OnNameInput();
    void OnLockInput(bool lock);
    void OnStoreInput();
    void OnResetCurrentInput();

    std::vector<CString> m_names{CString("Program 1")};
    std::vector<CInstPresetBase*> m_parameterTable;
    int32_t m_parameterCount = -1;
    CallId m_lastCallId = CallId(-1);
    CallId m_lastStoreCallId = CallId(-1);
    int32_t m_programCount = 1;
    int32_t m_currentProgram = 0;
    BYTE m_lock = 0;
    std::vector<BYTE> m_chunk;
    uint32_t m_loadedVersion = 0;
};
