#pragma once
// Two operations timed alternately in one benchmark run: the cheap one's time is the
// iteration time, and the counters give both means and the ratio of dear to cheap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

inline void CompareCheapAndDear(benchmark::State& state, const std::function<void()>& cheap,
                                const std::function<void()>& dear)
{
    using Clock = std::chrono::steady_clock;
    double cheapTotal = 0, dearTotal = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        cheap();
        const Clock::time_point t1 = Clock::now();
        dear();
        const Clock::time_point t2 = Clock::now();
        const double c = std::chrono::duration<double>(t1 - t0).count();
        cheapTotal += c;
        dearTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(c);
    }
    const double n = double(state.iterations());
    state.counters["cheap_us"] = cheapTotal / n * 1e6;
    state.counters["dear_us"] = dearTotal / n * 1e6;
    state.counters["ratio"] = cheapTotal > 0 ? dearTotal / cheapTotal : 0;
}
