// Compilation of the audio code, program-change brackets, the DSP reset and the sample
// rate of the engine.
#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/synth/CSynth.h"
#include "platform/window/WindowThread.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/protocol/services/IPresetManager.h"
#include "engine/sound/IMainSoundProcessListener.h"
#include "engine/sound/IHostVoices.h"
#include "engine/modules/ModuleContents.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "engine/sound/IStreamEndPoint.h"
#include "engine/synth/RenderSeams.h"
#include "base/RunMode.h"
#include "engine/synth/IVstPlugin.h"

namespace {

// Host callback codes of the run modes built for one host.
constexpr int kHostCallbackParametersChanged = 2;
constexpr int kHostCallbackProgramChangeBegins = 5;
constexpr int kHostCallbackProgramChangeEnds = 6;
constexpr int kPolyDataSizeStart = 12528;
constexpr float kDefaultSampleRate = 44100.0f;

// While a caller on this thread holds the engine lock around a recompile, the report of
// code that did not fit waits until that caller has released it.
class ReportDeferral {
public:
    ReportDeferral() { ++t_depth; }
    ~ReportDeferral() { --t_depth; }
    ReportDeferral(const ReportDeferral&) = delete;
    ReportDeferral& operator=(const ReportDeferral&) = delete;
    static bool Active() { return t_depth > 0; }

private:
    static thread_local int t_depth;
};

thread_local int ReportDeferral::t_depth = 0;

} // namespace

// ---- The main output -------------------------------------------------------------------

IAudioOutputProcessing* CSynth::GetMainAudioOutput()
{
    if (m_pluginOutput)
        return m_pluginOutput->AsProcessing();
    const int state = AudioDeviceState(this);
    if (state == 1 || state == 2)
        if (IAudioOutputProcessing* device = DeviceMainAudioOutput(this, state))
            return device;
    return m_bufferedOutput;
}

CInst* CSynth::GetMainOutputComponent()
{
    IAudioOutputProcessing* output = GetMainAudioOutput();
    return output ? output->GetInst() : nullptr;
}

CSoundProcess* CSynth::GetMainSoundProcess()
{
    IAudioOutputProcessing* output = GetMainAudioOutput();
    return output ? output->GetSoundProcess() : nullptr;
}

int32_t CSynth::GetMainSampleCounter()
{
    IAudioOutputProcessing* output = GetMainAudioOutput();
    return output ? output->GetSampleCounter() : 0;
}

bool CSynth::HasAudioOutput()
{
    const int mode = GetRunMode();
    if (mode == kRunModeExecutable || mode == kRunModeVst2 || mode == kRunModeVst3)
        return true;
    return DeviceMainAudioOutput(this, AudioDeviceState(this)) != nullptr;
}

void CSynth::SetBufferedOutput(IAudioOutputProcessing* output)
{
    EngineLockScope lock;
    m_bufferedOutput = output;
}

void CSynth::ClearBufferedOutput(IAudioOutputProcessing* output)
{
    EngineLockScope lock;
    ClearSlot(m_bufferedOutput, output);
}

// ---- Recompiling -----------------------------------------------------------------------

void CSynth::Recompile(bool reset)
{
    if (m_compileSuspended)
        return;
    NotifyEngineSeam("CSynth::Recompile", this);
    IAudioOutputProcessing* output = GetMainAudioOutput();
    if (!output)
        return;
    {
        EngineLockScope lock;
        // The compile walks with an id of its own: one a relink or trigger has already
        // carried would make the connectors it reached skip this walk.
        const CallId id = NextCallId();
        if (CSoundProcess* process = output->GetSoundProcess())
            process->ReleaseAll(nullptr);
        if (reset) {
            if (m_voices)
                m_voices->ReleaseAllVoices();
            for (IPolyStreamStartPoint* start : m_listeners.polyStartPoints)
                start->ReleaseVoices();
        }
        m_notifyingCompile = true;
        // One running offset for every end point: each section gets its own slots in
        // the one voice-block layout, so a voice block can carry every section's state.
        int dataSize = kPolyDataSizeStart;
        for (CInstStreamPolyToMonoBase* endPoint : m_polyToMonoEndPoints)
            PolyToMonoRequestDataSize(endPoint, id, &dataSize);
        m_notifyingCompile = false;
        output->Recompile();
        m_notifyingCompile = true;
        for (IPolyStreamStartPoint* start : m_listeners.polyStartPoints)
            start->OnPolyStreamsCompiled(id);
        m_notifyingCompile = false;
    }
    m_compiledOnce = true;
    // A box never opens under the engine lock: the audio thread would wait for it.
    if (!ReportDeferral::Active())
        output->ReportCodeOverflow();
}

