#pragma once
// CPluginCore: what a plug-in instance is whatever format its host speaks. It builds an
// engine of its own from the process-wide schematic through the one schematic load,
// offers the root module's connectors as host channels and MIDI ends, keeps the host
// parameters and programs of the preset manager, frames the state as a preset chunk,
// renders the host's blocks cut at every event and parameter point, and carries the
// engine's calls back (IVstPlugin) to the host. A format's plug-in object derives from it
// and translates its host's calls and types into the core's and back; the core calls the
// format only through the Host* operations below.
//
// Threads: construction, the controller and the state calls come on the host's UI thread
// (the one that initialized the instance), under the process-wide UI lock; the block on
// the host's audio thread, which takes no lock of ours beyond the engine lock and
// allocates nothing. The engine may call IVstPlugin on any thread: edits and restarts made
// away from the host's UI thread are queued and delivered there, and MIDI for the host
// waits in a bounded queue that the block drains.
#include "engine/synth/CSynth.h"
#include "platform/mfc/CArchive.h"
#include "base/BoundedQueue.h"
#include "shell/plugin/HostRequestQueue.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/synth/IVstPlugin.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CInstCustom;
class CInstPresetManager;
class CSchematicWnd;

// A MIDI message for the host: a note on (144), a note off (128) or a control change
// (176), channel 0 to 15.
struct PluginMidiEvent {
    uint8_t status = 0;
    uint8_t channel = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// The host's transport of one block; a field whose flag is clear was not given.
struct PluginTransport {
    double sampleRate = 0;
    int64_t projectTimeSamples = 0;
    bool playing = false;
    bool tempoValid = false;
    double tempo = 0;
    bool ppqValid = false;
    double ppqPosition = 0;
    bool barValid = false;
    double barStart = 0;
    bool timeSigValid = false;
    int32_t timeSigNumerator = 0;
    int32_t timeSigDenominator = 0;
};

// The host's events of one block in list order, as MIDI messages at sample offsets.
class IPluginEventSource {
public:
    virtual ~IPluginEventSource() = default;
    // False when the list is done.
    virtual bool Next(int32_t& sampleOffset, CMidiMessage& message) = 0;
};

// The host's parameter changes of one block: queues of points, each queue for one
// parameter id, each in time order.
class IPluginParameterSource {
public:
    virtual ~IPluginParameterSource() = default;
    virtual int32_t QueueCount() = 0;
    // False for a queue the host cannot give.
    virtual bool Queue(int32_t queue, uint32_t& id, int32_t& points) = 0;
    virtual bool Point(int32_t queue, int32_t point, int32_t& sampleOffset, double& value) = 0;
};

// One block as the core renders it: the channel slots the format filled (every slot of
// the core's channel counts set, or channelsReady false), the events, the parameter
// points and the transport, each of them possibly missing.
struct PluginBlock {
    int32_t samples = 0;
    bool offline = false;
    float** inputs = nullptr;
    float** outputs = nullptr;
    bool channelsReady = false;
    const PluginTransport* transport = nullptr;
    IPluginEventSource* events = nullptr;
    IPluginParameterSource* parameters = nullptr;
};

class CPluginCore : public IVstPlugin, public SynthOwnerInterface {
public:
    static constexpr int kMaxChannels = 64;
    static constexpr uint32_t kProgramParameterId = 0;
    static constexpr uint32_t kHostParameterBit = 0x8000;
    static constexpr size_t kMidiOutCapacity = 1024;
    static constexpr size_t kHostRequestCapacity = 1024;

    // What a host is asked to restart for.
    enum class Restart { parameterValues, latency };

    // A value the host's UI thread writes and a host may read on any thread (a VST 2 host
    // asks for parameters on its audio thread too).
    class SharedValue {
    public:
        SharedValue(double value = 0) : m_value(value) {}
        SharedValue(const SharedValue& other) : m_value(double(other)) {}
        SharedValue& operator=(const SharedValue& other) { return *this = double(other); }
        SharedValue& operator=(double value)
        {
            m_value.store(value, std::memory_order_relaxed);
            return *this;
        }
        operator double() const { return m_value.load(std::memory_order_relaxed); }

    private:
        std::atomic<double> m_value;
    };

    // One host parameter: the program change (id 0) or a preset value (index | 0x8000),
    // with the value the host is shown.
    struct HostParameter {
        uint32_t id = 0;
        CString title;
        CString units;
        int32_t stepCount = 0;
        double defaultValue = 0;
        SharedValue value = 0;
        bool programChange = false;
    };

    ~CPluginCore() override;

