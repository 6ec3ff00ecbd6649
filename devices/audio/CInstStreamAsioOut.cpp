/*
 * Runs as the schematic's ASIO output: Compile collects the address of each input's value, the
 * sample loop copies those values into m_buffers, and CopyOutputBuffers hands the finished block
 * to the engine. Samples get there either one by one through WriteOutputSample or as a run of
 * copies planned by PlanOutputRun, and both must store the same thing. The inputs and channel
 * pointers are read by the render side, so code that changes the inputs holds the engine lock.
 * Selection, loading and registration mirror the ASIO input, with which it shares one driver.
 */
#include "devices/audio/CInstStreamAsioOut.h"

#include "catalogue/StringResources.h"
#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

namespace {

// The channel inputs stand on the face's left edge.
constexpr int16_t kInputColumn = -1;

} // namespace

// The member m_channels works directly on the base's m_inputs, so the inputs it adds or removes
// are the component's own connectors.
CInstStreamAsioOut::CInstStreamAsioOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceOutput(typeId, synth, parent, x, y), m_channels(this, m_inputs, kInputColumn)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    m_options = AsioGetDriverNames();
    {
        // RefreshChannels takes the engine lock again inside this scope, which relies on the lock
        // being re-entrant.
        EngineLockScope lock;
        engine->SetAsioOut(this);
        RefreshChannels();
        IAudioDevicePaths* paths = Paths();
        if (paths && paths->IsAsioSelected()) {
            SetOptionSelected(AsioGetCurrentDriver());
            // The first refresh ran before a row was selected; this one matches the inputs again
            // once the current driver's row is set.
            RefreshChannels();
        }
    }
    if (IAudioDevicePaths* paths = Paths())
        paths->NotifyAudioDevicesChanged();
}

CInstStreamAsioOut::~CInstStreamAsioOut()
{
    // The lock is taken before the slot is cleared, so a thread that holds it cannot lose the end
    // point midway.
    EngineLockScope lock;
    if (IEngineServices* engine = Engine())
        engine->ClearAsioOut(this);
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
    // Callers need not hold the lock, though the constructor does.
    EngineLockScope lock; // the compile walks and the sample loop read the inputs
    m_channels.Refresh(AsioGetOutputChannelCount(), AsioGetOutputChannelName);
}

void CInstStreamAsioOut::RefreshIfSelected()
{
    if (GetSelectedIndex() != -1)
        RefreshChannels();
}

// ---- The selector ----------------------------------------------------------------------------

void CInstStreamAsioOut::SelectOption(int row, bool byUser)
{
    IEngineServices* engine = Engine();
    // A refused start or a bad row skips the whole block and leaves selection and driver alone,
    // yet still reaches the trigger at the end.
    if (engine && !RefusesDeviceStart() && IsRowInList(row)) {
        CInstAudioDeviceOutput::SelectOption(row, byUser);
        IAudioDevicePaths* paths = Paths();
        if (paths)
            paths->OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
        // Follows the open, since the channel count comes from the driver just opened.
        RefreshChannels();
        engine->NotifyListenersLocked(true, false, false);
        if (paths)
            paths->RefreshSampleRate();
        InvalidateOptions();
    }
    SendListingTrigger(NextTriggerId());
}

void CInstStreamAsioOut::DeselectOption(int row)
{
    if (IsRowInList(row)) {
        if (IAudioDevicePaths* paths = Paths()) {
            paths->CloseAsio(true);
            paths->ResetCpuMeter();
            paths->RefreshSampleRate();
        }
        CInstAudioDeviceOutput::DeselectOption(row);
        InvalidateOptions();
    }
    SendListingTrigger(NextTriggerId());
}

int CInstStreamAsioOut::GetRequiredRows()
{
    return RowsBeside(GetInputCount(), 2);
}

// ---- IAudioOutputProcessing ------------------------------------------------------------------

