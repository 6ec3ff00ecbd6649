// The string components against the same work as plain C++:
// - a string queue and a string stack holding n elements, one push and one pop per
//   iteration, against std::deque<CString> doing the same (the ratio should stay flat as
//   n grows);
// - the number formatter pulled with its kept text cleared each time, against snprintf of
//   the same format and value.
#include "catalogue/types/ConnectorType.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "components/data/strings/CInstTextConversions.h"
#include "engine/protocol/CConnectorIn.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>

namespace {

constexpr int kTextSourceId = 9001;
constexpr int kFloatSourceId = 9002;

template <class Collection> void CollectionPushPop(benchmark::State& state, int typeId)
{
    EngineBench bench;
    bench.Catalogue().Define(typeId, {ctString, ctTrigger, ctTrigger, ctTrigger, ctStringArray},
                             {ctString, ctInt, ctStringArray});
    bench.Catalogue().Define(kTextSourceId, {}, {ctString});
    auto* collection = bench.Make<Collection>(typeId);
    auto* source = bench.Make<CValueInst>(kTextSourceId);
    source->stringValue = "a value of some length";
    Link(source, 0, collection, 0);
    for (int64_t i = 0; i < state.range(0); ++i)
        collection->L2R_TriggerId(collection->NextTriggerId(), 1);
    for (auto _ : state) {
        collection->L2R_TriggerId(collection->NextTriggerId(), 1);
        collection->L2R_TriggerId(collection->NextTriggerId(), 2);
    }
    benchmark::DoNotOptimize(collection->R2L_GetString(0, 0));
}

void StringQueuePushPop(benchmark::State& state)
{
    CollectionPushPop<CInstStringQueue>(state, 589);
}

void StringStackPushPop(benchmark::State& state)
{
    CollectionPushPop<CInstStringStack>(state, 590);
}

void DequePushPop(benchmark::State& state)
{
    const CString value = "a value of some length";
    std::deque<CString> items(size_t(state.range(0)), value);
    for (auto _ : state) {
        items.push_back(value);
        items.pop_front();
        benchmark::DoNotOptimize(items.front());
    }
}

constexpr const char* kFormat = "value %08.3f units";

// A trigger clears the kept text and formats again.
void FormatStringTriggered(benchmark::State& state)
{
    EngineBench bench;
    bench.Catalogue().Define(407, {ctString, ctString}, {ctString});
    bench.Catalogue().Define(kTextSourceId, {}, {ctString});
    bench.Catalogue().Define(kFloatSourceId, {}, {ctFloat});
    auto* formatter = bench.Make<CInstFormatString>(407);
    auto* value = bench.Make<CValueInst>(kFloatSourceId);
    auto* format = bench.Make<CValueInst>(kTextSourceId);
    value->floatValue = 3.14159f;
    format->stringValue = kFormat;
    Link(value, 0, formatter, 0);
    Link(format, 0, formatter, 1);
    for (auto _ : state) {
        formatter->L2R_TriggerId(formatter->NextTriggerId(), 1);
        benchmark::DoNotOptimize(formatter->R2L_GetString(formatter->NextTriggerId(), 0));
    }
}

void FormatSnprintf(benchmark::State& state)
{
    char text[64];
    double value = 3.14159f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::snprintf(text, sizeof text, kFormat, value);
        benchmark::DoNotOptimize(text);
    }
}

} // namespace

BENCHMARK(StringQueuePushPop)->Arg(1000)->Arg(100000);
BENCHMARK(StringStackPushPop)->Arg(1000)->Arg(100000);
BENCHMARK(DequePushPop)->Arg(1000)->Arg(100000);
BENCHMARK(FormatStringTriggered);
BENCHMARK(FormatSnprintf);
