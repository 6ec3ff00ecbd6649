#pragma once
// Audio devices for tests: devices come and go when a test says so, a stream's periods run
// on whichever thread the test calls RunPeriod from (standing for the audio library's
// thread), and every step can be made to fail.
#include "devices/audio/AudioBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeAudioBackend final : public IAudioBackend {
public:
    struct Shared; // what the streams and the test share; outlives the back end

    FakeAudioBackend();
    ~FakeAudioBackend() override;

    // The test's side; any thread.
    class Control {
    public:
        // A device with those channel names.
        void AddDevice(const std::string& name, int inputs, int outputs, int sampleRate = 48000);
        void RemoveDevice(const std::string& name);
        // The library's default devices.
        void SetDefaults(const std::string& input, const std::string& output);
        // Streams that name this device fail to open.
        void FailDevice(const std::string& name);
        void SetPeriod(int frames);
        void SetDeviceRate(const std::string& name, int rate);
        void FailOpens(bool fail);
        void FailStarts(bool fail);
        // The server goes away: every stream stops being alive and runs no more periods.
        void KillServer();
        // One period of the open stream, on the calling thread: output and input in the
        // stream's format. False when no stream runs.
        bool RunPeriod(void* output, const void* input, int frames);
        int OpenCount() const;    // streams opened so far
        int LiveStreams() const;  // streams open now
        bool IsRunning() const;   // the open stream runs
        AudioStreamRequest LastRequest() const;

        std::shared_ptr<Shared> shared;
    };
    Control GetControl() const { return Control{m_shared}; }

    std::vector<AudioDeviceInfo> Devices() override;
    int PeriodFrames(const std::string& device) override;
    std::unique_ptr<IAudioStream> Open(const AudioStreamRequest& request, AudioPeriodCallback callback,
                                       void* context) override;

private:
    std::shared_ptr<Shared> m_shared;
};
