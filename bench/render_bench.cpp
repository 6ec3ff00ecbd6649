// The engine's own cost of one host block: Render over an empty compiled graph (a plug-in
// output with two unlinked channels), with the block split at its MIDI events as the
// shell splits it, each event queued and delivered through the scheduler.
#include "catalogue/types/ConnectorType.h"
#include "devices/host/CInstMidiVstInput.h"
#include "devices/host/CInstStreamVstOutput.h"
#include "engine/protocol/CMidiMessage.h"
#include "base/RunMode.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void RenderBlock(benchmark::State& state)
{
    const int samples = int(state.range(0));
    const int events = int(state.range(1));
    const int32_t previousMode = GetRunMode();
    SetRunMode(kRunModeVst3);
    {
        EngineBench bench;
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstStreamVstOutput::kTypeId, {}, {});
        c.Define(CInstMidiVstInput::kTypeId, {}, {ctMidi});
        c.Register<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId);
        c.Register<CInstMidiVstInput>(CInstMidiVstInput::kTypeId);
        CSynth& synth = bench.Synth();
        auto* output = bench.Make<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId);
        output->AddInput();
        output->AddInput();
        CInst* sink = bench.Make<CInst>(CInstMidiVstInput::kTypeId);
        synth.LinkHostMidiInput(sink, 0, "Midi"); // an input without links: queued, delivered to none
        synth.Recompile(true);

        std::vector<float> left(static_cast<size_t>(samples)), right(static_cast<size_t>(samples));
        float* outputs[2] = {left.data(), right.data()};
        CMidiMessage note;
        note.InitShort(0x90, 60, 100);
        const int step = events > 0 ? samples / events : samples;
        for (auto _ : state) {
            int done = 0;
            for (int e = 0; e < events; ++e) {
                synth.Render(nullptr, outputs, done, step, false, 2);
                done += step;
                synth.ReceiveHostMidi(&note);
            }
            synth.Render(nullptr, outputs, done, samples - done, false, 2);
            benchmark::DoNotOptimize(left.data());
        }
    }
    SetRunMode(previousMode);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(RenderBlock)->ArgsProduct({{64, 256, 1024}, {0, 16, 128}})->ArgNames({"samples", "events"});

} // namespace
