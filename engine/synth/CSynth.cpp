/*
 * Builds and tears down the engine object and carries its short services: telling listeners,
 * counting teaching goals, keeping registrations and finding the base folder. The registry and the
 * scheduler exist before the first module and outlive the last one, so components can use them
 * while they are made and deleted. Lists and slots that the audio thread reads change under the
 * engine lock; walks that call out to listeners go over a copy of the list. Operations that need
 * the registry do nothing, or answer 0 or false, while there is none.
 */
#include "engine/synth/CSynth.h"

#include "engine/synth/CAudioDevicePaths.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/sound/IHostVoices.h"
#include "engine/synth/CrashReportTimer.h"
#include "engine/synth/MouseCaptureRequest.h"
#include "engine/synth/WindowTickTimer.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/IAboutToCloseListener.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/TeachingGoals.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/RunMode.h"

#include <algorithm>

// The conversion needs the full class: the services are its second base, so a plain cast from a
// forward declaration could give a wrong address. Null stays null.
IEngineServices* EngineServicesOf(CSynth* engine)
{
    return engine;
}

CSynth::CSynth(SynthOwnerInterface* owner) : m_owner(owner)
{
    m_scheduler = new CTimedEventScheduler(this);
    m_registry = new CEngineRegistry();
    PutBuiltInMidiEntries();
    m_topModule = new CInstCustom(0, this, nullptr, 10, 10);
    m_viewedModule = m_topModule;
    m_version = 157;
    m_crashReportTimer = std::make_unique<CrashReportTimer>(this);
    m_windowTickTimer = std::make_unique<WindowTickTimer>(this);
    m_captureRequest = std::make_unique<MouseCaptureRequest>(this);
}

CSynth::~CSynth()
{
    // These helpers were given a pointer to the engine, so they go first, while the engine is
    // still whole.
    m_captureRequest.reset();
    m_windowTickTimer.reset();
    m_crashReportTimer.reset();
    m_scheduler->Stop();
    // Raised before the wireless outputs unlink, so that whatever the unlinking and the later
    // deletes run can see it through IsClosing.
    m_closing = true;
    for (CInstWirelessOut* output : m_wirelessOutputs)
        WirelessOutUnlinkTargets(output);
    MidiDevices_RemoveReceiver(this);
    AsioOnSynthDestroyed(this);
    DSoundOnSynthDestroyed(this);
    // Workers may take the engine lock in their chains: joined before it is held.
    StopWorkerThreads();
    {
        EngineLockScope lock;
        m_mute = true;
        if (m_voices)
            m_voices->ReleaseAllVoices();
        for (IPolyStreamStartPoint* start : m_listeners.polyStartPoints)
            PolyStartReleaseAllVoices(start);
        // The fields are cleared before the delete: component destructors that ask for the top or
        // viewed module get null, not a module half destroyed.
        CInstCustom* top = m_topModule;
        m_topModule = nullptr;
        m_viewedModule = nullptr;
        delete top;
    }
    // Only now, because components leaving with the top module may still call ForgetInstance,
    // RemovePlayStateListener or CancelTimedEvents.
    delete m_registry;
    m_registry = nullptr;
    delete m_scheduler;
    m_scheduler = nullptr;
}

void CSynth::SetAudioDeviceLayers(IAudioDeviceLayers* layers)
{
    // Forgets the slot only when it points at the engine's own paths, which the reset below
    // destroys. Paths installed through SetAudioDevicePaths stay when layers is null.
    if (m_devicePaths == m_audioDevices.get())
        m_devicePaths = nullptr;
    m_audioDevices.reset();
    if (layers) {
        m_audioDevices = std::make_unique<CAudioDevicePaths>(*this, *layers);
        m_devicePaths = m_audioDevices.get();
    }
}

void CSynth::NotifyAfterLoad()
{
    // A listener's chain may add or remove listeners: the ones listed now hear it, unless
    // they have left meanwhile.
    const std::vector<IAfterLoadListener*> listeners = m_listeners.afterLoadListeners.Entries();
    for (IAfterLoadListener* listener : listeners)
        if (m_listeners.afterLoadListeners.Contains(listener))
            listener->OnAfterLoad();
}

bool CSynth::NotifyAboutToClose()
{
    const std::vector<IAboutToCloseListener*> listeners = m_listeners.aboutToCloseListeners.Entries();
    for (IAboutToCloseListener* listener : listeners)
        if (m_listeners.aboutToCloseListeners.Contains(listener))
            listener->OnAboutToClose();
    // The flags are read after everyone was told, from the live list: a listener that left during
    // the walk no longer holds the close back.
    return IsCloseWaiting();
}

bool CSynth::IsCloseWaiting()
{
    bool wait = false;
    // The call stands left of the || so that every listener is asked, even after one has answered
    // true.
    for (IAboutToCloseListener* listener : m_listeners.aboutToCloseListeners)
        wait = listener->GetCloseFlag() || wait;
    return wait;
}

void CSynth::AddTeachingGoal(ITeachingGoal* g)
{
    if (g && m_teachingGoals.Add(g))
        NotifyGoalsChanged();
}

void CSynth::RemoveTeachingGoal(ITeachingGoal* g)
{
    if (m_teachingGoals.Remove(g))
        NotifyGoalsChanged();
}

void CSynth::NotifyGoalsChanged()
{
    // Goals that join or leave while the schematic loads are not announced one by one.
    if (m_goalProgress && !IsLoading())
        m_goalProgress->OnGoalsChanged();
}

int64_t CSynth::GetCreationTime() const { return m_registry ? m_registry->m_creationTime : 0; }

