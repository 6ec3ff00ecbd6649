#pragma once
// An engine with its own device paths over the process-wide layers on the fake back end
// (a driver "tester" and a duplex stream device, both 2 in and 2 out, periods of 256
// frames), in the standalone run mode, and schematics that pass the device's input to
// its output crossed.
#include "devices/audio/AudioDeviceLayers.h"
#include "engine/synth/CAudioDevicePaths.h"
#include "engine/synth/CSynth.h"
#include "tests/devices/audio/DeviceEndPointTypes.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/devices/audio/AudioDeviceBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Planar float frames of two channels: channel c, frame i.
inline std::vector<float> Ramp(int channels, int frames, int block)
{
    std::vector<float> samples;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            samples.push_back(0.001f * float(block * frames + i) - 0.5f * float(c));
    return samples;
}

class DevicePathsBench : public ::testing::Test, protected RenderBench {
protected:
    DevicePathsBench()
    {
        DefineDeviceEndPoints(bench.Catalogue());
        devices.control.AddDevice("tester", 2, 2);
        devices.control.SetPeriod(kBlock);
        devices.dsoundControl.AddDevice("duplex", 2, 2);
        devices.dsoundControl.SetDefaults("duplex", "duplex");
        devices.dsoundControl.SetPeriod(kBlock);
        // JACK does not resample: the engine runs at the server's rate.
        Synth().SetSampleRate(48000.0f, true);
        Synth().SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
    }
    ~DevicePathsBench() override { Synth().SetAudioDeviceLayers(nullptr); }

    CAudioDevicePaths& Paths() { return *Synth().GetAudioDevices(); }
    int State() { return ProcessAudioDeviceLayers().DeviceState(); }

    // The driver's inputs crossed into its outputs, both end points on row 0.
    std::pair<CInstStreamAsioIn*, CInstStreamAsioOut*> AsioThrough()
    {
        auto* in = bench.Make<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
        auto* out = bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
        in->SelectOption(0, true);
        out->SelectOption(0, true);
        Link(in, 0, out, 1);
        Link(in, 1, out, 0);
        // As an edit of the schematic does: the engine's main output, the running
        // driver's, compiles again.
        Synth().Recompile(true);
        return {in, out};
    }
    std::pair<CInstStreamDirectSoundIn*, CInstStreamDirectSoundOut*> DirectSoundThrough()
    {
        auto* in = bench.Make<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
        auto* out = bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
        Link(in, 0, out, 1);
        Link(in, 1, out, 0);
        in->SelectOption(0, true);
        out->SelectOption(0, true);
        return {in, out};
    }
    // One period of the ASIO stream; the output as the driver got it.
    std::vector<float> AsioPeriod(const std::vector<float>& input)
    {
        std::vector<float> output(input.size(), -7.0f);
        EXPECT_TRUE(devices.control.RunPeriod(output.data(), input.data(), kBlock));
        return output;
    }

    ScopedRunMode mode{kRunModeExecutable};
    AudioDeviceBench devices;
};

