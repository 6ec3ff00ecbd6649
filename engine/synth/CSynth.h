#pragma once
// CSynth: the engine object of one running schematic. It owns the top module (which
// holds the root module of the schematic), the scheduler and the engine registry, keeps
// the registration lists through which components ask to be told of engine events, the
// slots in which single components announce themselves, and the three per-engine
// mutexes. Every component reaches its engine through its parent module.
//
// Building an engine makes, in this order: the containers, the scheduler, the registry,
// the scalar fields, the MIDI input and output tables, the top module (type 0 at
// (10, 10), also the viewed module), the version 157. Nothing is compiled.
//
// Locks: the engine lock (engine/protocol/services/EngineLock.h) is process-wide. m_hostMutex guards the
// host notifications of program changes and is taken before the engine lock;
// m_guiMutex is held while the window paints or routes input; m_mergeMutex guards the
// float-array merge of inputs with several links. The registration lists are not locked:
// they change on the thread that creates and deletes components.
//
// What components ask of it is its IEngineServices side (engine/protocol/services/EngineServices.h); the
// engine's own code keeps using this class.
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/IHostEndPoints.h"
#include "engine/synth/IMIDIInReceiver.h"
#include "engine/protocol/ProtocolTypes.h"
#include "engine/synth/EngineListenerLists.h"
#include "engine/synth/RegistrationList.h"
#include "engine/protocol/services/RelaxedCounter.h"
#include "platform/mfc/CMutex.h"
#include "base/CBitmapPool.h"
#include "base/CCpuMeter.h"
#include "base/COptions.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

class CAudioDevicePaths;
class CEngineRegistry;
class IAudioDeviceLayers;
class CTimedEventScheduler;
class SynthOwnerInterface;
class IVstPlugin;
class CSchematicWnd;
class ExportProgress;
class IHostVoices;
class IAsioInputEndPoint;
class IAsioOutputEndPoint;
class IDirectSoundInputEndPoint;
class IDirectSoundOutputEndPoint;
class CInstStreamFruityIn;
class CInstVSTEditorOpen;
class IPresetManager;
class IKeyListener;
class IGoalProgress;
class ITeachingGoal;
class CInstStreamPolyToMonoBase;
class CrashReportTimer;
class WindowTickTimer;
class MouseCaptureRequest;
class IAboutToCloseListener;
class IAfterLoadListener;
class IAudioDeviceListener;
class IAudioDevicePaths;
class ISampleRateListener;
class IMainSoundProcessListener;
class IStreamEndPoint;
class IAudioOutputProcessing;
class IPolyStreamStartPoint;
class IBufferedInput;
class IPreCompileListener;
class IWorkerThreadOwner;
class IMidiInputListener;
class IMidiOutputListener;
struct ModuleStatistics;

// One entry of the engine's MIDI input or output table.
struct MidiDeviceEntry {
    CString name;
    void* owner = nullptr; // the listener that holds the entry; null when free
    bool present = false;  // the name is not empty
};

constexpr int kMidiDeviceEntries = 101;

// The plug-in export settings kept per module: the 32- and 64-bit records of each format.
struct VstExportSettings {
    Vst2ExportSettings vst2[2];
    Vst3ExportSettings vst3[2];
};

class CSynth final : public IMIDIInReceiver, public IEngineServices {
public:
    explicit CSynth(SynthOwnerInterface* owner = nullptr);
    CSynth(const CSynth&) = delete;
    CSynth& operator=(const CSynth&) = delete;
    // Stops the scheduler; sets the closing flag; unlinks the wireless outputs; lets the
    // MIDI and audio device layers forget the engine; under the engine lock mutes,
    // releases the voices and deletes the top module with the whole schematic; then
    // deletes the registry and the scheduler.
    ~CSynth() override;

    // ---- Plain accessors (no locking) -----------------------------------------------
    CInstCustom* GetTopModule() const override { return m_topModule; }
    CInstCustom* GetViewedModule() const override { return m_viewedModule; }
    void SetViewedModule(CInstCustom* module) { m_viewedModule = module; }
    CTimedEventScheduler* GetScheduler() const { return m_scheduler; }
    CEngineRegistry* GetRegistry() const { return m_registry; }
    float GetSampleRate() const override { return m_sampleRate; }
    uint16_t GetVersion() const { return m_version; }
    int GetSchematicVersion() const override { return m_version; }
    CSchematicWnd* GetView() const override { return m_view; }
    CString GetBaseFolder() const override;
    CString GetSchematicPath() const override { return m_baseFolder; }
    // The schematic's file from now on (a schematic saved under a new name).
    void SetSchematicPath(const CString& path) { m_baseFolder = path; }
    // The window that shows the engine; the editor view sets it and clears it before the
    // window goes.
    void SetView(CSchematicWnd* view) { m_view = view; }
    // Held while the window paints or routes input. UI thread only.
    CMutex& GetGuiMutex() override { return m_guiMutex; }
    // The pool of the schematic's bitmaps, made and destroyed with the engine. UI thread.
    CBitmapPool& GetBitmapPool() override { return m_bitmapPool; }
    // Whether a component saving a bitmap may name its place in the pool instead of its
    // pixels: on from construction; off while components are copied out of this engine
    // (a module entry has no pool of its own).
    bool AllowsBitmapPoolReferences() const override { return m_bitmapPoolReferences != 0; }
    void SetBitmapPoolReferences(bool allowed) { m_bitmapPoolReferences = allowed ? 1 : 0; }
    IVstPlugin* GetVstPlugin() const override { return m_vstPlugin; }
    bool IsLoading() const override { return m_loading; }
    bool IsLoadedByPluginShell() const override { return m_loadedByPluginShell; }
    void SetLoadedByPluginShell(bool loaded) { m_loadedByPluginShell = loaded; }
    // Program changes made without announcement that have not ended yet.
    int GetSilentProgramChanges() const override { return m_silentProgramChanges; }
    int GetRepaintSuspendCount() const override { return m_suspendCount; }
    bool IsProgramLoad() const override;
    bool SetProgramLoad(bool on) override;
    bool IsClosing() const override { return m_closing; }
    // Raises or lowers the tearing-down flag (as the engine's end raises it); answers the
    // flag before. The editor's window raises it while it deletes what its edits still hold.
    bool SetClosing(bool closing)
    {
        const bool was = m_closing;
        m_closing = closing;
        return was;
    }
    bool IsLoaded() const override { return m_loaded; }
    bool IsMuted() const override { return m_mute; }
    IPluginAudioInput* GetPluginInput() const { return m_pluginInput; }
    IPluginAudioOutput* GetPluginOutput() const { return m_pluginOutput; }
    CInstStreamFruityIn* GetHostAudioIn() const { return m_hostAudioIn; }
    IGoalProgress* GetGoalProgress() const { return m_goalProgress; }
    IHostVoices* GetVoiceManager() const { return m_voices; }
    bool IsExporting() const override;

