// The cost of one VST 3 process call per block size, 2 channels: the plug-in object
// built from a schematic, against a trivial pass-through processor of our own on the
// same interface declarations, in the same run.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IAudioProcessor.h"
#include "shell/plugin/CVst3Synth.h"
#include "tests/shell/plugin/PluginBench.h"
#include "tools/examples/ExampleSchematics.h"
#include "tools/vst3host/EventList.h"
#include "tools/vst3host/ParameterChanges.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace vst3;

namespace {

// Copies its input to its output: the least a processor can do.
class PassThrough final : public ComObject<IAudioProcessor> {
public:
    tresult setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) override
    {
        return kResultOk;
    }
    tresult getBusArrangement(BusDirection, int32, SpeakerArrangement& a) override
    {
        // The same answer for either direction and any bus index.
        a = speaker::kStereo;
        return kResultOk;
    }
    tresult canProcessSampleSize(int32 size) override
    {
        // Only 32-bit samples are accepted, because process() reads and writes channelBuffers32
        // alone.
        return size == kSample32 ? kResultOk : kResultFalse;
    }
    uint32 getLatencySamples() override { return 0; }
    tresult setupProcessing(ProcessSetup&) override { return kResultOk; }
    tresult setProcessing(TBool) override { return kResultOk; }
    tresult process(ProcessData& data) override
    {
        // Needs one input and one output bus with two channels each, as Block sets up; a block of
        // 0 samples copies nothing.
        for (int c = 0; c < 2; ++c)
            std::memcpy(data.outputs[0].channelBuffers32[c], data.inputs[0].channelBuffers32[c],
                        size_t(data.numSamples) * sizeof(float));
        return kResultOk;
    }
    uint32 getTailSamples() override { return 0; }
};

// The arguments of a process call with all they point to: `data` points to the buses and the
// context, the buses to the pointer tables, and those into the vectors. Since it points into
// itself, it must stay where it was constructed and outlive each call that uses it.
struct Block {
    explicit Block(int samples) : in(2, std::vector<float>(size_t(samples), 0.5f)),
                                  out(2, std::vector<float>(size_t(samples)))
    {
        for (int c = 0; c < 2; ++c) {
            inPointers[c] = in[size_t(c)].data();
            outPointers[c] = out[size_t(c)].data();
        }
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inPointers;
        outBus.channelBuffers32 = outPointers;
        data.symbolicSampleSize = kSample32;
        data.numSamples = samples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        // A host marks with these flags which context fields count: the tempo is read as valid
        // only with kTempoValid. The context is filled once, so each timed call sees the same
        // transport state.
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
        context.tempo = 120;
        context.sampleRate = 48000;
        data.processContext = &context;
    }
    std::vector<std::vector<float>> in, out;
    float* inPointers[2];
    float* outPointers[2];
    AudioBusBuffers inBus = {}, outBus = {};
    ProcessContext context = {};
    ProcessData data = {};
};

// A product of two Mono inputs and two Mono outputs, installed as the process's. The
// bench's catalogue, with the host end points, stays for the instances to build from.
void InstallStereoProduct()
{
    // The schematic is built and serialised once, but its bytes are installed on every call,
    // because the example benchmark installs a different product through the same function.
    static PluginBench* bench = nullptr;
    static std::vector<BYTE> stream;
    if (!bench) {
        bench = new PluginBench;
        for (int c = 0; c < 2; ++c) {
            bench->AddInput(PluginBench::kMonoIn, c ? "R" : "L", c + 1);
            bench->AddOutput(PluginBench::kMonoOut, c ? "R" : "L", c + 1);
        }
        stream = bench->Stream();
    }
    PluginBench::Install(stream);
}

// The example synth, its engine kept for the process.
void InstallExampleProduct()
{
    static ExampleSchematic* example = nullptr;
    static std::vector<BYTE> stream;
    if (!example) {
        example = new ExampleSchematic(MakeExampleSynth("/tmp"));
        stream = ArchiveBytes(
            [&](CArchive& ar) { WriteVst3Stream(ar, *example->module, example->settings); });
    }
    PluginBench::Install(stream);
}

