#pragma once
// The audio library under the ASIO and DirectSound layers, as they use it: the devices
// there are now, and a duplex stream that calls back for every period. Real devices come
// from RtAudioBackend; tests put a fake in its place.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// An audio call failed; what() is the audio library's own text.
class AudioBackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AudioDeviceInfo {
    std::string name;
    std::vector<std::string> inputNames;  // one per input channel
    std::vector<std::string> outputNames; // one per output channel
    int sampleRate = 0;                   // the rate the device runs at (or prefers)
    bool defaultInput = false;
    bool defaultOutput = false;
};

enum class AudioSampleFormat {
    Float32Planar,     // one block of frames per channel, channel after channel
    Int16Interleaved,  // frame after frame, one sample per channel
};

struct AudioStreamRequest {
    std::string outputDevice; // empty: no output side
    std::string inputDevice;  // empty: no input side
    int outputChannels = 0;
    int inputChannels = 0;
    int sampleRate = 0;
    int frames = 0;           // asked for; the stream answers what it uses
    int bufferCount = 0;      // 0: the library's choice
    AudioSampleFormat format = AudioSampleFormat::Float32Planar;
};

// Called on the audio library's thread for every period: fill output (when the stream
// has an output side) and read input (null without one). It must neither allocate nor
// wait.
using AudioPeriodCallback = void (*)(void* output, const void* input, int frames, void* context);

// An open stream, not running until Start. Destroying it closes it, after which the
// callback is never called again.
class IAudioStream {
public:
    virtual ~IAudioStream() = default;
    virtual void Start() = 0; // throws AudioBackendError
    // Stops at once, without draining what is queued; the callback has returned when it
    // returns.
    virtual void Stop() = 0;
    virtual int Frames() const = 0;
    // False once the audio system has gone away under the stream.
    virtual bool IsAlive() const = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // The devices other programs offer now, without our own streams.
    virtual std::vector<AudioDeviceInfo> Devices() = 0;
    // The period the device's server runs at in frames; 0 when unknown.
    virtual int PeriodFrames(const std::string& device) = 0;
    // Throws AudioBackendError when the library refuses.
    virtual std::unique_ptr<IAudioStream> Open(const AudioStreamRequest& request, AudioPeriodCallback callback,
                                               void* context) = 0;
};