    // The counter plus one, which becomes the counter. Any thread.
    CallId NextCallId() override { return m_callId.fetch_add(1, std::memory_order_relaxed) + 1; }
    CallId GetCallId() const override { return m_callId.load(std::memory_order_relaxed); }

    // ---- Components of the schematic ---------------------------------------------------
    // OnAttach of every component created while loading, in creation order.
    void AttachNewInstances();
    // Every wireless output relinks from the target paths stored with the schematic, in
    // list order, falling back to the search (engine/synth/CSynthWireless.cpp).
    void RelinkWirelessOutputs();
    // The component leaves its module: its pending repaints are dropped.
    void ForgetInstance(CInst* component) override;
    // A repaint of the component in the view window.
    void InvalidateComponent(CInst* component) override;

    // ---- Timed events (the scheduler's forwarding: engine/synth/CSynthEvents.cpp) ----
    // The scheduler owns the event from here: the main queue (audio blocks and the timer
    // path) or the window queue (the UI thread). Any thread.
    void PostTimedEvent(CTimedEventBase* event) override;
    void PostWindowEvent(CTimedEventBase* event) override;
    bool ReserveQueuedMidi() override;
    void ReleaseQueuedMidi() override { m_queuedMidi.fetch_sub(1, std::memory_order_relaxed); }
    uint64_t DroppedQueuedMidi() const override { return m_droppedQueuedMidi.load(std::memory_order_relaxed); }
    // The engine's event clock in seconds, which posters stamp new events with.
    double GetEventTime() const override;
    // Disposes of every queued event aimed at the component.
    void CancelTimedEvents(CInst* component, bool deleteNow) override;
    // Set when the engine renders a block or opens an audio device, cleared when a device
    // closes: while set and blocks arrive, the timer path stays silent.
    void SetAudioRunning(bool running);
    // ---- Rendering (engine/synth/CSynthRender.cpp) ---------------------------------------
    // Renders count samples from position offset of the host's outputs through the
    // compiled graph (added to or replacing what the buffers hold).
    void RenderRange(float** outputs, int offset, int count, bool add) override;
    // The work after every audio block of count samples.
    void EndOfBlockStep(int count) override;
    // One host sub-block of count samples from position start: the host's input channels
    // reach the plug-in input, the scheduler's audio path runs the due timed events and
    // the compiled code, and every one of the caller's outputChannelCount output channels
    // is written: silence while nothing is compiled, the engine is muted or a program
    // change runs. Audio thread.
    void Render(float** inputs, float** outputs, int start, int count, bool add,
                int outputChannelCount);

    // ---- Compilation, program changes, DSP reset (engine/synth/CSynthCompile.cpp) ----
    // Rebuilds the compiled code of the main output under the engine lock; dropped while
    // compilation is suspended. The reset flag releases every voice first.
    void Recompile(bool reset);
    // The entry of editing actions, code edits and audio device components.
    void NotifyListenersLocked(bool recompile, bool relinkWireless, bool refreshPresets) override;
    // The pre-compile listeners, then a recompile with reset.
    void NotifyPreCompileAndRecompile();
    // Bracket a program or preset load. Brackets nest: only the outermost end clears the
    // suspension and rebuilds; each call makes its own host notifications. Callers open
    // a bracket through ProgramChangeScope, which always closes it.
    void BeginProgramChange(bool announce, bool pauseDevices, bool releaseVoices);
    void EndProgramChange(bool announce, bool repaint, bool fullRecompile);
    // Under the engine lock, inside the outermost program change whose own hold it is:
    // recompiles run again before the bracket ends (ProgramChangeScope::ClearCompileHold).
    void ClearProgramChangeCompileHold();
    void RefreshPresetManagers() override;
    // Resets all DSP state once (until ResetVoiceAllocFlag re-arms it); false when done.
    bool ResetDspState();
    void ResetVoiceAllocFlag() override;
    // False when the rate is unchanged (and force is false) or a device refused it; the
    // sample-rate listeners hear of every change. Never recompiles.
    bool SetSampleRate(float rate, bool force) override;
    bool RefreshSampleRate(bool force);
    void SetBeatsPerSample(double beatsPerSample) { m_beatsPerSample = beatsPerSample; }
    // The end point that is recompiled as the main output: the plug-in output, the ASIO
    // or DirectSound output while that device runs, else the buffered output.
    IAudioOutputProcessing* GetMainAudioOutput() override;
    CInst* GetMainOutputComponent();
    CSoundProcess* GetMainSoundProcess() override;
    int32_t GetMainSampleCounter();
    bool HasAudioOutput() override;
    void SendRelinkToMainOutput(CallId id);
    bool HasCompiledOnce() const override { return m_compiledOnce; }
    bool IsCompileSuspended() const override { return m_compileSuspended; }
    bool IsNotifyingCompile() const override { return m_notifyingCompile; }
    bool HasVoiceManager() const override { return m_voices != nullptr; }
    const std::vector<CSoundProcess*>& GetSoundProcesses() const override
    {
        return m_soundProcesses;
    }
    // The stream end points' walks, in registration order.
    void NotifyStreamEndPointsCompiled(CallId id, CompileTarget* target, int section,
                                       CodeBuffer* buffer, int* codeLength) override;
    void NotifyStreamEndPointsRecompiling(CallId id, int* nextOffset) override;
    void NotifyStreamEndPointsBound(CallId id, CSoundProcess* process) override;
    void NotifyMainSoundProcessChanged() override;
    // The buffered output's slot (under the engine lock); a clear forgets only the one asking.
    void SetBufferedOutput(IAudioOutputProcessing* output) override;
    void ClearBufferedOutput(IAudioOutputProcessing* output) override;

