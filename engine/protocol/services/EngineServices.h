#pragma once
// IEngineServices: what a component asks of its engine. A component reaches it through
// CInst::Engine() (null without an engine) and never needs the engine's own class: the
// engine object (engine/synth/CSynth.h) implements every operation here and is the only
// implementation. Besides engine/protocol/CInst.h and the connector headers this is the one engine
// header a component includes.
//
// - The engine lock is process-wide (engine/protocol/services/EngineLock.h); the merge lock of inputs with
//   several links is CInst::LockInputMerge. Neither is asked of this interface.
// - The constructor of a component receives the engine as a CSynth*, which it may hand on
//   as it is to the engine's own classes that take one (CSoundProcess, the listener
//   bases, ProgramChangeScope); EngineServicesOf gives its services.
// - Unless an operation says otherwise it runs on the UI thread, the thread that creates
//   and deletes components.
#include "engine/protocol/ProtocolTypes.h"
#include "engine/protocol/services/RelaxedCounter.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CBitmapPool;
class CMutex;
class CEngineRegistry;
class ExportProgress;
class CSchematicWnd;
class IAboutToCloseListener;
class IAfterLoadListener;
class IAudioDeviceListener;
class IAsioInputEndPoint;
class IAsioOutputEndPoint;
class IDirectSoundInputEndPoint;
class IDirectSoundOutputEndPoint;
class IAudioOutputProcessing;
class IAudioDevicePaths;
class IBufferedInput;
class IExecutableWindowHook;
class IHostMidiInput;
class IHostMidiOutput;
class IMainSoundProcessListener;
class IMidiInputListener;
class IMidiOutputListener;
class IPluginAudioInput;
class IPluginAudioOutput;
class IPolyStreamStartPoint;
class IPreCompileListener;
class ISampleRateListener;
class IStreamEndPoint;
class IVstPlugin;
class ITeachingGoal;
class TextMeasuringGraphics;
class IGoalProgress;
class IHostVoices;
class CInstVSTEditorOpen;
class IKeyListener;
class IPlayStateListener;
class IPresetManager;
class CInstStreamFruityIn;
class CInstStreamPolyToMonoBase;
class CInstWirelessOut;
class CInstModuleGui;

// A rectangle of screen pixels: left and top inside, right and bottom outside.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The host callback of the run modes built for one particular host: (user data, code,
// data pointer).
using HostCallback = intptr_t (*)(intptr_t userData, int code, void* data);

class IEngineServices {
public:
    // ---- The engine's state ------------------------------------------------------------
    virtual float GetSampleRate() const = 0;
    // A schematic is being read: components are being built and not yet attached.
    virtual bool IsLoading() const = 0;
    // The plug-in shell loaded the schematic (the device outputs then start a device only
    // while "ADV Allow Start Audio" is on).
    virtual bool IsLoadedByPluginShell() const = 0;
    // The engine is being destroyed: the schematic's components may already be gone.
    virtual bool IsClosing() const = 0;
    // Program changes made without announcement that have not ended yet.
    virtual int GetSilentProgramChanges() const = 0;
    // Above 0 while repaints are suspended (program changes, preset refreshes).
    virtual int GetRepaintSuspendCount() const = 0;
    // Set while a preset manager applies a program; the setter answers what it was.
    virtual bool IsProgramLoad() const = 0;
    virtual bool SetProgramLoad(bool on) = 0;
    // False when the rate is unchanged (and force is false) or a device refused it.
    virtual bool SetSampleRate(float rate, bool force) = 0;
    // The registry's flag of an export in progress.
    virtual bool IsExporting() const = 0;
    // The folder relative file names start from: the deliverable's own folder in run
    // modes 1 to 3, else the folder of the schematic's file, else the install folder.
    virtual CString GetBaseFolder() const = 0;
    // The path of the schematic's file (in the plug-ins the deliverable's own file);
    // empty when the schematic has none.
    virtual CString GetSchematicPath() const = 0;
    // The file version of the schematic the engine holds: that of the last schematic
    // loaded, else the current one. Components that save leave out what it cannot read.
    virtual int GetSchematicVersion() const = 0;

    // Held while the window paints or routes input, and around a timer component's tick.
    // UI thread only.
    virtual CMutex& GetGuiMutex() = 0;
    // The pool of the schematic's bitmaps, and whether a component saving a bitmap may name
    // its place in the pool instead of its pixels. UI thread.
    virtual CBitmapPool& GetBitmapPool() = 0;
    virtual bool AllowsBitmapPoolReferences() const = 0;