    // ---- Build ----------------------------------------------------------------------
    // The engine built from the process-wide schematic; throws when it cannot be read or
    // built.
    void Build();
    CSynth* GetSynth() const { return m_synth.get(); }
    CInstCustom* GetRootModule() const { return m_root; }
    bool IsMuted() const { return m_muted.load(std::memory_order_relaxed); }
    // The engine stops showing window (an editor's, going on our window thread) when it
    // shows it; under the engine lock, since a block may ask its view to repaint.
    void ForgetView(const CSchematicWnd* window);

    // ---- Host channels (fixed once built, unless the host narrows them) --------------
    int InputChannelCount() const { return m_inputChannels; }
    int OutputChannelCount() const { return m_outputChannels; }
    // The host hands at most this many channels each way from now on; the engine copies
    // and writes no more. While processing is off, on the host's UI thread.
    void NarrowHostChannels(int inputs, int outputs);
    CString InputChannelName(int channel);
    CString OutputChannelName(int channel);
    bool HasMidiInput();
    bool HasMidiOutput() const { return m_hasMidiOut; }
    CString MidiInputName();
    CString MidiOutputName();

    // ---- Host parameters and programs (host's UI thread) ----------------------------
    // The host initializes the instance: the calling thread is the host's UI thread from
    // here on, and the parameters are numbered and the programs named.
    void Initialize();
    // The host is done with the parameters and programs.
    void Terminate();
    const std::vector<HostParameter>& HostParameters() const { return m_parameters; }
    HostParameter* FindParameter(uint32_t id);
    int32_t ProgramCount() const { return int32_t(m_programNames.size()); }
    CString ProgramName(int32_t program) const;
    bool HasProgramList() const { return m_hasProgramList; }
    // The preset manager's own answers, for formats that ask by index.
    bool HasPresetManager() const { return m_presetManager != nullptr; }
    int32_t CurrentProgram();
    CString PresetProgramName(int32_t program);
    // The manager switches to program (when it is another one) and the host hears that
    // every value may have changed, but of no edit: the host chose it.
    void SelectProgram(int32_t program);
    void SetCurrentProgramName(const CString& name);
    // A value the host sets away from its UI thread: the preset component takes it and
    // fires what it drives under the engine lock, as a point of a block does; the
    // parameter object follows on the host's UI thread, one waiting request per
    // parameter. False as for SetParameterValue.
    bool SetParameterAwayFromUi(uint32_t id, double value);
    bool OnHostUiThread() const;
    // The value the host is shown; 0 for an unknown id.
    double ParameterValue(uint32_t id);
    // False for an unknown id, a NaN, without a preset manager and while a host change
    // is applied; other values are held to 0..1.
    bool SetParameterValue(uint32_t id, double value);
    double NormalizedToPlain(uint32_t id, double value) const;
    double PlainToNormalized(uint32_t id, double value) const;
    // The text of a value, and the value of a text; false when there is none.
    bool ValueText(uint32_t id, double value, CString& text) const;
    bool TextValue(uint32_t id, const CString& text, double& value) const;

    // ---- State (host's UI thread) ---------------------------------------------------
    // The state as an int32 length and the preset chunk of all programs, written through
    // write; false without a preset manager or programs, or when write fails.
    bool SaveState(const std::function<bool(const void*, int32_t)>& write);
    // The same read through read (which answers false for bytes the stream lacks); false
    // when the stream or the preset manager refuses it, and then nothing changed.
    bool LoadState(const std::function<bool(void*, int32_t)>& read);
    // The preset chunk of all programs alone, or of the current program only; false
    // without a preset manager, programs or chunk.
    bool GetPresetChunk(std::vector<BYTE>& chunk, bool currentOnly = false);
    // False when there is no preset manager or it refuses the chunk; then nothing changed.
    bool SetPresetChunk(const BYTE* bytes, size_t length, bool currentOnly = false);

    // ---- Audio ------------------------------------------------------------------------
    // False for a rate that is not positive and finite.
    bool SetupProcessing(double sampleRate);
    void SetActive(bool active);
    // Audio thread.
    void ProcessBlock(const PluginBlock& block);
    // Audio thread, between blocks: the host's transport as a block would read it.
    void TakeTransport(const PluginTransport& transport, bool offline);
    // Audio thread: the next MIDI message for the host, in the order the engine sent them.
    bool PopMidiOut(PluginMidiEvent& event) { return m_midiOut.Pop(event); }
    uint64_t DroppedMidiOut() const { return m_midiOut.Dropped(); }
    int32_t LatencySamples() const { return std::max(m_latency.load(std::memory_order_relaxed), 0); }