void CSynth::NotifyPreCompileAndRecompile()
{
    {
        // The listeners reset state the audio thread works on (notes held, voices).
        EngineLockScope lock;
        for (IPreCompileListener* listener : m_listeners.preCompileListeners)
            listener->OnPreCompile();
    }
    Recompile(true);
}

void CSynth::NotifyListenersLocked(bool recompile, bool relinkWireless, bool refreshPresets)
{
    if (m_notifySuspended)
        return;
    {
        EngineLockScope lock;
        ReportDeferral deferral; // the recompile inside runs under this lock
        if (relinkWireless)
            for (CInstWirelessOut* output : m_wirelessOutputs)
                output->Relink();
        if (recompile)
            NotifyPreCompileAndRecompile();
        if (refreshPresets && m_viewedModule) {
            m_viewedModule->Refresh();
            RefreshPresetManagers();
        }
    }
    if (IAudioOutputProcessing* output = GetMainAudioOutput())
        output->ReportCodeOverflow();
}

void CSynth::RefreshPresetManagers()
{
    ++m_suspendCount;
    for (IPresetManager* manager : m_presetManagers)
        manager->ApplyProgramInputs(true);
    if (IsFLStudioRunMode()) {
        // The host's own run modes ask the top module for the storage of the parameters.
        IPresetManager* storage = m_topModule ? m_topModule->FindPresetStorage() : nullptr;
        if (m_topModule)
            m_topModule->SetPresetManager(storage);
        if (storage)
            storage->NumberParameters();
        if (m_hostCallback)
            m_hostCallback(m_hostCallbackData, kHostCallbackParametersChanged, nullptr);
    }
    --m_suspendCount;
}

void CSynth::SendRelinkToMainOutput(CallId id)
{
    if (!m_compiledOnce)
        return;
    if (CInst* component = GetMainOutputComponent())
        component->L2R_ReLink(id, 0);
}

// ---- Program changes ---------------------------------------------------------------------

void CSynth::BeginProgramChange(bool announce, bool pauseDevices, bool releaseVoices)
{
    {
        CSingleLock host(&m_hostMutex, TRUE);
        if (pauseDevices) {
            AudioDevicesPause(this);
            if (m_vstPlugin)
                m_vstPlugin->Mute();
            if (IsFLStudioRunMode() && m_hostCallback)
                m_hostCallback(m_hostCallbackData, kHostCallbackProgramChangeBegins, nullptr);
        }
    }
    {
        EngineLockScope lock;
        // Rendering reads the mute flag under the engine lock.
        if (pauseDevices)
            m_mute = true;
        if (m_programChangeDepth == 0)
            m_compileHoldIsProgramChanges = !m_compileSuspended;
        ++m_programChangeDepth;
        ++m_suspendCount;
        m_compileSuspended = true;
        m_notifySuspended = true;
        if (releaseVoices) {
            if (m_voices)
                m_voices->ReleaseAllVoices();
            for (IPolyStreamStartPoint* start : m_listeners.polyStartPoints)
                start->ReleaseVoices();
        }
    }
    if (!announce)
        ++m_silentProgramChanges;
}

