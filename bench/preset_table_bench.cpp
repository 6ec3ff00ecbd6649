// Reading a preset table of 1000 float rows over 128 programs, against a plain
// std::from_chars pass over the numbers of the same text: the ratio of the two is the
// cost of the table reader's fields, row matching and staging.
#include "catalogue/types/ConnectorType.h"
#include "base/StringUtils.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetToPlainText.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <vector>

namespace {

constexpr int kFloat = 189, kToText = 1160, kText = 9101;
constexpr int kRows = 1000, kPrograms = 128;

// Builds the preset rows once and writes them out as text; the same storage component then reads
// that text back, so names and rows match.
struct TableRig {
    TableRig()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kFloat, {ctPreset, ctFloat, ctString, ctString, ctString, ctBoolean, ctBoolean,
                          ctFloat, ctBoolean, ctFloat},
                 {ctFloat, ctTrigger, ctTrigger});
        c.Define(kToText, {ctString, ctBoolean, ctTrigger}, {ctPreset, ctString, ctTrigger});
        c.Define(kText, {}, {ctString});
        storage = bench.Make<CInstPresetToPlainText>(kToText);
        // One buffer serves all rows; each pass overwrites all 128 entries before they are handed
        // on.
        std::vector<float> stored(kPrograms);
        for (int row = 0; row < kRows; ++row) {
            auto* component = bench.Make<CInstPresetFloat>(kFloat);
            auto* name = bench.Make<CValueInst>(kText);
            name->stringValue = FormatString("Parameter %d", row);
            Link(name, 0, component, 2);
            Link(storage, 0, component, 0);
            // Each cell gets its own value: row 2, program 5 holds (256 + 5) / 1000 = 0.261, and
            // the last cell 127.999.
            for (int p = 0; p < kPrograms; ++p)
                stored[size_t(p)] = float(row * kPrograms + p) / 1000.0f;
            component->AdoptValues({stored[0], stored});
        }
        std::vector<CString> names;
        // Written last, when every row has its name, link and values.
        storage->WriteTextTable(table, names, false);
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    CInstPresetToPlainText* storage = nullptr;
    CString table;
};

TableRig& Rig()
{
    // Built on the first call, outside the timed loop, and shared by both benchmarks so that they
    // read identical text. It is never deleted, so no engine teardown runs at exit.
    static TableRig* rig = new TableRig();
    return *rig;
}

void BM_ReadTextTable(benchmark::State& state)
{
    TableRig& rig = Rig();
    std::vector<CString> names;
    for (auto _ : state) {
        names.clear();
        benchmark::DoNotOptimize(rig.storage->ReadTextTable(rig.table, names, false));
    }
    // Both benchmarks report the bytes of the same table, so their throughputs compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * rig.table.GetLength());
}
BENCHMARK(BM_ReadTextTable)->Unit(benchmark::kMillisecond);

// Every run of number characters of the table converted with from_chars, nothing else.
void BM_FromCharsOverTheSameText(benchmark::State& state)
{
    TableRig& rig = Rig();
    const char* begin = rig.table.GetString();
    const char* end = begin + rig.table.GetLength();
    for (auto _ : state) {
        double sum = 0.0;
        for (const char* at = begin; at < end;) {
            double value = 0.0;
            // Digits inside the row names are converted as well. In "r 1.5" the first two
            // characters fail and are stepped over one at a time, then 1.5 is taken whole; each
            // turn advances at least one character, so the loop ends.
            const auto [next, error] = std::from_chars(at, end, value);
            if (error == std::errc()) {
                sum += value;
                at = next;
            } else {
                ++at;
            }
        }
        // Keeps the sum in use, so the compiler cannot drop the conversions.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rig.table.GetLength());
}
BENCHMARK(BM_FromCharsOverTheSameText)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main for the program, so no other file linked into it may do the same.
BENCHMARK_MAIN();
