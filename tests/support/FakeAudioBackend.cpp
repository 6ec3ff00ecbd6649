/*
 * Stands in for an audio server whose periods run only when a test calls RunPeriod. The backend,
 * its controls and the open stream work on one Shared state behind one mutex; Open registers the
 * stream there and the stream's destructor takes it out. A second mutex in the stream covers a
 * running period, and it is taken after the shared one, never before it. The callback runs with
 * both held, so it must not call the controls, the backend or the stream's locking methods.
 */
#include "tests/support/FakeAudioBackend.h"

#include <algorithm>
#include <atomic>

namespace {

// Numbers from 1: device "A", kind "in" and count 2 give "A in_1" and "A in_2". A count of zero
// gives an empty list.
std::vector<std::string> ChannelNames(const std::string& device, const char* kind, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(device + " " + kind + "_" + std::to_string(i));
    return names;
}

} // namespace

class FakeAudioStream;

// Streams hold this through a shared pointer, so it outlives the backend if a stream does.
struct FakeAudioBackend::Shared {
    mutable std::mutex lock;
    std::vector<AudioDeviceInfo> devices;
    int period = 256;
    bool failOpens = false;
    bool failStarts = false;
    bool serverAlive = true;
    std::vector<std::string> failingDevices;
    int opens = 0;
    AudioStreamRequest lastRequest;
    // Not owned: the caller of Open owns the stream.
    FakeAudioStream* stream = nullptr; // the one open stream
};

class FakeAudioStream final : public IAudioStream {
public:
    FakeAudioStream(std::shared_ptr<FakeAudioBackend::Shared> shared, AudioPeriodCallback callback, void* context,
                    int frames)
        : m_shared(std::move(shared)), m_callback(callback), m_context(context), m_frames(frames)
    {
    }
    ~FakeAudioStream() override
    {
        // Waits out a period started by RunPeriod, which holds the same lock. The guard ends with
        // the body, before m_shared is released, so the mutex still exists when it is unlocked.
        std::lock_guard lock(m_shared->lock);
        if (m_shared->stream == this)
            m_shared->stream = nullptr;
    }
    void Start() override
    {
        // RunPeriod holds this lock too, so a start cannot fall inside one of its periods. A
        // refusal throws before running is set.
        std::lock_guard lock(m_shared->lock);
        if (m_shared->failStarts || !m_shared->serverAlive)
            throw AudioBackendError("start refused");
        running = true;
    }
    void Stop() override
    {
        // Waits for a period in progress, as a real stream does.
        std::lock_guard period(m_periodLock);
        running = false;
    }
    int Frames() const override { return m_frames; }
    bool IsAlive() const override
    {
        std::lock_guard lock(m_shared->lock);
        return m_shared->serverAlive;
    }
    // Returns false without touching the buffers when the stream is not started. The callback gets
    // the caller's frame count, not m_frames.
    bool Run(void* output, const void* input, int frames)
    {
        std::lock_guard period(m_periodLock);
        if (!running)
            return false;
        m_callback(output, input, frames, m_context);
        return true;
    }

    std::atomic<bool> running{false}; // changed under the period lock

private:
    std::shared_ptr<FakeAudioBackend::Shared> m_shared;
    AudioPeriodCallback m_callback;
    void* m_context;
    int m_frames;
    std::mutex m_periodLock;
};

FakeAudioBackend::FakeAudioBackend() : m_shared(std::make_shared<Shared>()) {}
FakeAudioBackend::~FakeAudioBackend() = default;

// Names are not checked for duplicates; the methods that look up a name act on every device that
// has it.
void FakeAudioBackend::Control::AddDevice(const std::string& name, int inputs, int outputs, int sampleRate)
{
    AudioDeviceInfo device;
    device.name = name;
    device.inputNames = ChannelNames(name, "out", inputs); // a client's outputs are read
    device.outputNames = ChannelNames(name, "in", outputs);
    device.sampleRate = sampleRate;
    std::lock_guard lock(shared->lock);
    shared->devices.push_back(device);
}

void FakeAudioBackend::Control::RemoveDevice(const std::string& name)
{
    std::lock_guard lock(shared->lock);
    std::erase_if(shared->devices, [&](const AudioDeviceInfo& d) { return d.name == name; });
}

