// The expression evaluator against the same arithmetic written in C++: a parse plus an
// evaluation of a 60-character expression, an evaluation of the folded one, and the
// compiled expression.
#include "components/logic/evaluator/MathEvaluator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

// 60 characters of constants and built-in functions, so the first evaluation folds it.
constexpr const char* kFoldable = "2*sin(pi/4)+1k/(3.5+e)^2-sqrt(abs(-16))*max(1,2)+log(8,2)%50";

void ParseAndEvaluate(benchmark::State& state)
{
    for (auto _ : state) {
        MathEvaluator::Evaluator evaluator;
        double value = 0.0;
        evaluator.Parse(kFoldable);
        evaluator.Evaluate(value);
        benchmark::DoNotOptimize(value);
    }
    state.counters["chars"] = double(std::strlen(kFoldable));
}
BENCHMARK(ParseAndEvaluate);

void EvaluateFolded(benchmark::State& state)
{
    MathEvaluator::Evaluator evaluator;
    double value = 0.0;
    evaluator.Parse(kFoldable);
    evaluator.Evaluate(value);
    for (auto _ : state) {
        evaluator.Evaluate(value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(EvaluateFolded);

void EvaluateUnfolded(benchmark::State& state)
{
    MathEvaluator::Evaluator evaluator;
    double value = 0.0;
    evaluator.Parse(kFoldable);
    for (auto _ : state) {
        evaluator.Evaluate(value, true);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(EvaluateUnfolded);

void CompiledArithmetic(benchmark::State& state)
{
    volatile double e = 2.718281828459045;
    for (auto _ : state) {
        const double x = e;
        const double value = 2 * std::sin(3.141592653589793 / 4) + 1000 / std::pow(3.5 + x, 2) -
                             std::sqrt(std::fabs(-16.0)) * 2 + std::fmod(std::log(8.0) / std::log(2.0), 50);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(CompiledArithmetic);

} // namespace
