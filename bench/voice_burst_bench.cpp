// What a burst of notes costs: n voices started and released within one audio block,
// the lanes freed by the block's end, for 16, 256 and 2,048 voices, straight into the
// voice source and through MIDI to voices; the figure is the cost per voice, which should
// not grow with n. And what 0.1 s of audio costs with 128 or 2,048 notes started at
// time 0, whose cost per voice should not grow either.
#include "tests/stream/voices/PolyBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kVoice = "polyin f; polyout o; o = f;\r\n";
constexpr int kBlockSamples = 256;
constexpr int kRenderSamples = 4800; // 0.1 s at 48 kHz

struct BurstPatch {
    BurstPatch()
    {
        voices = bench.Voices();
        CInstStreamCode* code = bench.Code(kVoice);
        auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
        output = bench.Output();
        Connect(voices, 0, code, 0);
        Connect(code, 1, sum, 0);
        Connect(sum, 0, output, 0);
        bench.Recompile();
        compiled = output->IsCompiled() && sum->IsSectionCompiled();
    }

    // Starts `count` voices with fresh ids, and releases them.
    void Start(int count)
    {
        first = nextId;
        for (int v = 0; v < count; ++v)
            voices->L2R_VoiceNew(voices->NextTriggerId(), nextId++, 40 + v % 48, 100, 0, nullptr, 0);
    }
    void Release()
    {
        for (int id = first; id < nextId; ++id)
            voices->L2R_VoiceRelease(voices->NextTriggerId(), id, 0, 0, 0, 0);
    }

    PolyBench bench;
    CInstVoicesToPoly* voices = nullptr;
    CInstFPOut* output = nullptr;
    bool compiled = false;
    int nextId = 1;
    int first = 1;
};

void SetPerVoice(benchmark::State& state, int voices)
{
    state.counters["per_voice"] = benchmark::Counter(
        double(voices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The block's end frees the released voices' lanes; false (the run skipped) when some
// stay.
bool EndBlock(benchmark::State& state, BurstPatch& patch)
{
    patch.bench.Synth().EndOfBlockStep(kBlockSamples);
    if (patch.voices->GetBlockCount() == 0)
        return true;
    state.SkipWithError("the voices did not end");
    return false;
}

// Start n voices, release them, and let the block's end free their lanes.
void BurstIntoVoiceSource(benchmark::State& state)
{
    const int count = int(state.range(0));
    BurstPatch patch;
    if (!patch.compiled) {
        state.SkipWithError("the patch did not compile");
        return;
    }
    for (auto _ : state) {
        patch.Start(count);
        patch.Release();
        if (!EndBlock(state, patch))
            return;
    }
    SetPerVoice(state, count);
}

// The same burst as MIDI notes: n note-ons over the 128 keys, then their note-offs.
void BurstThroughMidi(benchmark::State& state)
{
    const int count = int(state.range(0));
    BurstPatch patch;
    CInstMidiToVoices* midi = patch.bench.Midi();
    Connect(midi, 0, patch.voices, 0);
    patch.bench.Recompile();
    if (!patch.output->IsCompiled()) {
        state.SkipWithError("the patch did not compile");
        return;
    }
    for (auto _ : state) {
        for (int v = 0; v < count; ++v)
            Note(midi, 0x90, v % 128, 100);
        for (int key = 0; key < std::min(count, 128); ++key)
            Note(midi, 0x80, key, 0);
        if (!EndBlock(state, patch))
            return;
    }
    SetPerVoice(state, count);
}

// 0.1 s rendered with n voices started at its first sample.
void RenderAfterNotesAtTimeZero(benchmark::State& state)
{
    const int count = int(state.range(0));
    BurstPatch patch;
    if (!patch.compiled) {
        state.SkipWithError("the patch did not compile");
        return;
    }
    for (auto _ : state) {
        patch.Start(count);
        for (int s = 0; s < kRenderSamples; s += kBlockSamples) {
            patch.output->ProcessSamples(0, std::min(kBlockSamples, kRenderSamples - s), 2);
            patch.bench.Synth().EndOfBlockStep(kBlockSamples);
        }
        benchmark::DoNotOptimize(patch.output->GetLeftBuffer()[0]);
        state.PauseTiming();
        patch.Release();
        patch.bench.Synth().EndOfBlockStep(kBlockSamples);
        state.ResumeTiming();
    }
    SetPerVoice(state, count);
}

BENCHMARK(BurstIntoVoiceSource)->Arg(16)->Arg(256)->Arg(2048);
BENCHMARK(BurstThroughMidi)->Arg(16)->Arg(256)->Arg(2048);
BENCHMARK(RenderAfterNotesAtTimeZero)->Arg(128)->Arg(2048)->Unit(benchmark::kMillisecond);

} // namespace
