// A VST 3 host that uses several threads at once: state loads and programs on its UI
// thread, and parameter calls, blocks, and instances made and released, each on a thread
// of its own. Every entry takes the process-wide locks in one order, so none of them waits
// for another for good (a hang here is the fault), and the instance keeps playing.
#include "ProductBundle.h"

#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

constexpr ParamID kCutoff = 0x8000;
constexpr ParamID kRes = 0x8001;
constexpr int32 kBlock = 128;

ProcessSetup RealtimeSetup()
{
    ProcessSetup setup{};
    setup.processMode = kRealtime;
    setup.symbolicSampleSize = kSample32;
    setup.maxSamplesPerBlock = kBlock;
    setup.sampleRate = 44100;
    return setup;
}

TEST(Vst3LockOrder, StateParametersBlocksAndInstancesOnFourThreads)
{
    TempFolder folder;
    // The first value is set back from its own output: a state load runs the schematic's
    // edit path under the engine lock.
    Vst3Module module(WritePresetBundle(folder, PresetTicker::fedBack));
    Vst3Instance instance(module, module.AudioModuleClass());
    instance.Start(RealtimeSetup());
    std::vector<std::vector<uint8_t>> states = {*instance.GetState()};
    {
        Vst3Instance source(module, module.AudioModuleClass());
        ASSERT_TRUE(source.SetParameter(kCutoff, 0.75));
        states.push_back(*source.GetState());
    }

    bool finite = true;
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; i < 300; ++i) {
            instance.SetParameter(kRes, double(i % 11) / 10.0);
            const double value = instance.ParameterValue(kCutoff);
            EXPECT_TRUE(value >= 0.0 && value <= 1.0) << value;
        }
    });
    threads.emplace_back([&] {
        std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        float* ins[2] = {in[0].data(), in[1].data()};
        float* outs[2] = {out[0].data(), out[1].data()};
        AudioBusBuffers input{}, output{};
        input.numChannels = output.numChannels = 2;
        input.channelBuffers32 = ins;
        output.channelBuffers32 = outs;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = kBlock;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        for (int b = 0; b < 400; ++b) {
            for (int s = 0; s < kBlock; ++s)
                in[0][size_t(s)] = in[1][size_t(s)] = std::sin(0.02f * float(b * kBlock + s));
            instance.Process(data);
            for (float sample : out[0])
                finite = finite && std::isfinite(sample);
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < 8; ++i) {
            Vst3Instance other(module, module.AudioModuleClass());
            other.Start(RealtimeSetup());
            EXPECT_TRUE(other.SetState(states[size_t(i) % states.size()]));
            other.Stop();
        }
    });
    // This thread made the instance: the host's UI thread.
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(instance.SetState(states[size_t(i) % states.size()]));
        instance.SelectProgram(i % 3);
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_TRUE(finite);
    ASSERT_TRUE(instance.SetState(states[1]));
    EXPECT_DOUBLE_EQ(instance.ParameterValue(kCutoff), 0.75);
}

#endif

} // namespace
