/*
 * Keeps one counted device list for the process and runs streams of 16-bit samples on it.
 * OpenStream checks the parameters, then OpenDevices works out the buffering and TryOpen goes
 * through the candidate devices until the back end accepts one. After StartStream, the back end's
 * thread enters OnPeriod, where a block FIFO fits its periods to the caller's block size. The list
 * is guarded by a lock, while the period callback looks only at an atomic live flag and so never
 * waits for it.
 */
#include "devices/audio/CDirectSound.h"

#include "devices/audio/RtAudioBackend.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

constexpr int kBytesPerSample = 2;
constexpr long long kMaxBufferBytes = 0x0FFFFFFF;

// Bytes per sample of a format code; 0 for an unknown code.
int FormatSize(int format)
{
    struct Size {
        int format;
        int bytes;
    };
    static constexpr Size kSizes[] = {{1, 4}, {2, 2}, {4, 4}, {8, 4}, {16, 3}, {32, 1}, {64, 1}};
    for (const Size& size : kSizes)
        if (size.format == format)
            return size.bytes;
    return 0;
}

struct DeviceList {
    // Recursive because the lock is taken again on the same thread: Enumerate runs under it and
    // calls Backend, which locks too.
    std::recursive_mutex lock;
    std::unique_ptr<IAudioBackend> backend;
    bool listed = false;
    int useCount = 0;
    std::vector<DirectSoundDevice> devices;
    int defaultInput = -1;
    int defaultOutput = -1;
};

DeviceList& List()
{
    static DeviceList* list = new DeviceList; // outlives every stream
    return *list;
}

// Playback devices come first, then capture devices, and an id is the position in this list. A
// device with 8 outputs and 2 inputs therefore appears twice, once with 2 output channels (the
// cap) and no inputs, once with 2 inputs and no outputs. The first device marked as default wins
// in each direction.
void Enumerate(DeviceList& list)
{
    list.devices.clear();
    list.defaultInput = list.defaultOutput = -1;
    const std::vector<AudioDeviceInfo> found = CDirectSound::Backend().Devices();
    for (const AudioDeviceInfo& device : found) {
        if (device.outputNames.empty())
            continue;
        if (device.defaultOutput && list.defaultOutput < 0)
            list.defaultOutput = int(list.devices.size());
        list.devices.push_back({device.name, 0, device.outputNames.size() >= 2 ? 2 : 1});
    }
    for (const AudioDeviceInfo& device : found) {
        if (device.inputNames.empty())
            continue;
        if (device.defaultInput && list.defaultInput < 0)
            list.defaultInput = int(list.devices.size());
        list.devices.push_back({device.name, int(device.inputNames.size()), 0});
    }
    // Set last, so that if the back end throws, the list still counts as unlisted and the next
    // query tries again.
    list.listed = true;
}

// The queries of the list take it on first use as Initialise does.
DeviceList& ListedList()
{
    DeviceList& list = List();
    if (!list.listed) {
        ++list.useCount;
        Enumerate(list);
    }
    return list;
}

} // namespace

// Clearing the listed flag makes the next use enumerate the new back end, which also resets the
// default ids.
void CDirectSound::SetBackend(std::unique_ptr<IAudioBackend> backend)
{
    DeviceList& list = List();
    std::lock_guard lock(list.lock);
    list.backend = std::move(backend);
    list.listed = false;
    list.useCount = 0;
    list.devices.clear();
}

IAudioBackend& CDirectSound::Backend()
{
    DeviceList& list = List();
    std::lock_guard lock(list.lock);
    if (!list.backend)
        list.backend = MakeRtAudioBackend(AudioSystem::PulseOrAlsa, "Corvane DirectSound");
    return *list.backend;
}

void CDirectSound::Initialise()
{
    DeviceList& list = List();
    std::lock_guard lock(list.lock);
    if (list.useCount++ == 0 && !list.listed)
        Enumerate(list);
}

void CDirectSound::Terminate()
{
    DeviceList& list = List();
    std::lock_guard lock(list.lock);
    if (list.useCount > 0 && --list.useCount == 0) {
        list.devices.clear();
        list.listed = false;
    }
}

int CDirectSound::UseCount()
{
    std::lock_guard lock(List().lock);
    return List().useCount;
}

int CDirectSound::GetDeviceCount()
{
    std::lock_guard lock(List().lock);
    return int(ListedList().devices.size());
}