    // ---- Call ids --------------------------------------------------------------------
    // The engine's counter as it stands (CInst::NextTriggerId takes a fresh one). Any thread.
    virtual CallId GetCallId() const = 0;

    // ---- The scheduler ---------------------------------------------------------------
    // The scheduler owns the event from here: the main queue (audio blocks and the timer
    // path) or the window queue (the UI thread). Any thread.
    virtual void PostTimedEvent(CTimedEventBase* event) = 0;
    virtual void PostWindowEvent(CTimedEventBase* event) = 0;
    // MIDI that waits in the window queue for components that take it on the UI thread:
    // at most kQueuedMidiLimit messages per engine. Reserve answers false (and counts the
    // drop) when the queue holds that many; each reservation is released once.
    static constexpr int kQueuedMidiLimit = 1024;
    virtual bool ReserveQueuedMidi() = 0;
    virtual void ReleaseQueuedMidi() = 0;
    virtual uint64_t DroppedQueuedMidi() const = 0;
    // The engine's event clock in seconds, which posters stamp new events with.
    virtual double GetEventTime() const = 0;
    // Takes the queued events aimed at the component out of both queues; without
    // deleteNow, those bound to the interpreter thread are released there.
    virtual void CancelTimedEvents(CInst* component, bool deleteNow) = 0;

    // ---- Compilation and voices --------------------------------------------------------
    // The entry of editing actions and code edits: rebuilds, relinks the wireless links
    // and refreshes the preset managers as asked, under the engine lock.
    virtual void NotifyListenersLocked(bool recompile, bool relinkWireless,
                                       bool refreshPresets) = 0;
    virtual void RefreshPresetManagers() = 0;
    // Re-arms the one DSP reset of the next voice allocation.
    virtual void ResetVoiceAllocFlag() = 0;
    virtual bool HasCompiledOnce() const = 0;
    // While set, relinks and compiles are dropped (a program change or load runs).
    virtual bool IsCompileSuspended() const = 0;
    // Set while the engine's compile cycle walks its end points.
    virtual bool IsNotifyingCompile() const = 0;
    // The end point recompiled as the main output, its component's sound process.
    virtual IAudioOutputProcessing* GetMainAudioOutput() = 0;
    virtual CSoundProcess* GetMainSoundProcess() = 0;
    virtual bool HasAudioOutput() = 0;
    // A voice manager has announced itself.
    virtual bool HasVoiceManager() const = 0;
    // The active sound processes; read and changed under the engine lock.
    virtual const std::vector<CSoundProcess*>& GetSoundProcesses() const = 0;
    // Room for `extra` more processes in the active list, made at compile time so that
    // voice blocks join it on the audio thread without allocating.
    virtual void ReserveSoundProcesses(int extra) = 0;

    // ---- Repaints ------------------------------------------------------------------------
    // Repaints at once: the component's area, or in offset mode the pixel rectangle moved
    // by the viewed module's scroll offsets; the whole window without either.
    virtual void InvalidateView(CInst* component, bool offsetMode, const Gdiplus::Rect& pixels,
                                bool refreshPanel, bool resetPanel) = 0;
    // Raise and lower the repaint-suspend count (RepaintSuspension): while above 0, the
    // requests recorded are dropped at the next flush. Lowering stops at 0.
    virtual void SuspendRepaints() = 0;
    virtual void ResumeRepaints() = 0;
    // A graphics to measure text as the window shows it; none while no window shows the
    // schematic.
    virtual std::unique_ptr<TextMeasuringGraphics> GetTextMeasuringGraphics() = 0;
    // The window that shows the schematic, as the window's services take it
    // (engine/protocol/services/RepaintRequests.h); null while none does.
    virtual CSchematicWnd* GetView() const = 0;

    // ---- The host ---------------------------------------------------------------------
    // The callback of the run modes built for one particular host, and its user data;
    // null and 0 elsewhere.
    virtual HostCallback GetHostCallback() const = 0;
    virtual intptr_t GetHostCallbackData() const = 0;
    virtual IVstPlugin* GetVstPlugin() const = 0;
    // A MIDI message to the host's output; audio thread.
    virtual void SendHostMidiOut(CMidiMessage* message) = 0;
    virtual void AutomateHostParameter(int index, float value) = 0;
    virtual void SetAutomationRecording(int index, bool begin) = 0;
    virtual void SetHostLatency(int samples) = 0;

