/*
 * Implements the audio back end interface over RtAudio. RtAudioBackend picks the sound system,
 * lists its devices and opens streams, and each RtAudioStream owns an RtAudio instance whose
 * periods it passes to the caller's callback. JackProbe asks a JACK server directly for port
 * names, rate and period. Devices are identified by name across the interface, and RtAudio's
 * errors leave Open and Start as AudioBackendError.
 */
#include "devices/audio/RtAudioBackend.h"

#include <RtAudio.h>
#include <jack/jack.h>

#include <unistd.h>

#include <cstring>

namespace {

// A short-lived JACK client for what RtAudio does not say: port names, the period.
class JackProbe {
public:
    JackProbe()
    {
        jack_status_t status{};
        // JackNoStartServer makes the call fail when no server runs, instead of launching one.
        // m_client is then null, and the queries below answer 0 or an empty list.
        m_client = jack_client_open(ProbeName().c_str(), JackNoStartServer, &status);
    }
    ~JackProbe()
    {
        if (m_client)
            jack_client_close(m_client);
    }
    // The handle is closed in the destructor, so a copy would close the same client twice.
    JackProbe(const JackProbe&) = delete;
    JackProbe& operator=(const JackProbe&) = delete;

    bool IsOpen() const { return m_client != nullptr; }
    int Period() const { return m_client ? int(jack_get_buffer_size(m_client)) : 0; }
    int Rate() const { return m_client ? int(jack_get_sample_rate(m_client)) : 0; }
    // The short names of the client's audio ports of one direction: a client's output
    // ports are what a stream reads.
    std::vector<std::string> Ports(const std::string& clientName, bool clientOutputs) const
    {
        std::vector<std::string> names;
        if (!m_client)
            return names;
        // The colon keeps similar names apart: for client "system", "system:capture_1" yields
        // "capture_1", while "system2:capture_1" is passed over.
        const std::string prefix = clientName + ":";
        const char** ports = jack_get_ports(m_client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                            clientOutputs ? JackPortIsOutput : JackPortIsInput);
        for (const char** port = ports; port && *port; ++port)
            if (std::strncmp(*port, prefix.c_str(), prefix.size()) == 0)
                names.emplace_back(*port + prefix.size());
        // JACK allocates the array, so it has to be released with jack_free. The names were copied
        // into strings before that.
        jack_free(ports);
        return names;
    }

private:
    static std::string ProbeName() { return std::string(kOwnClientPrefix) + " probe-" + std::to_string(::getpid()); }
    jack_client_t* m_client = nullptr;
};

std::vector<std::string> NumberedChannels(unsigned count)
{
    std::vector<std::string> names;
    for (unsigned i = 1; i <= count; ++i)
        names.push_back(std::to_string(i));
    return names;
}

class RtAudioStream final : public IAudioStream {
public:
    // Opens the stream but does not start it. Throws AudioBackendError when a named device is
    // absent or RtAudio refuses the request, so a constructed object always has had its stream
    // opened.
    RtAudioStream(RtAudio::Api api, const std::string& clientName, const AudioStreamRequest& request,
                  AudioPeriodCallback callback, void* context)
        : m_audio(api), m_callback(callback), m_context(context)
    {
        m_audio.showWarnings(false);
        // An empty device name gives index 0 here, but the openStream call then passes null for
        // that direction, so device 0 is not opened by accident.
        RtAudio::StreamParameters output{DeviceId(request.outputDevice), unsigned(request.outputChannels), 0};
        RtAudio::StreamParameters input{DeviceId(request.inputDevice), unsigned(request.inputChannels), 0};
        RtAudio::StreamOptions options;
        options.streamName = clientName;
        options.numberOfBuffers = unsigned(request.bufferCount);
        // The format decides layout and sample type together: planar 32-bit float, or interleaved
        // 16-bit integers for any other value.
        const bool planar = request.format == AudioSampleFormat::Float32Planar;
        options.flags = planar ? RTAUDIO_NONINTERLEAVED : 0;
        // RtAudio may change this value while opening. m_frames therefore takes the size it
        // returns, not the one requested.
        unsigned frames = unsigned(request.frames);
        try {
            m_audio.openStream(request.outputDevice.empty() ? nullptr : &output,
                               request.inputDevice.empty() ? nullptr : &input,
                               planar ? RTAUDIO_FLOAT32 : RTAUDIO_SINT16, unsigned(request.sampleRate), &frames,
                               &RtAudioStream::OnPeriod, this, &options);
        } catch (const RtAudioError& error) {
            throw AudioBackendError(error.getMessage());
        }
        m_frames = int(frames);
    }
    ~RtAudioStream() override
    {
        // The stream is stopped before it is closed, so no period is still being delivered once
        // the object goes.
        Stop();
        if (m_audio.isStreamOpen())
            m_audio.closeStream();
    }