void CInstStreamAsioOut::Compile(CallId id)
{
    IAudioOutputProcessing::Compile(id);
    // Must follow the base compile, which settles where the values lie. Both sample paths read
    // through these pointers, so leaving them unbound would have them read the places of an
    // earlier compile.
    BindChannelPointers(id, m_channelPointers);
}

void CInstStreamAsioOut::Recompile()
{
    // A channel whose pointer is null is skipped when samples are written. Without this, an input
    // unlinked before the recompile would repeat its last block endlessly.
    m_buffers.Zero();
    IAudioOutputProcessing::Recompile();
    if (IEngineServices* engine = Engine())
        SendListingTrigger(engine->GetCallId());
}

bool CInstStreamAsioOut::PlanOutputRun(int first, int count, int, OutputRunPlan& plan)
{
    // Subtracting from kFrames avoids the overflow that first + count could run into. If kFrames
    // were 1024, a run from 1000 could hold 24 samples but not 25.
    if (first < 0 || count > AsioChannelBuffers::kFrames - first)
        return false;
    const int inputs = std::min(GetInputCount(), kAsioMaxChannelConnectors);
    for (int c = 0; c < inputs; ++c) {
        const float* value = m_channelPointers[size_t(c)];
        // Null channels add nothing to the plan, just as WriteOutputSample passes over them. A
        // channel the plan cannot take makes the whole run fail.
        if (value && !plan.AddChannel(value, m_buffers.Channel(c) + first))
            return false;
    }
    return true;
}

void CInstStreamAsioOut::WriteOutputSample(int index, int)
{
    // An index outside the channel buffer is dropped, since a write there would land in other
    // memory.
    if (index < 0 || index >= AsioChannelBuffers::kFrames)
        return;
    const int inputs = std::min(GetInputCount(), kAsioMaxChannelConnectors);
    for (int c = 0; c < inputs; ++c) {
        // The pointer leads to the first float of the input's value, which is lane 0; the other
        // three lanes are not heard.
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
    // Growing the inputs changes the list that the sample loop walks, hence the lock.
    EngineLockScope lock;
    m_channels.GrowTo(ReadAsioChannelCount(ar));
}

void CInstStreamAsioOut::SaveBin(CArchive& ar)
{
    CInstAudioDeviceOutput::SaveBin(ar);
    ar << INT(GetInputCount());
}

void CInstStreamAsioOut::OnAttach()
{
    RefreshIfSelected();
    CInstAudioDeviceOutput::OnAttach();
}

void CInstStreamAsioOut::UpdateInputProperties(int16_t input)
{
    CInstAudioDeviceOutput::UpdateInputProperties(input);
    RefreshIfSelected();
}

void CInstStreamAsioOut::Register()
{
    CInstAudioDeviceOutput::Register();
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    {
        // The slot is filled before OpenAsio, which takes its driver index from the output end
        // point, and the lock is released before the driver opens.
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
    // Sent even when no ASIO driver is selected, because the output end point itself has changed.
    engine->NotifyListenersLocked(true, false, false);
}

void CInstStreamAsioOut::Unregister()
{
    IEngineServices* engine = Engine();
    // When a later output holds the slot, this one must neither close that output's driver nor
    // clear its entry.
    if (engine && engine->GetAsioOut() == this) {
        IAudioDevicePaths* paths = Paths();
        const IAsioInputEndPoint* in = engine->GetAsioIn();
        // The mirror of the input's test: an input with a selected driver keeps it open, while a
        // missing input or one at -1 lets it close.
        if (paths && (!in || in->SelectedDriver() == -1))
            paths->CloseAsio(false);
        {
            EngineLockScope lock;
            engine->ClearAsioOut(this);
        }
        AfterLeaving(true);
    }
    CInstAudioDeviceOutput::Unregister();
}


void CInstStreamAsioOut::PressPanelButton()
{
    ShowAsioControlPanel();
    // A driver's panel may change its setup: the output opens the driver again.
    if (IAudioDevicePaths* paths = Paths()) {
        // The reopening takes its driver from the output's selection, so it depends on this close
        // leaving that selection in place.
        paths->CloseAsio(false);
        paths->OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
    }
}