    // ---- Registration lists ------------------------------------------------------------
    // A component stands in a list at most once; removing one that is not there does
    // nothing. Unlocked unless said otherwise.
    virtual void AddAboutToCloseListener(IAboutToCloseListener* l) = 0;
    virtual void RemoveAboutToCloseListener(IAboutToCloseListener* l) = 0;
    virtual void AddAfterLoadListener(IAfterLoadListener* l) = 0;
    virtual void RemoveAfterLoadListener(IAfterLoadListener* l) = 0;
    virtual void AddAudioDeviceListener(IAudioDeviceListener* l) = 0;
    virtual void RemoveAudioDeviceListener(IAudioDeviceListener* l) = 0;
    virtual void AddSampleRateListener(ISampleRateListener* l) = 0;
    virtual void RemoveSampleRateListener(ISampleRateListener* l) = 0;
    virtual void AddMainSoundProcessListener(IMainSoundProcessListener* l) = 0;
    virtual void RemoveMainSoundProcessListener(IMainSoundProcessListener* l) = 0;
    // Both under the engine lock: the audio thread walks the list after each block.
    virtual void AddStreamEndPoint(IStreamEndPoint* e) = 0;
    virtual void RemoveStreamEndPoint(IStreamEndPoint* e) = 0;
    virtual void AddPolyStreamStartPoint(IPolyStreamStartPoint* p) = 0;
    virtual void RemovePolyStreamStartPoint(IPolyStreamStartPoint* p) = 0;
    virtual bool HasPolyStreamStartPoint(const IPolyStreamStartPoint* p) const = 0;
    virtual void AddPolyToMono(CInstStreamPolyToMonoBase* p) = 0;
    virtual void RemovePolyToMono(CInstStreamPolyToMonoBase* p) = 0;
    // The poly end points in registration order; read under the engine lock.
    virtual const std::vector<CInstStreamPolyToMonoBase*>& GetPolyToMonoEndPoints() const = 0;
    // Both under the engine lock: the audio thread walks the list during a block.
    virtual void AddBufferedInput(IBufferedInput* b) = 0;
    virtual void RemoveBufferedInput(IBufferedInput* b) = 0;
    virtual void AddPreCompileListener(IPreCompileListener* l) = 0;
    virtual void RemovePreCompileListener(IPreCompileListener* l) = 0;
    virtual void AddMidiInputListener(IMidiInputListener* l) = 0;
    virtual void RemoveMidiInputListener(IMidiInputListener* l) = 0;
    virtual void AddMidiOutputListener(IMidiOutputListener* l) = 0;
    virtual void RemoveMidiOutputListener(IMidiOutputListener* l) = 0;
    // The engine's MIDI port tables: entry names ("<not available>" for an absent entry),
    // whether an entry is present and unowned, giving entries to listeners and taking them
    // back (every listener hears of a change), and sending to an output entry.
    virtual void GetMidiInDeviceList(std::vector<CString>& names) = 0;
    virtual void GetMidiOutDeviceList(std::vector<CString>& names) = 0;
    virtual int GetMidiInDeviceCount() = 0;
    virtual int GetMidiOutDeviceCount() = 0;
    virtual bool IsMidiInDeviceFree(int index) = 0;
    virtual bool IsMidiOutDeviceFree(int index) = 0;
    virtual bool OpenMidiInDevice(int index, IMidiInputListener* listener) = 0;
    virtual bool OpenMidiOutDevice(int index, IMidiOutputListener* listener) = 0;
    virtual bool CloseMidiInDevice(int index, IMidiInputListener* listener) = 0;
    virtual bool CloseMidiOutDevice(int index, IMidiOutputListener* listener) = 0;
    virtual bool ReleaseMidiInDevices(IMidiInputListener* listener) = 0;
    virtual bool ReleaseMidiOutDevices(IMidiOutputListener* listener) = 0;
    // False when the entry is out of range or its port refused the message.
    virtual bool SendMidiOut(int index, const CMidiMessage& message) = 0;
    // Sends to every output entry the listener owns, in index order, as the tables say at
    // the call: a thread delivering MIDI never walks a selection the UI thread changes.
    // How many entries took the message.
    virtual int SendMidiOutToOwned(IMidiOutputListener* listener, const CMidiMessage& message) = 0;
    // The plug-in editor's open flag and the components told when it changes: joining
    // appends without a duplicate test, leaving removes every entry.
    virtual void AddEditorOpenListener(CInstVSTEditorOpen* l) = 0;
    virtual void RemoveEditorOpenListener(CInstVSTEditorOpen* l) = 0;
    virtual const std::vector<CInstVSTEditorOpen*>& GetEditorOpenListeners() const = 0;
    virtual bool IsEditorOpen() const = 0;
    virtual void SetEditorOpenFlag(bool open) = 0;
    // The window hook of a stand-alone application showing the engine; null in the
    // plug-ins.
    virtual IExecutableWindowHook* GetExecutableWindowHook() const = 0;
    // The host's play state as the engine registry keeps it, and the components told of
    // it (engine/protocol/services/IPlayStateListener.h).
    virtual bool IsHostPlaying() const = 0;
    virtual void AddPlayStateListener(IPlayStateListener* l) = 0;
    virtual void RemovePlayStateListener(IPlayStateListener* l) = 0;
    // The key components told of each key message: joining a second time does nothing.
    virtual void AddKeyDownListener(IKeyListener* k) = 0;
    virtual void RemoveKeyDownListener(IKeyListener* k) = 0;
    virtual void AddKeyUpListener(IKeyListener* k) = 0;
    virtual void RemoveKeyUpListener(IKeyListener* k) = 0;
    // The computer keyboard's MIDI input (entry 0) outside the plug-in run modes: whether
    // a component owns it, and the editor's Enter key handing entry 0 over: back from its
    // owner, or to the schematic's first MIDI input selector (depth first). Other entries
    // and the plug-in run modes change nothing.
    virtual bool IsKeyboardMidiOpen() = 0;
    virtual void DeliverKeyboardMidi(int entry) = 0;
    // Every module of the schematic, the root too, gets module number 0.
    virtual void ClearModuleNumbers() = 0;
    // Appends without a duplicate test; false for null.
    virtual bool AddPresetManager(IPresetManager* manager) = 0;
    // Erases every entry of the manager; false for null.
    virtual bool RemovePresetManager(IPresetManager* manager) = 0;
    // The goal list: adding appends unless listed; both tell the goal-progress component.
    virtual void AddTeachingGoal(ITeachingGoal* g) = 0;
    virtual void RemoveTeachingGoal(ITeachingGoal* g) = 0;
    // A goal was reached or reopened: the goal-progress component refreshes, except while a
    // schematic loads.
    virtual void NotifyGoalsChanged() = 0;
    // What the goal-progress component reports: the goals listed, those reached, one
    // line per goal in list order; and every goal open again.
    virtual int GetTeachingGoalCount() const = 0;
    virtual int CountCompletedGoals() const = 0;
    virtual std::vector<CString> FormatGoals() const = 0;
    virtual void ResetGoals() = 0;
    // The engine registry's creation time in seconds since 1970 (0: unknown).
    virtual int64_t GetCreationTime() const = 0;
    // The engine registry, for the user libraries of its components
    // (engine/synth/CEngineRegistry.h).
    virtual CEngineRegistry* GetLibraryRegistry() = 0;

