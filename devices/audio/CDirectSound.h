#pragma once
// The one full-duplex stream of the DirectSound layer and the device list under it, over
// the audio back end (PulseAudio when a server answers, else ALSA; JACK in tests). Device
// ids are positions in the list: the devices with output channels first (2 channels, or
// 1), then those with input channels. The list is a snapshot taken at first use and kept
// while it is in use; streams open their devices by the names it holds.
//
// The back end's callback paces the blocks: a FIFO made at open hands the block handler
// frames of 256 (or the asked block length) whatever period the back end uses.
#include "devices/audio/AudioBackend.h"
#include "devices/audio/StereoBlockFifo.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// Results of the stream operations.
enum DirectSoundResult : int {
    kDsOk = 0,
    kDsDeviceFailed = -10000,
    kDsNoChannels = -9999,
    kDsBadSampleRate = -9998,
    kDsBadDevice = -9997,
    kDsBadFlags = -9996,
    kDsBadFormat = -9995,
    kDsNoMemory = -9993,
    kDsBufferTooLarge = -9992,
    kDsBufferTooSmall = -9991,
    kDsNoCallback = -9990,
    kDsNoStream = -9989,
    kDsInternal = -9987,
};

struct DirectSoundDevice {
    std::string name;
    int maxInputChannels = 0;
    int maxOutputChannels = 0;
};

struct DirectSoundStreamParams {
    int inputDevice = -1;
    int inputChannels = 0;
    int inputFormat = 2; // 2: 16-bit signed PCM
    int outputDevice = -1;
    int outputChannels = 0;
    int outputFormat = 2;
    double sampleRate = 0;
    int framesPerBlock = 256;
    int requestedBlocks = 0;
    int flags = 0;
    StereoBlockFifo::BlockHandler callback = nullptr;
    void* userData = nullptr;
};

class CDirectSound {
public:
    // ---- The device list --------------------------------------------------------------
    // The list's back end: null for the real one. Only while the list is not in use.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    static IAudioBackend& Backend();
    static void Initialise();
    static void Terminate();
    static int UseCount();
    static int GetDeviceCount();
    static const DirectSoundDevice* GetDeviceInfo(int id);
    static int GetDefaultInputDevice();
    static int GetDefaultOutputDevice();

    // ---- The stream ---------------------------------------------------------------------
    // The checks, codes and messages in their order; on success the stream is open and
    // silent, not running.
    static int OpenStream(std::unique_ptr<CDirectSound>* place, const DirectSoundStreamParams& params);
    // The buffer count of the stream: 120 ms of blocks, at least 2.
    static int BlockCount(int framesPerBlock, double sampleRate, int requested);
    int StartStream();
    // Stops at once: silence from the moment it is called, and the callback has returned
    // when it returns.
    int StopStream();
    int CloseStream();
    ~CDirectSound();

    double SampleRate() const { return m_params.sampleRate; }
    int BlockCount() const { return m_blocks; }
    int InputDevice() const { return m_params.inputDevice; }
    int OutputDevice() const { return m_params.outputDevice; }
    bool IsAlive() const { return m_stream && m_stream->IsAlive(); }

private:
    explicit CDirectSound(const DirectSoundStreamParams& params) : m_params(params) {}
    int OpenDevices();
    bool TryOpen(int outputDevice, int inputDevice);
    static void OnPeriod(void* output, const void* input, int frames, void* context);

    DirectSoundStreamParams m_params;
    int m_blocks = 0;
    std::unique_ptr<IAudioStream> m_stream;
    std::unique_ptr<StereoBlockFifo> m_fifo;
    std::atomic<bool> m_live{false};
    bool m_running = false;
};
