/*
 * Runs one ASIO-style driver for the whole process on top of an audio back end, by default JACK
 * through RtAudio. Opening a driver looks the device up, takes over its channels, period and rate,
 * and creates a stream; Start then lets the back end call OnPeriod, which moves samples between
 * the stream and the block client in slices. Control operations share one mutex, while the period
 * callback reads atomics and fields that stay fixed as long as the stream exists. The free
 * functions at the end forward to this single host.
 */
#include "devices/audio/AsioDriverHost.h"

#include "devices/audio/AsioSampleConverters.h"
#include "devices/audio/RtAudioBackend.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/mfc/Cp1252.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kMaxDescription = 127;

CString Description(const std::string& name)
{
    // Up to 127 bytes a name is kept whole; a longer one keeps its first 124 bytes and gets three
    // dots, which makes 127 again.
    if (name.size() <= kMaxDescription)
        return Utf8ToCString(name);
    return Utf8ToCString(name.substr(0, kMaxDescription - 3)) + "...";
}

void ShowAsioError(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// Methods ending in Locked, and the other private helpers except OpenValue and the period
// callback, expect the caller to hold m_lock. The mutex is not recursive, so they must not call
// the public methods that take it.
class AsioDriverHost {
public:
    std::vector<CString> DriverNames()
    {
        std::lock_guard lock(m_lock);
        std::vector<CString> names;
        for (const AudioDeviceInfo& driver : Drivers())
            names.push_back(Description(driver.name));
        return names;
    }

    bool Open(int index, void* window)
    {
        // Carried out of the locked block, because the message box waits for the user and code
        // running meanwhile may call the host again.
        const char* failure = nullptr;
        {
            std::lock_guard lock(m_lock);
            DropDeadStream();
            // Opening the same driver for the same window again keeps the stream as it is, running
            // or not.
            if (m_current >= 0 && m_current == index && m_window == window)
                return true;
            CloseLocked();
            m_window = window;
            failure = OpenLocked(index);
            // OpenLocked fills in fields step by step, the current index first, so a failure
            // halfway has to be undone.
            if (failure)
                CloseLocked();
        }
        if (failure)
            ShowAsioError(failure);
        return !failure;
    }

    bool Start()
    {
        {
            std::lock_guard lock(m_lock);
            DropDeadStream();
            if (!m_stream)
                return false;
            // After Stop this answers true without starting anything; the stream stays silent
            // until Restart lifts the stop.
            if (m_stopped || m_running)
                return true;
            if (StartLocked())
                return true;
        }
        ShowAsioError("ASIO Error : Couldn't start audio stream");
        return false;
    }

    void Stop()
    {
        std::lock_guard lock(m_lock);
        // Remembered even without a stream, and kept when a driver is closed or opened, so a later
        // Start is held back too.
        m_stopped = true;
        StopLocked();
    }

    void Restart()
    {
        std::lock_guard lock(m_lock);
        m_stopped = false;
        DropDeadStream();
        // Lifting the stop starts only a stream that is open and idle; with no driver open, the
        // next Start after an open does it.
        if (m_stream && !m_running)
            StartLocked();
    }

    void Close()
    {
        std::lock_guard lock(m_lock);
        CloseLocked();
    }

    int Current()
    {
        std::lock_guard lock(m_lock);
        DropDeadStream();
        return m_current;
    }

    int InputCount() { return OpenValue(m_inputs); }
    int OutputCount() { return OpenValue(m_outputs); }
    int MinSize() { return OpenValue(m_minSize); }
    int MaxSize() { return OpenValue(m_maxSize); }
    int PreferredSize() { return OpenValue(m_preferredSize); }
    int Granularity() { return OpenValue(m_granularity); }

    CString ChannelName(bool input, int channel)
    {
        std::lock_guard lock(m_lock);
        DropDeadStream();
        const std::vector<std::string>& names = input ? m_inputNames : m_outputNames;
        // No open driver, a negative channel or one past the names gives an empty string.
        if (m_current < 0 || channel < 0 || size_t(channel) >= names.size())
            return CString();
        return Utf8ToCString(names[size_t(channel)]);
    }

    bool SetSampleRate(int rate)
    {
        std::lock_guard lock(m_lock);
        DropDeadStream();
        m_sampleRate = rate;
        // With no driver open the wish is simply stored and counts as met.
        if (m_current < 0)
            return true;
        const int driverRate = DriverRate();
        // The driver's own rate wins: asking for 44100 while the device runs at 48000 stores 48000
        // and returns false. A device that has gone reports 0, which also returns false.
        m_sampleRate = driverRate;
        return driverRate > 0 && driverRate == rate;
    }

    float SampleRate()
    {
        std::lock_guard lock(m_lock);
        return float(m_sampleRate);
    }

    void ShowControlPanel()
    {
        {
            std::lock_guard lock(m_lock);
            DropDeadStream();
            // No panel is shown for an open driver; its rate is read again, in case it has changed
            // outside.
            if (m_current >= 0) {
                m_sampleRate = DriverRate();
                return;
            }
        }
        ShowAsioError("ASIO Error: No driver open");
    }

    // Release here pairs with acquire in Client, so the callback thread, which takes no lock, sees
    // a client that was complete when it was set.
    void SetClient(IAudioDeviceClient* client) { m_client.store(client, std::memory_order_release); }
    IAudioDeviceClient* Client() const { return m_client.load(std::memory_order_acquire); }
    void SetActive(IAsioInputEndPoint* in, IAsioOutputEndPoint* out)
    {
        m_activeIn.store(in, std::memory_order_release);
        m_activeOut.store(out, std::memory_order_release);
    }
    IAsioInputEndPoint* ActiveIn() const { return m_activeIn.load(std::memory_order_acquire); }
    IAsioOutputEndPoint* ActiveOut() const { return m_activeOut.load(std::memory_order_acquire); }

    void Reset(std::unique_ptr<IAudioBackend> backend)
    {
        std::lock_guard lock(m_lock);
        // The stream came from the old back end, so it is closed before that back end is replaced.
        CloseLocked();
        m_backend = std::move(backend);
        m_listed = false;
        m_drivers.clear();
        m_stopped = false;
        m_sampleRate = 0;
    }

private:
    const std::vector<AudioDeviceInfo>& Drivers()
    {
        if (!m_listed) {
            // The devices are listed once and kept, so an index from DriverNames still means the
            // same driver in Open. Devices without any channel are left out, and an empty result
            // is not asked for again.
            m_listed = true;
            for (AudioDeviceInfo& device : Backend().Devices())
                if (!device.inputNames.empty() || !device.outputNames.empty())
                    m_drivers.push_back(std::move(device));
        }
        return m_drivers;
    }

    IAudioBackend& Backend()
    {
        // Made on first use, so a back end passed to Reset beforehand is used and this one is
        // never created.
        if (!m_backend)
            m_backend = MakeRtAudioBackend(AudioSystem::Jack, "Corvane ASIO");
        return *m_backend;
    }

    // The device as the back end shows it now; null when it has gone.
    std::unique_ptr<AudioDeviceInfo> FindDevice(const std::string& name)
    {
        // Asks the back end afresh instead of using the kept list, which may name a device that
        // has gone or changed its rate.
        for (AudioDeviceInfo& device : Backend().Devices())
            if (device.name == name)
                return std::make_unique<AudioDeviceInfo>(std::move(device));
        return nullptr;
    }

    int DriverRate()
    {
        const std::unique_ptr<AudioDeviceInfo> device = FindDevice(m_driverName);
        return device ? device->sampleRate : 0;
    }

    // The message of the step that failed; null when open.
    const char* OpenLocked(int index)
    {
        const std::vector<AudioDeviceInfo>& drivers = Drivers();
        if (index < 0 || size_t(index) >= drivers.size())
            return "ASIO Error: Couldn't open driver";
        // Set before the steps that can fail; Open relies on CloseLocked to put it back to -1.
        m_current = index;
        m_driverName = drivers[size_t(index)].name;
        const std::unique_ptr<AudioDeviceInfo> device = FindDevice(m_driverName);
        if (!device)
            return "ASIO Error: Couldn't initialise driver";
        m_inputNames = device->inputNames;
        m_outputNames = device->outputNames;
        // The minimum makes this a cut only: a short list is never padded with empty names.
        m_inputNames.resize(std::min(m_inputNames.size(), size_t(kAsioMaxChannels)));
        m_outputNames.resize(std::min(m_outputNames.size(), size_t(kAsioMaxChannels)));
        m_inputs = int(m_inputNames.size());
        m_outputs = int(m_outputNames.size());
        const int period = Backend().PeriodFrames(m_driverName);
        // A period of zero must not get through: the slice length is taken from it, and RunPeriod
        // would never advance.
        if (period <= 0)
            return "ASIO Error: getBufferSize call failed";
        // The back end reports a single period, so the smallest, largest and preferred sizes are
        // equal and there is no step between them.
        m_minSize = m_maxSize = m_preferredSize = period;
        m_granularity = 0;
        if (device->sampleRate <= 0)
            return "ASIO Error: getSampleRate call failed";
        m_sampleRate = device->sampleRate;
        return CreateBuffers() ? nullptr : "ASIO Error: Failed to create buffers";
    }

    bool CreateBuffers()
    {
        m_sliceFrames = std::min(m_preferredSize, kAsioMaxSliceFrames);
        // One block holds all channels, inputs first. It gets its full size before pointers into
        // it are taken, since a later resize could move it. With slices of 512 frames and two
        // inputs, output 0 starts at sample 1024.
        m_samples.assign(size_t(m_sliceFrames) * size_t(m_inputs + m_outputs), 0.0f);
        for (int c = 0; c < m_inputs + m_outputs; ++c) {
            float* buffer = m_samples.data() + size_t(c) * size_t(m_sliceFrames);
            (c < m_inputs ? m_inputBuffers[c] : m_outputBuffers[c - m_inputs]) = buffer;
        }
        AudioStreamRequest request;
        // An empty device name goes with zero channels for a direction the driver does not have.
        request.outputDevice = m_outputs > 0 ? m_driverName : std::string();
        request.inputDevice = m_inputs > 0 ? m_driverName : std::string();
        request.outputChannels = m_outputs;
        request.inputChannels = m_inputs;
        request.sampleRate = int(m_sampleRate);
        request.frames = m_preferredSize;
        request.format = AudioSampleFormat::Float32Planar;
        // A back end error ends as a null stream, which OpenLocked turns into its message.
        try {
            m_stream = Backend().Open(request, &AsioDriverHost::OnPeriod, this);
        } catch (const AudioBackendError&) {
            m_stream.reset();
        }
        return m_stream != nullptr;
    }

    bool StartLocked()
    {
        // Raised before the start, so the first period already reaches the client; taken back when
        // the start fails.
        m_live.store(true, std::memory_order_release);
        try {
            m_stream->Start();
            m_running = true;
        } catch (const AudioBackendError&) {
            m_live.store(false, std::memory_order_release);
        }
        return m_running;
    }

    void StopLocked()
    {
        // Lowered first, so periods that begin while the stream is stopping write silence instead
        // of calling the client.
        m_live.store(false, std::memory_order_release);
        if (m_stream && m_running)
            m_stream->Stop();
        m_running = false;
    }

    void CloseLocked()
    {
        StopLocked();
        // The stream goes before the samples and their pointers, because its callback reads and
        // writes through them.
        m_stream.reset();
        m_samples.clear();
        std::fill(std::begin(m_inputBuffers), std::end(m_inputBuffers), nullptr);
        std::fill(std::begin(m_outputBuffers), std::end(m_outputBuffers), nullptr);
        m_current = -1;
        m_inputs = m_outputs = 0;
        m_inputNames.clear();
        m_outputNames.clear();
        m_minSize = m_maxSize = m_preferredSize = m_granularity = 0;
    }

    // The server went away: the back end closed the stream, so the driver counts as
    // closed.
    void DropDeadStream()
    {
        // Called at the start of operations that depend on the stream, so they see a closed driver
        // and not a dead one. It closes everything, and the current index becomes -1.
        if (m_stream && !m_stream->IsAlive())
            CloseLocked();
    }

    // The value comes by reference so that it is read only after the lock is taken; a copy made
    // for the call would be read before that.
    int OpenValue(const int& value)
    {
        std::lock_guard lock(m_lock);
        DropDeadStream();
        return m_current >= 0 ? value : 0;
    }

    static void OnPeriod(void* output, const void* input, int frames, void* context)
    {
        // The context is the host that was passed to the back end's Open, and the samples are the
        // planar floats requested there.
        static_cast<AsioDriverHost*>(context)->RunPeriod(static_cast<float*>(output),
                                                         static_cast<const float*>(input), frames);
    }

    void RunPeriod(float* output, const float* input, int frames)
    {
        // Read once for the period, so all its slices go to the same client, or all are silent.
        IAudioDeviceClient* client = m_live.load(std::memory_order_acquire) ? Client() : nullptr;
        // A period of 1000 frames with slices of 512 runs twice: offset 0 with 512 frames, then
        // offset 512 with 488.
        for (int offset = 0; offset < frames; offset += m_sliceFrames) {
            const int count = std::min(m_sliceFrames, frames - offset);
            // Channels lie a whole period apart in the driver's block, not a slice: in that second
            // run, channel 1 starts at 1000 + 512 = 1512. A null input block is not read.
            for (int c = 0; c < m_inputs && input; ++c)
                std::memcpy(m_inputBuffers[c], input + size_t(c) * size_t(frames) + size_t(offset),
                            sizeof(float) * size_t(count));
            if (client)
                client->AsioProcessBlock(m_inputBuffers, m_outputBuffers, count, m_inputs, m_outputs);
            else
                for (int c = 0; c < m_outputs; ++c)
                    std::memset(m_outputBuffers[c], 0, sizeof(float) * size_t(count));
            // Each slice is copied out before the next one reuses the same buffers.
            for (int c = 0; c < m_outputs && output; ++c)
                std::memcpy(output + size_t(c) * size_t(frames) + size_t(offset), m_outputBuffers[c],
                            sizeof(float) * size_t(count));
        }
    }

    std::mutex m_lock; // the UI-thread operations; the period callback never takes it
    std::unique_ptr<IAudioBackend> m_backend;
    bool m_listed = false;
    std::vector<AudioDeviceInfo> m_drivers;
    int m_current = -1;
    // Only compared in Open, where another window forces a new open.
    void* m_window = nullptr;
    // The key for fresh lookups at the back end, which are made by name and not by index.
    std::string m_driverName;
    std::vector<std::string> m_inputNames;
    std::vector<std::string> m_outputNames;
    int m_minSize = 0, m_maxSize = 0, m_preferredSize = 0, m_granularity = 0;
    // Outlives a close, so it can hold a rate asked for while no driver is open.
    double m_sampleRate = 0;
    // Fixed from the open until the stream is gone: the callback reads them unlocked.
    int m_inputs = 0;
    int m_outputs = 0;
    int m_sliceFrames = 0;
    std::vector<float> m_samples;
    float* m_inputBuffers[kAsioMaxChannels] = {};
    float* m_outputBuffers[kAsioMaxChannels] = {};
    std::unique_ptr<IAudioStream> m_stream;
    bool m_running = false;
    // The caller's wish, set by Stop and lifted by Restart or Reset, whereas m_running tells
    // whether the stream has been started.
    bool m_stopped = false;
    std::atomic<bool> m_live{false};                  // false: the callback writes silence
    std::atomic<IAudioDeviceClient*> m_client{nullptr};
    std::atomic<IAsioInputEndPoint*> m_activeIn{nullptr};
    std::atomic<IAsioOutputEndPoint*> m_activeOut{nullptr};
};

// Declared ahead because Host registers it as the exit handler and its own body calls Host.
void CloseAtExit();

AsioDriverHost& Host()
{
    // Never destroyed: a stream's thread may still run while the process ends; the exit
    // handler closes the driver before static destruction.
    static AsioDriverHost* host = [] {
        auto* made = new AsioDriverHost;
        // Registered once, together with the first use of the host, so a process that never asks
        // for it has nothing to close.
        std::atexit(&CloseAtExit);
        return made;
    }();
    return *host;
}

void CloseAtExit()
{
    Host().Close();
}

} // namespace