    // ---- Close (host's UI thread) -------------------------------------------------------
    static constexpr int kClosePasses = 50;
    // The about-to-close components hear that the instance closes; while one asks to wait,
    // our UI thread runs between the checks (the UI lock the caller holds let go
    // meanwhile), a bounded number of times. For a format whose host announces its close
    // before the instance goes; the others never call it.
    void NotifyAboutToClose();

    // Delivers the edits and restarts queued for the host's UI thread; does nothing on
    // another thread. The controller calls do it first; a view's timer calls it too.
    void DeliverHostRequests();

    // ---- IVstPlugin ---------------------------------------------------------------------
    int GetPluginVersion() override;
    void Reserved() override {}
    void Unmute() override { m_muted.store(false, std::memory_order_relaxed); }
    void Mute() override { m_muted.store(true, std::memory_order_relaxed); }
    void ProgramChanged() override;
    // The engine's panel changed its size (any thread): a flag here, not a call into the
    // view, so a request racing the view's destruction touches nothing that may be gone.
    void ResizeEditor() override { m_editorResizeWanted.store(true); }
    // Takes the resize request of the engine; the view's timer asks on the host's thread.
    bool TakeEditorResizeRequest() { return m_editorResizeWanted.exchange(false); }
    void SetEditing(int index, bool begin) override;
    void PerformEdit(int index, float value) override;
    void SendMidi(CMidiMessage* message) override;
    void SetLatency(int samples) override;

    // ---- SynthOwnerInterface ------------------------------------------------------------
    void SetRunFlag(bool) override {}
    void* OwnerQuery() override { return nullptr; }
    void OwnerRefresh() override {}

    // The MIDI message for the host of an engine message; false for statuses the host is
    // not given (the channel 1 to 16 becomes 0 to 15).
    static bool ToHostMidi(const CMidiMessage& message, PluginMidiEvent& event);

protected:
    // What the format's record at the head of the schematic gives the load.
    struct ProductHead {
        float zoom = 0;
        int triggerLimitMode = 0;
        bool noWaveTableFiles = false;
        int codeMemorySize = 0;
        int rubyTimeout = 0;
    };

    CPluginCore();
    // Reads the process-wide schematic from a copy of its own, plain or in its container:
    // read gets the archive at the schematic's start. Throws when there is none, and what
    // the archive or read throws.
    static void ReadProcessSchematic(const std::function<void(CArchive&)>& read);
    // The format's record at the head of the process-wide schematic, read before an
    // instance is made (any record with Load(CArchive&)); throws for a damaged one.
    template <class Head>
    static Head ReadProcessHead()
    {
        Head head;
        ReadProcessSchematic([&head](CArchive& ar) { head.Load(ar); });
        return head;
    }
    // Reads the format's record at the head of the schematic; raises the archive's error
    // for a damaged one.
    virtual ProductHead ReadProductHead(CArchive& ar) = 0;
    // What a record holding the load settings under their usual names gives the load.
    template <class Record>
    static ProductHead ProductHeadOf(const Record& record)
    {
        ProductHead head;
        head.zoom = record.zoom;
        head.triggerLimitMode = record.triggerLimitMode;
        head.noWaveTableFiles = record.noWaveTableFiles;
        head.codeMemorySize = record.codeMemorySize;
        head.rubyTimeout = record.rubyTimeout;
        return head;
    }
    // Audio thread, outside a block: a host message the engine takes at once.
    void DeliverHostMidi(CMidiMessage& message);
    // The host's form of a MIDI message from the engine; false for one it is not given.
    virtual bool HostMidiFrom(const CMidiMessage& message, PluginMidiEvent& event)
    {
        return ToHostMidi(message, event);
    }
    // Deletes the engine with the whole schematic; the format calls it first in its own
    // destructor, so that what the engine calls while it goes still reaches the format.
    void ReleaseEngine();

