// The Float array components against the same work as plain C++:
// - a queue and a stack holding n elements, one add and one take per iteration, against
//   std::deque<float> doing the same (the ratio should stay flat as n grows);
// - resampling to 10^5 points in cubic mode against the formula as a plain loop;
// - a 4096-point biquad magnitude curve against the formula as a plain loop.
#include "catalogue/types/ConnectorType.h"
#include "components/data/arrays/CInstArrayReshaping.h"
#include "components/data/arrays/CInstBiquadCurves.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "engine/protocol/CConnectorIn.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

namespace {

// CollectionAddTake and BiquadCurve define this id for their float source; BiquadCurve also takes
// the next one, 9003, for an integer source.
constexpr int kSourceId = 9002;
constexpr int kCurvePoints = 4096;
constexpr int kResamplePoints = 100000;

// Input 0 carries the value, a trigger on input 1 adds it and one on input 2 takes an element out.
// Queue and stack get the same connector lists, so this one routine can drive both.
template <class Collection> void CollectionAddTake(benchmark::State& state, int typeId)
{
    EngineBench bench;
    bench.Catalogue().Define(typeId, {ctFloat, ctTrigger, ctTrigger, ctTrigger, ctFloatArray},
                             {ctFloat, ctInt, ctFloatArray});
    bench.Catalogue().Define(kSourceId, {}, {ctFloat});
    auto* collection = bench.Make<Collection>(typeId);
    auto* source = bench.Make<CValueInst>(kSourceId);
    Link(source, 0, collection, 0);
    // Fills up to n elements before the timed loop; each pass then adds one and takes one, so the
    // size is n again after it.
    for (int64_t i = 0; i < state.range(0); ++i)
        collection->L2R_TriggerId(collection->NextTriggerId(), 1);
    for (auto _ : state) {
        source->floatValue += 1;
        collection->L2R_TriggerId(collection->NextTriggerId(), 1);
        collection->L2R_TriggerId(collection->NextTriggerId(), 2);
    }
    benchmark::DoNotOptimize(collection->R2L_GetFloat(0, 0));
}

void QueueAddTake(benchmark::State& state)
{
    CollectionAddTake<CInstFloatQueue>(state, 559);
}

void StackAddTake(benchmark::State& state)
{
    CollectionAddTake<CInstFloatStack>(state, 238);
}

void DequeAddTake(benchmark::State& state)
{
    std::deque<float> items(size_t(state.range(0)), 0.0f);
    float value = 0;
    for (auto _ : state) {
        // Added before one is taken, as in CollectionAddTake; front() below needs an element left,
        // so the argument must be at least 1.
        items.push_back(value += 1);
        items.pop_front();
        benchmark::DoNotOptimize(items.front());
    }
}

void ResampleCubic(benchmark::State& state)
{
    std::vector<float> input(1000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin(float(i) * 0.01f);
    std::vector<float> output(kResamplePoints);
    for (auto _ : state) {
        ResampleInto(input, 2, false, output);
        benchmark::DoNotOptimize(output.data());
    }
}

// The cubic formula as a plain loop, with the same clamped neighbours.
void ResampleCubicPlain(benchmark::State& state)
{
    std::vector<float> in(1000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(float(i) * 0.01f);
    std::vector<float> out(kResamplePoints);
    const int m = int(in.size());
    // Both ends are hit: 99999 steps of 999 / 99999, about 0.00999, lead from element 0 to element
    // 999.
    const float step = float(m - 1) / float(kResamplePoints - 1);
    for (auto _ : state) {
        float p = 0;
        for (size_t j = 0; j < out.size(); ++j, p += step) {
            // p is a running float sum, so rounding may carry it past the last element; the clamp
            // keeps the index valid.
            const int w = std::min(int(p), m - 1);
            const float x = p - float(int(p));
            const float y0 = in[size_t(std::max(w - 1, 0))], y1 = in[size_t(w)];
            const float y2 = in[size_t(std::min(w + 1, m - 1))], y3 = in[size_t(std::min(w + 2, m - 1))];
            // The Catmull-Rom cubic, nested by powers of x: x = 0 gives y1 and x = 1 gives y2, so
            // the curve runs through the input points.
            out[j] = ((2 * y2 + y0 - (5 * y1 + y3) * 0.5f + ((y1 - y2) * 3 - y0 + y3) * 0.5f * x) * x +
                      (y2 - y0) * 0.5f) * x + y1;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BiquadCurve(benchmark::State& state)
{
    EngineBench bench;
    bench.Catalogue().Define(356, {ctFloat, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat, ctFloat,
                                   ctFloat, ctInt, ctFloat, ctBoolean, ctBoolean},
                             {ctFloatArray});
    bench.Catalogue().Define(kSourceId, {}, {ctFloat});
    bench.Catalogue().Define(kSourceId + 1, {}, {ctInt});
    auto* curve = bench.Make<CInstBiquadFreq>(356);
    // In connector order, with the same numbers as b0 to rate in BiquadCurvePlain. Index 8 is the
    // integer connector: its source passes kCurvePoints through intValue, not the 0 given here.
    // The two Boolean inputs stay unlinked.
    const float values[] = {0.2f, 0.4f, 0.2f, 1, -0.5f, 0.3f, 20, 20000, 0, 44100};
    for (int i = 0; i < 10; ++i) {
        auto* source = bench.Make<CValueInst>(i == 8 ? kSourceId + 1 : kSourceId);
        source->floatValue = values[i];
        source->intValue = kCurvePoints;
        Link(source, 0, curve, i);
    }
    for (auto _ : state) {
        curve->L2R_TriggerId(curve->NextTriggerId(), 0);
        benchmark::DoNotOptimize(curve->Values().data());
    }
}

void BiquadCurvePlain(benchmark::State& state)
{
    const double b0 = 0.2, b1 = 0.4, b2 = 0.2, a0 = 1, a1 = -0.5, a2 = 0.3;
    const double start = 20, end = 20000, rate = 44100;
    std::vector<float> out(kCurvePoints);
    for (auto _ : state) {
        // Squared magnitudes of numerator and denominator as cosine sums. At w = 0 the numerator
        // is 0.24 + 0.32 + 0.08 = 0.64, which is (0.2 + 0.4 + 0.2) squared.
        const double e0 = b0 * b0 + b1 * b1 + b2 * b2, e1 = 2 * (b0 * b1 + b1 * b2), e2 = 2 * b0 * b2;
        const double d0 = a0 * a0 + a1 * a1 + a2 * a2, d1 = 2 * (a0 * a1 + a1 * a2), d2 = 2 * a0 * a2;
        // Divided by the count, not the count less one: steps are about 4.88 wide and the last
        // point lies one step below end.
        const double step = (end - start) / kCurvePoints;
        for (int i = 0; i < kCurvePoints; ++i) {
            const double w = (start + i * step) * 2 * std::numbers::pi / rate;
            out[size_t(i)] = float((e0 + e1 * std::cos(w) + e2 * std::cos(2 * w)) /
                                   (d0 + d1 * std::cos(w) + d2 * std::cos(2 * w)));
        }
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

// Sizes a hundredfold apart show whether an add and a take cost more as the collection grows.
BENCHMARK(QueueAddTake)->Arg(1000)->Arg(100000);
BENCHMARK(StackAddTake)->Arg(1000)->Arg(100000);
BENCHMARK(DequeAddTake)->Arg(1000)->Arg(100000);
BENCHMARK(ResampleCubic);
BENCHMARK(ResampleCubicPlain);
BENCHMARK(BiquadCurve);
BENCHMARK(BiquadCurvePlain);
BENCHMARK_MAIN();