    // ---- Host buses and host callbacks (engine/synth/HostBuses.cpp) -------------------
    // Called by the shell once per bus while it builds its buses: the end point of the
    // bus is made on first need in the top module and linked to the root connector.
    void LinkHostAudioInput(CInst* rootOwner, int rootInput, const CString& name);
    void LinkHostAudioOutput(CInst* rootOwner, int rootOutput, const CString& name);
    void LinkHostMidiInput(CInst* rootOwner, int rootInput, const CString& name);
    void LinkHostMidiOutput(CInst* rootOwner, int rootOutput, const CString& name);
    CString GetInputBusName(int channel);
    CString GetOutputBusName(int channel);
    CString GetMidiInName();
    CString GetMidiOutName();
    int GetPluginInputChannelCount();
    // The host audio input component copies only this many host channels; nothing
    // without one. Under the engine lock.
    void SetHostInputChannelCount(int channels);
    int GetPluginOutputChannelCount();
    bool HasHostMidiInput() const { return m_hostMidiIn != nullptr; }
    bool HasHostMidiOutput() const { return m_hostMidiOut != nullptr; }
    void ClearHostMidiInput(IHostMidiInput* in) override { ClearSlot(m_hostMidiIn, in); }
    void ClearHostMidiOutput(IHostMidiOutput* out) override { ClearSlot(m_hostMidiOut, out); }
    // A MIDI message of the host's block; audio thread.
    void ReceiveHostMidi(CMidiMessage* message);
    // A key pressed or released in the engine's window (virtual-key code, repeat count,
    // key flags: the high word of the key message's data). Redraws the key triggers wait
    // for the next tick. UI thread, under the GUI mutex.
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    void OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
    void SendHostMidiOut(CMidiMessage* message) override;
    void AutomateHostParameter(int index, float value) override;
    void SetAutomationRecording(int index, bool begin) override;
    void SetHostLatency(int samples) override;
    HostCallback GetHostCallback() const override { return m_hostCallback; }
    intptr_t GetHostCallbackData() const override { return m_hostCallbackData; }
    // The host shell of run modes 4 and 5 installs its owner callback (null removes it).
    void SetHostCallback(HostCallback callback, intptr_t userData)
    {
        m_hostCallback = callback;
        m_hostCallbackData = userData;
    }
    // ---- Repaints (engine/synth/CSynthRepaint.cpp) ----------------------------------------
    // Sends the repaint requests recorded since the last flush to the view.
    void FlushPendingRepaints() override;
    void SuspendRepaints() override { ++m_suspendCount; }
    void ResumeRepaints() override
    {
        if (m_suspendCount > 0)
            --m_suspendCount;
    }
    std::unique_ptr<TextMeasuringGraphics> GetTextMeasuringGraphics() override;
    // Records a repaint of the rectangle (grid units relative to the component; a width
    // or height of at most the float epsilon means the whole component) for the next
    // flush, merged with the component's overlapping requests when merge is set. Any
    // thread; nothing while the schematic loads.
    void InvalidateComponent(CInst* component, const Gdiplus::RectF& rect, bool merge) override;
    // Records a repaint of the whole window for the next flush. Any thread.
    void RecordWholeViewRepaint() override;
    // Repaints at once, under m_guiMutex: the component's area, or in offset mode the
    // pixel rectangle moved by the viewed module's scroll offsets; the whole window
    // without either. On any other thread than the window's it only records the repaint
    // (the component's, or the whole window's) for timer 101: nothing paints there.
    void InvalidateView(CInst* component, bool offsetMode, const Gdiplus::Rect& pixels,
                        bool refreshPanel, bool resetPanel) override;
    // Repaints the connector strips beside the component at once. No lock.
    void RedrawComponentConnectors(CInst* component, bool narrow, bool refreshPanel);
    // A module front panel changed its size: the window or the plug-in's editor follows.
    void OnPanelResized(CInstModuleGui* panel) override;
    // The window takes or lets go the system mouse capture.
    void SetMouseCapture() override;
    void ReleaseMouseCapture() override;
    CInst* GetMouseCaptureHolder() const override { return m_captureHolder; }
    void HoldMouseCapture(CInst* component) override;
    void DropMouseCapture(CInst* component) override;
    void GetPointerPos(int* x, int* y) override;
    void SetPointerPos(int x, int y) override;
    void ShowPointer(bool show) override;
    ScreenRect GetMonitorWorkArea() override;
    // A left-button release: every capturing component releases its capture upstream.
    void ReleaseAllMouseCaptures();
    // A recorded fault of compiled code becomes m_crashReport, offered by the audio
    // device output components, unless a report waits already. UI thread.
    void OnTimer();

