// The biquad response curves through the engine bench: the Part's magnitude and phase
// points, the two grids, empty curves, and when a pull recomputes.
#include "components/data/arrays/CInstBiquadCurves.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Floats = std::vector<float>;
constexpr double kPi = std::numbers::pi;

// One full setting of a curve's inputs: b goes to inputs 0 to 2, a to inputs 3 to 5, and start and
// end are in hertz. The switches default to false, so a five-value initialiser gives a linear grid
// without decibels.
struct Filter {
    float b[3];
    float a[3];
    float start;
    float end;
    int points;
    bool logarithmic = false;
    bool decibels = false;
};

// A curve component with a source on every input.
template <class Curve> struct CurveRig {
    // Asks each connector for its type, so the same code wires both curve classes although their
    // input counts differ. Triggers caused by linking are cleared, and later counts cover
    // computations alone.
    CurveRig(ArrayBench& bench, int typeId) : curve(bench.Make<Curve>(typeId))
    {
        for (int i = 0; i < curve->GetInputCount(); ++i) {
            const int type = curve->GetInputConnector(int16_t(i))->GetType();
            sources.push_back(bench.Feed(curve, i, type));
        }
        probe = bench.Probe(curve);
        probe->triggers.clear();
    }
    void Set(const Filter& f)
    {
        for (int i = 0; i < 3; ++i) {
            sources[size_t(i)]->floatValue = f.b[i];
            sources[size_t(3 + i)]->floatValue = f.a[i];
        }
        sources[6]->floatValue = f.start;
        sources[7]->floatValue = f.end;
        sources[8]->intValue = f.points;
        // The sample rate is the same for all filters, which puts half the rate at 22050 Hz.
        sources[9]->floatValue = 44100;
        // With twelve inputs the decibel switch is input 10 and the logarithmic one input 11. The
        // shorter curve has no decibel switch, so logarithmic moves to input 10 and f.decibels is
        // not used.
        if (sources.size() == 12) {
            sources[10]->boolValue = f.decibels;
            sources[11]->boolValue = f.logarithmic;
        } else {
            sources[10]->boolValue = f.logarithmic;
        }
    }
    Floats Compute(ArrayBench& bench, const Filter& f)
    {
        Set(f);
        // A new id for each call is needed, because a repeated one does not compute again.
        curve->L2R_TriggerId(bench.NewId(), 0);
        return curve->Values();
    }

    Curve* curve;
    std::vector<CValueInst*> sources;
    CProbeInst* probe;
};

