// What a note costs in a poly section whose delay line carries a ring in every voice
// block: a voice takes lane 0 of a block whose lane 1 keeps sounding, renders a sample,
// is released and its lane freed, for a short line and for the longest (4 MiB rings).
#include "tests/stream/primitives/DelayVoiceBench.h"

#include <benchmark/benchmark.h>

namespace {

void NoteThroughADelayLine(benchmark::State& state)
{
    DelayVoiceBench bench(int(state.range(0)), 8); // three blocks, not a thousand
    bench.Send(0x90, 40, 100);
    bench.Send(0x90, 41, 100);
    bench.RenderSample();
    for (auto _ : state) {
        bench.Send(0x80, 40, 0);
        bench.RenderSample();
        bench.RenderSample();
        bench.Send(0x90, 40, 100);
        bench.RenderSample();
    }
    state.counters["ring_slots"] = bench.line->GetBlockRingSlots();
}
BENCHMARK(NoteThroughADelayLine)->Arg(40)->Arg(262143);

} // namespace
