// The cost of one 64-sample block of the scheduler's block path with no, one and eight
// events due in it (each posted during the block before, as host MIDI is), against the
// render alone. The render is a counter, so what is measured is the scheduler.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventScheduler.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

namespace {

class NoOpEvent final : public CTimedEventBase {
public:
    explicit NoOpEvent(double time) : CTimedEventBase(nullptr, time) {}
    void Execute() override {}
};

void BlockWithDueEvents(benchmark::State& state)
{
    const int events = int(state.range(0));
    EngineBench bench;
    CTimedEventScheduler scheduler(&bench.Synth(), false);
    long rendered = 0;
    scheduler.SetRenderSink([&](float**, int, int count, bool) { rendered += count; });
    const double dt = double(1.0f / bench.Synth().GetSampleRate());
    for (auto _ : state) {
        const double start = scheduler.GetNow();
        for (int e = 0; e < events; ++e)
            scheduler.Post(new NoOpEvent(start + (e * 64 / events) * dt));
        scheduler.RunAudioBlock(nullptr, 0, 64, false);
    }
    benchmark::DoNotOptimize(rendered);
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BlockWithDueEvents)->Arg(0)->Arg(1)->Arg(8);

} // namespace
