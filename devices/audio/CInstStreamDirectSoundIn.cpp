/*
 * Feeds captured DirectSound input to the compiled code through a ring of floats. ReceiveSamples
 * converts each 16-bit block into the start of m_ring and rewinds m_counter, and the code reads
 * both through addresses bound in the constructor. Selecting a row records it and has the engine's
 * audio paths open the stream, which is shared with the DirectSound output. The engine's
 * DirectSound input slot is set and cleared under the engine lock.
 */
#include "devices/audio/CInstStreamDirectSoundIn.h"

#include "catalogue/StringResources.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "devices/code/DeviceInputCodeTexts.h"
#include "devices/audio/DirectSoundLayer.h"
#include "devices/code/FieldAddress.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

// A mask wraps correctly just for a power of two, so a new ring size has to be one, and both
// constants must change together.
static_assert(CInstStreamDirectSoundIn::kRingFloats == device_code::kDirectSoundRingFloats,
              "the code text masks the counter to the ring");

CInstStreamDirectSoundIn::CInstStreamDirectSoundIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                   int16_t y)
    : CInstAudioDeviceSelector(typeId, synth, parent, x, y), m_ring(size_t(kRingFloats), 0.0f)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    // Fills the shown names and the device ids side by side, so that a selected row can be turned
    // into its id.
    DSoundListInputDevices(m_options, m_deviceIds);
    m_code.Load("CInstStreamDirectSoundIn", device_code::DirectSoundInputCodeText(kAsmBuildTarget));
    if (CCodeImage* image = m_code.Image()) {
        image->BindExternal("p_counter", FieldAddress(&m_counter));
        // The code keeps this raw address, so m_ring must not be resized or reassigned after
        // construction; a reallocation would leave the code reading freed memory.
        image->BindExternal("p_buffer", FieldAddress(m_ring.data()));
    }
    {
        EngineLockScope lock;
        engine->SetDSoundIn(this);
    }
    if (IAudioDevicePaths* paths = Paths())
        paths->NotifyAudioDevicesChanged();
}

CInstStreamDirectSoundIn::~CInstStreamDirectSoundIn()
{
    if (IEngineServices* engine = Engine()) {
        EngineLockScope lock;
        engine->ClearDSoundIn(this);
    }
}

CString CInstStreamDirectSoundIn::GetTypeName()
{
    return LoadStringResource(21255);
}

CString CInstStreamDirectSoundIn::GetTypeDescription()
{
    return LoadStringResource(21256);
}

// ---- The engine's DirectSound path -----------------------------------------------------------

int CInstStreamDirectSoundIn::GetSelectedDeviceId() const
{
    return SelectedId(m_deviceIds);
}

void CInstStreamDirectSoundIn::CloseDevice()
{
    // Overwrites in place, which keeps the bound address valid, and silences what the code would
    // otherwise still read.
    if (ClearSelection())
        std::fill(m_ring.begin(), m_ring.end(), 0.0f);
}

void CInstStreamDirectSoundIn::ReceiveSamples(const int16_t* samples, int frames)
{
    // Rewound even for a null block, which leaves the ring's contents as they are.
    m_counter = 0;
    if (!samples)
        return;
    // Two floats per frame: 480 frames fill 960 entries. Clamping before doubling turns a negative
    // count into 0 and keeps a huge one from overflowing.
    const int count = 2 * std::clamp(frames, 0, kMaxFrames);
    // Full scale 32767 becomes 1.0, while -32768 comes out a hair below -1.0, so the code must not
    // count on a strict -1 to 1 range.
    for (int i = 0; i < count; ++i)
        m_ring[size_t(i)] = float(samples[i]) / 32767.0f;
}

// ---- The selector ----------------------------------------------------------------------------

void CInstStreamDirectSoundIn::SelectOption(int row, bool byUser)
{
    IEngineServices* engine = Engine();
    if (!engine || !IsRowInList(row))
        return;
    // OpenDirectSound is given no device, so the selection has to be in place before it is called.
    CInstAudioDeviceSelector::SelectOption(row, byUser);
    IAudioDevicePaths* paths = Paths();
    if (paths)
        paths->OpenDirectSound();
    engine->NotifyListenersLocked(true, false, false);
    if (paths)
        paths->RefreshSampleRate();
    InvalidateOptions();
}

void CInstStreamDirectSoundIn::DeselectOption(int row)
{
    // Another row than the selected one leaves the selection and the stream alone.
    if (!IsRowInList(row) || row != GetSelectedIndex())
        return;
    // Cleared before the close, the reverse of the ASIO input's order: closing the DirectSound
    // side may reopen what is still selected.
    CInstAudioDeviceSelector::DeselectOption(row);
    if (IAudioDevicePaths* paths = Paths()) {
        paths->CloseDirectSound(false);
        paths->RefreshSampleRate();
    }
    InvalidateOptions();
}

int CInstStreamDirectSoundIn::GetRequiredRows()
{
    return RowsBeside(GetOutputCount(), 0);
}

// ---- CInst -------------------------------------------------------------------------------------

void CInstStreamDirectSoundIn::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The false leaves the stream closed while loading; Register opens it for a stored selection.
    LoadSelection(ar, fileVersion, false);
}

void CInstStreamDirectSoundIn::Register()
{
    CInstAudioDeviceSelector::Register();
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    {
        EngineLockScope lock;
        engine->SetDSoundIn(this);
    }
    if (IAudioDevicePaths* paths = Paths()) {
        // True for a selection on the DirectSound side, so the stream is opened again with this
        // input now in its slot.
        if (paths->IsDirectSoundSelected())
            paths->OpenDirectSound();
        paths->NotifyAudioDevicesChanged();
        paths->RefreshSampleRate();
    }
}

void CInstStreamDirectSoundIn::Unregister()
{
    IEngineServices* engine = Engine();
    // If another component has taken the slot, the stream and the slot are left to it.
    if (engine && engine->GetDSoundIn() == this) {
        {
            // Forgotten first, so the close finds nothing of this component to reopen.
            EngineLockScope lock;
            engine->ClearDSoundIn(this);
        }
        const IDirectSoundOutputEndPoint* out = engine->GetDSoundOut();
        IAudioDevicePaths* paths = Paths();
        // The output shares the stream. An output with a device selected keeps it running; a
        // missing one, or one at -1, lets it close.
        if (paths && (!out || out->GetSelectedDeviceId() == -1))
            paths->CloseDirectSound(false);
        AfterLeaving(true);
    }
    // Done whether or not the slot was this component's, since the code's data belongs to the
    // component itself.
    m_code.ForgetData();
    CInstAudioDeviceSelector::Unregister();
}

// ---- The compile walks -------------------------------------------------------------------------

void CInstStreamDirectSoundIn::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    // Each output gets an offset of its own in m_outOffsets, rather than a fixed step from one
    // array as in the ASIO input.
    m_code.AllocateOutputsFirst(id, nextOffset, GetOutputCount(), m_outOffsets);
}

int CInstStreamDirectSoundIn::R2L_GetOffset(CallId, int16_t output)
{
    // Before the first allocation the list is empty, so any output gives 0.
    if (output < 0 || size_t(output) >= m_outOffsets.size())
        return 0;
    return m_outOffsets[size_t(output)];
}

void CInstStreamDirectSoundIn::R2L_Compile(CallId id, CompileTarget*, int section, CodeBuffer* buffer,
                                           int* codeLength, int16_t)
{
    m_code.Compile(id, section, buffer, codeLength);
}

void CInstStreamDirectSoundIn::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    SetSoundProcess(process);
    m_code.InitData(id, process);
}