    // ---- Slots components set and clear for themselves ------------------------------
    // A clearing operation forgets the slot only when it holds the component asking.
    virtual void SetPluginInput(IPluginAudioInput* input) = 0;   // under the engine lock
    virtual void ClearPluginInput(IPluginAudioInput* input) = 0; // under the engine lock
    virtual void SetPluginOutput(IPluginAudioOutput* output) = 0;
    virtual void ClearPluginOutput(IPluginAudioOutput* output) = 0;
    // The buffered output's slot, under the engine lock.
    virtual void SetBufferedOutput(IAudioOutputProcessing* output) = 0;
    virtual void ClearBufferedOutput(IAudioOutputProcessing* output) = 0;
    virtual void SetGoalProgress(IGoalProgress* goal) = 0;
    virtual void ClearGoalProgress(IGoalProgress* goal) = 0;
    // The host voice component (engine/sound/IHostVoices.h), under the engine lock.
    virtual void SetVoiceManager(IHostVoices* voices) = 0;
    virtual void ClearVoiceManager(IHostVoices* voices) = 0;
    virtual void SetHostAudioIn(CInstStreamFruityIn* in) = 0;
    virtual void ClearHostAudioIn(CInstStreamFruityIn* in) = 0;
    // The host's MIDI end points are linked by the engine's host buses.
    virtual void ClearHostMidiInput(IHostMidiInput* in) = 0;
    virtual void ClearHostMidiOutput(IHostMidiOutput* out) = 0;
    virtual void SetAsioIn(IAsioInputEndPoint* in) = 0;
    virtual void ClearAsioIn(IAsioInputEndPoint* in) = 0;
    virtual void SetAsioOut(IAsioOutputEndPoint* out) = 0;
    virtual void ClearAsioOut(IAsioOutputEndPoint* out) = 0;
    virtual IAsioInputEndPoint* GetAsioIn() const = 0;
    virtual IAsioOutputEndPoint* GetAsioOut() const = 0;
    virtual void SetDSoundIn(IDirectSoundInputEndPoint* in) = 0;
    virtual void ClearDSoundIn(IDirectSoundInputEndPoint* in) = 0;
    virtual void SetDSoundOut(IDirectSoundOutputEndPoint* out) = 0;
    virtual void ClearDSoundOut(IDirectSoundOutputEndPoint* out) = 0;
    virtual IDirectSoundInputEndPoint* GetDSoundIn() const = 0;
    virtual IDirectSoundOutputEndPoint* GetDSoundOut() const = 0;
    // The engine's audio device paths; null when the engine opens no devices.
    virtual IAudioDevicePaths* GetAudioDevicePaths() = 0;
    // The report of a fault in compiled code the device outputs offer; empty when none.
    // UI thread.
    virtual CString GetCrashReport() const = 0;