    // MIDI of an input port the engine opened, on the port's delivery thread.
    void ReceiveMidi(int device, CMidiMessage* message) override;

    // ---- Services of the editor, the export and the file components
    //      (engine/synth/CSynthServices.cpp); UI thread ------------------------------------
    // The export settings kept for a module: null when none are stored. Setting copies
    // every field into the entry, creating it; the module's destructor removes its
    // entries.
    using ExeExportPair = std::pair<ExeExportSettings, ExeExportSettings>;
    const ExeExportPair* FindExeExportSettings(CInstCustom* module) const;
    void SetExeExportSettings(CInstCustom* module, const ExeExportPair& settings);
    void RemoveExeExportSettings(CInstCustom* module) override;
    const VstExportSettings* FindVstExportSettings(CInstCustom* module) const;
    void SetVstExportSettings(CInstCustom* module, const VstExportSettings& settings);
    void RemoveVstExportSettings(CInstCustom* module) override;
    // The record is zeroed, then the schematic's modules, primitives and links are counted
    // as the flags ask; with wireless, the wireless inputs each wireless output feeds
    // (those made during the count left out).
    ModuleStatistics& GatherStatistics(ModuleStatistics& statistics, bool modules, bool primitives,
                                       bool links, bool wireless);
    // A number for a new module, counting up from 1. Past 32766 the numbers wrap: from
    // then on each is the next one no module of the schematic uses, searched upward and
    // then from 1; 0 when every number is in use.
    int16_t NewModuleNumber();
    // The schematic has unsaved changes (the editor's undo state); the owner hears it.
    void SetRunFlag(bool flag);
    bool GetRunFlag() const { return m_runFlag; }

    // ---- Registration lists ------------------------------------------------------------
    void AddAboutToCloseListener(IAboutToCloseListener* l) override { m_listeners.aboutToCloseListeners.Add(l); }
    void RemoveAboutToCloseListener(IAboutToCloseListener* l) override { m_listeners.aboutToCloseListeners.Remove(l); }
    void AddAfterLoadListener(IAfterLoadListener* l) override { m_listeners.afterLoadListeners.Add(l); }
    void RemoveAfterLoadListener(IAfterLoadListener* l) override { m_listeners.afterLoadListeners.Remove(l); }
    // The schematic is loaded, built and compiled: every after-load listener hears it, in
    // the order of their latest registration.
    void NotifyAfterLoad();
    // The host is about to close the plug-in: every about-to-close listener hears it. True
    // when one of them asks for the close to wait (its flag is set).
    bool NotifyAboutToClose();
    // True while one of the about-to-close listeners still asks the close to wait.
    bool IsCloseWaiting();
    void AddAudioDeviceListener(IAudioDeviceListener* l) override { m_listeners.audioDeviceListeners.Add(l); }
    void RemoveAudioDeviceListener(IAudioDeviceListener* l) override { m_listeners.audioDeviceListeners.Remove(l); }
    void AddSampleRateListener(ISampleRateListener* l) override { m_listeners.sampleRateListeners.Add(l); }
    void RemoveSampleRateListener(ISampleRateListener* l) override { m_listeners.sampleRateListeners.Remove(l); }
    void AddMainSoundProcessListener(IMainSoundProcessListener* l) override
    {
        m_listeners.mainSoundProcessListeners.Add(l);
    }
    void RemoveMainSoundProcessListener(IMainSoundProcessListener* l) override
    {
        m_listeners.mainSoundProcessListeners.Remove(l);
    }
    // Both under the engine lock: the audio thread walks the list after each block.
    void AddStreamEndPoint(IStreamEndPoint* e) override;
    void RemoveStreamEndPoint(IStreamEndPoint* e) override;
    void AddPolyStreamStartPoint(IPolyStreamStartPoint* p) override { m_listeners.polyStartPoints.Add(p); }
    void RemovePolyStreamStartPoint(IPolyStreamStartPoint* p) override { m_listeners.polyStartPoints.Remove(p); }
    bool HasPolyStreamStartPoint(const IPolyStreamStartPoint* p) const override
    {
        return m_listeners.polyStartPoints.Contains(p);
    }
    void AddPolyToMono(CInstStreamPolyToMonoBase* p) override { m_polyToMonoEndPoints.Add(p); }
    void RemovePolyToMono(CInstStreamPolyToMonoBase* p) override { m_polyToMonoEndPoints.Remove(p); }
    const std::vector<CInstStreamPolyToMonoBase*>& GetPolyToMonoEndPoints() const override
    {
        return m_polyToMonoEndPoints.Entries();
    }
    // Under the engine lock: the audio thread walks the list before each block.
    void AddBufferedInput(IBufferedInput* b) override;
    // Under the engine lock: the audio thread walks the list during a block.
    void RemoveBufferedInput(IBufferedInput* b) override;
    void AddPreCompileListener(IPreCompileListener* l) override { m_listeners.preCompileListeners.Add(l); }
    // The components with worker threads, stopped before the schematic is deleted.
    void AddWorkerThreadOwner(IWorkerThreadOwner* o) { m_listeners.workerThreadOwners.Add(o); }
    void RemoveWorkerThreadOwner(IWorkerThreadOwner* o) { m_listeners.workerThreadOwners.Remove(o); }
    void StopWorkerThreads();
    void RemovePreCompileListener(IPreCompileListener* l) override { m_listeners.preCompileListeners.Remove(l); }
    void AddMidiInputListener(IMidiInputListener* l) override { m_listeners.midiInListeners.Add(l); }
    void RemoveMidiInputListener(IMidiInputListener* l) override { m_listeners.midiInListeners.Remove(l); }
    void AddMidiOutputListener(IMidiOutputListener* l) override { m_listeners.midiOutListeners.Add(l); }
    void RemoveMidiOutputListener(IMidiOutputListener* l) override { m_listeners.midiOutListeners.Remove(l); }
    void AddEditorOpenListener(CInstVSTEditorOpen* l) override { m_editorOpenListeners.AddAgain(l); }
    void RemoveEditorOpenListener(CInstVSTEditorOpen* l) override { m_editorOpenListeners.RemoveAll(l); }
    const std::vector<CInstVSTEditorOpen*>& GetEditorOpenListeners() const override
    {
        return m_editorOpenListeners.Entries();
    }
    bool IsEditorOpen() const override { return m_editorOpen; }
    void SetEditorOpenFlag(bool open) override { m_editorOpen = open; }
    IExecutableWindowHook* GetExecutableWindowHook() const override { return m_executableWindowHook; }
    // For a stand-alone application that shows this engine (not owned; null removes it).
    void SetExecutableWindowHook(IExecutableWindowHook* hook) { m_executableWindowHook = hook; }
    bool IsHostPlaying() const override;
    void AddPlayStateListener(IPlayStateListener* l) override;
    void RemovePlayStateListener(IPlayStateListener* l) override;
    void AddKeyDownListener(IKeyListener* k) override { m_keyDownListeners.Add(k); }
    void RemoveKeyDownListener(IKeyListener* k) override { m_keyDownListeners.Remove(k); }
    void AddKeyUpListener(IKeyListener* k) override { m_keyUpListeners.Add(k); }
    void RemoveKeyUpListener(IKeyListener* k) override { m_keyUpListeners.Remove(k); }
    // Both under the engine lock.
    void AddSoundProcess(CSoundProcess* process) override;
    void RemoveSoundProcess(CSoundProcess* process) override;
    // Room for `extra` more processes in the active list, made at compile time so that
    // voice blocks join it on the audio thread without allocating.
    void ReserveSoundProcesses(int extra) override;
    // Appends without a duplicate test; false for null.
    bool AddPresetManager(IPresetManager* manager) override;
    // Erases every entry of the manager; false for null.
    bool RemovePresetManager(IPresetManager* manager) override;
    void AddTeachingGoal(ITeachingGoal* g) override;
    void RemoveTeachingGoal(ITeachingGoal* g) override;
    void NotifyGoalsChanged() override;
    int64_t GetCreationTime() const override;
    CEngineRegistry* GetLibraryRegistry() override { return m_registry; }
    int GetTeachingGoalCount() const override { return m_teachingGoals.GetCount(); }
    int CountCompletedGoals() const override;
    // Every goal open again.
    void ResetGoals() override;
    // One line per goal in list order (FormatGoalLines).
    std::vector<CString> FormatGoals() const override;
    const std::vector<ITeachingGoal*>& GetTeachingGoals() const { return m_teachingGoals.Entries(); }

