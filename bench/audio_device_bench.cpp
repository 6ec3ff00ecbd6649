// The device layers' own cost per period on the fake back end (256 frames, 2 channels),
// with an engine stand-in that does nothing: what the layer adds around the engine's
// block. The plain copy of the same samples is the floor. Then the whole engine path of
// the same block: a schematic that passes two channels from the device's input to its
// output, through ASIO, through DirectSound and, for comparison, through CSynth::Render
// with the plug-in end points.
#include "base/RunMode.h"
#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/AudioDeviceLayers.h"
#include "devices/audio/DirectSoundLayer.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "engine/synth/CSynth.h"
#include "platform/win/MessageBox.h"
#include "tests/devices/audio/DeviceEndPointTypes.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/FakeAudioBackend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Ignores its input and writes silence, about the least a client can do while still filling the
// buffers it is given.
class IdleClient final : public IAudioDeviceClient {
public:
    void AsioProcessBlock(float* const*, float* const* outputs, int frames, int, int outputChannels) override
    {
        for (int c = 0; c < outputChannels; ++c)
            std::memset(outputs[c], 0, sizeof(float) * size_t(frames));
    }
    void RenderDirectSoundBlock(int16_t* samples, int frames) override
    {
        // Interleaved stereo: two samples a frame, so 256 frames are 1024 bytes. The ASIO block
        // above has one buffer per channel instead.
        std::memset(samples, 0, sizeof(int16_t) * 2 * size_t(frames));
    }
    void PassDirectSoundInput(const int16_t*, int) override {}
};

void BM_AsioPeriod(benchmark::State& state)
{
    auto backend = std::make_unique<FakeAudioBackend>();
    // Taken before the back end is moved away; it is how the benchmark drives the device
    // afterwards.
    FakeAudioBackend::Control control = backend->GetControl();
    control.AddDevice("duplex", 2, 2);
    AsioDevices_ResetForTests(std::move(backend));
    IdleClient client;
    AsioSetBlockClient(&client);
    AsioOpenDriver(0, nullptr);
    AsioStart();
    std::vector<float> input(512, 0.25f), output(512);
    for (auto _ : state) {
        control.RunPeriod(output.data(), input.data(), 256);
        benchmark::DoNotOptimize(output.data());
    }
    // Closed before the client is detached, and detached before client, a local whose address the
    // layer was given, goes out of scope.
    AsioCloseDriver();
    AsioSetBlockClient(nullptr);
}
BENCHMARK(BM_AsioPeriod);

void BM_DirectSoundPeriod(benchmark::State& state)
{
    const int period = int(state.range(0));
    auto backend = std::make_unique<FakeAudioBackend>();
    FakeAudioBackend::Control control = backend->GetControl();
    control.AddDevice("duplex", 2, 2);
    control.SetDefaults("duplex", "duplex");
    control.SetPeriod(period);
    DSoundDevices_ResetForTests(std::move(backend));
    IdleClient client;
    DSoundSetBlockClient(&client);
    DSoundOpen(-1, -1, 48000);
    std::vector<int16_t> input(2 * size_t(period), 100), output(2 * size_t(period));
    for (auto _ : state) {
        control.RunPeriod(output.data(), input.data(), period);
        benchmark::DoNotOptimize(output.data());
    }
    // Counts frames, so the rate compares periods of different length: a fixed cost per period
    // weighs four times as much on a frame at 64 as at 256.
    state.SetItemsProcessed(state.iterations() * period);
    DSoundClose();
    DSoundSetBlockClient(nullptr);
}
BENCHMARK(BM_DirectSoundPeriod)->Arg(256)->Arg(64)->Arg(1024);

void BM_PlainCopy(benchmark::State& state)
{
    // 512 floats are the 256 frames of two channels that BM_AsioPeriod moves.
    std::vector<float> input(512, 0.25f), output(512);
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), sizeof(float) * 512);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_PlainCopy);

constexpr int kBlock = 256;