    // ---- Mouse capture and the pointer (UI thread) -------------------------------------
    // The component that holds the mouse capture, or null.
    virtual CInst* GetMouseCaptureHolder() const = 0;
    // The component becomes the capture holder and joins the capture list.
    virtual void HoldMouseCapture(CInst* component) = 0;
    // The holder is cleared and the component leaves the capture list.
    virtual void DropMouseCapture(CInst* component) = 0;
    // The window that shows the engine takes or lets go the system mouse capture;
    // nothing without one. Asked on another thread, it happens on the UI thread later.
    virtual void SetMouseCapture() = 0;
    virtual void ReleaseMouseCapture() = 0;
    // The system pointer in screen pixels, as the window that shows the engine sees it.
    virtual void GetPointerPos(int* x, int* y) = 0;
    virtual void SetPointerPos(int x, int y) = 0;
    // One step of the pointer's show count (false hides): calls balance.
    virtual void ShowPointer(bool show) = 0;
    // The work area of the monitor that shows the engine's window.
    virtual ScreenRect GetMonitorWorkArea() = 0;

    // ---- Asked by the engine's lower floors ----------------------------------------------
    // The schematic's top module and the module the window shows.
    virtual CInstCustom* GetTopModule() const = 0;
    virtual CInstCustom* GetViewedModule() const = 0;
    // The counter plus one, which becomes the counter. Any thread.
    virtual CallId NextCallId() = 0;
    // The trigger limit mode of the engine's registry.
    virtual int GetTriggerLimitMode() const = 0;
    // Fan-outs of triggers in progress, on any thread; lowering stops at 0. The count
    // stands here rather than behind a call: every fan-out of a trigger raises and lowers it.
    int GetTriggerDepth() const { return m_triggerDepth; }
    void RaiseTriggerDepth() { ++m_triggerDepth; }
    void LowerTriggerDepth()
    {
        if (m_triggerDepth > 0)
            --m_triggerDepth;
    }
    // Guards the float-array merge of inputs with several links.
    virtual CMutex& GetMergeMutex() = 0;
    // The component leaves its module: its pending repaints are dropped.
    virtual void ForgetInstance(CInst* component) = 0;
    // A repaint of the component in the view window.
    virtual void InvalidateComponent(CInst* component) = 0;
    // A repaint of the whole view at the next flush of the recorded repaints; any thread.
    virtual void RecordWholeViewRepaint() = 0;
    // A component made while a schematic loads; attached when the load ends.
    virtual void AddNewInstance(CInst* component) = 0;
    // The component is going: with cancelQueued its queued events go first; one under
    // way on another thread is waited for.
    virtual void ForgetTimedEventTarget(CInst* component, bool cancelQueued) = 0;
    // The component that last received a window mouse event, or null.
    virtual CInst* GetMousePanel() const = 0;
    // The export counter registered with the engine (engine/protocol/services/ExportProgress.h);
    // null while none is.
    virtual ExportProgress* GetProgress() const = 0;
    virtual void SetProgress(ExportProgress* progress) = 0;
    // The component that last received a window mouse event becomes this one (not owned).
    virtual void SetMousePanel(CInst* panel) = 0;
    // Set while a schematic loads; loading a built-in module resource clears it for its
    // length.
    virtual void SetLoading(bool loading) = 0;
    // Clear while a schematic loads: module panels then send no view-area changes.
    virtual bool IsLoaded() const = 0;
    // A stored component a host swap replaces leaves the list of components made while
    // loading.
    virtual void RemoveNewInstance(CInst* component) = 0;
    // Set while the export's schematic writer stores the root module: modules excluded from
    // export are stored as placeholders.
    virtual bool IsExportSave() const = 0;
    // Set while the editor redraws one component for its selection frames.
    virtual bool IsSingleItemDrawing() const = 0;
    // Module front panels render their cached bitmap only while set.
    virtual bool GetPanelRenderFlag() const = 0;
    // Every wireless output of the schematic, in registration order: an output joins the
    // list unless it stands there already; a removal erases it.
    virtual const std::list<CInstWirelessOut*>& GetWirelessOutputs() const = 0;
    virtual void AddWirelessOutput(CInstWirelessOut* output) = 0;
    virtual void RemoveWirelessOutput(CInstWirelessOut* output) = 0;
    // The host's project time in samples, which the audio loop keeps, and the host tempo as
    // beats per sample. Audio thread.
    virtual int32_t GetSamplePosition() const = 0;
    virtual void SetSamplePosition(int32_t position) = 0;
    virtual double GetBeatsPerSample() const = 0;
    // The main output's compile cycle tells the stream end points, in registration order:
    // its code sections, its offsets, its bound data; and the main sound process listeners
    // that the process changed.
    virtual void NotifyStreamEndPointsCompiled(CallId id, CompileTarget* target, int section,
                                               CodeBuffer* buffer, int* codeLength) = 0;
    virtual void NotifyStreamEndPointsRecompiling(CallId id, int* nextOffset) = 0;
    virtual void NotifyStreamEndPointsBound(CallId id, CSoundProcess* process) = 0;
    virtual void NotifyMainSoundProcessChanged() = 0;
    // A sound process joins or leaves the active list; both under the engine lock.
    virtual void AddSoundProcess(CSoundProcess* process) = 0;
    virtual void RemoveSoundProcess(CSoundProcess* process) = 0;
    // Records a repaint of the rectangle (grid units relative to the component) for the
    // next flush, merged with the component's overlapping requests when merge is set.
    virtual void InvalidateComponent(CInst* component, const Gdiplus::RectF& rect, bool merge) = 0;
    // A module front panel changed its size: the window or the plug-in's editor follows.
    virtual void OnPanelResized(CInstModuleGui* panel) = 0;
    // Set while the registry gathers statistics or runs edit hooks: wireless components
    // made or searched then take part in no links.
    virtual bool IsRegistryCounting() const = 0;
    // Sets or clears that flag; answers what it was, for the caller to put back.
    virtual bool SetRegistryCounting(bool on) = 0;
    // The components the registry remembers as having the keyboard focus; null when none.
    virtual CInst* GetFocusComponent() const = 0;
    virtual CInst* GetSecondFocusComponent() const = 0;
    // A module going forgets its export settings.
    virtual void RemoveExeExportSettings(CInstCustom* module) = 0;
    virtual void RemoveVstExportSettings(CInstCustom* module) = 0;
    // The scheduler's audio steps: muted blocks are silent; a range of the block rendered
    // (added to the outputs with add); the end of a block's work; the repaints recorded
    // since the last flush reach the window (UI thread).
    virtual bool IsMuted() const = 0;
    virtual void RenderRange(float** outputs, int offset, int count, bool add) = 0;
    virtual void EndOfBlockStep(int count) = 0;
    virtual void FlushPendingRepaints() = 0;

protected:
    IEngineServices() = default;
    // Nobody deletes an engine through its services.
    ~IEngineServices() = default;

private:
    RelaxedCounter<int> m_triggerDepth{0};
};

// The services of the engine a component's constructor receives; null for null.
IEngineServices* EngineServicesOf(CSynth* engine);
