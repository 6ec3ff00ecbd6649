/*
 * Moves the process between no device, DirectSound and ASIO, and renders the blocks of the device
 * that runs. An open first closes what runs, then sets this engine as the layer's client, opens
 * the device and writes the state last. A close clears client and state under the engine lock and
 * stops the device after releasing it. The callbacks check lock, state and client before they
 * touch the engine, so a half-opened or half-closed device gets silence. State and client live in
 * the shared layers, so the paths ask there who drives instead of remembering it.
 */
#include "engine/synth/CAudioDevicePaths.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/sound/IAudioDeviceLayers.h"
#include "engine/sound/IBufferedInput.h"
#include "engine/sound/IStreamEndPoint.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/DeferredMessageBoxes.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int kMaxAsioChannels = 32;

// A null channel table and null channels in it are skipped. The caller must pass a frame count
// that is not negative, since it is added to the channel pointer.
void SilenceChannels(float* const* outputs, int channels, int frames)
{
    for (int c = 0; c < channels && outputs; ++c)
        if (outputs[c])
            std::fill(outputs[c], outputs[c] + frames, 0.0f);
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

CAudioDevicePaths::CAudioDevicePaths(CSynth& synth, IAudioDeviceLayers& layers) : m_synth(synth), m_layers(layers) {}

CAudioDevicePaths::~CAudioDevicePaths()
{
    // Runs again harmlessly when the engine has already called it: the first call removed this
    // object as client, so the second finds nothing to close.
    OnSynthDestroyed();
}

bool CAudioDevicePaths::DevicesAllowed()
{
    const int mode = GetRunMode();
    return mode == kRunModeEditor || mode == kRunModeExecutable || GetDeviceSwitch() != 0;
}

// With no client, or one of another class, this object is returned. A running state that no engine
// drives can then still be closed, through this engine's own CloseAsio.
CAudioDevicePaths& CAudioDevicePaths::AsioDriver()
{
    auto* driver = dynamic_cast<CAudioDevicePaths*>(m_layers.AsioClient());
    return driver ? *driver : *this;
}

CAudioDevicePaths& CAudioDevicePaths::DirectSoundDriver()
{
    auto* driver = dynamic_cast<CAudioDevicePaths*>(m_layers.DirectSoundClient());
    return driver ? *driver : *this;
}

bool CAudioDevicePaths::DrivesAsio() const
{
    // Compares addresses only: true from the moment StartAsioLocked sets the client, which is
    // before the state says the driver runs. The callbacks therefore test both.
    return m_layers.AsioClient() == this;
}

bool CAudioDevicePaths::DrivesDirectSound() const
{
    return m_layers.DirectSoundClient() == this;
}

int CAudioDevicePaths::DeviceState() const
{
    return m_layers.DeviceState();
}

void CAudioDevicePaths::ClearFaultAndReport()
{
    ClearAsmFaultRecord();
    m_synth.ClearCrashReport();
}

// The callers in these paths hold the engine lock here, and the live listener list is walked, not
// a copy.
void CAudioDevicePaths::TellStateChanged()
{
    for (IAudioDeviceListener* listener : m_synth.GetListeners().audioDeviceListeners)
        listener->OnAudioStateChanged();
}

// ---- ASIO ---------------------------------------------------------------------------------------

void CAudioDevicePaths::OpenAsio(AsioIndexFrom from)
{
    if (!DevicesAllowed() || m_synth.IsClosing() || (!m_synth.GetAsioIn() && !m_synth.GetAsioOut()))
        return;
    ClearFaultAndReport();
    // Each case leaves the process without a running device before the start below. Closing
    // DirectSound also deselects its end points, as only one kind of device runs at a time, while
    // closing ASIO keeps the selection, because the start reads the driver index from it. These
    // calls come before the lock is taken here, so a device is not stopped while this method holds
    // it.
    switch (DeviceState()) {
    case kNoDevice:
        m_synth.Recompile(true);
        break;
    case kDirectSoundRunning:
        DirectSoundDriver().CloseDirectSound(true);
        break;
    case kAsioRunning:
        AsioDriver().CloseAsio(false);
        break;
    }
    // A failed open's box goes to the UI thread once the lock is released.
    const DeferredMessageBoxes boxes;
    // Declared after the boxes, so it is destroyed first and the lock is free when they go. The
    // state is read again below because it may have changed before the lock was taken.
    EngineLockScope lock;
    if (DeviceState() == kNoDevice)
        StartAsioLocked(from);
    // An input alone does not mark the scheduler as running on audio; that needs an output end
    // point, whose block call drives it.
    if (DeviceState() == kAsioRunning && DrivesAsio() && m_synth.GetAsioOut())
        m_synth.GetScheduler()->SetAudioRunning(true);
}

// Opens the driver that one end point selects and copies its index to the other, so input and
// output share one driver. With Input asked for and driver 2 selected there, the output is set to
// 2 as well. A request for Input without an input end point falls back to the output's selection;
// a negative index means that nothing is selected and nothing opens.
void CAudioDevicePaths::StartAsioLocked(AsioIndexFrom from)
{
    IAsioInputEndPoint* in = m_synth.GetAsioIn();
    IAsioOutputEndPoint* out = m_synth.GetAsioOut();
    const bool fromInput = from == AsioIndexFrom::Input && in;
    if (!fromInput && !out)
        return;
    const int index = fromInput ? in->SelectedDriver() : out->SelectedDriver();
    if (index < 0)
        return;
    // Silent until the state says the driver runs: the callback checks it under the lock.
    m_layers.SetAsioClient(this, in, out);
    // Reached when either the open or the start fails. The client goes first, so the layer no
    // longer points at this engine while the driver closes, and the state was never set.
    if (!m_layers.OpenAsioDriver(index) || !m_layers.StartAsio()) {
        m_layers.SetAsioClient(nullptr, nullptr, nullptr);
        m_layers.CloseAsioDriver();
        return;
    }
    m_layers.SetDeviceState(kAsioRunning);
    if (fromInput && out)
        out->SetDriverIndex(index);
    else if (!fromInput && in)
        in->SetDriverIndex(index);
    TellStateChanged();
}

// An engine that does not drive ASIO still gets its end points deselected on request, its
// listeners told and its scheduler marked as stopped; only the layer is left alone, as another
// engine may be using it.
void CAudioDevicePaths::CloseAsio(bool deselect)
{
    if (!DevicesAllowed())
        return;
    bool driving = false;
    {
        // The host mutex is taken before the engine lock. Code that needs both must keep this
        // order, or two threads could each wait for the lock the other holds.
        CSingleLock host(&m_synth.m_hostMutex, TRUE);
        EngineLockScope lock;
        // A state no engine drives any more (its engine went without closing) closes too.
        driving = DrivesAsio() || (!m_layers.AsioClient() && DeviceState() == kAsioRunning);
        if (driving) {
            m_layers.SetAsioClient(nullptr, nullptr, nullptr);
            // The state covers both kinds of device, so it is reset only when it says ASIO.
            if (DeviceState() == kAsioRunning)
                m_layers.SetDeviceState(kNoDevice);
        }
        if (deselect) {
            if (IAsioInputEndPoint* in = m_synth.GetAsioIn())
                in->CloseDevice();
            if (IAsioOutputEndPoint* out = m_synth.GetAsioOut())
                out->CloseDevice();
        }
        TellStateChanged();
        m_synth.GetScheduler()->SetAudioRunning(false);
    }
    // Stopping waits for a callback under way, which never waits on the lock.
    if (driving)
        m_layers.CloseAsioDriver();
}

// The output decides alone when there is one: with an output at -1 and an input at 0 the result is
// false. The input counts only without an output.
bool CAudioDevicePaths::IsAsioSelected()
{
    if (IAsioOutputEndPoint* out = m_synth.GetAsioOut())
        return out->SelectedDriver() >= 0;
    IAsioInputEndPoint* in = m_synth.GetAsioIn();
    return in && in->SelectedDriver() >= 0;
}

// The previous engine closes without deselecting, so its choice is still there when its own window
// takes the focus again. Its close must come before the open, which then finds no device and
// starts the driver for this engine.
void CAudioDevicePaths::TakeAsio()
{
    IAudioDeviceClient* active = m_layers.AsioClient();
    if (active == this)
        return;
    if (auto* previous = dynamic_cast<CAudioDevicePaths*>(active))
        previous->CloseAsio(false);
    OpenAsio(m_synth.GetAsioIn() ? AsioIndexFrom::Input : AsioIndexFrom::Output);
    FollowStartedAsioOutput();
}

void CAudioDevicePaths::FollowStartedAsioOutput()
{
    // As for DirectSound, the open's compile ran while no device did. A driver first
    // started here gets what a selection by the user gives it after its open: the
    // output's channels follow the driver, its code compiles and the engine takes the
    // driver's rate. An engine whose code already runs is left as it is.
    IAsioOutputEndPoint* out = m_synth.GetAsioOut();
    // Null unless a device runs and this engine's matching output has a selection. The DrivesAsio
    // test below then rules out a driver that still belongs to another engine.
    IAudioOutputProcessing* output = MainOutput(DeviceState());
    if (!out || !output || !DrivesAsio() || output->IsCompiled())
        return;
    // Sets the index it already has, for the effect of the call. The compile request comes next
    // and the rate last.
    out->SetDriverIndex(out->SelectedDriver());
    m_synth.NotifyListenersLocked(true, false, false);
    RefreshSampleRate();
}

// ---- DirectSound ----------------------------------------------------------------------------------

void CAudioDevicePaths::OpenDirectSound()
{
    if (!DevicesAllowed() || m_synth.IsClosing() || (!m_synth.GetDSoundIn() && !m_synth.GetDSoundOut()))
        return;
    ClearFaultAndReport();
    // Closing ASIO deselects it here, the mirror of OpenAsio. A stream driven by another engine is
    // only stopped, which keeps that engine's selection and does not restart it.
    switch (DeviceState()) {
    case kNoDevice:
        m_synth.Recompile(true);
        break;
    case kAsioRunning:
        AsioDriver().CloseAsio(true);
        break;
    case kDirectSoundRunning:
        if (DrivesDirectSound()) {
            // CloseDirectSound(false) stops the stream and starts it again by itself, so returning
            // here avoids a second start.
            CloseDirectSound(false); // a restart
            return;
        }
        DirectSoundDriver().StopDirectSound();
        break;
    }
    StartDirectSound();
}

// Either direction is enough to open the stream; the one without an end point or a selection is
// passed as -1. Listeners are told even when nothing opened, so they also learn of a stop made
// just before.
void CAudioDevicePaths::StartDirectSound()
{
    const DeferredMessageBoxes boxes; // as for ASIO
    EngineLockScope lock;
    if (DeviceState() == kNoDevice && !m_synth.IsClosing()) {
        IDirectSoundInputEndPoint* in = m_synth.GetDSoundIn();
        IDirectSoundOutputEndPoint* out = m_synth.GetDSoundOut();
        const int i = in ? in->GetSelectedDeviceId() : -1;
        const int o = out ? out->GetSelectedDeviceId() : -1;
        if (i >= 0 || o >= 0) {
            // Silent until the state says the stream runs: the callback checks it.
            m_layers.SetDirectSoundClient(this);
            if (m_layers.OpenDirectSound(o, i, int(m_synth.GetSampleRate())))
                m_layers.SetDeviceState(kDirectSoundRunning);
            else
                m_layers.SetDirectSoundClient(nullptr);
        }
    }
    TellStateChanged();
    // A stream opened for input only, say input 0 and output -1, runs without marking the
    // scheduler as running on audio, since RenderDirectSoundBlock then plays silence and never
    // calls the scheduler.
    if (DeviceState() == kDirectSoundRunning && DrivesDirectSound() && m_synth.GetDSoundOut() &&
        m_synth.GetDSoundOut()->GetSelectedDeviceId() >= 0)
        m_synth.GetScheduler()->SetAudioRunning(true);
}

// The scheduler is marked as stopped even when another engine drives the stream; the stream itself
// closes only for its driver or when no engine is left as client. Listeners are not told here:
// CloseDirectSound and StartDirectSound do that.
void CAudioDevicePaths::StopDirectSound()
{
    bool driving = false;
    {
        EngineLockScope lock;
        m_synth.GetScheduler()->SetAudioRunning(false);
        driving = DrivesDirectSound() || (!m_layers.DirectSoundClient() && DeviceState() == kDirectSoundRunning);
        if (driving) {
            m_layers.SetDirectSoundClient(nullptr);
            if (DeviceState() == kDirectSoundRunning)
                m_layers.SetDeviceState(kNoDevice);
        }
    }
    if (driving)
        m_layers.CloseDirectSound();
}

void CAudioDevicePaths::CloseDirectSound(bool deselect)
{
    if (!DevicesAllowed())
        return;
    StopDirectSound();
    if (deselect) {
        // Taken anew, because StopDirectSound has released the lock to stop the stream.
        EngineLockScope lock;
        if (IDirectSoundInputEndPoint* in = m_synth.GetDSoundIn())
            in->CloseDevice();
        if (IDirectSoundOutputEndPoint* out = m_synth.GetDSoundOut())
            out->CloseDevice();
        TellStateChanged();
    } else {
        StartDirectSound(); // a restart for what remains selected
    }
}

bool CAudioDevicePaths::IsDirectSoundSelected()
{
    if (IDirectSoundOutputEndPoint* out = m_synth.GetDSoundOut())
        return out->GetSelectedDeviceId() >= 0;
    IDirectSoundInputEndPoint* in = m_synth.GetDSoundIn();
    return in && in->GetSelectedDeviceId() >= 0;
}

// Unlike TakeAsio, this tests the selection before it opens. The previous engine's stream is
// stopped even when this engine has nothing selected, so the process may end up with no device.
void CAudioDevicePaths::TakeDirectSound()
{
    IAudioDeviceClient* active = m_layers.DirectSoundClient();
    if (active == this)
        return;
    if (auto* previous = dynamic_cast<CAudioDevicePaths*>(active))
        previous->StopDirectSound();
    if (IsDirectSoundSelected()) {
        OpenDirectSound();
        CompileStartedDirectSoundOutput();
    }
}

void CAudioDevicePaths::CompileStartedDirectSoundOutput()
{
    // The open's compile ran while no device did, so it had no output to compile: an
    // engine whose stream first starts here (a loaded executable's window taking the
    // focus) would play silence until something else recompiled it.
    IAudioOutputProcessing* output = MainOutput(DeviceState());
    // IsCompiled keeps a focus change from recompiling an engine whose code already exists.
    if (output && DrivesDirectSound() && !output->IsCompiled())
        m_synth.NotifyListenersLocked(true, false, false);
}

// ---- The rest of the engine -------------------------------------------------------------------

void CAudioDevicePaths::RefreshSampleRate()
{
    m_synth.RefreshSampleRate(false);
}

void CAudioDevicePaths::ResetCpuMeter()
{
    m_synth.GetCpuMeter().Reset();
}

void CAudioDevicePaths::NotifyAudioDevicesChanged()
{
    for (IAudioDeviceListener* listener : m_synth.GetListeners().audioDeviceListeners)
        listener->OnAudioDevicesChanged();
}

// The state is the caller's argument and need not be the current one. Whether this engine drives
// the device is not tested, so callers that care ask separately.
IAudioOutputProcessing* CAudioDevicePaths::MainOutput(int deviceState) const
{
    if (deviceState == kAsioRunning) {
        IAsioOutputEndPoint* out = m_synth.GetAsioOut();
        return out && out->SelectedDriver() >= 0 ? out->Processing() : nullptr;
    }
    if (deviceState == kDirectSoundRunning) {
        IDirectSoundOutputEndPoint* out = m_synth.GetDSoundOut();
        return out && out->GetSelectedDeviceId() >= 0 ? out->Processing() : nullptr;
    }
    return nullptr;
}

// Neither the client nor the state is changed here, so Resume can carry on with the same device
// and needs no new open.
void CAudioDevicePaths::Pause()
{
    if (!DevicesAllowed())
        return;
    m_layers.PauseDirectSound();
    m_layers.StopAsio();
}

void CAudioDevicePaths::Resume()
{
    if (!DevicesAllowed())
        return;
    m_layers.ResumeDirectSound();
    m_layers.RestartAsio();
}

// ASIO changes rate in place, whichever engine drives it. DirectSound is reopened instead, and
// success is read from the state afterwards, because CloseDirectSound returns nothing. Without a
// device, or with another engine's stream, there is nothing to switch and the result is true.
bool CAudioDevicePaths::SwitchRate(float rate)
{
    if (DeviceState() == kAsioRunning)
        return m_layers.SetAsioSampleRate(int(rate));
    if (DeviceState() == kDirectSoundRunning && DrivesDirectSound()) {
        CloseDirectSound(false); // opens again at the engine's new rate
        return DeviceState() == kDirectSoundRunning;
    }
    return true;
}

float CAudioDevicePaths::DeviceRate() const
{
    switch (DeviceState()) {
    case kAsioRunning:
        return m_layers.AsioSampleRate();
    case kDirectSoundRunning:
        return float(m_layers.DirectSoundSampleRate());
    default:
        return 0.0f;
    }
}

// Does not ask DevicesAllowed: a device that still has this object as client must let go of it in
// any run mode, or it would call back into a destroyed object.
void CAudioDevicePaths::OnSynthDestroyed()
{
    bool asio = false;
    bool directSound = false;
    {
        // The two answers are kept in locals because the clients are cleared here, and DrivesAsio
        // and DrivesDirectSound would be false after this scope.
        EngineLockScope lock;
        asio = DrivesAsio();
        directSound = DrivesDirectSound();
        if (asio)
            m_layers.SetAsioClient(nullptr, nullptr, nullptr);
        if (directSound)
            m_layers.SetDirectSoundClient(nullptr);
        if ((asio && DeviceState() == kAsioRunning) || (directSound && DeviceState() == kDirectSoundRunning))
            m_layers.SetDeviceState(kNoDevice);
    }
    if (asio)
        m_layers.CloseAsioDriver();
    if (directSound)
        m_layers.CloseDirectSound();
}

// ---- The blocks ----------------------------------------------------------------------------------

void CAudioDevicePaths::AddToCpuMeter(double busySeconds, int frames)
{
    // The second value is the time the block lasts: 480 frames at 48000 give 0.01 s, so 0.005 busy
    // seconds are half of it. The test keeps a rate of 0 from dividing.
    const float rate = m_synth.GetSampleRate();
    if (rate > 0.0f)
        m_synth.GetCpuMeter().Add(float(busySeconds), float(frames) / rate);
}

void CAudioDevicePaths::AsioProcessBlock(float* const* inputs, float* const* outputs, int frames, int inputChannels,
                                         int outputChannels)
{
    const auto start = std::chrono::steady_clock::now();
    // Held until the method returns, so the end points and listener lists taken below stay valid
    // for the whole block.
    const EngineTryLockScope lock;
    // The layer's end points only while they are still the engine's: an end point leaves
    // the engine's slot under the lock before it goes.
    IAsioOutputEndPoint* out =
        lock.Locked() && DeviceState() == kAsioRunning && DrivesAsio() ? m_layers.ActiveAsioOut() : nullptr;
    if (!out || out != m_synth.GetAsioOut() || frames <= 0) {
        // A negative frame count becomes 0, since std::fill needs an end that does not lie before
        // its start.
        SilenceChannels(outputs, outputChannels, std::max(frames, 0));
        return;
    }
    // The order matters: buffered inputs learn the block length first, the driver's input is
    // copied next, and only then does the engine's code run, so it sees this block's input. The
    // end points follow once the output is done.
    for (IBufferedInput* input : m_synth.GetListeners().bufferedInputs)
        input->OnBlockStart(frames);
    IAsioInputEndPoint* in = m_layers.ActiveAsioIn();
    if (in && in == m_synth.GetAsioIn() && inputs)
        in->CopyInputBuffers(inputs, frames, std::min(inputChannels, kMaxAsioChannels));
    m_synth.GetScheduler()->RunAsioBlock(out, outputs, frames, outputChannels);
    for (IStreamEndPoint* endPoint : m_synth.GetListeners().streamEndPoints)
        endPoint->OnBlockEnd(frames);
    AddToCpuMeter(SecondsSince(start), frames);
}

// Muting and a missing selection are handled like a failed lock: the buffer is zeroed, and neither
// the buffered inputs, the scheduler nor the end points see the block.
void CAudioDevicePaths::RenderDirectSoundBlock(int16_t* samples, int frames)
{
    if (!samples || frames <= 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    const EngineTryLockScope lock;
    IDirectSoundOutputEndPoint* out =
        lock.Locked() && DeviceState() == kDirectSoundRunning && DrivesDirectSound() ? m_synth.GetDSoundOut() : nullptr;
    if (!out || out->GetSelectedDeviceId() < 0 || m_synth.IsMuted()) {
        // Two 16-bit samples a frame: 480 frames clear 1920 bytes.
        std::memset(samples, 0, sizeof(int16_t) * 2 * size_t(frames));
        return;
    }
    for (IBufferedInput* input : m_synth.GetListeners().bufferedInputs)
        input->OnBlockStart(frames);
    m_synth.GetScheduler()->RunDirectSoundBlock(out, samples, frames);
    for (IStreamEndPoint* endPoint : m_synth.GetListeners().streamEndPoints)
        endPoint->OnBlockEnd(frames);
    AddToCpuMeter(SecondsSince(start), frames);
}

// Input that arrives while another thread holds the engine lock is dropped, not queued, so the
// device's thread never waits here.
void CAudioDevicePaths::PassDirectSoundInput(const int16_t* samples, int frames)
{
    if (!samples || frames <= 0)
        return;
    const EngineTryLockScope lock;
    if (!lock.Locked() || DeviceState() != kDirectSoundRunning || !DrivesDirectSound())
        return;
    IDirectSoundInputEndPoint* in = m_synth.GetDSoundIn();
    if (in && in->GetSelectedDeviceId() >= 0)
        in->ReceiveSamples(samples, frames);
}