    // ---- Slots components set and clear for themselves ------------------------------
    // A clearing operation forgets the slot only when it holds the component asking.
    void SetPluginInput(IPluginAudioInput* input) override;   // under the engine lock
    void ClearPluginInput(IPluginAudioInput* input) override; // under the engine lock
    void SetPluginOutput(IPluginAudioOutput* output) override;
    void ClearPluginOutput(IPluginAudioOutput* output) override;
    void SetGoalProgress(IGoalProgress* goal) override { m_goalProgress = goal; }
    void ClearGoalProgress(IGoalProgress* goal) override { ClearSlot(m_goalProgress, goal); }
    void SetVoiceManager(IHostVoices* voices) override { m_voices = voices; }
    void ClearVoiceManager(IHostVoices* voices) override { ClearSlot(m_voices, voices); }
    void SetHostAudioIn(CInstStreamFruityIn* in) override { m_hostAudioIn = in; }
    void ClearHostAudioIn(CInstStreamFruityIn* in) override { ClearSlot(m_hostAudioIn, in); }
    void SetHostMidiIn(IHostMidiInput* in) { m_hostMidiIn = in; }
    void ClearHostMidiIn(IHostMidiInput* in) { ClearSlot(m_hostMidiIn, in); }
    void SetHostMidiOut(IHostMidiOutput* out) { m_hostMidiOut = out; }
    void ClearHostMidiOut(IHostMidiOutput* out) { ClearSlot(m_hostMidiOut, out); }
    void SetAsioIn(IAsioInputEndPoint* in) override { m_asioIn = in; }
    void ClearAsioIn(IAsioInputEndPoint* in) override { ClearSlot(m_asioIn, in); }
    void SetAsioOut(IAsioOutputEndPoint* out) override { m_asioOut = out; }
    void ClearAsioOut(IAsioOutputEndPoint* out) override { ClearSlot(m_asioOut, out); }
    IAsioInputEndPoint* GetAsioIn() const override { return m_asioIn; }
    IAsioOutputEndPoint* GetAsioOut() const override { return m_asioOut; }
    void SetDSoundIn(IDirectSoundInputEndPoint* in) override { m_dsoundIn = in; }
    void ClearDSoundIn(IDirectSoundInputEndPoint* in) override { ClearSlot(m_dsoundIn, in); }
    void SetDSoundOut(IDirectSoundOutputEndPoint* out) override { m_dsoundOut = out; }
    void ClearDSoundOut(IDirectSoundOutputEndPoint* out) override { ClearSlot(m_dsoundOut, out); }
    IDirectSoundInputEndPoint* GetDSoundIn() const override { return m_dsoundIn; }
    IDirectSoundOutputEndPoint* GetDSoundOut() const override { return m_dsoundOut; }
    IAudioDevicePaths* GetAudioDevicePaths() override { return m_devicePaths; }
    CString GetCrashReport() const override { return m_crashReport; }
    // The owner of the device paths installs them (null removes them); UI thread.
    void SetAudioDevicePaths(IAudioDevicePaths* paths) { m_devicePaths = paths; }
    // The engine's own device paths over the process-wide layers, which the end points
    // then take; null removes them. UI thread, before the schematic loads.
    void SetAudioDeviceLayers(IAudioDeviceLayers* layers);
    CAudioDevicePaths* GetAudioDevices() const { return m_audioDevices.get(); }
    // The load of the engine's own device blocks.
    CCpuMeter& GetCpuMeter() { return m_cpuMeter; }

