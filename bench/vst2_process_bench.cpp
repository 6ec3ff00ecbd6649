// The cost of one VST 2 process call per block size, 2 channels in and out: the plug-in
// object built from a schematic, against a pass-through plug-in of our own on the same
// declarations and against the VST 3 object built from the same schematic, in one run.
#include "platform/vst3/IAudioProcessor.h"
#include "shell/plugin/CVst3Synth.h"
#include "shell/vst2/VstSynth.h"
#include "tests/shell/plugin/PluginBench.h"
#include "toolbox/export/Vst2Export.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The host callback both VST 2 plug-ins are created with. It answers the version query with
// kVstVersion and any other opcode with 0, so a plug-in that asks the host for more gets nothing.
vst2::Intptr Host(vst2::Effect*, int32_t opcode, int32_t, vst2::Intptr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

// Copies its inputs to its outputs: the least a VST 2 plug-in can do.
class PassThrough final : public vst2::EffectBase {
public:
    PassThrough() : EffectBase(&Host, 1, 1) { SetNumInputs(2); }
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        // Exactly two channels are copied, so both pointer tables need two entries of at least
        // `frames` samples. memcpy also needs input and output apart, as the separate vectors of
        // Buffers are.
        for (int c = 0; c < 2; ++c)
            std::memcpy(outputs[c], inputs[c], size_t(frames) * sizeof(float));
    }
    void ProcessAccumulating(float** inputs, float** outputs, int32_t frames) override
    {
        ProcessReplacing(inputs, outputs, frames);
    }
};

// Owns the samples and the pointer tables a process call takes. The tables point into the vectors'
// storage, so the vectors must not be resized and a copy of the struct would still point at the
// first one's samples.
struct Buffers {
    explicit Buffers(int frames) : in(2, std::vector<float>(size_t(frames), 0.5f)),
                                   out(2, std::vector<float>(size_t(frames)))
    {
        for (int c = 0; c < 2; ++c) {
            inPointers[c] = in[size_t(c)].data();
            outPointers[c] = out[size_t(c)].data();
        }
    }
    std::vector<std::vector<float>> in, out;
    float* inPointers[2];
    float* outPointers[2];
};

// Two Mono inputs and two Mono outputs, kept for the process with their catalogue.
PluginBench& StereoBench()
{
    // Built on the first call and never deleted: the library enters a benchmark function many
    // times, once or more per block size, and all entries share this schematic.
    static PluginBench* bench = [] {
        auto* made = new PluginBench;
        for (int c = 0; c < 2; ++c) {
            made->AddInput(PluginBench::kMonoIn, c ? "R" : "L", c + 1);
            made->AddOutput(PluginBench::kMonoOut, c ? "R" : "L", c + 1);
        }
        return made;
    }();
    return *bench;
}

// Prepares, times and closes the effect. The effClose at the end finishes it, so a caller must not
// use the effect after this returns.
void RunEffect(benchmark::State& state, vst2::Effect* effect)
{
    const int frames = int(state.range(0));
    // The sample rate travels in the float argument and the block size in the value argument; both
    // are set before effMainsChanged switches processing on.
    effect->dispatcher(effect, vst2::effSetSampleRate, 0, 0, nullptr, 48000);
    effect->dispatcher(effect, vst2::effSetBlockSize, 0, frames, nullptr, 0);
    effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0);
    Buffers buffers(frames);
    for (auto _ : state) {
        effect->processReplacing(effect, buffers.inPointers, buffers.outPointers, frames);
        benchmark::DoNotOptimize(buffers.out[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * frames);
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0);
}

void BM_Vst2PluginProcess(benchmark::State& state)
{
    PluginBench& bench = StereoBench();
    Vst2ExportSettings settings;
    settings.name = "Bench";
    // The product has to be installed before Create, which is given only the host callback and no
    // stream.
    PluginBench::Install(ArchiveBytes([&](CArchive& ar) { WriteVst2Stream(ar, *bench.Root(), settings); }));
    VstSynth* plugin = VstSynth::Create(&Host);
    if (!plugin) {
        // SkipWithError only marks the run, so the return is needed to keep the null pointer from
        // being used below.
        state.SkipWithError("the product did not build");
        return;
    }
    RunEffect(state, plugin->GetEffect());
}

void BM_Vst2PassThroughProcess(benchmark::State& state)
{
    // No pointer is kept here: the effect is handed over and closed by RunEffect.
    RunEffect(state, (new PassThrough)->GetEffect());
}

void BM_Vst3PluginProcess(benchmark::State& state)
{
    using namespace vst3;
    PluginBench::Install(StereoBench().Stream());
    CVst3Synth* plugin = CVst3Synth::Create();
    if (!plugin) {
        state.SkipWithError("the product did not build");
        return;
    }
    const int frames = int(state.range(0));
    plugin->initialize(nullptr);
    ProcessSetup setup = {kRealtime, kSample32, frames, 48000};
    // `frames` is the largest block announced, and VST 3 wants this set up before the plug-in
    // becomes active.
    plugin->setupProcessing(setup);
    plugin->setActive(true);
    Buffers buffers(frames);
    // One bus of two channels each way, not two buses of one.
    AudioBusBuffers inBus = {}, outBus = {};
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers32 = buffers.inPointers;
    outBus.channelBuffers32 = buffers.outPointers;
    ProcessData data = {};
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    for (auto _ : state) {
        plugin->process(data);
        benchmark::DoNotOptimize(buffers.out[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * frames);
    plugin->setActive(false);
    plugin->terminate();
    plugin->release();
}

} // namespace

// The sizes double from 32 to 4096, eight in all, and are equal in the three lists so that rows
// can be compared size by size.
BENCHMARK(BM_Vst2PluginProcess)->RangeMultiplier(2)->Range(32, 4096);
BENCHMARK(BM_Vst2PassThroughProcess)->RangeMultiplier(2)->Range(32, 4096);
BENCHMARK(BM_Vst3PluginProcess)->RangeMultiplier(2)->Range(32, 4096);