// Both flags are rewritten on every listed device, so a name that matches none leaves no default
// of that kind.
void FakeAudioBackend::Control::SetDefaults(const std::string& input, const std::string& output)
{
    std::lock_guard lock(shared->lock);
    for (AudioDeviceInfo& device : shared->devices) {
        device.defaultInput = device.name == input;
        device.defaultOutput = device.name == output;
    }
}

// The device stays listed; only opening it is refused, and no control lifts that again.
void FakeAudioBackend::Control::FailDevice(const std::string& name)
{
    std::lock_guard lock(shared->lock);
    shared->failingDevices.push_back(name);
}

// An open stream keeps the frame count it was given at Open; the new value reaches later opens and
// PeriodFrames.
void FakeAudioBackend::Control::SetPeriod(int frames)
{
    std::lock_guard lock(shared->lock);
    shared->period = frames;
}

void FakeAudioBackend::Control::SetDeviceRate(const std::string& name, int rate)
{
    std::lock_guard lock(shared->lock);
    for (AudioDeviceInfo& device : shared->devices)
        if (device.name == name)
            device.sampleRate = rate;
}

void FakeAudioBackend::Control::FailOpens(bool fail)
{
    std::lock_guard lock(shared->lock);
    shared->failOpens = fail;
}

void FakeAudioBackend::Control::FailStarts(bool fail)
{
    std::lock_guard lock(shared->lock);
    shared->failStarts = fail;
}

// There is no way back within one backend. An open stream still counts in LiveStreams until it is
// destroyed, but it no longer runs periods and IsAlive reports false.
void FakeAudioBackend::Control::KillServer()
{
    std::lock_guard lock(shared->lock);
    shared->serverAlive = false;
    shared->devices.clear();
}

bool FakeAudioBackend::Control::RunPeriod(void* output, const void* input, int frames)
{
    // Held for the period, so the stream cannot be destroyed under it.
    std::lock_guard lock(shared->lock);
    return shared->serverAlive && shared->stream && shared->stream->Run(output, input, frames);
}

// Counts successful opens only and does not fall when a stream is destroyed.
int FakeAudioBackend::Control::OpenCount() const
{
    std::lock_guard lock(shared->lock);
    return shared->opens;
}

int FakeAudioBackend::Control::LiveStreams() const
{
    std::lock_guard lock(shared->lock);
    return shared->stream ? 1 : 0;
}

bool FakeAudioBackend::Control::IsRunning() const
{
    std::lock_guard lock(shared->lock);
    // Reads the started flag alone, so it can still be true after KillServer. The flag is atomic
    // because Stop changes it without the shared lock.
    return shared->stream && shared->stream->running;
}

AudioStreamRequest FakeAudioBackend::Control::LastRequest() const
{
    std::lock_guard lock(shared->lock);
    return shared->lastRequest;
}

// Returns a copy, so later changes to the list do not reach the caller.
std::vector<AudioDeviceInfo> FakeAudioBackend::Devices()
{
    std::lock_guard lock(m_shared->lock);
    return m_shared->devices;
}

// The period is the same for every device, and zero once the server is gone.
int FakeAudioBackend::PeriodFrames(const std::string&)
{
    std::lock_guard lock(m_shared->lock);
    return m_shared->serverAlive ? m_shared->period : 0;
}

std::unique_ptr<IAudioStream> FakeAudioBackend::Open(const AudioStreamRequest& request, AudioPeriodCallback callback,
                                                     void* context)
{
    std::lock_guard lock(m_shared->lock);
    // Recorded before the checks, so LastRequest also shows a request that was refused.
    m_shared->lastRequest = request;
    const auto failing = [&](const std::string& name) {
        // An empty name never counts as failing, so a request may leave one side unnamed.
        return !name.empty() && std::find(m_shared->failingDevices.begin(), m_shared->failingDevices.end(), name) !=
                                    m_shared->failingDevices.end();
    };
    // One stream at a time: a second open is refused until the first stream is destroyed, even if
    // it was stopped.
    if (m_shared->failOpens || !m_shared->serverAlive || m_shared->stream || failing(request.outputDevice) ||
        failing(request.inputDevice))
        throw AudioBackendError("open refused");
    ++m_shared->opens;
    auto stream = std::make_unique<FakeAudioStream>(m_shared, callback, context, m_shared->period);
    m_shared->stream = stream.get();
    return stream;
}