    // ---- MIDI tables -------------------------------------------------------------------
    // Entry 0 may be built in (the computer keyboard or the host) and is there from the
    // start; the rest name the ports the device manager reports, taken at the first ask
    // for a list, a count, a free entry or an open. An engine whose schematic asks none of
    // them never opens the system's MIDI.
    void GetMidiInDeviceList(std::vector<CString>& names) override;
    void GetMidiOutDeviceList(std::vector<CString>& names) override;
    int GetMidiInDeviceCount() override;
    int GetMidiOutDeviceCount() override;
    bool IsMidiInDeviceFree(int index) override;
    bool IsMidiOutDeviceFree(int index) override;
    // Opening asks the device layer for the port without the table lock held (opening
    // waits for the port's delivery, which takes that lock).
    bool OpenMidiInDevice(int index, IMidiInputListener* listener) override;
    bool OpenMidiOutDevice(int index, IMidiOutputListener* listener) override;
    bool CloseMidiInDevice(int index, IMidiInputListener* listener) override;
    bool CloseMidiOutDevice(int index, IMidiOutputListener* listener) override;
    bool ReleaseMidiInDevices(IMidiInputListener* listener) override;
    bool ReleaseMidiOutDevices(IMidiOutputListener* listener) override;
    // After a load: every owned port entry opens its port again; an owner whose port
    // cannot be had is told its entry closed.
    void ReopenMidiDevices();
    bool SendMidiOut(int index, const CMidiMessage& message) override;
    int SendMidiOutToOwned(IMidiOutputListener* listener, const CMidiMessage& message) override;
    // Outside run modes 2 and 3, input entry 0 has an owner.
    bool IsKeyboardMidiOpen() override;
    void DeliverKeyboardMidi(int entry) override;
    void ClearModuleNumbers() override;
    // The editor's switch: the keyboard's entry goes back from its owner, or the first MIDI
    // input selector of the schematic takes it.
    void ToggleKeyboardMidi();
    // The computer keyboard's notes, after the key components heard the key.
    void PlayKeyboardKeyDown(unsigned key);
    void PlayKeyboardKeyUp(unsigned key);

    // ---- Engine state the shell, the editor and the tests read ------------------------
    // The steps of a schematic load (engine/synth/SchematicLoad.cpp drives them;
    // engine/synth/CSynthLoad.cpp). UI thread.
    //
    // What a load changes on the engine before the root module is read, kept to be put
    // back when the read fails.
    class LoadState {
        friend class CSynth;
        IVstPlugin* m_plugin = nullptr;
        bool m_compileSuspended = false;
        int m_suspendCount = 0;
        bool m_loaded = false;
        CString m_baseFolder;
        bool m_loading = false;
        bool m_registryLoading = false;
        int m_triggerLimitMode = 0;
        uint16_t m_version = 0;
        std::list<CInst*> m_earlierInstances; // set aside while the load collects its own
    };
    // The load begins: the plug-in shell's interface, the schematic's file, its trigger-limit
    // mode and file version are taken; compiling is held back and repaints suspended; the
    // engine and its registry are loading and the engine is not loaded; the components
    // created so far are set aside, so that the new-component list holds only the load's.
    // Answers what it changed.
    LoadState BeginLoad(IVstPlugin* plugin, const CString& schematicPath, int triggerLimitMode,
                        uint16_t fileVersion);
    // The module becomes the top module and the viewed one; answers the top module it
    // replaces.
    std::unique_ptr<CInstCustom> ReplaceTopModule(std::unique_ptr<CInstCustom> module);
    // A load refused: the new-component list is the one set aside again and every field
    // the load began with is put back (its root is already gone).
    void RestoreAfterFailedLoad(LoadState& before);
    // The schematic is read: its components are attached and the new-component list
    // emptied; the engine and its registry no longer load and the engine is loaded.
    void EndLoadRead();
    // The load ends: compiling runs again and the code is rebuilt with a reset, the loaded
    // MIDI selectors open their ports again, the after-load listeners hear it, and the
    // repaint suspension of BeginLoad ends.
    void EndLoad();

