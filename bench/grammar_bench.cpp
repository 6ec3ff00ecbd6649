// A Plus of Alpha over 1 MB of letters against a plain loop over the bytes, and the stack
// one level of rule references takes (the figure behind the nesting limit).
#include "components/shared/rules/RuleNodes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Times a rule-based parse of a text of letters against a hand-written scan that reaches the same
// yes or no, then measures the stack used per level of recursion. The two timed runs share one
// static text, built on the first call and before either timing loop starts. The stack run makes
// its own text, and a probe placed inside a recursive rule reports addresses back to a local
// variable of the benchmark.
const std::string& Letters()
{
    static const std::string letters(1 << 20, 'a');
    return letters;
}

void PlusOfAlpha(benchmark::State& state)
{
    auto alpha = std::make_shared<RuleObject>();
    alpha->rule = rules::AlphaChar();
    auto plus = std::make_shared<RuleObject>();
    plus->rule = rules::Repeat<true>(rules::RuleRef(*alpha));
    const std::string& text = Letters();
    for (auto _ : state) {
        rules::ParseBudget budget;
        const bool full = rules::ParseWhole(*plus, text.data(), text.data() + text.size(), budget);
        benchmark::DoNotOptimize(full);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(PlusOfAlpha)->Unit(benchmark::kMillisecond);

void PlainLoop(benchmark::State& state)
{
    const std::string& text = Letters();
    for (auto _ : state) {
        const char* p = text.data();
        const char* end = p + text.size();
        while (p != end && rules::IsSpace(*p))
            ++p;
        // An empty or all-space text starts as false, because at least one letter is required. A
        // wrong byte does not end the loop below, so every byte is read.
        bool full = p != end;
        for (; p != end; ++p)
            if (!rules::IsAlpha(*p))
                full = false;
        benchmark::DoNotOptimize(full);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond);

// Notes the lowest stack address it is reached at.
struct StackProbe : rules::sp::parser<StackProbe> {
    using self_t = StackProbe;
    template <class ScannerT>
    struct result {
        using type = rules::NilMatch<ScannerT>;
    };
    template <class ScannerT>
    rules::NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        // The address of a local stands for the stack depth of this call. Keeping the minimum
        // assumes a stack that grows downwards. The empty match consumes no text, so the sequence
        // carries on after the probe.
        char here = 0;
        *lowest = std::min(*lowest, reinterpret_cast<uintptr_t>(&here));
        return scan.empty_match();
    }
    uintptr_t* lowest;
};

// Letters by recursion (Alpha, then optionally itself) over a text deeper than the limit.
void StackPerNestingLevel(benchmark::State& state)
{
    uintptr_t lowest = UINTPTR_MAX;
    auto letters = std::make_shared<RuleObject>();
    // The probe sits before the self-reference, so it runs once on each level on the way down:
    // three letters would reach it three times, each time deeper.
    letters->rule = rules::AlphaChar() >> StackProbe{{}, &lowest} >> !rules::RuleRef(*letters);
    const std::string text(size_t(rules::kMaxRuleNesting) * 2, 'a');
    double perLevel = 0.0;
    for (auto _ : state) {
        char top = 0;
        lowest = UINTPTR_MAX;
        rules::ParseBudget budget;
        rules::ParseWhole(*letters, text.data(), text.data() + text.size(), budget);
        // The distance includes the fixed frames of the outer call, spread over the levels: 64000
        // bytes over 200 levels would give 320 per level.
        perLevel = double(reinterpret_cast<uintptr_t>(&top) - lowest) / double(budget.deepest);
    }
    state.counters["stack_bytes_per_level"] = perLevel;
    state.counters["levels"] = rules::kMaxRuleNesting;
    state.counters["stack_bytes_at_limit"] = perLevel * rules::kMaxRuleNesting;
}
BENCHMARK(StackPerNestingLevel);

} // namespace
