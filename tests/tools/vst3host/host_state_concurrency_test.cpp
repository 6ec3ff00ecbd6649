// A product of the real deliverable driven by a host from two threads at once: the audio
// thread processes blocks with notes and automation while the UI thread takes and gives
// state, sets parameters and changes programs. Nothing races, and every saved state holds
// values that were really set.
#include "ProductBundle.h"

#include "tools/vst3host/EventList.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

constexpr ParamID kGain = 0x8000;
constexpr ParamID kTone = 0x8001;
constexpr int32 kBlock = 128;

// Values the audio thread automates with, and values the UI thread sets: every value a
// saved state holds must be one of them (or the stored one it started from).
bool IsSetValue(float value)
{
    for (int step = 0; step <= 20; ++step)
        if (value == float(step) / 20.0f)
            return true;
    return value == 0.5f || value == 0.3f;
}

// The two float values of the example's state, at their places in the chunk.
std::pair<float, float> StateValues(const std::vector<uint8_t>& state)
{
    float gain = NAN, tone = NAN;
    if (state.size() == 65) {
        std::memcpy(&gain, state.data() + 49, 4);
        std::memcpy(&tone, state.data() + 61, 4);
    }
    return {gain, tone};
}

TEST(HostStateConcurrency, StateAndParametersOnTheUiThreadAgainstBlocksWithAutomation)
{
    TempFolder folder;
    const std::string bundle = WriteExampleBundle(folder);
    Vst3Module module(bundle);
    Vst3Instance instance(module, module.AudioModuleClass());
    ProcessSetup setup{};
    setup.processMode = kRealtime;
    setup.symbolicSampleSize = kSample32;
    setup.maxSamplesPerBlock = kBlock;
    setup.sampleRate = 44100;
    instance.Start(setup);
    const std::vector<uint8_t> initial = *instance.GetState();

    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        float* channels[2] = {left.data(), right.data()};
        AudioBusBuffers output{};
        output.numChannels = 2;
        output.channelBuffers32 = channels;
        ComPtr<EventList> events = ComPtr<EventList>::Adopt(new EventList);
        ComPtr<ParameterChanges> changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = kBlock;
        data.numOutputs = 1;
        data.outputs = &output;
        data.inputEvents = events.get();
        data.inputParameterChanges = changes.get();
        for (int block = 0; block < 300; ++block) {
            events->Clear();
            changes->Clear();
            Event note{};
            note.sampleOffset = block % kBlock;
            note.type = block % 2 ? Event::kNoteOffEvent : Event::kNoteOnEvent;
            if (block % 2)
                note.noteOff = {0, int16(48 + block % 24), 0.0f, -1, 0.0f};
            else
                note.noteOn = {0, int16(48 + block % 24), 0.0f, 0.8f, 0, -1};
            events->addEvent(note);
            int32 index = 0, point = 0;
            IParamValueQueue* gain = changes->addParameterData(kGain, index);
            gain->addPoint(0, double(block % 21) / 20.0, point);
            gain->addPoint(64, double((block + 7) % 21) / 20.0, point);
            changes->addParameterData(kTone, index)->addPoint(32, double(block % 11) / 20.0, point);
            instance.Process(data);
            for (float sample : left)
                if (!std::isfinite(sample))
                    finite = false;
        }
        done = true;
    });

    std::vector<std::vector<uint8_t>> saved;
    for (int round = 0; !done; ++round) {
        const std::optional<std::vector<uint8_t>> state = instance.GetState();
        ASSERT_TRUE(state);
        saved.push_back(*state);
        EXPECT_TRUE(instance.SetParameter(kGain, double(round % 21) / 20.0));
        EXPECT_TRUE(instance.SetParameter(kTone, double((round + 3) % 21) / 20.0));
        EXPECT_TRUE(instance.SetState(round % 3 ? *state : initial));
        instance.SelectProgram(0);
        const double gain = instance.ParameterValue(kGain);
        EXPECT_TRUE(gain >= 0.0 && gain <= 1.0) << gain;
    }
    audio.join();
    instance.Stop();

    EXPECT_TRUE(finite);
    EXPECT_FALSE(saved.empty());
    // Each saved state is whole: a fresh instance takes it.
    Vst3Instance fresh(module, module.AudioModuleClass());
    for (const std::vector<uint8_t>& state : saved) {
        const auto [gain, tone] = StateValues(state);
        EXPECT_TRUE(IsSetValue(gain)) << gain;
        EXPECT_TRUE(IsSetValue(tone)) << tone;
        EXPECT_TRUE(fresh.SetState(state));
    }
}

#endif

} // namespace
