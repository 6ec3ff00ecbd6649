/*
 * Brings the ASIO driver's input samples into the schematic. The driver's block arrives through
 * CopyInputBuffers in m_buffers, and the compiled code reads it there through addresses bound in
 * the constructor, so no call is made per sample. A selection runs the other way: the row is
 * recorded, the engine's audio paths open the driver, and the outputs are then matched to its
 * channels. The engine reaches the component through one ASIO input slot, which Register fills and
 * Unregister empties if it still holds this component.
 */
#include "devices/audio/CInstStreamAsioIn.h"

#include "catalogue/StringResources.h"
#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/code/DeviceInputCodeTexts.h"
#include "devices/code/FieldAddress.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

namespace {

// Four lanes of one 4-byte float each, so neighbouring outputs lie 16 bytes apart in "outs".
constexpr int kOutputSlotBytes = 16;
// The channel connectors' column before the face is sized; SetSize moves them.
constexpr int16_t kFirstOutputColumn = 12;

static_assert(AsioChannelBuffers::kChannels == device_code::kAsioChannels &&
                  AsioChannelBuffers::kFrames == device_code::kAsioChannelFrames,
              "the code text steps from channel to channel by one channel buffer");

} // namespace

// Without an engine the constructor stops early: the driver list stays unfilled and no code is
// loaded, but the object can still be destroyed.
CInstStreamAsioIn::CInstStreamAsioIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceSelector(typeId, synth, parent, x, y), m_channels(this, m_outputs, kFirstOutputColumn)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    m_options = AsioGetDriverNames();
    m_code.Load("CInstStreamAsioIn", device_code::AsioInputCodeText(kAsmBuildTarget));
    if (CCodeImage* image = m_code.Image()) {
        // Addresses are bound, not values, so the code sees each new counter, block length and
        // byte size without another bind. These members must therefore stay where they are while
        // the code can run.
        image->BindExternal("p_counter", FieldAddress(m_buffers.ReadCounter()));
        image->BindExternal("p_bufferSize", FieldAddress(m_buffers.BlockLength()));
        image->BindExternal("p_buffer", FieldAddress(m_buffers.Channel(0)));
        image->BindExternal("p_outputsByteSize", FieldAddress(&m_outputsByteSize));
    }
    {
        // The join may reach RefreshChannels, which takes the engine lock again, so this relies on
        // a lock its holder can re-enter. The devices-changed notice waits until the scope has
        // ended.
        EngineLockScope lock;
        JoinEngineSlot();
    }
    if (IAudioDevicePaths* paths = Paths())
        paths->NotifyAudioDevicesChanged();
}

CInstStreamAsioIn::~CInstStreamAsioIn()
{
    if (IEngineServices* engine = Engine()) {
        EngineLockScope lock;
        engine->ClearAsioIn(this);
    }
}

CString CInstStreamAsioIn::GetTypeName()
{
    return LoadStringResource(21248);
}

CString CInstStreamAsioIn::GetTypeDescription()
{
    return LoadStringResource(21249);
}

// Uses Engine() unchecked and takes no lock for the slot itself: the caller must have tested the
// engine and must hold the lock.
void CInstStreamAsioIn::JoinEngineSlot()
{
    Engine()->SetAsioIn(this);
    IAudioDevicePaths* paths = Paths();
    // A driver may already be in use through the output end point. Its row is adopted here without
    // opening it a second time.
    if (paths && paths->IsAsioSelected())
        SetDriverIndex(AsioGetCurrentDriver());
}

// ---- The engine's ASIO path ----------------------------------------------------------------

void CInstStreamAsioIn::SetDriverIndex(int index)
{
    SetOptionSelected(index);
    RefreshChannels();
    InvalidateOptions();
}

void CInstStreamAsioIn::CloseDevice()
{
    // The compiled code can go on reading the buffers after the driver has gone; zeroing them
    // keeps the last block from being heard again.
    if (ClearSelection())
        m_buffers.Zero();
}

void CInstStreamAsioIn::CopyInputBuffers(const float* const* inputs, int frames, int channelCount)
{
    m_buffers.CopyIn(inputs, frames, channelCount);
}

void CInstStreamAsioIn::RefreshChannels()
{
    EngineLockScope lock; // the compile walks read the outputs
    m_channels.Refresh(AsioGetInputChannelCount(), AsioGetInputChannelName);
    // Computed after Refresh because that can change the output count. Eight outputs give 128
    // bytes, and the cap of 32 holds it at 512, the most that R2L_GetOffset hands out.
    m_outputsByteSize = kOutputSlotBytes * std::min(GetOutputCount(), kAsioMaxChannelConnectors);
}

void CInstStreamAsioIn::RefreshIfSelected()
{
    // With nothing selected (-1) the outputs stay as LoadBin made them; a refresh with no driver
    // open would ask for zero channels.
    if (GetSelectedIndex() != -1)
        RefreshChannels();
}

// ---- The selector ----------------------------------------------------------------------------