    void Start() override
    {
        try {
            m_audio.startStream();
        } catch (const RtAudioError& error) {
            throw AudioBackendError(error.getMessage());
        }
    }
    // abortStream: RtAudio's JACK stopStream waits for a drain on a condition whose mutex
    // it never locked.
    void Stop() override
    {
        try {
            if (m_audio.isStreamOpen() && m_audio.isStreamRunning())
                m_audio.abortStream();
        } catch (const RtAudioError&) {
        }
    }
    int Frames() const override { return m_frames; }
    // Tells whether the stream is open, not whether it runs: a stream that was stopped or not yet
    // started still counts as alive.
    bool IsAlive() const override { return const_cast<RtAudio&>(m_audio).isStreamOpen(); }

private:
    // RtAudio wants an index into this instance's device list, so the name is looked up again for
    // each stream. With duplicate names the first match wins, and a device that cannot be queried
    // is skipped.
    unsigned DeviceId(const std::string& name)
    {
        if (name.empty())
            return 0;
        const unsigned count = m_audio.getDeviceCount();
        for (unsigned i = 0; i < count; ++i) {
            try {
                if (m_audio.getDeviceInfo(i).name == name)
                    return i;
            } catch (const RtAudioError&) {
            }
        }
        throw AudioBackendError("no device named " + name);
    }

    static int OnPeriod(void* output, void* input, unsigned frames, double, RtAudioStreamStatus, void* user)
    {
        auto* stream = static_cast<RtAudioStream*>(user);
        stream->m_callback(output, input, int(frames), stream->m_context);
        // Zero tells RtAudio to keep the stream running; other values would stop it.
        return 0;
    }

    RtAudio m_audio;
    AudioPeriodCallback m_callback;
    void* m_context;
    int m_frames = 0;
};

class RtAudioBackend final : public IAudioBackend {
public:
    RtAudioBackend(AudioSystem system, const std::string& streamName)
        : m_system(system), m_streamName(streamName)
    {
    }

    // The vector lives outside the try block, so an error halfway through still returns the
    // devices described up to then. One probe serves the whole list.
    std::vector<AudioDeviceInfo> Devices() override
    {
        std::vector<AudioDeviceInfo> devices;
        try {
            RtAudio audio(Api());
            audio.showWarnings(false);
            JackProbe probe;
            const unsigned count = audio.getDeviceCount();
            for (unsigned i = 0; i < count; ++i) {
                RtAudio::DeviceInfo info = audio.getDeviceInfo(i);
                if (!info.probed || IsOwn(info.name))
                    continue;
                devices.push_back(Describe(info, probe, OnJack()));
            }
        } catch (const RtAudioError&) {
        }
        return devices;
    }

    int PeriodFrames(const std::string&) override
    {
        // Zero stands for no known period. In JACK the period belongs to the server, so the device
        // name plays no part.
        return OnJack() ? JackProbe().Period() : 0;
    }

    std::unique_ptr<IAudioStream> Open(const AudioStreamRequest& request, AudioPeriodCallback callback,
                                       void* context) override
    {
        try {
            return std::make_unique<RtAudioStream>(Api(), ClientName(), request, callback, context);
        } catch (const RtAudioError& error) {
            // Catches what RtAudio throws outside openStream, such as while the instance is built.
            // An AudioBackendError from the stream's constructor passes through unchanged.
            throw AudioBackendError(error.getMessage());
        }
    }

private:
    RtAudio::Api Api()
    {
        if (m_system == AudioSystem::Jack)
            return RtAudio::UNIX_JACK;
        if (!m_apiChosen) {
            // The choice is made once and kept for the life of the back end, so a sound system
            // that appears later is not picked up. If none offers a device, ALSA stays selected.
            m_apiChosen = true;
            m_api = RtAudio::LINUX_ALSA;
            // The first system that offers a device: a machine whose only sound system is a
            // JACK server still plays.
            for (const RtAudio::Api api : {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA, RtAudio::UNIX_JACK}) {
                if (HasDevices(api)) {
                    m_api = api;
                    break;
                }
            }
        }
        return m_api;
    }

    static bool HasDevices(RtAudio::Api api)
    {
        try {
            RtAudio audio(api);
            audio.showWarnings(false);
            return audio.getDeviceCount() > 0;
        } catch (const RtAudioError&) {
            return false;
        }
    }

    bool OnJack() { return Api() == RtAudio::UNIX_JACK; }

    static AudioDeviceInfo Describe(const RtAudio::DeviceInfo& info, const JackProbe& probe, bool jack)
    {
        AudioDeviceInfo device;
        device.name = info.name;
        device.sampleRate = int(info.preferredSampleRate);
        device.defaultInput = info.isDefaultInput;
        device.defaultOutput = info.isDefaultOutput;
        // With a probe, the port names and the server's own rate replace RtAudio's figures. If the
        // probe could not connect, the channels are merely numbered, so two inputs become "1" and
        // "2".
        if (jack && probe.IsOpen()) {
            device.inputNames = probe.Ports(info.name, true);
            device.outputNames = probe.Ports(info.name, false);
            device.sampleRate = probe.Rate();
        } else {
            device.inputNames = NumberedChannels(info.inputChannels);
            device.outputNames = NumberedChannels(info.outputChannels);
        }
        return device;
    }

    std::string ClientName() const { return m_streamName + "-" + std::to_string(::getpid()); }
    // Searching from position 0 only makes this a test of the beginning: a name that has the
    // prefix further along is still listed.
    static bool IsOwn(const std::string& name) { return name.rfind(kOwnClientPrefix, 0) == 0; }

    AudioSystem m_system;
    std::string m_streamName;
    bool m_apiChosen = false;
    RtAudio::Api m_api = RtAudio::LINUX_ALSA;
};

} // namespace

std::unique_ptr<IAudioBackend> MakeRtAudioBackend(AudioSystem system, const std::string& streamName)
{
    // Touches no sound system yet; that happens on the first listing, period query or open.
    return std::make_unique<RtAudioBackend>(system, streamName);
}
