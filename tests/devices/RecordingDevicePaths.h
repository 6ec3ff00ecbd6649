#pragma once
// The engine's audio device paths as a test sees them: every path the end points take,
// recorded in order, and the answers the test sets.
#include "engine/sound/IAudioDevicePaths.h"

#include <string>
#include <vector>

// Records the device paths the end points take, in order.
class RecordingDevicePaths final : public IAudioDevicePaths {
public:
    void OpenAsio(AsioIndexFrom from) override
    {
        calls.push_back(from == AsioIndexFrom::Input ? "OpenAsio(input)" : "OpenAsio(output)");
    }
    void CloseAsio(bool deselect) override { calls.push_back(deselect ? "CloseAsio(deselect)" : "CloseAsio"); }
    bool IsAsioSelected() override { return asioSelected; }
    void OpenDirectSound() override { calls.push_back("OpenDirectSound"); }
    void CloseDirectSound(bool deselect) override
    {
        calls.push_back(deselect ? "CloseDirectSound(deselect)" : "CloseDirectSound");
    }
    bool IsDirectSoundSelected() override { return directSoundSelected; }
    void RefreshSampleRate() override { calls.push_back("RefreshSampleRate"); }
    void ResetCpuMeter() override { calls.push_back("ResetCpuMeter"); }
    void NotifyAudioDevicesChanged() override {}

    std::vector<std::string> calls;
    bool asioSelected = false;
    bool directSoundSelected = false;
};
