// A call through the external-library component with 8 Float rows (the call trigger,
// the library's function, the 8 row outputs fired and each pulled by a probe) against
// calling the library's function directly with slot arrays of our own, in one run.
#include "tests/components/system/dll/ExternalDllBench.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kRows = 8;

// Pulls the row's value whenever it fires, as a downstream component does.
class CPullingProbe : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override
    {
        if (CConnectorIn* in = GetInputConnector(input))
            sum += in->R2L_GetFloat(id);
    }
    float sum = 0;
};

void ThroughTheComponent(benchmark::State& state)
{
    ScopedEngineSettings settings;
    ExternalDllBench bench;
    ExternalDllBody body{CORVANE_ROWS_LIBRARY, "AddOne"};
    body.rows.assign(kRows, StoredRow{ctFloat});
    TestExternalDll* dll = bench.Load(body);
    bench.Bench().Catalogue().Define(9400, {ctFloat}, {});
    CPullingProbe* probe = bench.Bench().Make<CPullingProbe>(9400);
    for (int k = 0; k < kRows; ++k) {
        bench.Feed(dll, CInstExternalDll::kFirstRow + k, ctFloat)->floatValue = float(k);
        bench.Trigger(dll, CInstExternalDll::kFirstRow + k);
        bench.Connect(dll, CInstExternalDll::kFirstRow + k, probe, 0);
    }
    for (auto _ : state) {
        dll->L2R_TriggerId(bench.NewId(), 4);
        benchmark::DoNotOptimize(probe->sum);
    }
}
BENCHMARK(ThroughTheComponent);

void CalledDirectly(benchmark::State& state)
{
    RowRecorder library(CORVANE_ROWS_LIBRARY);
    auto function = reinterpret_cast<CInstExternalDll::ExternalFunction>(library.Symbol("AddOne"));
    std::array<void*, kRows> inputs{}, outputs{};
    for (auto _ : state) {
        function(kRows, inputs.data(), outputs.data());
        benchmark::DoNotOptimize(outputs);
    }
}
BENCHMARK(CalledDirectly);

} // namespace
