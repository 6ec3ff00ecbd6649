#pragma once
// The audio device layers over a fake back end, with the message boxes they show recorded
// and an engine stand-in that receives their blocks.
#include "devices/AsioDriverHost.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/win/MessageBox.h"
#include "tests/support/FakeAudioBackend.h"

#include <atomic>
#include <string>
#include <vector>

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
    void RenderDirectSoundBlock(int16_t*, int) override {}
    void PassDirectSoundInput(const int16_t*, int) override {}

    static constexpr int kMaxBlocks = 16;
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
    }
    ~AudioDeviceBench()
    {
        AsioSetBlockClient(nullptr);
        AsioDevices_ResetForTests(std::make_unique<FakeAudioBackend>());
    }
    AudioDeviceBench(const AudioDeviceBench&) = delete;
    AudioDeviceBench& operator=(const AudioDeviceBench&) = delete;

    FakeAudioBackend::Control control;
    RecordedBoxes boxes;
};