std::vector<CString> AsioGetDriverNames() { return Host().DriverNames(); }
bool AsioOpenDriver(int index, void* window) { return Host().Open(index, window); }
bool AsioStart() { return Host().Start(); }
void AsioStop() { Host().Stop(); }
void AsioRestart() { Host().Restart(); }
void AsioCloseDriver() { Host().Close(); }
// Asking can itself close the driver: Current first drops a stream whose server has gone.
bool AsioIsDriverOpen() { return Host().Current() >= 0; }
int AsioGetCurrentDriver() { return Host().Current(); }
int AsioGetInputChannelCount() { return Host().InputCount(); }
int AsioGetOutputChannelCount() { return Host().OutputCount(); }
CString AsioGetInputChannelName(int channel) { return Host().ChannelName(true, channel); }
CString AsioGetOutputChannelName(int channel) { return Host().ChannelName(false, channel); }
int AsioGetMinBufferSize() { return Host().MinSize(); }
int AsioGetMaxBufferSize() { return Host().MaxSize(); }
int AsioGetPreferredBufferSize() { return Host().PreferredSize(); }
int AsioGetBufferGranularity() { return Host().Granularity(); }
bool AsioSetSampleRate(int rate) { return Host().SetSampleRate(rate); }
float AsioGetSampleRateF() { return Host().SampleRate(); }
void AsioShowControlPanel() { Host().ShowControlPanel(); }
void AsioSetBlockClient(IAudioDeviceClient* client) { Host().SetClient(client); }
// The client and the active end points are read without the lock, so these getters do not wait for
// a driver that is being opened.
IAudioDeviceClient* AsioGetBlockClient() { return Host().Client(); }
void AsioSetActiveEndPoints(IAsioInputEndPoint* in, IAsioOutputEndPoint* out) { Host().SetActive(in, out); }
IAsioInputEndPoint* AsioGetActiveInput() { return Host().ActiveIn(); }
IAsioOutputEndPoint* AsioGetActiveOutput() { return Host().ActiveOut(); }
void AsioDevices_ResetForTests(std::unique_ptr<IAudioBackend> backend) { Host().Reset(std::move(backend)); }