template <class Values> void ExpectNear(const Values& actual, const std::vector<double>& expected, double tolerance)
{
    // A difference in size leaves this helper before the loop can read past the end of expected;
    // the calling test still goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST(BiquadCurves, TheIdentityFilterIsZeroDecibelsAndAQuarterTurn)
{
    ArrayBench bench;
    CurveRig<CInstBiquadFreq> freq(bench, 356);
    CurveRig<CInstBiquadPhase> phase(bench, 357);
    Filter identity{{1, 0, 0}, {1, 0, 0}, 20, 20000, 5};
    identity.decibels = true;
    ExpectNear(freq.Compute(bench, identity), {0, 0, 0, 0, 0}, 1e-6);
    // The points are pi/2 plus the filter's phase, and the identity filter has phase 0.
    ExpectNear(phase.Compute(bench, identity), {kPi / 2, kPi / 2, kPi / 2, kPi / 2, kPi / 2}, 1e-6);
    identity.decibels = false;
    ExpectNear(freq.Compute(bench, identity), {1, 1, 1, 1, 1}, 1e-6);
}

TEST(BiquadCurves, AOneZeroFilterAtZeroAndAQuarterOfTheRate)
{
    ArrayBench bench;
    CurveRig<CInstBiquadFreq> freq(bench, 356);
    CurveRig<CInstBiquadPhase> phase(bench, 357);
    // Two points from 0 to 22050 lie at 0 and 11025 Hz. At 0 the filter 1 + 1/z is 2, power 4, or
    // 6.0206 dB. At a quarter of the rate it is 1 - j, power 2, or 3.0103 dB, with phase -pi/4, so
    // the phase point is pi/2 - pi/4.
    Filter f{{1, 1, 0}, {1, 0, 0}, 0, 22050, 2};
    f.decibels = true;
    ExpectNear(freq.Compute(bench, f), {6.0206, 3.0103}, 1e-4);
    ExpectNear(phase.Compute(bench, f), {kPi / 2, kPi / 4}, 1e-6);
}

// With b = (1, 1, 0) the power is 2 + 2 cos w, so each point gives its frequency back.
std::vector<double> Frequencies(const Floats& power)
{
    // Solves that power for w and scales it to hertz: a power of 2 gives acos(0) = pi/2, which is
    // 11025 Hz. It needs curves without decibels, and a power outside 0 to 4 would give NaN.
    std::vector<double> frequencies;
    for (float s : power)
        frequencies.push_back(std::acos((double(s) - 2) / 2) * 44100 / (2 * kPi));
    return frequencies;
}

TEST(BiquadCurves, TheGridEndsOneStepBeforeTheEnd)
{
    ArrayBench bench;
    CurveRig<CInstBiquadFreq> freq(bench, 356);
    // The step is 22050 / 4 = 5512.5, so the fourth point is at 16537.5 and the end itself is left
    // out.
    ExpectNear(Frequencies(freq.Compute(bench, {{1, 1, 0}, {1, 0, 0}, 0, 22050, 4})),
               {0, 5512.5, 11025, 16537.5}, 0.5);
    // Neighbouring points differ by the factor (10000 / 100)^(1/3) = 4.6416, giving 100, 464.16
    // and 2154.43.
    Filter logarithmic{{1, 1, 0}, {1, 0, 0}, 100, 10000, 3};
    logarithmic.logarithmic = true;
    ExpectNear(Frequencies(freq.Compute(bench, logarithmic)), {100, 464.16, 2154.43}, 0.5);
    CurveRig<CInstBiquadPhase> phase(bench, 357);
    // Phase of 1 + 1/z is -w/2, so the point is pi/2 - w/2.
    const Floats points = phase.Compute(bench, logarithmic);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR((kPi / 2 - points[1]) * 2 * 44100 / (2 * kPi), 464.16, 0.5);
}

TEST(BiquadCurves, NoPointsGiveAnEmptyCurveThatStillFires)
{
    // The last count is one above 1 << 24 and is treated like zero and negative counts.
    for (int points : {0, -3, (1 << 24) + 1}) {
        ArrayBench bench;
        CurveRig<CInstBiquadFreq> freq(bench, 356);
        CurveRig<CInstBiquadPhase> phase(bench, 357);
        EXPECT_TRUE(freq.Compute(bench, {{1, 0, 0}, {1, 0, 0}, 0, 100, points}).empty()) << points;
        EXPECT_TRUE(phase.Compute(bench, {{1, 0, 0}, {1, 0, 0}, 0, 100, points}).empty()) << points;
        EXPECT_EQ(freq.probe->triggers.size(), 1u);
        EXPECT_EQ(phase.probe->triggers.size(), 1u);
    }
}

TEST(BiquadCurves, ARepeatedCallIdComputesOnceAndFiresWithItsId)
{
    ArrayBench bench;
    CurveRig<CInstBiquadFreq> freq(bench, 356);
    freq.Set({{1, 0, 0}, {1, 0, 0}, 0, 100, 2});
    const CallId id = bench.NewId();
    freq.curve->L2R_TriggerId(id, 3);
    // How often the point count was pulled stands for the number of computations; it must not rise
    // when the same id comes in on another input.
    const int asked = freq.sources[8]->asked;
    freq.curve->L2R_TriggerId(id, 5);
    EXPECT_EQ(freq.sources[8]->asked, asked);
    EXPECT_EQ(ArrayBench::Ids(freq.probe), std::vector<CallId>{id});
}

// Pulls a float array through input 1 whenever input 0 is triggered.
class CPullsOnTrigger : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override
    {
        // The curve's own triggers arrive on input 1; without this return each of them would add
        // an entry to seen.
        if (input != 0)
            return;
        const Floats* values = GetInputConnector(1)->R2L_GetFloatArray(id);
        // Stores a copy, so a later recomputation cannot change it; a pull without an array is
        // noted as an empty one.
        seen.push_back(values ? *values : Floats{});
    }
    std::vector<Floats> seen;
};

// The first pull computes; outside a fan-out a new id answers the last curve, and during
// one it recomputes.
TEST(BiquadCurves, APullRecomputesOnlyDuringAFanOut)
{
    ArrayBench bench;
    CurveRig<CInstBiquadFreq> freq(bench, 356);
    freq.Set({{1, 0, 0}, {1, 0, 0}, 0, 100, 2});
    EXPECT_EQ(freq.curve->R2L_GetFloatArray(bench.NewId(), 0)->size(), 2u);
    // Changes the source without triggering the curve, so the two-point answer below shows that
    // the old curve was reused.
    freq.sources[8]->intValue = 3;
    EXPECT_EQ(freq.curve->R2L_GetFloatArray(bench.NewId(), 0)->size(), 2u);

    // The type has to be defined before Make can use its id: a trigger input, an array input and
    // no outputs.
    bench.Bench().Catalogue().Define(9300, {ctTrigger, ctFloatArray}, {});
    CProbeInst* source = bench.Make<CProbeInst>(9200);
    std::vector<CPullsOnTrigger*> readers;
    // Two readers on one output turn the trigger below into a fan-out.
    for (int k = 0; k < 2; ++k) {
        readers.push_back(bench.Make<CPullsOnTrigger>(9300));
        bench.Connect(source, 0, readers.back(), 0);
        bench.Connect(freq.curve, 0, readers.back(), 1);
    }
    // Linking may already have caused pulls, and only the one from Trigger should count.
    readers[0]->seen.clear();
    Trigger(source, 0);
    ASSERT_EQ(readers[0]->seen.size(), 1u);
    EXPECT_EQ(readers[0]->seen[0].size(), 3u) << "a pull during a fan-out recomputes";
}

} // namespace