    // What the engine's fields answer, and the setters of the few that their owners (the
    // shell, the export, the editor's window, a test's stand-in host) set from outside.
    // No locking unless said.
    //
    // The registration lists and the mouse-capture list, read-only: the Add and Remove
    // operations below change them. UI thread, except as EngineListenerLists says.
    const EngineListenerLists& GetListeners() const { return m_listeners; }
    // Module front panels render their cached bitmap only while set; the window clears it
    // while it paints during a drag of components. UI thread.
    bool GetPanelRenderFlag() const override { return m_panelRenderFlag; }
    void SetPanelRenderFlag(bool on) { m_panelRenderFlag = on; }
    // The plug-in shell's interface; the load installs the shell's. UI thread.
    void SetVstPlugin(IVstPlugin* plugin) { m_vstPlugin = plugin; }
    // The components waiting for a whole-area repaint, copied under the registry's lock.
    std::set<CInst*> GetPendingRepaints() const;
    // While set, every new component joins the new-component list. The load sets and
    // clears it; loading a built-in module resource clears it for its length. UI thread.
    void SetLoading(bool loading) override { m_loading = loading; }
    // The components created while loading, in creation order, attached once the
    // schematic is read. UI thread.
    const std::list<CInst*>& GetNewInstances() const { return m_newInstances; }
    void ClearNewInstances() { m_newInstances.clear(); }
    // A stored component that a host swap replaces leaves the list (one created while
    // loading joins it through AddNewInstance).
    void RemoveNewInstance(CInst* component) override { m_newInstances.remove(component); }
    // The host tempo as beats per sample (SetBeatsPerSample); the audio thread reads it.
    double GetBeatsPerSample() const override { return m_beatsPerSample; }
    const std::vector<IPresetManager*>& GetPresetManagers() const { return m_presetManagers; }
    // Every wireless output of the schematic, in registration order. UI thread.
    const std::list<CInstWirelessOut*>& GetWirelessOutputs() const override { return m_wirelessOutputs; }
    // An output joins the list unless it stands there already; a removal erases it.
    void AddWirelessOutput(CInstWirelessOut* output) override;
    void RemoveWirelessOutput(CInstWirelessOut* output) override { m_wirelessOutputs.remove(output); }
    // While set, rendering writes silence; the destructor sets it under the engine lock.
    void SetMute(bool mute) { m_mute = mute; }
    // Clear while a schematic loads: module panels then send no view-area changes.
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    // The component that last received a window mouse event; window-area answers are
    // compared with it. Not owned. UI thread.
    void SetMousePanel(CInst* panel) override { m_mousePanel = panel; }
    // While set, Recompile returns at once: the load and the export's schematic writer
    // hold it. UI thread.
    void SetCompileSuspended(bool suspended) { m_compileSuspended = suspended; }
    // Set by the editor while it redraws one component for its selection frames: modules
    // draw only body, face and panel, panels without their cache. UI thread.
    bool IsSingleItemDrawing() const override { return m_singleItemDrawing; }
    void SetSingleItemDrawing(bool on) { m_singleItemDrawing = on; }
    // Set by the export's schematic writer while it stores the root module: module
    // contents store modules excluded from export as placeholders. UI thread.
    bool IsExportSave() const override { return m_exportSave; }
    void SetExportSave(bool on) { m_exportSave = on; }
    // The schematic file version this engine writes; a load takes the file's. UI thread.
    void SetVersion(uint16_t version) { m_version = version; }
    // The number NewModuleNumber tries next. UI thread.
    int16_t GetNextModuleNumber() const { return m_nextModuleNumber; }
    void SetNextModuleNumber(int16_t number) { m_nextModuleNumber = number; }
    // A device opening again forgets the report offered so far. UI thread.
    void ClearCrashReport() { m_crashReport.Empty(); }
    // The host's project time in samples: the shell sets it when the host moves it, the
    // audio loop keeps it. Audio thread.
    int32_t GetSamplePosition() const override { return m_samplePosition; }
    void SetSamplePosition(int32_t position) override { m_samplePosition = position; }
    // The buffered output's slot (SetBufferedOutput); under the engine lock.
    IAudioOutputProcessing* GetBufferedOutput() const { return m_bufferedOutput; }

    // ---- Asked by the engine's lower floors ----------------------------------------------
    // (engine/synth/CSynthFloorServices.cpp)
    int GetTriggerLimitMode() const override;
    CMutex& GetMergeMutex() override { return m_mergeMutex; }
    void AddNewInstance(CInst* component) override { m_newInstances.push_back(component); }
    void ForgetTimedEventTarget(CInst* component, bool cancelQueued) override;
    CInst* GetMousePanel() const override { return m_mousePanel; }
    ExportProgress* GetProgress() const override { return m_progress; }
    void SetProgress(ExportProgress* progress) override { m_progress = progress; }
    bool IsRegistryCounting() const override;
    bool SetRegistryCounting(bool on) override;
    CInst* GetFocusComponent() const override;
    CInst* GetSecondFocusComponent() const override;

private:
    // ---- Fields the rest of the engine reaches through the operations above, in declared
    // order ---------------------------------------------------------------------------------
    CMutex m_guiMutex;   // painting and input routing of the window
    CMutex m_mergeMutex; // the float-array merge of inputs with several links
    std::map<CInstCustom*, std::pair<ExeExportSettings, ExeExportSettings>> m_exeExportSettings;
    std::map<CInstCustom*, VstExportSettings> m_vstExportSettings;
    CInstCustom* m_topModule = nullptr;
    CInstCustom* m_viewedModule = nullptr;
    bool m_panelRenderFlag = true;
    IVstPlugin* m_vstPlugin = nullptr;
    std::set<CInst*> m_pendingRepaints; // guarded by the registry's lock
    bool m_loading = false;
    bool m_editorOpen = true;
    IExecutableWindowHook* m_executableWindowHook = nullptr;
    std::list<CInst*> m_newInstances;
    double m_beatsPerSample = 0;
    std::vector<IPresetManager*> m_presetManagers;
    std::list<CInstWirelessOut*> m_wirelessOutputs;
    bool m_mute = false;
    bool m_loaded = true;
    CSchematicWnd* m_view = nullptr;
    CInst* m_captureHolder = nullptr;
    CInst* m_mousePanel = nullptr; // the component that last received a window mouse event
    bool m_compileSuspended = false;
    RelaxedCounter<int> m_suspendCount{0}; // no repaint reaches the window while above 0
    bool m_singleItemDrawing = false;
    bool m_exportSave = false;     // modules excluded from export are stored as placeholders
    CString m_baseFolder;
    ExportProgress* m_progress = nullptr;
    uint16_t m_version = 157;
    int16_t m_nextModuleNumber = 1;
    EngineListenerLists m_listeners; // the registration lists and the mouse captures
    CString m_crashReport;
    int32_t m_samplePosition = 0; // the host's project time in samples, kept by the loop
    IAudioOutputProcessing* m_bufferedOutput = nullptr;