bool CSynth::IsHostPlaying() const { return m_registry && m_registry->IsPlaying(); }

void CSynth::AddPlayStateListener(IPlayStateListener* l)
{
    if (m_registry)
        m_registry->AddTransportComponent(l);
}

void CSynth::RemovePlayStateListener(IPlayStateListener* l)
{
    if (m_registry)
        m_registry->RemoveTransportComponent(l);
}

int CSynth::CountCompletedGoals() const
{
    return int(std::count_if(m_teachingGoals.begin(), m_teachingGoals.end(),
                             [](const ITeachingGoal* goal) { return goal->IsGoalReached(); }));
}

void CSynth::ResetGoals()
{
    for (ITeachingGoal* goal : m_teachingGoals)
        goal->ReopenGoal();
}

std::vector<CString> CSynth::FormatGoals() const { return FormatGoalLines(m_teachingGoals.Entries()); }

void CSynth::StopWorkerThreads()
{
    // Must be called without the engine lock: a worker waiting for that lock could not end. The
    // copy keeps the walk valid when an owner leaves the list as it stops.
    const std::vector<IWorkerThreadOwner*> owners = m_listeners.workerThreadOwners.Entries();
    for (IWorkerThreadOwner* owner : owners)
        owner->StopWorkerThread();
}

bool CSynth::IsProgramLoad() const { return m_registry && m_registry->m_programLoad.load(); }

// Answers the flag before, so that nested users can put it back: the outer call gets false, an
// inner one true, and restoring these in reverse order clears the flag only at the outer end.
// Without a registry nothing is stored.
bool CSynth::SetProgramLoad(bool on) { return m_registry && m_registry->m_programLoad.exchange(on); }

bool CSynth::IsExporting() const
{
    return m_registry && m_registry->m_exporting;
}

void CSynth::AttachNewInstances()
{
    // A component that OnAttach appends to the list is reached by this same walk, since list
    // iterators stay valid.
    for (CInst* component : m_newInstances)
        component->OnAttach();
}

void CSynth::ForgetInstance(CInst* component)
{
    if (!m_registry)
        return;
    {
        CSingleLock lock(&m_registry->m_lock, TRUE);
        m_pendingRepaints.erase(component);
        m_registry->m_pendingRects.erase(component);
        // Matching slots are nulled, not closed up, so the count and the other entries stay in
        // place. The loop runs to the end because a component may be recorded more than once.
        for (size_t i = 0; i < m_registry->m_audioRepaintCount; ++i)
            if (m_registry->m_audioRepaints[i] == component)
                m_registry->m_audioRepaints[i] = nullptr;
    }
    // Outside the engine's lock: the window's side stands earlier in the lock order.
    GetSchematicViewServices().ForgetComponent(m_view, component);
}

void CSynth::InvalidateComponent(CInst* component)
{
    // The empty rectangle has width and height 0, which stands for the whole component.
    InvalidateComponent(component, Gdiplus::RectF(), false);
}

void CSynth::RemoveBufferedInput(IBufferedInput* input)
{
    EngineLockScope lock;
    m_listeners.bufferedInputs.Remove(input);
}

void CSynth::AddSoundProcess(CSoundProcess* process)
{
    EngineLockScope lock;
    if (std::find(m_soundProcesses.begin(), m_soundProcesses.end(), process) ==
        m_soundProcesses.end())
        m_soundProcesses.push_back(process);
}

void CSynth::RemoveSoundProcess(CSoundProcess* process)
{
    EngineLockScope lock;
    // Erases one entry only, relying on the duplicate test in AddSoundProcess.
    auto it = std::find(m_soundProcesses.begin(), m_soundProcesses.end(), process);
    if (it != m_soundProcesses.end())
        m_soundProcesses.erase(it);
}

bool CSynth::AddPresetManager(IPresetManager* manager)
{
    if (!manager)
        return false;
    m_presetManagers.push_back(manager);
    return true;
}

bool CSynth::RemovePresetManager(IPresetManager* manager)
{
    if (!manager)
        return false;
    // With the list A, B, A, removing A leaves B. A manager that is not listed still answers true.
    m_presetManagers.erase(std::remove(m_presetManagers.begin(), m_presetManagers.end(), manager),
                           m_presetManagers.end());
    return true;
}

void CSynth::SetPluginInput(IPluginAudioInput* input)
{
    EngineLockScope lock;
    m_pluginInput = input;
}

void CSynth::ClearPluginInput(IPluginAudioInput* input)
{
    EngineLockScope lock;
    // If a new input B took the slot before the old input A clears it, the slot keeps B.
    ClearSlot(m_pluginInput, input);
}

void CSynth::SetPluginOutput(IPluginAudioOutput* output)
{
    EngineLockScope lock;
    m_pluginOutput = output;
}

void CSynth::ClearPluginOutput(IPluginAudioOutput* output)
{
    EngineLockScope lock;
    ClearSlot(m_pluginOutput, output);
}

CString CSynth::GetBaseFolder() const
{
    // The deliverables' modes are tested as a range, so a mode numbered between these two
    // constants counts as one. They use their module's folder even when a schematic path is set.
    const int32_t mode = GetRunMode();
    if (mode >= kRunModeExecutable && mode <= kRunModeVst3)
        return GetModuleFolder();
    // The field holds the schematic's (or the deliverable's) file, not its folder.
    if (!m_baseFolder.IsEmpty())
        return GetPathFolder(m_baseFolder);
    // Reached outside the deliverables while the schematic has no file yet.
    return GetInstallFolder();
}