// The pointer leads into the shared list and outlives the lock, so it must not be kept past a
// Terminate or SetBackend that clears the list.
const DirectSoundDevice* CDirectSound::GetDeviceInfo(int id)
{
    std::lock_guard lock(List().lock);
    DeviceList& list = ListedList();
    return id >= 0 && size_t(id) < list.devices.size() ? &list.devices[size_t(id)] : nullptr;
}

int CDirectSound::GetDefaultInputDevice()
{
    std::lock_guard lock(List().lock);
    return ListedList().defaultInput;
}

int CDirectSound::GetDefaultOutputDevice()
{
    std::lock_guard lock(List().lock);
    return ListedList().defaultOutput;
}

// Enough blocks to cover 120 ms, plus one, but at least 2 and at least what was requested. 1024
// frames at 44100 Hz last 23.2 ms, so 5 fit and the result is 6; 8192 frames last 186 ms, which
// gives 1 and is raised to 2.
int CDirectSound::BlockCount(int framesPerBlock, double sampleRate, int requested)
{
    const int blocks = int(120.0 / (framesPerBlock * 1000.0 / sampleRate)) + 1;
    return std::max({blocks, 2, requested});
}

// Parameters are checked before anything is opened, and the first failure decides the code
// returned. A negative device id means that direction is not used. The caller's place is written
// only on success, so a failed open leaves a stream already there untouched.
int CDirectSound::OpenStream(std::unique_ptr<CDirectSound>* place, const DirectSoundStreamParams& params)
{
    if (params.flags & ~3)
        return kDsBadFlags;
    if (!place)
        return kDsNoStream;
    if (params.inputDevice < 0 && params.outputDevice < 0)
        return kDsBadDevice;
    const int count = GetDeviceCount();
    if (params.inputDevice >= count || params.outputDevice >= count) {
        AfxMessageBox("CDirectSound::OpenStream> invalid device id", MB_OK | MB_ICONERROR);
        return kDsBadDevice;
    }
    if (params.inputChannels < 1 && params.outputChannels < 1)
        return kDsNoChannels;
    DirectSoundStreamParams checked = params;
    const struct {
        int device;
        int format;
        int* channels;
    } directions[] = {{params.inputDevice, params.inputFormat, &checked.inputChannels},
                      {params.outputDevice, params.outputFormat, &checked.outputChannels}};
    for (const auto& direction : directions) {
        // An unused direction loses its channel count, so it cannot enlarge the buffer computed in
        // OpenDevices.
        if (direction.device < 0) {
            *direction.channels = 0;
            continue;
        }
        if (FormatSize(direction.format) == 0)
            return kDsBadFormat;
        if (*direction.channels < 1)
            return kDsNoChannels;
    }
    if (!params.callback)
        return kDsNoCallback;
    if (params.sampleRate < 1000 || params.sampleRate > 200000)
        return kDsBadSampleRate;
    std::unique_ptr<CDirectSound> stream(new CDirectSound(checked));
    if (const int result = stream->OpenDevices(); result != kDsOk)
        return result;
    *place = std::move(stream);
    return kDsOk;
}

int CDirectSound::OpenDevices()
{
    const int channels = std::max(m_params.inputChannels, m_params.outputChannels);
    if (channels < 1)
        return kDsNoChannels;
    m_blocks = BlockCount(m_params.framesPerBlock, m_params.sampleRate, m_params.requestedBlocks);
    // Computed in 64 bits so that a huge request is refused by the limit below instead of
    // overflowing. 6 blocks of 1024 stereo frames make 24576 bytes.
    const long long bufferBytes =
        (long long)m_blocks * m_params.framesPerBlock * channels * kBytesPerSample;
    if (bufferBytes < 4)
        return kDsBufferTooSmall;
    if (bufferBytes > kMaxBufferBytes)
        return kDsBufferTooLarge;
    if (!TryOpen(m_params.outputDevice, m_params.inputDevice)) {
        AfxMessageBox("DirectSound Error : Couldn't open audio device", MB_OK | MB_ICONERROR);
        return kDsDeviceFailed;
    }
    return kDsOk;
}

