/*
 * Feeds the DirectSound stream from the schematic's left and right inputs. The compiled code
 * leaves each frame in m_samples, either through WriteOutputSample or through the copies set up by
 * PlanOutputRun, and FillSamples converts the block to 16 bits afterwards. The selector methods
 * update the selection, then have the device paths open or close the stream. The engine holds a
 * plain pointer to this component, so setting and clearing it happens under the engine lock.
 */
#include "devices/audio/CInstStreamDirectSoundOut.h"

#include "catalogue/StringResources.h"
#include "catalogue/types/ConnectorType.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/DirectSoundLayer.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>
#include <cmath>

namespace {

// × 32767 toward zero wraps in 16 bits beyond ±1: held there instead.
int16_t ToSample(float value)
{
    // std::clamp passes a NaN through, and converting one to an integer is undefined, so it must
    // be caught before the scaling.
    if (std::isnan(value))
        return 0;
    // The cast drops the fraction: 0.5 gives 16383.5 and so 16383. Input of -1 or below gives
    // -32767, so -32768 does not occur.
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return int16_t(scaled);
}

} // namespace

// m_samples gets its full 16384 floats before the engine learns of the component, so FillSamples
// has a whole buffer from the first call. Without an engine the device list stays empty and no
// sound process is made.
CInstStreamDirectSoundOut::CInstStreamDirectSoundOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                     int16_t y)
    : CInstAudioDeviceOutput(typeId, synth, parent, x, y), m_samples(size_t(kChannels) * kMaxFrames, 0.0f)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    DSoundListOutputDevices(m_options, m_deviceIds);
    {
        EngineLockScope lock;
        engine->SetDSoundOut(this);
        CreateSoundProcess(kFirstDataSize);
    }
    if (IAudioDevicePaths* paths = Paths())
        paths->NotifyAudioDevicesChanged();
}

CInstStreamDirectSoundOut::~CInstStreamDirectSoundOut()
{
    EngineLockScope lock;
    if (IEngineServices* engine = Engine())
        engine->ClearDSoundOut(this);
}

CString CInstStreamDirectSoundOut::GetTypeName()
{
    return LoadStringResource(21258);
}

CString CInstStreamDirectSoundOut::GetTypeDescription()
{
    return LoadStringResource(21259);
}

// ---- The engine's DirectSound path -----------------------------------------------------------

int CInstStreamDirectSoundOut::GetSelectedDeviceId() const
{
    return SelectedId(m_deviceIds);
}

void CInstStreamDirectSoundOut::CloseDevice()
{
    ClearSelection();
}

void CInstStreamDirectSoundOut::FillSamples(int16_t* samples, int frames) const
{
    if (!samples)
        return;
    // A request for 10000 frames is cut to 8192, and the caller's samples beyond those 16384
    // values stay untouched. A negative count writes nothing.
    const int count = kChannels * std::clamp(frames, 0, kMaxFrames);
    for (int i = 0; i < count; ++i)
        samples[i] = ToSample(m_samples[size_t(i)]);
}

// ---- The selector ----------------------------------------------------------------------------

void CInstStreamDirectSoundOut::SelectOption(int row, bool byUser)
{
    IEngineServices* engine = Engine();
    if (engine && !RefusesDeviceStart() && IsRowInList(row)) {
        // The selection is stored before the path opens the stream, so GetSelectedDeviceId already
        // answers for the new row.
        CInstAudioDeviceOutput::SelectOption(row, byUser);
        IAudioDevicePaths* paths = Paths();
        if (paths)
            paths->OpenDirectSound();
        engine->NotifyListenersLocked(true, false, false);
        if (paths)
            paths->RefreshSampleRate();
        InvalidateOptions();
    }
    SendListingTrigger(NextTriggerId());
}

