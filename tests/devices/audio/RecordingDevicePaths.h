#pragma once
// The engine's audio device paths as a test sees them: every path the end points take,
// recorded in order, and the answers the test sets; and the table of selection requests
// that both pairs of device end points answer through them.
#include "devices/audio/CInstAudioDeviceSelector.h"
#include "engine/sound/IAudioDevicePaths.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <initializer_list>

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

// A selection request to one of a pair of end points and what it must leave behind:
// the row selected after it and the device paths taken, in order.
struct DeviceSelectionCase {
    const char* name;
    bool output;     // the output end point, else the input
    int runMode;
    int selectedRow; // before the request (-1: none)
    bool select;     // select, else deselect
    int row;
    int rowAfter;
    std::vector<std::string> paths;
};

// Each case on a fresh pair made by makePair (answering the input and the output, whose
// String output it links to the probe it answers third), with the paths installed in the
// engine for the case alone. The output's listing is announced after every request,
// accepted or not.
template <class MakePair>
void ExpectSelectionPaths(CSynth& synth, std::initializer_list<DeviceSelectionCase> cases, MakePair makePair)
{
    for (const DeviceSelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevicePaths paths;
        synth.SetAudioDevicePaths(&paths);
        auto [in, out, probe] = makePair();
        CInstAudioDeviceSelector* target = c.output ? static_cast<CInstAudioDeviceSelector*>(out)
                                                    : static_cast<CInstAudioDeviceSelector*>(in);
        target->SetOptionSelected(c.selectedRow);
        paths.calls.clear();
        {
            ScopedRunMode caseMode(c.runMode);
            if (c.select)
                target->SelectOption(c.row, true);
            else
                target->DeselectOption(c.row);
        }
        EXPECT_EQ(target->GetSelectedIndex(), c.rowAfter);
        EXPECT_EQ(paths.calls, c.paths);
        EXPECT_EQ(probe->triggers.size(), c.output ? 1u : 0u);
        synth.SetAudioDevicePaths(nullptr);
    }
}
