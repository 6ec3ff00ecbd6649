/*
 * Runs the ASIO playback end point: a list with one selectable driver and an input connector for
 * each channel. Selecting a row opens the driver, refreshes the inputs and has the audio code
 * rebuilt. Compile then turns each input into a pointer into the sound process's data,
 * WriteOutputSample copies through those pointers into the channel buffers, and CopyOutputBuffers
 * hands the buffers out. The engine's pointer to this end point and the set of inputs change under
 * the engine lock, because compiling and the sample loop read them.
 */
#include "devices/CInstStreamAsioOut.h"

#include "base/RunMode.h"
#include "catalogue/StringResources.h"
#include "devices/AsioDriverHost.h"
#include "devices/CInstStreamAsioIn.h"
#include "devices/DeviceOutputEndPoint.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/synth/EngineLock.h"

#include <algorithm>

namespace {

// The channel inputs stand on the face's left edge.
constexpr int16_t kInputColumn = -1;

bool IsHostRunMode()
{
    const int mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}

} // namespace

CInstStreamAsioOut::CInstStreamAsioOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceSelector(typeId, synth, parent, x, y), m_channels(this, m_inputs, kInputColumn)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    m_options = AsioGetDriverNames();
    {
        // RefreshChannels takes the same lock again inside this scope, so the lock has to allow
        // nested use by one thread.
        EngineLockScope lock;
        engine->SetAsioOut(this);
        RefreshChannels();
        IAudioDevicePaths* paths = Paths();
        // If ASIO is already in use, its current driver is adopted as the selected row without
        // being opened again.
        if (paths && paths->IsAsioSelected()) {
            SetOptionSelected(AsioGetCurrentDriver());
            RefreshChannels();
        }
    }
    // Sent after the scope above has ended, so this constructor doesn't hold the lock while
    // listeners run.
    if (IAudioDevicePaths* paths = Paths())
        paths->NotifyAudioDevicesChanged();
}

CInstStreamAsioOut::~CInstStreamAsioOut()
{
    // Held to the end of the destructor body, so others that take the lock don't see the engine's
    // pointer cleared but the code not yet released.
    EngineLockScope lock;
    if (IEngineServices* engine = Engine())
        engine->ClearAsioOut(this);
    ReleaseCode();
}

CString CInstStreamAsioOut::GetTypeName()
{
    return LoadStringResource(21251);
}

CString CInstStreamAsioOut::GetTypeDescription()
{
    return LoadStringResource(21252);
}

// ---- The engine's ASIO path ----------------------------------------------------------------

void CInstStreamAsioOut::SetDriverIndex(int index)
{
    // Records a driver chosen elsewhere; unlike SelectOption, this method makes no request to open
    // it.
    SetOptionSelected(index);
    RefreshChannels();
    InvalidateOptions();
}

void CInstStreamAsioOut::CloseDevice()
{
    ClearSelection();
}

void CInstStreamAsioOut::CopyOutputBuffers(float* const* outputs, int channelCount, int frames) const
{
    m_buffers.CopyOut(outputs, channelCount, frames);
}

void CInstStreamAsioOut::RefreshChannels()
{
    EngineLockScope lock; // the compile walks and the sample loop read the inputs
    m_channels.Refresh(AsioGetOutputChannelCount(), AsioGetOutputChannelName);
}

void CInstStreamAsioOut::RefreshIfSelected()
{
    // With no driver selected the inputs stay as they are, so those LoadBin created for stored
    // links are not replaced by a driver's count.
    if (GetSelectedIndex() != -1)
        RefreshChannels();
}

// ---- The selector ----------------------------------------------------------------------------

void CInstStreamAsioOut::SelectOption(int row, bool byUser)
{
    IEngineServices* engine = Engine();
    // In a host run mode, or for a row outside the list, nothing is selected or opened; the
    // listing trigger below is still sent.
    if (engine && !IsHostRunMode() && IsRowInList(row)) {
        // The order matters. The row is recorded first because OpenAsio is told to take its index
        // from this output. The channels are refreshed after the open, and the rebuild comes after
        // that so that it compiles the new set of inputs.
        CInstAudioDeviceSelector::SelectOption(row, byUser);
        IAudioDevicePaths* paths = Paths();
        if (paths)
            paths->OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
        RefreshChannels();
        engine->NotifyListenersLocked(true, false, false);
        if (paths)
            paths->RefreshSampleRate();
        InvalidateOptions();
    }
    device_output::SendListingTrigger(*this, NextTriggerId());
}

void CInstStreamAsioOut::DeselectOption(int row)
{
    if (IsRowInList(row)) {
        if (IAudioDevicePaths* paths = Paths()) {
            // The driver is closed while the row is still recorded; the base class drops the row
            // afterwards.
            paths->CloseAsio(true);
            paths->ResetCpuMeter();
            paths->RefreshSampleRate();
        }
        CInstAudioDeviceSelector::DeselectOption(row);
        InvalidateOptions();
    }
    device_output::SendListingTrigger(*this, NextTriggerId());
}

int CInstStreamAsioOut::GetRequiredRows()
{
    return RowsBeside(GetInputCount(), 2);
}

// ---- IAudioOutputProcessing ------------------------------------------------------------------

