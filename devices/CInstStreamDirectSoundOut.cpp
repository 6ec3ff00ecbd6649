/*
 * Feeds the engine's DirectSound stream from the component's audio inputs and lets the user choose
 * the output device. Compile finds where each input's value lies in the data block of the compiled
 * code, WriteOutputSample copies those values into a float buffer one frame at a time, and
 * FillSamples turns that buffer into 16-bit samples. Selecting or deselecting a row opens or
 * closes the stream through the engine's device paths. The engine keeps a pointer to the
 * component, which is set and cleared under the engine lock.
 */
#include "devices/CInstStreamDirectSoundOut.h"

#include "base/RunMode.h"
#include "catalogue/StringResources.h"
#include "catalogue/types/ConnectorType.h"
#include "devices/CInstStreamDirectSoundIn.h"
#include "devices/DeviceOutputEndPoint.h"
#include "devices/DirectSoundLayer.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/synth/EngineLock.h"

#include <algorithm>
#include <cmath>

namespace {

// Both FL Studio modes count as hosted; SelectOption then leaves the selection and the stream as
// they are.
bool IsHostRunMode()
{
    const int mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}

// × 32767 toward zero wraps in 16 bits beyond ±1: held there instead.
int16_t ToSample(float value)
{
    // NaN fails every comparison, so clamp would hand it on, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // 0.5 becomes 16383.5 and is cut to 16383; -1 becomes -32767, so -32768 is never produced.
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return int16_t(scaled);
}

} // namespace

CInstStreamDirectSoundOut::CInstStreamDirectSoundOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                     int16_t y)
    : CInstAudioDeviceSelector(typeId, synth, parent, x, y), m_samples(size_t(kChannels) * kMaxFrames, 0.0f)
{
    // Without an engine the device list stays empty and no sound process is made.
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    DSoundListOutputDevices(m_options, m_deviceIds);
    {
        // One lock covers both steps, so no other holder of it finds the component set in the
        // engine before its sound process has been created.
        EngineLockScope lock;
        engine->SetDSoundOut(this);
        CreateSoundProcess(kFirstDataSize);
    }
    if (IAudioDevicePaths* paths = Paths())
        paths->NotifyAudioDevicesChanged();
}

CInstStreamDirectSoundOut::~CInstStreamDirectSoundOut()
{
    // Held to the end of the destructor, so the engine forgets the component and the code is
    // released in one step for other holders of the lock.
    EngineLockScope lock;
    if (IEngineServices* engine = Engine())
        engine->ClearDSoundOut(this);
    ReleaseCode();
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
    // Translates the selected row into the device id listed at the same position; no selection, or
    // a row past the ids, gives -1.
    const int row = GetSelectedIndex();
    return row >= 0 && row < int(m_deviceIds.size()) ? m_deviceIds[size_t(row)] : -1;
}

void CInstStreamDirectSoundOut::CloseDevice()
{
    // Drops the selection without a call to the device paths, unlike DeselectOption, which also
    // closes the stream.
    ClearSelection();
}

void CInstStreamDirectSoundOut::FillSamples(int16_t* samples, int frames) const
{
    if (!samples)
        return;
    // The samples are interleaved by frame. A negative count writes nothing, and one above
    // kMaxFrames is cut to the size of m_samples.
    const int count = kChannels * std::clamp(frames, 0, kMaxFrames);
    for (int i = 0; i < count; ++i)
        samples[i] = ToSample(m_samples[size_t(i)]);
}

// ---- The selector ----------------------------------------------------------------------------

void CInstStreamDirectSoundOut::SelectOption(int row, bool byUser)
{
    IEngineServices* engine = Engine();
    // A refused row changes nothing, yet the listing trigger below is still sent.
    if (engine && !IsHostRunMode() && IsRowInList(row)) {
        // The base class takes the row before the stream is opened, so that the open can already
        // ask for the new device.
        CInstAudioDeviceSelector::SelectOption(row, byUser);
        IAudioDevicePaths* paths = Paths();
        if (paths)
            paths->OpenDirectSound();
        engine->NotifyListenersLocked(true, false, false);
        if (paths)
            paths->RefreshSampleRate();
        InvalidateOptions();
    }
    device_output::SendListingTrigger(*this, NextTriggerId());
}