void CInstStreamAsioIn::SelectOption(int row, bool byUser)
{
    IEngineServices* engine = Engine();
    if (!engine || !IsRowInList(row))
        return;
    // The row is recorded before the open, because OpenAsio is told to take its driver index from
    // the input end point.
    CInstAudioDeviceSelector::SelectOption(row, byUser);
    IAudioDevicePaths* paths = Paths();
    if (paths)
        paths->OpenAsio(IAudioDevicePaths::AsioIndexFrom::Input);
    // The channel count and names are those of the open driver, so this has to follow OpenAsio.
    RefreshChannels();
    engine->NotifyListenersLocked(true, false, false);
    if (paths)
        paths->RefreshSampleRate();
    InvalidateOptions();
}

void CInstStreamAsioIn::DeselectOption(int row)
{
    // Another row than the selected one leaves both the selection and the driver as
    // they are: clearing the selection alone would leave a driver open that nothing
    // shows as selected.
    if (!IsRowInList(row) || row != GetSelectedIndex())
        return;
    if (Engine()) {
        if (IAudioDevicePaths* paths = Paths()) {
            paths->CloseAsio(true);
            paths->RefreshSampleRate();
        }
    }
    CInstAudioDeviceSelector::DeselectOption(row);
    InvalidateOptions();
}

int CInstStreamAsioIn::GetRequiredRows()
{
    return RowsBeside(GetOutputCount(), 2);
}

// ---- CInst -------------------------------------------------------------------------------------

void CInstStreamAsioIn::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The selection is taken as stored: the driver opens when the component joins the
    // running schematic, after its stored links have found their outputs.
    LoadSelection(ar, fileVersion, false);
    // The count follows the selector's fields in the archive, so LoadSelection must have consumed
    // those first; SaveBin writes in the same order.
    m_channels.GrowTo(ReadAsioChannelCount(ar));
    m_outputsByteSize = kOutputSlotBytes * std::min(GetOutputCount(), kAsioMaxChannelConnectors);
}

void CInstStreamAsioIn::SaveBin(CArchive& ar)
{
    CInstAudioDeviceSelector::SaveBin(ar);
    ar << INT(GetOutputCount());
}

void CInstStreamAsioIn::OnAttach()
{
    CInstAudioDeviceSelector::OnAttach();
    RefreshIfSelected();
}

void CInstStreamAsioIn::UpdateOutputProperties(int16_t output)
{
    CInstAudioDeviceSelector::UpdateOutputProperties(output);
    // An output beyond the driver's channels is kept only for its link, so the match is made again
    // whenever the output's properties are updated.
    RefreshIfSelected();
}

void CInstStreamAsioIn::Register()
{
    CInstAudioDeviceSelector::Register();
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    engine->SetAsioIn(this);
    if (IAudioDevicePaths* paths = Paths()) {
        // LoadBin leaves the driver closed, so a stored selection takes effect here.
        if (paths->IsAsioSelected())
            paths->OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
        paths->NotifyAudioDevicesChanged();
        paths->RefreshSampleRate();
    }
}

void CInstStreamAsioIn::Unregister()
{
    IEngineServices* engine = Engine();
    // Another component may have taken the slot since. In that case the driver and the slot are
    // its concern, and just the local clean-up below runs.
    if (engine && engine->GetAsioIn() == this) {
        IAudioDevicePaths* paths = Paths();
        const IAsioOutputEndPoint* out = engine->GetAsioOut();
        // Input and output share one driver. With driver 2 still selected on the output it stays
        // open; with no output, or one at -1, nobody else needs it and it closes.
        if (paths && (!out || out->SelectedDriver() == -1))
            paths->CloseAsio(false);
        {
            EngineLockScope lock;
            engine->ClearAsioIn(this);
        }
        AfterLeaving(false);
    }
    m_code.ForgetData();
    CInstAudioDeviceSelector::Unregister();
}

// ---- The compile walks -------------------------------------------------------------------------

void CInstStreamAsioIn::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    // A negative result brings no new offset, so the one from an earlier call stands.
    const int outs = m_code.AllocateAll(id, nextOffset, "outs");
    if (outs >= 0)
        m_outsOffset = outs;
}

int CInstStreamAsioIn::R2L_GetOffset(CallId, int16_t output)
{
    // With "outs" at 256, output 3 lies at 256 + 16 * 3 = 304. The bound matches the cap used for
    // m_outputsByteSize.
    if (output < 0 || output >= kAsioMaxChannelConnectors)
        return 0;
    return m_outsOffset + kOutputSlotBytes * output;
}

void CInstStreamAsioIn::R2L_Compile(CallId id, CompileTarget*, int section, CodeBuffer* buffer, int* codeLength,
                                    int16_t)
{
    m_code.Compile(id, section, buffer, codeLength);
}

void CInstStreamAsioIn::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    SetSoundProcess(process);
    m_code.InitData(id, process);
}

void CInstStreamAsioIn::PressPanelButton()
{
    ShowAsioControlPanel();
}