// The pass-through schematic over fake devices, in the standalone run mode (the device
// paths open nothing in the plug-ins).
class EnginePassThrough : public RenderBench {
public:
    // Changes process-wide state: the run mode, the message box handler and the back ends of both
    // device layers. Two of these objects must therefore not be alive together. The back ends go
    // in before the synth gets the layers, and the end-point types are defined before Through
    // makes components of them.
    EnginePassThrough()
    {
        SetRunMode(kRunModeExecutable);
        // Answers at once, so a message cannot halt the run waiting for a click.
        SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        auto asio = std::make_unique<FakeAudioBackend>();
        asioControl = asio->GetControl();
        asioControl.AddDevice("duplex", 2, 2);
        asioControl.SetPeriod(kBlock);
        AsioDevices_ResetForTests(std::move(asio));
        auto dsound = std::make_unique<FakeAudioBackend>();
        dsoundControl = dsound->GetControl();
        dsoundControl.AddDevice("duplex", 2, 2);
        dsoundControl.SetDefaults("duplex", "duplex");
        dsoundControl.SetPeriod(kBlock);
        DSoundDevices_ResetForTests(std::move(dsound));
        DefineDeviceEndPoints(bench.Catalogue());
        Synth().SetSampleRate(48000.0f, true);
        Synth().SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
    }
    // Takes the layers away from the synth before their back ends are replaced. The new fakes have
    // no devices added, so a later benchmark starts without these and in the editor run mode.
    ~EnginePassThrough()
    {
        Synth().SetAudioDeviceLayers(nullptr);
        AsioDevices_ResetForTests(std::make_unique<FakeAudioBackend>());
        DSoundDevices_ResetForTests(std::make_unique<FakeAudioBackend>());
        SetMessageBoxHandler({});
        SetRunMode(kRunModeEditor);
    }
    template <class In, class Out> void Through(int inType, int outType)
    {
        auto* input = bench.Make<In>(inType);
        auto* output = bench.Make<Out>(outType);
        input->SelectOption(0, true);
        output->SelectOption(0, true);
        Link(input, 0, output, 0);
        Link(input, 1, output, 1);
        // Comes last, so that the compiled schematic includes the options and links set above.
        Synth().Recompile(true);
    }

    FakeAudioBackend::Control asioControl;
    FakeAudioBackend::Control dsoundControl;
};

void BM_EngineAsioBlock(benchmark::State& state)
{
    EnginePassThrough engine;
    engine.Through<CInstStreamAsioIn, CInstStreamAsioOut>(CInstStreamAsioIn::kTypeId, CInstStreamAsioOut::kTypeId);
    std::vector<float> input(2 * kBlock, 0.25f), output(2 * kBlock);
    for (auto _ : state) {
        engine.asioControl.RunPeriod(output.data(), input.data(), kBlock);
        benchmark::DoNotOptimize(output.data());
    }
    // 0.25 is exact in a float and should arrive unchanged, so plain equality will do. The test
    // keeps a schematic that plays silence from being reported as a valid time.
    if (output[0] != 0.25f)
        state.SkipWithError("the block did not pass its input");
}
BENCHMARK(BM_EngineAsioBlock);

void BM_EngineDirectSoundBlock(benchmark::State& state)
{
    EnginePassThrough engine;
    engine.Through<CInstStreamDirectSoundIn, CInstStreamDirectSoundOut>(CInstStreamDirectSoundIn::kTypeId,
                                                                        CInstStreamDirectSoundOut::kTypeId);
    // 8192 is a quarter of the 16-bit full scale, 32768, the same level as the 0.25 in the ASIO
    // benchmark.
    std::vector<int16_t> input(2 * kBlock, 8192), output(2 * kBlock);
    // The stream's FIFO plays one block of silence ahead.
    engine.dsoundControl.RunPeriod(output.data(), input.data(), kBlock);
    // Thanks to the period run above, even a single timed pass already plays the input, so the
    // test after the loop suits any iteration count.
    for (auto _ : state) {
        engine.dsoundControl.RunPeriod(output.data(), input.data(), kBlock);
        benchmark::DoNotOptimize(output.data());
    }
    // Samples go from 16 bits to floats and back, so a difference of one either way is let
    // through.
    if (std::abs(output[0] - 8192) > 1)
        state.SkipWithError("the block did not pass its input");
}
BENCHMARK(BM_EngineDirectSoundBlock);

void BM_EngineRenderBlock(benchmark::State& state)
{
    EnginePassThrough engine;
    // Replaces the standalone mode set by the constructor, because this path uses the plug-in end
    // points; the destructor of engine sets the editor mode again.
    SetRunMode(kRunModeVst3);
    engine.MakeEndPoints(2, 2);
    Link(engine.hostIn, 0, engine.hostOut, 0);
    Link(engine.hostIn, 1, engine.hostOut, 1);
    engine.Synth().Recompile(true);
    for (auto _ : state) {
        engine.Render(0, kBlock, 2);
        benchmark::DoNotOptimize(engine.out[0].data());
    }
    // Compares channel 0 of the last block sample by sample, outside the timed loop.
    if (engine.out[0] != engine.in[0])
        state.SkipWithError("the block did not pass its input");
}
BENCHMARK(BM_EngineRenderBlock);

} // namespace
