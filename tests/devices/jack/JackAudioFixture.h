#pragma once
// Each test's own JACK server with a client "tester" of two input and two output ports
// that plays a ramp, both audio device layers on RtAudio's JACK back end, and the message
// boxes they show.
#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/DirectSoundLayer.h"
#include "devices/audio/RtAudioBackend.h"
#include "tests/devices/audio/AudioDeviceBench.h"
#include "tests/support/JackAudioClient.h"
#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

class JackAudioFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->IsReady());
        tester = std::make_unique<JackAudioClient>("tester", 2, 2);
        ASSERT_TRUE(tester->IsOpen());
        ResetLayers();
        boxes = std::make_unique<RecordedBoxes>();
    }
    void TearDown() override
    {
        AsioSetBlockClient(nullptr);
        DSoundSetBlockClient(nullptr);
        ResetLayers();
        boxes.reset();
        tester.reset();
        server.reset();
    }
    static void ResetLayers()
    {
        AsioDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane ASIO"));
        DSoundDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane DirectSound"));
    }

    struct RampCheck {
        bool arrived = false;  // anything but silence came
        size_t start = 0;      // frames of silence ahead of it
        size_t longestRun = 0; // the most consecutive frames that follow the ramp
    };
    // What tester recorded at port against its own ramp, from the first sound on, wherever
    // in the ramp the sound starts. A run restarts where a frame leaves the ramp: a server
    // on a loaded machine may miss a cycle now and then, which the layers cannot help.
    RampCheck CheckRamp(int port, float tolerance) const
    {
        RampCheck check;
        const std::vector<float> recorded = tester->Recorded(port);
        const auto first = std::find_if(recorded.begin(), recorded.end(), [](float v) { return v != 0.0f; });
        if (first == recorded.end())
            return check;
        check.arrived = true;
        check.start = size_t(first - recorded.begin());
        const auto rampIndex = [&](float value) {
            return size_t(std::max(0L, std::lround((value - float(port) / 8.0f) * 65536.0f) - 1));
        };
        size_t run = 0;
        size_t expected = 0;
        for (size_t i = check.start; i < recorded.size(); ++i) {
            if (run > 0 && std::fabs(recorded[i] - JackAudioClient::RampValue(expected, port)) <= tolerance) {
                ++run;
            } else {
                run = 1;
                expected = rampIndex(recorded[i]);
            }
            ++expected;
            check.longestRun = std::max(check.longestRun, run);
        }
        return check;
    }

    // Both of the tester's inputs got its ramp within tolerance for a seamless run of at
    // least 8192 frames, after whole blocks of silence when asked.
    void ExpectRampOnBothPorts(float tolerance, bool wholeBlocks) const
    {
        for (int port = 0; port < 2; ++port) {
            const RampCheck check = CheckRamp(port, tolerance);
            ASSERT_TRUE(check.arrived) << port;
            if (wholeBlocks) {
                EXPECT_EQ(check.start % 256, 0u) << "whole blocks of latency, port " << port;
            }
            EXPECT_GE(check.longestRun, 8192u) << "port " << port;
        }
    }

    // The server goes away under a running driver; then the tester. The tester stays
    // until the driver has closed: a client leaving just before the server sends the
    // stream's client a removal notice, and libjack can deadlock when the server dies
    // while that notice is being handled.
    void KillServerUnderTheDriver()
    {
        server.reset();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (AsioGetCurrentDriver() >= 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tester.reset();
    }

    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackAudioClient> tester;
    std::unique_ptr<RecordedBoxes> boxes;
};