void CSynth::EndProgramChange(bool announce, bool repaint, bool fullRecompile)
{
    bool outermost;
    {
        EngineLockScope lock;
        if (m_suspendCount > 0)
            --m_suspendCount;
        // Brackets nest: an inner end leaves the outer bracket suspended and muted. The
        // depth counts brackets only, so a caller that suspends repaints around a bracket
        // does not keep the engine muted after it.
        if (m_programChangeDepth > 0)
            --m_programChangeDepth;
        outermost = m_programChangeDepth == 0;
        if (outermost) {
            // A hold that was there before the bracket (a schematic load) is its owner's
            // to clear.
            if (m_compileHoldIsProgramChanges)
                m_compileSuspended = false;
            m_notifySuspended = false;
            m_mute = false;
        }
    }
    if (!announce) {
        if (m_silentProgramChanges > 0)
            --m_silentProgramChanges;
    } else {
        if (outermost) {
            if (fullRecompile) {
                NotifyPreCompileAndRecompile();
            } else {
                const CallId id = NextCallId();
                {
                    EngineLockScope lock;
                    for (CInstStreamPolyToMonoBase* endPoint : m_polyToMonoEndPoints)
                        PolyToMonoReLink(endPoint, id);
                }
                // The main output takes the lock itself and reports after releasing it.
                SendRelinkToMainOutput(id);
            }
            if (repaint && m_view && m_suspendCount == 0) {
                if (IsWindowThread()) {
                    CSingleLock gui(&m_guiMutex, TRUE);
                    ViewRedrawAfterProgramChange(this);
                } else {
                    RecordWholeViewRepaint(); // the host's or the audio thread: timer 101 repaints
                }
            }
        }
        if (m_vstPlugin)
            m_vstPlugin->ProgramChanged();
    }
    CSingleLock host(&m_hostMutex, TRUE);
    AudioDevicesResume(this);
    if (m_vstPlugin)
        m_vstPlugin->Unmute();
    if (IsFLStudioRunMode() && m_hostCallback)
        m_hostCallback(m_hostCallbackData, kHostCallbackProgramChangeEnds, nullptr);
}

void CSynth::ClearProgramChangeCompileHold()
{
    if (m_programChangeDepth == 1 && m_compileHoldIsProgramChanges)
        m_compileSuspended = false;
}

// ---- DSP reset -------------------------------------------------------------------------------

bool CSynth::ResetDspState()
{
    if (m_registry->m_dspResetDone)
        return false;
    {
        EngineLockScope lock;
        m_registry->UpdateRegisteredComponents();
        if (m_voices)
            m_voices->ReleaseAllVoices();
        for (IPolyStreamStartPoint* start : m_listeners.polyStartPoints)
            start->ReleaseVoices();
        if (IAudioOutputProcessing* output = GetMainAudioOutput()) {
            const CallId id = NextCallId();
            output->BindInputs(id);
            output->RunInitCode();
        }
    }
    m_registry->m_dspResetDone = true;
    return true;
}

void CSynth::ResetVoiceAllocFlag()
{
    m_registry->m_dspResetDone = false;
}

// ---- Sample rate --------------------------------------------------------------------------------

bool CSynth::SetSampleRate(float rate, bool force)
{
    if (!force && rate == m_sampleRate)
        return false;
    const float old = m_sampleRate;
    m_sampleRate = rate;
    bool result = true;
    if (AudioDeviceState(this) != 0 && !AudioDeviceSwitchRate(this, rate)) {
        m_sampleRate = old;
        result = false;
    }
    for (ISampleRateListener* listener : m_listeners.sampleRateListeners)
        listener->OnSampleRateChanged();
    return result;
}

bool CSynth::RefreshSampleRate(bool force)
{
    float rate = AudioDeviceState(this) != 0 ? AudioDeviceSampleRate(this) : m_sampleRate;
    if (rate == 0.0f)
        rate = kDefaultSampleRate;
    return SetSampleRate(rate, force);
}

// ---- Notifications of the stream end points ----------------------------------------------

void CSynth::NotifyStreamEndPointsCompiled(CallId id, CompileTarget* target, int section,
                                           CodeBuffer* buffer, int* codeLength)
{
    for (IStreamEndPoint* endPoint : m_listeners.streamEndPoints)
        endPoint->CompileEndPoint(id, target, section, buffer, codeLength);
}

void CSynth::NotifyStreamEndPointsRecompiling(CallId id, int* nextOffset)
{
    for (IStreamEndPoint* endPoint : m_listeners.streamEndPoints)
        endPoint->AllocateEndPointOffsets(id, nextOffset);
}

void CSynth::NotifyStreamEndPointsBound(CallId id, CSoundProcess* process)
{
    for (IStreamEndPoint* endPoint : m_listeners.streamEndPoints)
        endPoint->InitEndPointData(id, process);
}

void CSynth::NotifyMainSoundProcessChanged()
{
    for (IMainSoundProcessListener* listener : m_listeners.mainSoundProcessListeners)
        listener->OnMainSoundProcessChanged();
}
