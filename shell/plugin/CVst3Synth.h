#pragma once
// CVst3Synth: the object a VST 3 host creates through the factory, the audio component
// and the edit controller in one. It rebuilds the schematic of the process-wide memory
// file into an engine of its own, offers the root module's connectors as host buses,
// renders the host's blocks through the engine and carries the engine's calls back to
// the host.
//
// Threads: construction, the controller and the state calls come on the host's UI thread
// (its thread that called initialize), under the process-wide UI lock; process on the
// host's audio thread, which takes no lock of ours and allocates nothing. The engine may
// call IVstPlugin on any thread: edits and restarts made away from the host's UI thread
// are queued and delivered there, and MIDI for the host waits in a bounded queue that
// process drains.
#include "engine/CSynth.h"
#include "platform/mfc/CArchive.h"
#include "platform/vst3/ComObject.h"
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IUnitInfo.h"
#include "shell/plugin/BoundedQueue.h"
#include "shell/plugin/IVstPlugin.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class CInstCustom;
class CInstPresetManager;

class CVst3Synth final
    : public vst3::ComObject<vst3::IComponent, vst3::IAudioProcessor, vst3::IEditController,
                             vst3::IEditController2, vst3::IUnitInfo>,
      public IVstPlugin,
      public SynthOwnerInterface {
public:
    static constexpr int kMaxChannels = 64;
    static constexpr vst3::ParamID kProgramParameterId = 0;
    static constexpr vst3::ParamID kHostParameterBit = 0x8000;
    static constexpr size_t kMidiOutCapacity = 1024;
    static constexpr size_t kHostRequestCapacity = 1024;

    // A new instance built from the process-wide schematic, with its creator's
    // reference; null when the schematic cannot be read or built. Never throws.
    static CVst3Synth* Create();

    // ---- IPluginBase ----------------------------------------------------------------
    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;

    // ---- IComponent ------------------------------------------------------------------
    vst3::tresult getControllerClassId(vst3::TUID classId) override;
    vst3::tresult setIoMode(vst3::IoMode mode) override;
    vst3::int32 getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
    vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                             vst3::BusInfo& bus) override;
    vst3::tresult getRoutingInfo(vst3::RoutingInfo& inInfo, vst3::RoutingInfo& outInfo) override;
    vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                              vst3::TBool state) override;
    vst3::tresult setActive(vst3::TBool state) override;
    vst3::tresult setState(vst3::IBStream* state) override;
    vst3::tresult getState(vst3::IBStream* state) override;

    // ---- IAudioProcessor ---------------------------------------------------------------
    vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                     vst3::SpeakerArrangement* outputs,
                                     vst3::int32 numOuts) override;
    vst3::tresult getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                    vst3::SpeakerArrangement& arrangement) override;
    vst3::tresult canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 getLatencySamples() override;
    vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult setProcessing(vst3::TBool state) override;
    vst3::tresult process(vst3::ProcessData& data) override;
    vst3::uint32 getTailSamples() override;

    // ---- IEditController ---------------------------------------------------------------
    vst3::tresult setComponentState(vst3::IBStream* state) override;
    vst3::int32 getParameterCount() override;
    vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo& info) override;
    vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                        vst3::String128 string) override;
    vst3::tresult getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                        vst3::ParamValue& valueNormalized) override;
    vst3::ParamValue normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
    vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* createView(vst3::FIDString name) override;

    // ---- IEditController2 --------------------------------------------------------------
    vst3::tresult setKnobMode(vst3::KnobMode mode) override;
    vst3::tresult openHelp(vst3::TBool onlyCheck) override;
    vst3::tresult openAboutBox(vst3::TBool onlyCheck) override;

    // ---- IUnitInfo ---------------------------------------------------------------------
    vst3::int32 getUnitCount() override;
    vst3::tresult getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo& info) override;
    vst3::int32 getProgramListCount() override;
    vst3::tresult getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo& info) override;
    vst3::tresult getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::String128 name) override;
    vst3::tresult getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::CString attributeId,
                                 vst3::String128 attributeValue) override;
    vst3::tresult hasProgramPitchNames(vst3::ProgramListID listId,
                                       vst3::int32 programIndex) override;
    vst3::tresult getProgramPitchName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                      vst3::int16 midiPitch, vst3::String128 name) override;
    vst3::UnitID getSelectedUnit() override;
    vst3::tresult selectUnit(vst3::UnitID unitId) override;
    vst3::tresult getUnitByBus(vst3::MediaType type, vst3::BusDirection dir,
                               vst3::int32 busIndex, vst3::int32 channel,
                               vst3::UnitID& unitId) override;
    vst3::tresult setUnitProgramData(vst3::int32 listOrUnitId, vst3::int32 programIndex,
                                     vst3::IBStream* data) override;

    // ---- IVstPlugin --------------------------------------------------------------------
    int GetPluginVersion() override;
    void Reserved() override {}
    void Unmute() override { m_muted.store(false, std::memory_order_relaxed); }
    void Mute() override { m_muted.store(true, std::memory_order_relaxed); }
    void ProgramChanged() override;
    void ResizeEditor() override {}
    void SetEditing(int index, bool begin) override;
    void PerformEdit(int index, float value) override;
    void SendMidi(CMidiMessage* message) override;
    void SetLatency(int samples) override;

    // ---- SynthOwnerInterface -----------------------------------------------------------
    void OwnerNotify() override {}
    void* OwnerQuery() override { return nullptr; }
    void OwnerRefresh() override {}

    // ---- For the shell and tests ---------------------------------------------------
    CSynth* GetSynth() const { return m_synth.get(); }
    CInstCustom* GetRootModule() const { return m_root; }
    bool IsMuted() const { return m_muted.load(std::memory_order_relaxed); }
    // Delivers the edits and restarts queued for the host's UI thread; does nothing on
    // another thread. The controller calls do it first; a view's timer calls it too.
    void DeliverHostRequests();
    // MIDI messages for the host refused because the queue was full.
    uint64_t DroppedMidiOut() const { return m_midiOut.Dropped(); }

    // The VST 3 event for a MIDI message of the engine; false for statuses the host is
    // not given (the channel 1 to 16 becomes 0 to 15).
    static bool ConvertToHostEvent(const CMidiMessage& message, vst3::Event& event);
    // The MIDI message of a host event: notes with their velocity, others empty.
    static void ConvertHostNoteEvent(const vst3::Event& event, CMidiMessage& message);

