#pragma once
// The engine operations the plug-in core uses, in one place that tests can replace to
// watch them: the host buses, rendering a part of a block, host MIDI, the
// transport values, and the preset manager's host parameters. Each operation
// is named after the engine operation that serves it. The plug-in reaches them through
// one process-wide services object; the default one calls the engine.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CInst;
class CInstPresetManager;
class IPresetManager;
class CMidiMessage;
class CSynth;

class IPluginEngineServices {
public:
    virtual ~IPluginEngineServices() = default;

    // ---- Load ----------------------------------------------------------------------
    virtual void SetCodeMemorySize(int bytes) = 0;
    // The engine's bitmap pool reads its stored form (count, then length and PNG bytes
    // per entry); a damaged pool raises the archive's error.
    virtual void LoadBitmapPool(CSynth* synth, CArchive& ar) = 0;
    virtual void PurgeUnusedBitmaps(CSynth* synth) = 0;
    virtual void ReopenMidiDevices(CSynth* synth) = 0;
    // The latency of a delay-compensation component.
    virtual int GetDelayCompensationLatency(CInst* component) = 0;

    // ---- Host buses (made at load, read by initialize and process) -----------------
    virtual void LinkHostAudioInput(CSynth* synth, CInst* root, int input, const CString& name) = 0;
    virtual void LinkHostAudioOutput(CSynth* synth, CInst* root, int output, const CString& name) = 0;
    virtual void LinkHostMidiInput(CSynth* synth, CInst* root, int input, const CString& name) = 0;
    virtual void LinkHostMidiOutput(CSynth* synth, CInst* root, int output, const CString& name) = 0;
    virtual int GetPluginInputChannelCount(CSynth* synth) = 0;
    virtual int GetPluginOutputChannelCount(CSynth* synth) = 0;
    // Under the engine lock.
    virtual void SetHostInputChannelCount(CSynth* synth, int channels) = 0;
    virtual CString GetInputBusName(CSynth* synth, int index) = 0;
    virtual CString GetOutputBusName(CSynth* synth, int index) = 0;
    virtual bool HasHostMidiInput(CSynth* synth) = 0;
    virtual bool HasHostMidiOutput(CSynth* synth) = 0;
    virtual CString GetMidiInName(CSynth* synth) = 0;
    virtual CString GetMidiOutName(CSynth* synth) = 0;

    // ---- Audio thread ----------------------------------------------------------------
    // Samples first .. first + count - 1 of the host's channel buffers; every one of the
    // outputChannels output channels is written.
    virtual void Render(CSynth* synth, float** inputs, float** outputs, int first, int count,
                        int outputChannels) = 0;
    virtual void ReceiveHostMidi(CSynth* synth, CMidiMessage& message) = 0;
    virtual void SetSamplePosition(CSynth* synth, int32_t position) = 0;
    virtual void SetAudioActive(CSynth* synth, bool active) = 0;
    // The host's rate (not forced: nothing when unchanged); the sample-rate listeners
    // hear of a change.
    virtual void SetSampleRate(CSynth* synth, float rate) = 0;

    // ---- Process-wide host transport (engine/protocol/services/HostTransport.h) -----------------------
    virtual void HostSync_SetOffline(bool offline) = 0;
    virtual void HostSync_SetPlaying(bool playing) = 0;
    virtual void HostSync_SetTempo(double tempo) = 0;
    virtual void HostSync_SetPpqPosition(double position) = 0;
    virtual void HostSync_SetBarStartPosition(double position) = 0;
    virtual void HostSync_SetTimeSigNumerator(double numerator) = 0;
    virtual void HostSync_SetTimeSigDenominator(double denominator) = 0;
    virtual void HostSync_NotifyAll() = 0;
    virtual void HostSync_SetHostInfo(const CString& name, const CString& version, int value) = 0;

    // ---- The preset manager's host side (a null manager has nothing) ----------------
    // The preset manager a stored path reached (a component of its type); null while
    // there is no such class.
    virtual CInstPresetManager* AsPresetManager(CInst* component) = 0;
    // The manager a module's preset slot holds, and the slot's side of a manager.
    virtual CInstPresetManager* PresetManagerInSlot(IPresetManager* slot) = 0;
    virtual IPresetManager* PresetSlotOf(CInstPresetManager* manager) = 0;
    virtual void NumberParameters(CInstPresetManager* manager) = 0;
    virtual int GetProgramCount(CInstPresetManager* manager) = 0;
    virtual int GetCurrentProgram(CInstPresetManager* manager) = 0;
    virtual CString GetProgramName(CInstPresetManager* manager, int program) = 0;
    virtual int GetParameterCount(CInstPresetManager* manager) = 0;
    virtual CString GetParameterTitle(CInstPresetManager* manager, int index) = 0;
    virtual CString GetParameterUnits(CInstPresetManager* manager, int index) = 0;
    virtual float GetParameterValue(CInstPresetManager* manager, int index) = 0;
    // UI thread: the value goes through the manager's program logic.
    virtual void SetParameter(CInstPresetManager* manager, int index, float value) = 0;
    // Audio thread: the value goes straight into the preset component's live value, under
    // the engine lock the block's rendering takes anyway; no trigger, no allocation.
    virtual void SetParameterFromAudio(CInstPresetManager* manager, int index, float value) = 0;
    // The triggers of what SetParameterFromAudio changed, with a fresh call id; on the
    // audio thread inside the block, under the engine lock.
    virtual void AnnounceParameterFromAudio(CInstPresetManager* manager, int index) = 0;
    virtual void SelectProgram(CInstPresetManager* manager, int program) = 0;
    // UI thread: the current program's name; the name outputs follow.
    virtual void SetCurrentProgramName(CInstPresetManager* manager, const CString& name) = 0;
    // The preset chunk of all programs, or of the current one only; false when there is none.
    virtual bool GetChunk(CInstPresetManager* manager, std::vector<BYTE>& chunk, bool currentOnly) = 0;
    // False when the manager refuses the chunk.
    virtual bool SetChunk(CInstPresetManager* manager, const BYTE* bytes, size_t length, bool currentOnly) = 0;
};

// The services in use; never null.
IPluginEngineServices& PluginEngine();
// Installs services (null puts the stand-in back); answers the ones replaced.
IPluginEngineServices* SetPluginEngineServices(IPluginEngineServices* services);

// The process-wide schematic-loading flag: set while any plug-in instance reads its
// schematic body (the tickers skip their work meanwhile). Counted, so that instances
// loading on several threads at once leave it clear once all are done.
class SchematicLoadingScope {
public:
    SchematicLoadingScope();
    ~SchematicLoadingScope();
    SchematicLoadingScope(const SchematicLoadingScope&) = delete;
    SchematicLoadingScope& operator=(const SchematicLoadingScope&) = delete;
};
bool IsSchematicLoading();