void CInstStreamDirectSoundOut::DeselectOption(int row)
{
    // Another row than the selected one leaves the selection and the stream alone.
    if (IsRowInList(row) && row == GetSelectedIndex()) {
        // The selection goes before the stream is closed, the reverse of closing a device that
        // still counts as selected.
        CInstAudioDeviceSelector::DeselectOption(row);
        if (IAudioDevicePaths* paths = Paths()) {
            paths->CloseDirectSound(false);
            paths->ResetCpuMeter();
            paths->RefreshSampleRate();
        }
        InvalidateOptions();
    }
    device_output::SendListingTrigger(*this, NextTriggerId());
}

int CInstStreamDirectSoundOut::GetRequiredRows()
{
    return RowsBeside(GetInputCount(), 0);
}

// ---- IAudioOutputProcessing ------------------------------------------------------------------

void CInstStreamDirectSoundOut::Compile(CallId id)
{
    IAudioOutputProcessing::Compile(id);
    // Cleared before anything can return early: an input that gets no pointer below is written as
    // silence instead of being read through a pointer from the previous compile.
    m_channelPointers[0] = m_channelPointers[1] = nullptr;
    CSoundProcess* process = IAudioOutputProcessing::GetSoundProcess();
    if (!process)
        return;
    const int inputs = std::min(GetInputCount(), kChannels);
    for (int16_t c = 0; c < inputs; ++c) {
        CConnectorIn* input = GetInputConnector(c);
        // An untyped input carries no value to read, so its pointer stays null.
        if (input->GetType() == ctTemplate)
            continue;
        const int offset = input->R2L_GetOffset(id);
        // A pointer outside the data block must never be read: no offset, no value.
        if (offset >= 0 && offset <= process->GetDataSize() - int(sizeof(float)))
            m_channelPointers[c] = reinterpret_cast<const float*>(process->GetData() + offset);
    }
}

void CInstStreamDirectSoundOut::Recompile()
{
    IAudioOutputProcessing::Recompile();
    // The listing is announced under the engine's current call id, not a new one.
    if (IEngineServices* engine = Engine())
        device_output::SendListingTrigger(*this, engine->GetCallId());
}

void CInstStreamDirectSoundOut::WriteOutputSample(int index, int)
{
    // The index is a frame within the block. A frame outside the buffer is dropped, since the
    // write below has no other bound.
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

void CInstStreamDirectSoundOut::OnAttach()
{
    if (GetSynth())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstStreamDirectSoundOut::Register()
{
    // Sets the engine's pointer again, because Unregister clears it and the constructor runs only
    // once.
    CInstAudioDeviceSelector::Register();
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    {
        EngineLockScope lock;
        engine->SetDSoundOut(this);
    }
    IAudioDevicePaths* paths = Paths();
    // The stream is opened only when DirectSound is the selected path; listeners and the sample
    // rate are refreshed either way.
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
    // If another component has taken over as the engine's output, its stream must not be closed
    // from here.
    if (engine && engine->GetDSoundOut() == this) {
        {
            // Forgotten first, so the close finds nothing of this component to reopen.
            EngineLockScope lock;
            engine->ClearDSoundOut(this);
        }
        if (IAudioDevicePaths* paths = Paths()) {
            // An input component with a selected row still needs DirectSound, so the close is left
            // out for it.
            const CInstStreamDirectSoundIn* in = engine->GetDSoundIn();
            if (!in || in->GetSelectedIndex() == -1)
                paths->CloseDirectSound(false);
            paths->ResetCpuMeter();
            paths->RefreshSampleRate();
            paths->NotifyAudioDevicesChanged();
        }
    }
    CInstAudioDeviceSelector::Unregister();
}

void CInstStreamDirectSoundOut::L2R_ReLink(CallId id, int16_t)
{
    // This method and L2R_ReLinkAll keep their last ids in separate fields, so an id handled by
    // one is still new to the other.
    device_output::ReLink(*this, *this, GetSelectedIndex() != -1, id, &m_lastRelinkId);
}

void CInstStreamDirectSoundOut::L2R_ReLinkAll(CallId id, int16_t)
{
    device_output::AnnounceMonoInputs(*this, id, &m_reLinkAllId);
}

CString CInstStreamDirectSoundOut::R2L_GetString(CallId id, int16_t)
{
    return device_output::Listing(*this, *this, GetSelectedIndex() != -1, id);
}