private:
    CVst3Synth();
    ~CVst3Synth() override;

    struct Bus {
        vst3::String128 name;
        vst3::int32 channels;
        vst3::SpeakerArrangement arrangement;
        bool active;
    };
    struct Parameter {
        vst3::ParameterInfo info;
        vst3::ParamValue value = 0;
    };
    // What the engine or the audio thread leaves for the host's UI thread.
    struct HostRequest {
        enum Kind : uint8_t { beginEdit, performEdit, endEdit, restart, programChanged,
                              automatedParameter, automatedProgram };
        Kind kind = restart;
        vst3::ParamID id = 0;
        vst3::ParamValue value = 0;
        vst3::int32 flags = 0;
    };
    // One host parameter's automation: its last value within a block (audio thread
    // only), and the latest value with a flag for the one notification the UI side has
    // waiting, so a parameter has at most one request in the queue however often the host
    // moves it. The value itself reaches the schematic inside the block.
    struct AutomationSlot {
        vst3::ParamValue value = 0;
        bool pending = false;
        std::atomic<vst3::ParamValue> latest{0};
        std::atomic<bool> posted{false};
    };

    // ---- Construction (CVst3Synth.cpp) ---------------------------------------------
    void Build();
    void LoadSchematic(CArchive& ar);
    void LoadBody(CArchive& ar);
    void ReadComponentPaths(CArchive& ar);
    CInst* ReadPath(CArchive& ar);
    void LinkHostBuses();
    CInstPresetManager* PresetManager() const;

    // ---- Controller (CVst3SynthControl.cpp) ----------------------------------------
    void DeclareBuses();
    void DeclareAudioBuses(std::vector<Bus>& buses, int channels, bool input);
    void DeclareParameters();
    Parameter* FindParameter(vst3::ParamID id);
    void RefreshParameterObjects();
    void ApplyProgram(int program);
    bool OnHostUiThread() const;
    void Request(const HostRequest& request);
    void Deliver(const HostRequest& request);
    void DeliverAutomation(vst3::ParamID id);
    void Restart(vst3::int32 flags);
    void RepaintAll();

    // ---- Audio (CVst3SynthProcess.cpp) -----------------------------------------------
    void ReadProcessContext(const vst3::ProcessContext* context);
    void RenderSubBlock(int first, int count);
    bool CollectChannels(vst3::AudioBusBuffers* buses, int busCount, int wanted,
                         float** slots, std::vector<float>& scratch, bool shared,
                         int numSamples);
    // One host parameter queue of the block being delivered and its next point.
    struct PointQueue {
        vst3::IParamValueQueue* queue = nullptr;
        vst3::ParamID id = 0;
        vst3::int32 next = 0;
        vst3::int32 points = 0;
        vst3::ParamValue value = 0; // of the next point, once NextParameterPoint read it
    };
    void DeliverEvents(vst3::ProcessData& data);
    static bool NextHostEvent(vst3::IEventList* events, vst3::int32 count, vst3::int32& next,
                              vst3::Event& event);
    size_t GatherParameterQueues(vst3::IParameterChanges* changes);
    size_t NextParameterPoint(size_t queues, int position, int samples, int& at);
    void ApplyParameterPoint(PointQueue& queue);
    void PostAutomationToUi();
    void HandOverMidiOut(vst3::IEventList* outputs);
    void PrepareScratch(int maxSamples);

    std::atomic<bool> m_muted{false};
    BoundedQueue<vst3::Event> m_midiOut{kMidiOutCapacity};
    std::unique_ptr<CSynth> m_synth;
    CInstCustom* m_root = nullptr;
    // Breaks the echo between host changes and engine edits; the engine reads it from
    // any thread.
    std::atomic<bool> m_hostEditGuard{false};
    std::atomic<int> m_latency{0};
    float* m_inputs[kMaxChannels] = {};
    float* m_outputs[kMaxChannels] = {};
    bool m_resetArmed = false;
    bool m_lastPlaying = false;
    bool m_sampleRateChanged = false;
    double m_lastTempo = 0;
    void* m_editor = nullptr; // the attached editor view (none is offered yet)

    CInstPresetManager* m_presetManager = nullptr;
    int m_triggerLimitModeBefore = 0;
    bool m_hasMidiOut = false;
    int m_inputChannels = 0;  // the engine's host channel counts, fixed after the load
    int m_outputChannels = 0;
    std::vector<Bus> m_audioIn, m_audioOut, m_eventIn, m_eventOut;
    std::vector<Parameter> m_parameters;
    struct ProgramName {
        vst3::String128 text;
    };
    std::vector<ProgramName> m_programNames;
    bool m_hasProgramList = false;
    std::unique_ptr<AutomationSlot[]> m_automation;
    size_t m_automationCount = 0;
    std::unique_ptr<PointQueue[]> m_pointQueues; // one per declared parameter
    size_t m_pointQueueCapacity = 0;
    // Zeroed stand-ins for channels the host leaves out, one run of the block size per
    // channel slot and direction.
    std::vector<float> m_inputScratch, m_outputScratch;
    int m_scratchSamples = 0;
    bool m_channelsReady = false; // every channel slot of the current block is set
    double m_processSampleRate = 44100.0;
    vst3::ComPtr<vst3::IComponentHandler> m_handler;
    BoundedQueue<HostRequest> m_hostRequests{kHostRequestCapacity};
    std::atomic<std::thread::id> m_hostThread{};
};
