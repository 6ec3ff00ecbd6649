#pragma once
// The audio device layers over a fake back end, with the message boxes they show recorded
// and an engine stand-in that receives their blocks.
#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/DirectSoundLayer.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/win/MessageBox.h"
#include "tests/support/FakeAudioBackend.h"

#include <atomic>
#include <string>
#include <vector>

inline std::vector<std::string> Names(const std::vector<CString>& names)
{
    std::vector<std::string> out;
    for (const CString& name : names)
        out.emplace_back(name.GetString());
    return out;
}

// Records the boxes shown while it lives.
class RecordedBoxes {
public:
    RecordedBoxes()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            texts.push_back(request.text);
            return IDOK;
        });
    }
    ~RecordedBoxes() { SetMessageBoxHandler(m_previous); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxHandler m_previous;
};

// Writes input channel c + gain into output channel c (input 0 when there are fewer
// inputs) and records the block lengths it was given.
class EchoClient final : public IAudioDeviceClient {
public:
    void AsioProcessBlock(float* const* inputs, float* const* outputs, int frames, int inputChannels,
                          int outputChannels) override
    {
        if (blockCount < kMaxBlocks)
            blockFrames[blockCount] = frames;
        ++blockCount;
        for (int c = 0; c < outputChannels; ++c)
            for (int i = 0; i < frames; ++i)
                outputs[c][i] = (inputChannels > 0 ? inputs[c < inputChannels ? c : 0][i] : 0.0f) + gain;
    }
    // Plays back the last captured block with gain added to every sample.
    void RenderDirectSoundBlock(int16_t* samples, int frames) override
    {
        ++renderCount;
        for (int i = 0; i < 2 * frames; ++i)
            samples[i] = int16_t(lastInput[i] + int16_t(gain * 100));
    }
    void PassDirectSoundInput(const int16_t* samples, int frames) override
    {
        if (blockCount < kMaxBlocks)
            blockFrames[blockCount] = frames;
        ++blockCount;
        for (int i = 0; i < 2 * frames && i < 512; ++i)
            lastInput[i] = samples[i];
    }

    static constexpr int kMaxBlocks = 64;
    int16_t lastInput[512] = {};
    std::atomic<int> renderCount{0};
    int blockFrames[kMaxBlocks] = {};
    std::atomic<int> blockCount{0};
    float gain = 0.5f;
};

class AudioDeviceBench {
public:
    AudioDeviceBench()
    {
        auto backend = std::make_unique<FakeAudioBackend>();
        control = backend->GetControl();
        AsioDevices_ResetForTests(std::move(backend));
        auto dsound = std::make_unique<FakeAudioBackend>();
        dsoundControl = dsound->GetControl();
        DSoundDevices_ResetForTests(std::move(dsound));
    }
    ~AudioDeviceBench()
    {
        AsioSetBlockClient(nullptr);
        DSoundSetBlockClient(nullptr);
        AsioDevices_ResetForTests(std::make_unique<FakeAudioBackend>());
        DSoundDevices_ResetForTests(std::make_unique<FakeAudioBackend>());
    }
    AudioDeviceBench(const AudioDeviceBench&) = delete;
    AudioDeviceBench& operator=(const AudioDeviceBench&) = delete;

    // The DirectSound layer's only device, "duplex" (the default both ways), opened at
    // 48 kHz with client receiving its blocks; the back end's period is period frames.
    bool OpenDuplexDirectSound(IAudioDeviceClient* client, int inputs = 2, int period = 256)
    {
        dsoundControl.AddDevice("duplex", inputs, 2);
        dsoundControl.SetDefaults(inputs > 0 ? "duplex" : "", "duplex");
        dsoundControl.SetPeriod(period);
        DSoundSetBlockClient(client);
        return DSoundOpen(-1, -1, 48000);
    }

    FakeAudioBackend::Control control;       // the ASIO layer's devices
    FakeAudioBackend::Control dsoundControl; // the DirectSound layer's
    RecordedBoxes boxes;
};