void CInstStreamDirectSoundOut::DeselectOption(int row)
{
    // Another row than the selected one leaves the selection and the stream alone.
    if (IsRowInList(row) && row == GetSelectedIndex()) {
        CInstAudioDeviceOutput::DeselectOption(row);
        if (IAudioDevicePaths* paths = Paths()) {
            paths->CloseDirectSound(false);
            paths->ResetCpuMeter();
            paths->RefreshSampleRate();
        }
        InvalidateOptions();
    }
    SendListingTrigger(NextTriggerId());
}

int CInstStreamDirectSoundOut::GetRequiredRows()
{
    return RowsBeside(GetInputCount(), 0);
}

// ---- IAudioOutputProcessing ------------------------------------------------------------------

void CInstStreamDirectSoundOut::Compile(CallId id)
{
    IAudioOutputProcessing::Compile(id);
    BindChannelPointers(id, m_channelPointers);
}

void CInstStreamDirectSoundOut::Recompile()
{
    IAudioOutputProcessing::Recompile();
    if (IEngineServices* engine = Engine())
        SendListingTrigger(engine->GetCallId());
}

bool CInstStreamDirectSoundOut::PlanOutputRun(int first, int count, int, OutputRunPlan& plan)
{
    // A whole slot of zeros: a four-sample pass reads all four lanes of every source.
    alignas(16) static const float silence[4] = {};
    // Subtracting first instead of adding it to count avoids overflow. With first 8000 and count
    // 256, only 192 frames remain, so the run is declined and the plan left as it was.
    if (first < 0 || count > kMaxFrames - first)
        return false;
    // Both channels share one buffer, so each steps by 2 floats: a run from frame 10 writes left
    // from index 20 and right from index 21. WriteOutputSample uses the same layout.
    plan.stride = kChannels;
    for (int c = 0; c < kChannels; ++c) {
        const float* value = m_channelPointers[size_t(c)];
        plan.AddChannel(value ? value : silence, m_samples.data() + size_t(kChannels * first + c));
    }
    return true;
}

void CInstStreamDirectSoundOut::WriteOutputSample(int index, int)
{
    if (index < 0 || index >= kMaxFrames)
        return;
    for (int c = 0; c < kChannels; ++c)
        m_samples[size_t(kChannels * index + c)] = m_channelPointers[c] ? *m_channelPointers[c] : 0.0f;
}

// ---- CInst -------------------------------------------------------------------------------------

void CInstStreamDirectSoundOut::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadSelection(ar, fileVersion, false);
}

void CInstStreamDirectSoundOut::Register()
{
    CInstAudioDeviceOutput::Register();
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    {
        EngineLockScope lock;
        // Set again because Unregister clears it; a component that rejoins the engine does not
        // pass through the constructor. It precedes the open, so the engine already knows this end
        // point.
        engine->SetDSoundOut(this);
    }
    IAudioDevicePaths* paths = Paths();
    if (paths && paths->IsDirectSoundSelected())
        paths->OpenDirectSound();
    if (paths)
        paths->NotifyAudioDevicesChanged();
    engine->NotifyListenersLocked(true, false, false);
    if (paths)
        paths->RefreshSampleRate();
}

void CInstStreamDirectSoundOut::Unregister()
{
    IEngineServices* engine = Engine();
    // If another component has taken over as the output end point, the stream is left alone.
    if (engine && engine->GetDSoundOut() == this) {
        {
            // Forgotten first, so the close finds nothing of this component to reopen.
            EngineLockScope lock;
            engine->ClearDSoundOut(this);
        }
        const IDirectSoundInputEndPoint* in = engine->GetDSoundIn();
        IAudioDevicePaths* paths = Paths();
        // The capture component shares this stream. While it has a device selected, the stream
        // stays open without the playback side.
        if (paths && (!in || in->GetSelectedDeviceId() == -1))
            paths->CloseDirectSound(false);
        AfterLeaving(true);
    }
    CInstAudioDeviceOutput::Unregister();
}

