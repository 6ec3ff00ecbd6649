// A trigger's round trip through a Ruby component that doubles its input in its event
// method, to the value a C++ sink pulls downstream, against a C++ component doing the
// same doubling in the same chain; and a pull of a Float output against an Integer one,
// which needs a to_s. All in the same run, so the ratios compare like with like.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSourceType = 9001;
constexpr int kSinkType = 9002;
constexpr int kDoublerType = 9003;

// Pulls its input when triggered.
class CPullingSink : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override { last = PullFloat(this, 0); }
    float last = 0;
};

// Doubles its input into its output and triggers it.
class CDoubler : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override
    {
        m_value = PullFloat(this, 0) * 2;
        if (CConnectorOut* out = GetOutputConnector(0))
            out->L2R_TriggerId(NextTriggerId());
    }
    float R2L_GetFloat(CallId, int16_t) override { return m_value; }

private:
    float m_value = 0;
};

struct Chain {
    explicit Chain(bool ruby)
    {
        GetRubyHost().Start();
        bench.Catalogue().Define(kSourceType, {}, {ctFloat});
        bench.Catalogue().Register<CValueInst>(kSourceType);
        bench.Catalogue().Define(kSinkType, {ctFloat}, {});
        bench.Catalogue().Register<CPullingSink>(kSinkType);
        source = bench.Make<CValueInst>(kSourceType);
        source->floatValue = 1.5f;
        sink = bench.Make<CPullingSink>(kSinkType);
        CInst* middle = nullptr;
        if (ruby) {
            bench.Catalogue().Define(CInstRubyEdit::kTypeId, {ctFloat}, {ctFloat});
            auto* rubyEdit = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
            rubyEdit->SetCode(CString("def event(c, v, t); output(0, v * 2); end"));
            rubyEdit->RunCode(false, true);
            middle = rubyEdit;
        } else {
            bench.Catalogue().Define(kDoublerType, {ctFloat}, {ctFloat});
            middle = bench.Make<CDoubler>(kDoublerType);
        }
        Link(source, 0, middle, 0);
        Link(middle, 0, sink, 0);
    }
    ScopedEngineSettings settings;
    EngineBench bench;
    CValueInst* source = nullptr;
    CPullingSink* sink = nullptr;
};

void RoundTrip(benchmark::State& state, bool ruby)
{
    Chain chain(ruby);
    for (auto _ : state) {
        Trigger(chain.source);
        benchmark::DoNotOptimize(chain.sink->last);
    }
    if (chain.sink->last != 3.0f)
        state.SkipWithError("the chain did not double");
}

void BM_TriggerRoundTripThroughRuby(benchmark::State& state)
{
    RoundTrip(state, true);
}
BENCHMARK(BM_TriggerRoundTripThroughRuby);

void BM_TriggerRoundTripThroughCpp(benchmark::State& state)
{
    RoundTrip(state, false);
}
BENCHMARK(BM_TriggerRoundTripThroughCpp);

void PullOfOutput(benchmark::State& state, const char* code, float expected)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    GetRubyHost().Start();
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {}, {ctFloat});
    auto* rubyEdit = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    rubyEdit->SetCode(CString(code));
    rubyEdit->RunCode(false, true);
    float value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(value = rubyEdit->R2L_GetFloat(rubyEdit->NextTriggerId(), 0));
    if (value != expected)
        state.SkipWithError("wrong value");
}

void BM_PullOfAFloatOutput(benchmark::State& state)
{
    PullOfOutput(state, "output(0, 2.5)", 2.5f);
}
BENCHMARK(BM_PullOfAFloatOutput);

void BM_PullOfAnIntegerOutput(benchmark::State& state)
{
    PullOfOutput(state, "output(0, 3)", 3.0f);
}
BENCHMARK(BM_PullOfAnIntegerOutput);

} // namespace