// The devices asked for; failing that, another playback device with enough channels (from
// id 0 up), then another capture device (from the highest id down).
bool CDirectSound::TryOpen(int outputDevice, int inputDevice)
{
    const int count = GetDeviceCount();
    // At most one side differs from the request in each attempt. With playback ids 0 and 1,
    // capture ids 2 and 3, and 0 and 2 requested, the pairs are (0,2), (1,2), (0,3). Capture
    // devices have no output channels, so the channel test keeps them out of the playback
    // candidates, and the reverse.
    std::vector<std::pair<int, int>> attempts = {{outputDevice, inputDevice}};
    for (int id = 0; id < count && outputDevice >= 0; ++id)
        if (id != outputDevice && GetDeviceInfo(id)->maxOutputChannels >= m_params.outputChannels)
            attempts.emplace_back(id, inputDevice);
    for (int id = count - 1; id >= 0 && inputDevice >= 0; --id)
        if (id != inputDevice && GetDeviceInfo(id)->maxInputChannels >= m_params.inputChannels)
            attempts.emplace_back(outputDevice, id);
    for (const auto& [output, input] : attempts) {
        AudioStreamRequest request;
        request.outputDevice = output >= 0 ? GetDeviceInfo(output)->name : std::string();
        request.inputDevice = input >= 0 ? GetDeviceInfo(input)->name : std::string();
        request.outputChannels = m_params.outputChannels;
        request.inputChannels = m_params.inputChannels;
        request.sampleRate = int(std::lround(m_params.sampleRate));
        request.frames = m_params.framesPerBlock;
        request.bufferCount = m_blocks;
        request.format = AudioSampleFormat::Int16Interleaved;
        try {
            m_stream = Backend().Open(request, &CDirectSound::OnPeriod, this);
        } catch (const AudioBackendError&) {
            // A refusal only moves on to the next pair; OpenDevices shows one message when all
            // have failed.
            continue;
        }
        // The parameters now name the devices really opened, which may be the substitutes.
        m_params.outputDevice = output;
        m_params.inputDevice = input;
        const int maxPeriod = std::max({m_stream->Frames(), m_blocks * m_params.framesPerBlock, 1});
        // The FIFO is sized from the period the open stream reports, so it can only be made now.
        // OnPeriod cannot run before it exists, as the stream does not run until Start.
        m_fifo = std::make_unique<StereoBlockFifo>(m_params.framesPerBlock, maxPeriod, input >= 0, output >= 0);
        return true;
    }
    return false;
}

int CDirectSound::StartStream()
{
    if (!m_stream)
        return kDsNoStream;
    // The FIFO is emptied and the live flag raised before Start, because the first period may
    // arrive before Start returns and would otherwise be silent or meet old samples.
    m_fifo->Reset();
    m_live.store(true, std::memory_order_release);
    try {
        m_stream->Start();
    } catch (const AudioBackendError&) {
        m_live.store(false, std::memory_order_release);
        return kDsDeviceFailed;
    }
    m_running = true;
    return kDsOk;
}

int CDirectSound::StopStream()
{
    // The flag falls first, so periods that still arrive while Stop waits give silence and no
    // longer enter the user's callback. A second call finds m_running false and does nothing more.
    m_live.store(false, std::memory_order_release);
    if (m_stream && m_running)
        m_stream->Stop();
    m_running = false;
    return kDsOk;
}

int CDirectSound::CloseStream()
{
    StopStream();
    // Destroying the stream ends the callbacks; the destructor relies on this, since OnPeriod uses
    // this object as its context.
    m_stream.reset();
    return kDsOk;
}

CDirectSound::~CDirectSound()
{
    CloseStream();
}

// Runs on the back end's thread. The acquire load pairs with the store in StartStream, so a live
// stream is seen with its FIFO already reset. A stopped stream, or a period the FIFO does not
// complete, is answered with silence; a capture-only stream has no output to fill.
void CDirectSound::OnPeriod(void* output, const void* input, int frames, void* context)
{
    auto* stream = static_cast<CDirectSound*>(context);
    auto* out = static_cast<int16_t*>(output);
    const size_t bytes = sizeof(int16_t) * 2 * size_t(frames);
    if (!stream->m_live.load(std::memory_order_acquire) ||
        !stream->m_fifo->RunPeriod(static_cast<const int16_t*>(input), out, frames, stream->m_params.callback,
                                   stream->m_params.userData)) {
        if (out)
            std::memset(out, 0, bytes);
    }
}