// Times process() alone, for the plug-in and the pass-through alike. It uses nothing beyond
// IAudioProcessor, so creating, initialising and releasing the object stay with the caller.
void Run(benchmark::State& state, IAudioProcessor* processor)
{
    Block block(int(state.range(0)));
    ProcessSetup setup = {kRealtime, kSample32, int32(state.range(0)), 48000};
    processor->setupProcessing(setup);
    for (auto _ : state) {
        processor->process(block.data);
        benchmark::DoNotOptimize(block.out[0][0]);
    }
    // Counting samples rather than calls makes the rates of different block sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PluginProcess(benchmark::State& state)
{
    InstallStereoProduct();
    CVst3Synth* plugin = CVst3Synth::Create();
    if (!plugin) {
        state.SkipWithError("the product did not build");
        return;
    }
    plugin->initialize(nullptr);
    plugin->setActive(true);
    Run(state, plugin);
    plugin->setActive(false);
    plugin->terminate();
    plugin->release();
}

// The example synth with four notes held, 512-sample blocks; with range(0) set, every
// parameter is automated every 32 samples (16 points per parameter and block).
void BM_ExampleProcess(benchmark::State& state)
{
    constexpr int kSamples = 512;
    const bool automated = state.range(0) != 0;
    InstallExampleProduct();
    CVst3Synth* plugin = CVst3Synth::Create();
    if (!plugin) {
        state.SkipWithError("the example did not build");
        return;
    }
    plugin->initialize(nullptr);
    ProcessSetup setup = {kRealtime, kSample32, kSamples, 44100};
    plugin->setupProcessing(setup);
    plugin->setActive(true);
    Block block(kSamples);
    // The synth is driven by note events, so the block offers no input bus; the two output
    // channels stay.
    block.data.numInputs = 0;
    // Adopt takes over the reference a new object starts with, so leaving the function lets go of
    // both lists.
    ComPtr<EventList> notes = ComPtr<EventList>::Adopt(new EventList);
    ComPtr<ParameterChanges> changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
    // The zeroed event puts each note-on at the block's first sample. The last field, -1, means
    // that the note has no id of its own.
    for (int16 pitch : {57, 60, 64, 69}) {
        Event event{};
        event.type = Event::kNoteOnEvent;
        event.noteOn = {0, pitch, 0.0f, 0.8f, 0, -1};
        notes->addEvent(event);
    }
    block.data.inputEvents = notes.get();
    // The note-ons go in with one untimed block and are then detached; left attached, they would
    // start four more notes in each timed block. No note-off follows, so the notes stay held.
    plugin->process(block.data);
    block.data.inputEvents = nullptr;
    if (automated) {
        for (ParamID id : {ParamID(0x8000), ParamID(0x8001)}) {
            int32 index = 0, point = 0;
            IParamValueQueue* queue = changes->addParameterData(id, index);
            // The value rises in a line over the block: 0.25 at offset 0, 0.5 at offset 256 and
            // 0.71875 at offset 480, the last of the 16 points.
            for (int32 offset = 0; offset < kSamples; offset += 32)
                queue->addPoint(offset, 0.25 + 0.5 * double(offset) / kSamples, point);
        }
        // Attached only after the note block, and left attached: each timed block replays the same
        // points, so the value drops back from 0.71875 to 0.25 at every block start. `changes` has
        // to live until the loop ends, as the block holds a bare pointer.
        block.data.inputParameterChanges = changes.get();
    }
    // The parameter count call is inside the timed loop, so its work is part of the reported cost
    // in both modes.
    for (auto _ : state) {
        plugin->process(block.data);
        plugin->getParameterCount(); // the UI side takes over what the blocks left
        benchmark::DoNotOptimize(block.out[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    // The plug-in is shut down and released while the block and both lists still exist; they go at
    // the end of the function.
    plugin->setActive(false);
    plugin->terminate();
    plugin->release();
}

void BM_PassThroughProcess(benchmark::State& state)
{
    // Needs no initialize or setActive, unlike the plug-in: it implements the processor interface
    // only. The release below drops the reference it was created with.
    PassThrough* processor = new PassThrough;
    Run(state, processor);
    processor->release();
}

} // namespace

BENCHMARK(BM_PluginProcess)->RangeMultiplier(2)->Range(32, 4096);
BENCHMARK(BM_PassThroughProcess)->RangeMultiplier(2)->Range(32, 4096);
// Here the argument is a switch, not a block size: 0 runs without automation and 1 with it, both
// at 512 samples.
BENCHMARK(BM_ExampleProcess)->ArgName("automated")->Arg(0)->Arg(1);
