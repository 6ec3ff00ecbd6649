// The device layers' own cost per period on the fake back end (256 frames, 2 channels),
// with an engine stand-in that does nothing: what the layer adds around the engine's
// block. The plain copy of the same samples is the floor.
#include "devices/AsioDriverHost.h"
#include "devices/DirectSoundLayer.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/win/MessageBox.h"
#include "tests/support/FakeAudioBackend.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

class IdleClient final : public IAudioDeviceClient {
public:
    void AsioProcessBlock(float* const*, float* const* outputs, int frames, int, int outputChannels) override
    {
        for (int c = 0; c < outputChannels; ++c)
            std::memset(outputs[c], 0, sizeof(float) * size_t(frames));
    }
    void RenderDirectSoundBlock(int16_t* samples, int frames) override
    {
        std::memset(samples, 0, sizeof(int16_t) * 2 * size_t(frames));
    }
    void PassDirectSoundInput(const int16_t*, int) override {}
};

void BM_AsioPeriod(benchmark::State& state)
{
    auto backend = std::make_unique<FakeAudioBackend>();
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
    state.SetItemsProcessed(state.iterations() * period);
    DSoundClose();
    DSoundSetBlockClient(nullptr);
}
BENCHMARK(BM_DirectSoundPeriod)->Arg(256)->Arg(64)->Arg(1024);

void BM_PlainCopy(benchmark::State& state)
{
    std::vector<float> input(512, 0.25f), output(512);
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), sizeof(float) * 512);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_PlainCopy);

} // namespace