    // One recorded request reaches the window (a whole-component one for null rect).
    void RepaintComponent(CInst* component, const Gdiplus::RectF* rect);
    // Refreshes the action panel as the option "Navigator Updates" asks.
    void RefreshActionPanelForRepaint();

    // The entry index of device 0: 1 where entry 0 is built in.
    int MidiInOffset() const;
    int MidiOutOffset() const;
    void PutBuiltInMidiEntries();
    // Once per engine: the port entries of both tables.
    void TakeMidiPorts();
    void FillMidiInTable();
    void FillMidiOutTable();
    void TellMidiInListeners();
    void TellMidiOutListeners();

    // ---- Fields only the engine object's own code touches, in declared order ----------
    SynthOwnerInterface* m_owner;
    CMutex m_hostMutex;  // host notifications of program changes
    HostCallback m_hostCallback = nullptr;
    intptr_t m_hostCallbackData = 0;
    CTimedEventScheduler* m_scheduler = nullptr;
    CEngineRegistry* m_registry = nullptr;
    bool m_closing = false;
    RegistrationList<CInstVSTEditorOpen> m_editorOpenListeners;
    RegistrationList<IKeyListener> m_keyUpListeners;
    RegistrationList<IKeyListener> m_keyDownListeners;
    float m_sampleRate = 44100.0f;
    IAsioInputEndPoint* m_asioIn = nullptr;
    IAsioOutputEndPoint* m_asioOut = nullptr;
    IDirectSoundOutputEndPoint* m_dsoundOut = nullptr;
    IDirectSoundInputEndPoint* m_dsoundIn = nullptr;
    IAudioDevicePaths* m_devicePaths = nullptr;
    bool m_keysDown[256] = {};
    bool m_notifySuspended = false;
    int m_silentProgramChanges = 0;
    int m_programChangeDepth = 0;
    bool m_compileHoldIsProgramChanges = false; // the outermost program change set the hold  // open program-change brackets (ProgramChangeScope)
    IHostVoices* m_voices = nullptr;
    CInstStreamFruityIn* m_hostAudioIn = nullptr;
    bool m_moduleNumbersWrapped = false;
    bool m_runFlag = false;
    std::vector<CSoundProcess*> m_soundProcesses; // changed under the engine lock
    bool m_compiledOnce = false;
    IPluginAudioInput* m_pluginInput = nullptr;
    IPluginAudioOutput* m_pluginOutput = nullptr;
    IGoalProgress* m_goalProgress = nullptr;
    RegistrationList<ITeachingGoal> m_teachingGoals;
    RegistrationList<CInstStreamPolyToMonoBase> m_polyToMonoEndPoints;
    bool m_notifyingCompile = false;
    // Guards ownership in both tables: a delivery calls its owner under it, so an owner
    // released meanwhile is never called. An entry's name never changes once its count
    // covers it; a count grows once, when the ports are taken, after their names.
    std::recursive_mutex m_midiTableLock;
    std::atomic<int> m_queuedMidi{0};
    std::atomic<uint64_t> m_droppedQueuedMidi{0};
    std::once_flag m_midiPortsTaken;
    MidiDeviceEntry m_midiIns[kMidiDeviceEntries];
    std::atomic<int> m_midiInCount{0};
    MidiDeviceEntry m_midiOuts[kMidiDeviceEntries];
    std::atomic<int> m_midiOutCount{0};
    IHostMidiInput* m_hostMidiIn = nullptr;
    IHostMidiOutput* m_hostMidiOut = nullptr;
    int m_hostOutputChannels = 0; // of the block being rendered, as its caller gave it

    // Drives OnTimer while the schematic window's timer does not.
    std::unique_ptr<CrashReportTimer> m_crashReportTimer;
    std::unique_ptr<WindowTickTimer> m_windowTickTimer;
    // Capture requests made off the UI thread, carried out there.
    std::unique_ptr<MouseCaptureRequest> m_captureRequest;
    // Destroyed after the destructor has deleted the schematic, whose components give
    // their bitmaps back.
    CBitmapPool m_bitmapPool;
    uint8_t m_bitmapPoolReferences = 1;

    bool m_loadedByPluginShell = false;
    CCpuMeter m_cpuMeter;
    std::unique_ptr<CAudioDevicePaths> m_audioDevices;
    friend class CAudioDevicePaths; // the host mutex and the lists of the device blocks

    template <class T> static void ClearSlot(T*& slot, T* asking)
    {
        if (slot == asking)
            slot = nullptr;
    }

    std::atomic<CallId> m_callId{0};
};
