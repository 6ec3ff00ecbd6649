#pragma once
// VstSynth: the object a VST 2 host gets from the entry, over the format-neutral plug-in
// core. It translates the host's dispatcher, process and parameter calls into the core's
// and back: host channels from the core's, parameters by index (no offset, no program
// parameter: programs are chosen with the program calls), the state as the preset
// chunk, the host's MIDI events (kept across blocks while their offset lies ahead) and
// its transport into the core's block, and MIDI for the host as one event list per block.
//
// The editor is the root module's front panel (VstEditor), made with the instance when
// the schematic has one; it needs a display only once the host opens it.
//
// Threads: construction, the control calls and close come on the host's UI thread and
// hold the process-wide UI lock for their length, as the VST 3 object's do, so that the
// lock order holds whatever thread a host uses; the process calls and processEvents on
// its audio thread, which allocates nothing and takes no lock beyond the engine lock.
// setParameter takes the UI lock only on the host's UI thread. The engine's edits for
// the host wait in the core's queue and go out at the host's next UI-thread dispatcher
// call; no host call is made under the engine lock.
#include "platform/vst2/EffectBase.h"
#include "shell/Vst2PluginHeader.h"
#include "shell/plugin/CPluginCore.h"
#include "shell/vst2/VstEditor.h"

#include <memory>
#include <vector>

class VstSynth final : public vst2::EffectBase, public CPluginCore {
public:
    static constexpr size_t kPendingCapacity = 1024;

    // A new instance built from the process-wide schematic; null when it cannot be read
    // or built. Never throws.
    static VstSynth* Create(vst2::HostCallback host);

    ~VstSynth() override;

    // ---- Host calls -------------------------------------------------------------------
    void Close() override;
    void Suspend() override;
    void Resume() override;
    void SetBlockSize(int32_t size) override;
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) override;
    void ProcessAccumulating(float** inputs, float** outputs, int32_t frames) override;
    int32_t ProcessEvents(vst2::Events* events) override;
    void SetParameter(int32_t index, float value) override;
    float GetParameter(int32_t index) override;
    bool CanParameterBeAutomated(int32_t index) override;
    bool String2Parameter(int32_t index, char* text) override;
    void GetParameterName(int32_t index, char* text) override;
    void GetParameterLabel(int32_t index, char* text) override;
    void GetParameterDisplay(int32_t index, char* text) override;
    bool GetParameterProperties(int32_t index, vst2::ParameterProperties* properties) override;
    int32_t GetProgram() override;
    void SetProgram(int32_t program) override;
    void SetProgramName(char* text) override;
    void GetProgramName(char* text) override;
    bool GetProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    int32_t GetChunk(void** data, bool isPreset) override;
    int32_t SetChunk(void* data, int32_t size, bool isPreset) override;
    bool GetInputProperties(int32_t index, vst2::PinProperties* properties) override;
    bool GetOutputProperties(int32_t index, vst2::PinProperties* properties) override;
    bool SetSpeakerArrangement(vst2::SpeakerArrangement* input, vst2::SpeakerArrangement* output) override;
    bool GetSpeakerArrangement(vst2::SpeakerArrangement** input, vst2::SpeakerArrangement** output) override;
    bool GetEffectName(char* text) override;
    bool GetVendorString(char* text) override;
    bool GetProductString(char* text) override;
    int32_t GetVendorVersion() override;
    int32_t CanDo(char* text) override;
    void BeforeDispatch() override { DeliverHostRequests(); }
    void EnterHostEntry() override;
    void LeaveHostEntry() override;
    bool EditGetRect(vst2::Rect** rect) override;
    bool EditOpen(void* parent) override;
    void EditClose() override;
    // While the editor is open: a change of the panel's size asks the host for the new
    // window size here, on the host's UI thread and outside the engine lock.
    void EditIdle() override;

    // The raw MIDI message of an engine message: status | (channel - 1), or the status
    // alone for channel 0; the data bytes as they are.
    static vst2::MidiEvent ToHostMidiEvent(const PluginMidiEvent& midi);

protected:
    ProductHead ReadProductHead(CArchive& ar) override;
    bool HostMidiFrom(const CMidiMessage& message, PluginMidiEvent& event) override;
    void HostBeginEdit(uint32_t id) override;
    void HostPerformEdit(uint32_t id, double value) override;
    void HostEndEdit(uint32_t id) override;
    void HostRestart(Restart what) override;

private:
    // A host MIDI event waiting for the block its offset falls in.
    struct PendingEvent {
        int32_t offset = 0;
        unsigned char bytes[3] = {};
    };
    class PendingSource;

    VstSynth(vst2::HostCallback host, const Vst2PluginHeader& header);
    void FinishConstruction();
    void MakeEditor();

    // ---- Audio (VstSynthProcess.cpp) ------------------------------------------------
    void ProcessPart(float** inputs, float** outputs, int32_t frames);
    bool ReadHostTime(PluginTransport& transport);
    void ShiftPending(int32_t delivered, int32_t frames);
    void FlushMidiOut();
    static void ToMessage(const unsigned char* bytes, CMidiMessage& message);

    // ---- Control (VstSynthControl.cpp) ------------------------------------------------
    bool ChannelsReady(float** inputs, float** outputs) const;
    static uint32_t IdOf(int32_t index) { return uint32_t(index) | kHostParameterBit; }
    const HostParameter* ParameterAt(int32_t index);
    bool HasPrograms();

    Vst2PluginHeader m_header;
    bool m_suspended = true;
    bool m_lastPlaying = false;
    int32_t m_hostMidiAnswer = 0;
    // Asked once at construction: a host that says it sends no time info is never asked
    // for it, and the blocks run without its transport.
    bool m_hostSendsTime = false;

    std::unique_ptr<PendingEvent[]> m_pending;
    size_t m_pendingCount = 0;

    // The list handed to the host at the last flush; it stays valid until the next one.
    std::unique_ptr<vst2::MidiEvent[]> m_sentEvents;
    std::unique_ptr<unsigned char[]> m_sentListBytes;
    vst2::Events* m_sentList = nullptr;

    // The accumulating call renders into these, one run of the block size per channel.
    std::vector<float> m_accumulateScratch;
    int32_t m_accumulateFrames = 0;
    float* m_accumulateSlots[kMaxChannels] = {};

    std::vector<BYTE> m_chunk; // the last chunk handed to the host

    // Only a schematic whose root module has a front panel has an editor.
    std::unique_ptr<VstEditor> m_editor;

    // The last arrangements accepted; no channels until then.
    vst2::SpeakerArrangement m_inputArrangement{};
    vst2::SpeakerArrangement m_outputArrangement{};
};