    // ---- What the format does for the core, on the host's UI thread -------------------
    virtual void HostBeginEdit(uint32_t id) = 0;
    virtual void HostPerformEdit(uint32_t id, double value) = 0;
    virtual void HostEndEdit(uint32_t id) = 0;
    virtual void HostRestart(Restart what) = 0;

private:
    // What the engine or the audio thread leaves for the host's UI thread.
    struct HostRequest {
        enum Kind : uint8_t { beginEdit, performEdit, endEdit, restart, programChanged,
                              automatedParameter };
        Kind kind = restart;
        uint32_t id = 0;
        double value = 0;
        Restart what = Restart::parameterValues;
    };
    // One host parameter's automation: its last value within a block (audio thread
    // only), and the latest value with a flag for the one notification the UI side has
    // waiting, so a parameter has at most one request in the queue however often the host
    // moves it. The value itself reaches the schematic inside the block.
    struct AutomationSlot {
        double value = 0;
        bool pending = false;
        std::atomic<double> latest{0};
        std::atomic<bool> posted{false};
    };
    // The program the host automated inside a block. Switching rebuilds the code, so it
    // is made on our UI thread, where allocating is allowed, before the next block when
    // the host renders offline: that block waits for it (it waits for nothing else, and
    // no longer than a hung UI thread would keep it). A realtime block never waits; it
    // plays the previous program until the switch is done. The host's parameter objects
    // follow on its own thread.
    class ProgramSwitch final : public IUiThreadRequestOwner {
    public:
        explicit ProgramSwitch(CPluginCore& core) : m_core(core) {}
        // Audio thread: the program's normalized value; allocates nothing, never waits.
        void Ask(double normalized);
        // Audio thread, offline: returns once every switch asked so far is made.
        void WaitUntilMade();
        // Under the UI lock: what is asked from now on is dropped.
        void Stop() { m_request.SetActive(false); }
        void RunUiRequest() override;

    private:
        CPluginCore& m_core;
        std::atomic<double> m_value{0};
        std::atomic<uint64_t> m_asked{0};
        uint64_t m_made = 0; // under m_lock
        std::mutex m_lock;
        std::condition_variable m_madeSignal;
        // Runs only under the UI lock, which the core's release holds when it stops it.
        UiThreadRequest m_request{this, UiThreadRequest::Guard::UiLock};
    };

    // One host parameter queue of the block being delivered and its next point.
    struct PointQueue {
        int32_t queue = 0;
        uint32_t id = 0;
        int32_t next = 0;
        int32_t points = 0;
        double value = 0; // of the next point, once NextParameterPoint read it
    };

    // ---- Build (CPluginCore.cpp) ---------------------------------------------------
    void LoadProduct(CArchive& ar);
    void ReadComponentPaths(CArchive& ar);
    CInst* ReadPath(CArchive& ar);
    void LinkHostBuses();

    // ---- Parameters and host requests (CPluginCoreControl.cpp) ------------------------
    void DeclareParameters();
    void RefreshParameterObjects();
    void ApplyProgram(int program);
    class RestoreScope;
    void SwitchToAutomatedProgram(double normalized);
    void Request(const HostRequest& request);
    void Deliver(const HostRequest& request);
    void DeliverAutomation(uint32_t id);
    void RepaintAll();

    // ---- Audio (CPluginCoreProcess.cpp) ------------------------------------------------
    void ReadTransport(const PluginTransport* transport);
    void RenderSubBlock(int first, int count);
    size_t GatherParameterQueues(IPluginParameterSource* source);
    size_t NextParameterPoint(IPluginParameterSource* source, size_t queues, int position,
                              int samples, int& at);
    void ApplyParameterPoint(PointQueue& queue);
    void PostAutomationToUi();

    std::atomic<bool> m_muted{false};
    BoundedQueue<PluginMidiEvent> m_midiOut{kMidiOutCapacity};
    std::unique_ptr<CSynth> m_synth;
    CInstCustom* m_root = nullptr;
    std::atomic<bool> m_editorResizeWanted{false};
    // Breaks the echo between host changes and engine edits; the engine reads it from
    // any thread.
    std::atomic<bool> m_hostEditGuard{false};
    // Set while a state or program the host gave is applied: what the schematic does
    // meanwhile is the host's own change, never an edit to send back to it.
    std::atomic<bool> m_hostRestoring{false};
    std::atomic<int> m_latency{0};
    float** m_inputs = nullptr; // the slots of the block being rendered
    float** m_outputs = nullptr;
    bool m_channelsReady = false;
    bool m_resetArmed = false;
    bool m_lastPlaying = false;
    bool m_sampleRateChanged = false;
    double m_lastTempo = 0;
    double m_processSampleRate = 44100.0;

    CInstPresetManager* m_presetManager = nullptr;
    int m_triggerLimitModeBefore = 0;
    bool m_hasMidiOut = false;
    int m_inputChannels = 0; // the engine's host channel counts, fixed after the load
    int m_outputChannels = 0;
    std::vector<HostParameter> m_parameters;
    std::vector<CString> m_programNames;
    bool m_hasProgramList = false;
    std::unique_ptr<AutomationSlot[]> m_automation;
    size_t m_automationCount = 0;
    std::unique_ptr<PointQueue[]> m_pointQueues; // one per declared parameter
    size_t m_pointQueueCapacity = 0;
    HostRequestQueue<HostRequest> m_hostRequests{kHostRequestCapacity};
    std::atomic<std::thread::id> m_hostThread{};
    std::atomic<bool> m_programChangePosted{false};
    ProgramSwitch m_programSwitch{*this};
};