void CInstStreamAsioOut::Compile(CallId id)
{
    IAudioOutputProcessing::Compile(id);
    // Cleared before the early return: without a sound process, pointers from the last compile
    // would still lead WriteOutputSample into the former data block.
    m_channelPointers.fill(nullptr);
    CSoundProcess* process = IAudioOutputProcessing::GetSoundProcess();
    if (!process)
        return;
    // The limit keeps the channel number inside the pointer array, however many inputs there are.
    const int inputs = std::min(GetInputCount(), kAsioMaxChannelConnectors);
    for (int16_t c = 0; c < inputs; ++c) {
        CConnectorIn* input = GetInputConnector(c);
        // A template input is skipped, so its pointer stays null and its channel is not written.
        if (input->GetType() == ctTemplate)
            continue;
        // In a data block of 1000 bytes the last accepted offset is 996, where the four bytes of
        // the float end exactly with the block.
        const int offset = input->R2L_GetOffset(id);
        // A pointer outside the data block must never be read: no offset, no value.
        if (offset >= 0 && offset <= process->GetDataSize() - int(sizeof(float)))
            m_channelPointers[size_t(c)] = reinterpret_cast<const float*>(process->GetData() + offset);
    }
}

void CInstStreamAsioOut::Recompile()
{
    // Emptied before the rebuild, so samples of the former code are not played again.
    m_buffers.Zero();
    IAudioOutputProcessing::Recompile();
    if (IEngineServices* engine = Engine())
        device_output::SendListingTrigger(*this, engine->GetCallId());
}

void CInstStreamAsioOut::WriteOutputSample(int index, int)
{
    // An index outside the buffer is dropped, as the write below has no check of its own.
    if (index < 0 || index >= AsioChannelBuffers::kFrames)
        return;
    const int inputs = std::min(GetInputCount(), kAsioMaxChannelConnectors);
    for (int c = 0; c < inputs; ++c) {
        // A null pointer leaves the channel untouched, so after Recompile an unconnected channel
        // stays silent.
        if (const float* value = m_channelPointers[size_t(c)])
            m_buffers.Channel(c)[index] = *value;
    }
}

// ---- CInst -------------------------------------------------------------------------------------

void CInstStreamAsioOut::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The selection is taken as stored: the driver opens when the component joins the
    // running schematic, after its stored links have found their inputs.
    LoadSelection(ar, fileVersion, false);
    EngineLockScope lock;
    // The inputs are created from the saved count, since the stored links need them before any
    // driver has been opened.
    m_channels.GrowTo(ReadAsioChannelCount(ar));
}

void CInstStreamAsioOut::SaveBin(CArchive& ar)
{
    CInstAudioDeviceSelector::SaveBin(ar);
    // Written after the base class's data; LoadBin must read the two in the same order.
    ar << INT(GetInputCount());
}

void CInstStreamAsioOut::OnAttach()
{
    // Refreshed before relinking, so the relink meets the current set of inputs.
    RefreshIfSelected();
    if (GetSynth())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstStreamAsioOut::UpdateInputProperties(int16_t input)
{
    CInstAudioDeviceSelector::UpdateInputProperties(input);
    RefreshIfSelected();
}

void CInstStreamAsioOut::Register()
{
    CInstAudioDeviceSelector::Register();
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    {
        // Covers only the change of the engine's pointer; the driver is opened below, after this
        // scope has ended.
        EngineLockScope lock;
        engine->SetAsioOut(this);
    }
    IAudioDevicePaths* paths = Paths();
    if (paths && paths->IsAsioSelected()) {
        paths->OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
        paths->RefreshSampleRate();
    }
    if (paths)
        paths->NotifyAudioDevicesChanged();
    // Comes last, so the audio code is rebuilt once the driver is open and the sample rate
    // refreshed.
    engine->NotifyListenersLocked(true, false, false);
}

void CInstStreamAsioOut::Unregister()
{
    IEngineServices* engine = Engine();
    // Another output may have taken this place in the engine since. Then the driver and the
    // pointer belong to that one and are left alone.
    if (engine && engine->GetAsioOut() == this) {
        IAudioDevicePaths* paths = Paths();
        const CInstStreamAsioIn* in = engine->GetAsioIn();
        // Input and output share one driver, so it stays open while the ASIO input still has a row
        // selected.
        if (paths && (!in || in->GetSelectedIndex() == -1))
            paths->CloseAsio(false);
        {
            EngineLockScope lock;
            engine->ClearAsioOut(this);
        }
        if (paths) {
            paths->ResetCpuMeter();
            paths->RefreshSampleRate();
            paths->NotifyAudioDevicesChanged();
        }
    }
    // The base class leaves last, because the steps above still need the engine.
    CInstAudioDeviceSelector::Unregister();
}

void CInstStreamAsioOut::L2R_ReLink(CallId id, int16_t)
{
    // The id of the last relink is kept apart from m_reLinkAllId, so the two kinds of call don't
    // overwrite each other's.
    device_output::ReLink(*this, *this, GetSelectedIndex() != -1, id, &m_lastRelinkId);
}

void CInstStreamAsioOut::L2R_ReLinkAll(CallId id, int16_t)
{
    device_output::AnnounceMonoInputs(*this, id, &m_reLinkAllId);
}

CString CInstStreamAsioOut::R2L_GetString(CallId id, int16_t)
{
    return device_output::Listing(*this, *this, GetSelectedIndex() != -1, id);
}
