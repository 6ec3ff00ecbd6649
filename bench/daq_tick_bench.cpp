// One 10 ms tick of a USB-1208FS component over the fake board library (2 port reads, 8
// analog reads with their conversions, 1 counter read, and the outputs of the values
// that changed fired, unlinked) against the empty tick of a ticker component that does
// nothing. The tick runs on the UI thread every 10 ms; the ratio is what one board costs
// that thread beyond the ticker's own call.
#include "catalogue/types/ConnectorType.h"
#include "components/hardware/VendorLibrary.h"
#include "components/x86/daq/CInstMCDAQ.h"
#include "engine/events/CInstTickerBase.h"
#include "tests/components/x86/daq/FakeCbw.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int k1208FSType = 1025;
constexpr int kEmptyTickerType = 1026;

std::vector<TestConnectorEntry> Rows(int count, int type)
{
    return std::vector<TestConnectorEntry>(size_t(count), TestConnectorEntry{type});
}

class CEmptyTicker final : public CInstTickerBase<10> {
public:
    using CInstTickerBase<10>::CInstTickerBase;
    void Tick() override {}
};

template <class T>
void MeasureTicks(benchmark::State& state, int type)
{
    EngineBench bench;
    bench.Catalogue().Define(type, Rows(22, ctInt), Rows(26, ctFloat));
    fake_cbw_reset();
    fake_cbw_set_logging(0);
    fake_cbw_add_board(0, 1208);
    SetVendorLibraryFiles(VendorFamily::daq, {CORVANE_FAKE_CBW});
    auto* component = bench.Make<T>(type);
    // Channel 0 changes on every tick, so each tick fires one output.
    float volts = 0;
    for (auto _ : state) {
        fake_cbw_set_channel(0, 0, volts += 0.001f);
        component->Tick();
    }
    bench.Top()->GetContents().RemoveComponent(component);
    delete component;
    ResetVendorLibraryFiles(VendorFamily::daq);
    fake_cbw_reset();
}

void BM_1208FSTickOverTheFakeBoard(benchmark::State& state)
{
    MeasureTicks<CInstMCDAQ1208FS>(state, k1208FSType);
}
BENCHMARK(BM_1208FSTickOverTheFakeBoard);

void BM_EmptyTick(benchmark::State& state)
{
    MeasureTicks<CEmptyTicker>(state, kEmptyTickerType);
}
BENCHMARK(BM_EmptyTick);

} // namespace
