// Starts and stops of a custom timer sent from a thread that is not the UI side (as the
// audio thread sends them): the cost of posting one, with the queue drained on the UI side
// after every 32 (the drain is timed with them: it runs the starts and stops).
#include "catalogue/types/ConnectorType.h"
#include "components/data/primitives/CInstUiTimers.h"
#include "platform/win/UiThread.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomTimer = 327;
constexpr int kIntSource = 9001;
constexpr int kPerDrain = 32;

void PostedStartsAndStops(benchmark::State& state)
{
    EngineBench bench;
    bench.Catalogue().Define(kCustomTimer, {ctInt, ctTrigger, ctTrigger}, {ctTrigger});
    bench.Catalogue().Define(kIntSource, {}, {ctInt});
    auto* timer = bench.Make<CInstCustomTimer>(kCustomTimer);
    auto* interval = bench.Make<CValueInst>(kIntSource);
    interval->intValue = 10;
    Link(interval, 0, timer, 0);
    for (auto _ : state) {
        for (int i = 0; i < kPerDrain; ++i)
            timer->L2R_TriggerId(timer->NextTriggerId(), int16_t(1 + (i & 1)));
        UiThread::RunOneDrain();
    }
    state.SetItemsProcessed(state.iterations() * kPerDrain);
}
BENCHMARK(PostedStartsAndStops);

} // namespace
