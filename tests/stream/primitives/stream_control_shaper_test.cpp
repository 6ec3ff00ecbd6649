// The control shapers rendered through the engine: the counter and its reset, the ramp,
// the glide's trace against a model of the same float steps, pitch to frequency and its
// constants, and engines at two rates each in tune.
#include "stream/primitives/CInstStreamCounter.h"
#include "stream/primitives/CInstStreamGlide.h"
#include "tests/stream/primitives/GlideModel.h"
#include "stream/primitives/CInstStreamPitchToFreq.h"
#include "stream/primitives/CInstStreamRamp.h"
#include "tests/stream/primitives/PrimitiveRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Lanes = std::array<double, 4>;

TEST(StreamControlShaperTest, CounterCountsFromATriggerAndSurvivesARecompile)
{
    ScopedEngineSettings settings;
    for (bool isDouble : {false, true}) {
        SCOPED_TRACE(isDouble);
        PrimitiveRig rig;
        CInstStreamCounter* counter =
            isDouble ? rig.Build<CInstStreamCounterDouble>(1144, {ctTrigger}, {ctStreamDouble})
                     : rig.Build<CInstStreamCounter>(343, {ctTrigger}, {ctStream});
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(rig.Step()[2], double(n));
        counter->L2R_TriggerId(counter->NextTriggerId(), 0);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(rig.Step(), (Lanes{double(n), double(n), double(n), double(n)}));
        counter->L2R_TriggerId(counter->NextTriggerId(), 1); // not the trigger input
        rig.bench.Recompile();
        EXPECT_EQ(rig.Step()[0], 3.0);
    }
}

TEST(StreamControlShaperTest, TheFloatCounterStopsWhereAddingOneNoLongerCounts)
{
    ScopedEngineSettings settings;
    constexpr double kLast = 16777216.0;
    for (bool isDouble : {false, true}) {
        SCOPED_TRACE(isDouble);
        PrimitiveRig rig;
        CInstStreamCounter* counter =
            isDouble ? rig.Build<CInstStreamCounterDouble>(1144, {ctTrigger}, {ctStreamDouble})
                     : rig.Build<CInstStreamCounter>(343, {ctTrigger}, {ctStream});
        // Seed the count two below the float's last step.
        if (isDouble) {
            const double seed[4] = {kLast - 2, kLast - 2, kLast - 2, kLast - 2};
            std::memcpy(counter->GetCountBlock(), seed, sizeof seed);
        } else {
            const float seed[4] = {float(kLast - 2), float(kLast - 2), float(kLast - 2),
                                   float(kLast - 2)};
            std::memcpy(counter->GetCountBlock(), seed, sizeof seed);
        }
        for (double n : {kLast - 2, kLast - 1, kLast})
            EXPECT_EQ(rig.Step()[1], n);
        EXPECT_EQ(rig.Step()[1], isDouble ? kLast + 1 : kLast);
        EXPECT_EQ(rig.Step()[1], isDouble ? kLast + 2 : kLast);
    }
}

TEST(StreamControlShaperTest, RampRisesWrapsAndRestarts)
{
    ScopedEngineSettings settings;
    PrimitiveRig rig;
    rig.Build<CInstStreamRamp>(32, {ctStream, ctStreamBoolean}, {ctStream});
    rig.Set(0, {0.02, 4.0, 0.5, -0.5});
    float phase = 0.0f; // the model of lane 0, in float steps
    bool wrapped = false;
    for (int n = 0; n < 120; ++n) {
        const Lanes out = rig.Step();
        ASSERT_EQ(out[0], double(phase)) << n;
        wrapped = wrapped || (phase >= 0.98f && phase + 0.01f >= 1.0f);
        float x = phase + 0.02f * 0.5f;
        phase = x >= 1.0f ? x - 1.0f : x;
        // 4.0: +2 a sample less one: the phase climbs by 1 a sample.
        ASSERT_EQ(out[1], double(n)) << n;
        ASSERT_EQ(out[3], -0.25 * n) << n; // not wrapped below 0
    }
    EXPECT_TRUE(wrapped); // lane 0 went from about 0.99 to about 0
    rig.SetMask(1, {false, false, true, false});
    EXPECT_EQ(rig.Step()[2], 0.0); // the rising sample reads 0
    EXPECT_EQ(rig.Step()[2], 0.25);
    EXPECT_EQ(rig.Step()[2], 0.5); // held true: no second restart
}

TEST(StreamControlShaperTest, GlideTraceEqualsTheModelSampleForSample)
{
    ScopedEngineSettings settings;
    PrimitiveRig rig;
    rig.Build<CInstStreamGlide>(533, {ctStream, ctStream}, {ctStream});
    rig.Set(1, {1000, 1000, 1, 1000});
    GlideModel model[4];
    int counter = 0;
    auto run = [&](int samples, const Lanes& target) {
        rig.Set(0, target);
        for (int n = 0; n < samples; ++n, ++counter) {
            const Lanes out = rig.Step();
            for (size_t lane = 0; lane < 4; ++lane) {
                const float length = lane == 2 ? 1.0f : 1000.0f;
                ASSERT_EQ(out[lane], double(model[lane].Sample(counter, float(target[lane]), length)))
                    << counter << " " << lane;
            }
        }
    };
    run(256, {0, 0, 0, 0.5}); // lane 3: the first update jumps
    // The change arrives on the sample just before an update.
    run(127, {0, 0, 0, 0.5});
    const size_t atChange = size_t(counter);
    run(1, {1, 0.25, 1, 0.5});
    EXPECT_EQ(atChange, 383u);
    EXPECT_EQ(rig.Out()[0], 0.0);
    run(1, {1, 0.25, 1, 0.5}); // the update: +0.001 a sample from here
    EXPECT_NEAR(rig.Out()[0], 0.001, 1e-7);
    EXPECT_EQ(rig.Out()[2], 1.0); // length 1: jumps at the update
    run(1023, {1, 0.25, 1, 0.5});
    EXPECT_NEAR(rig.Out()[0], 1.024, 1e-3);
    run(1, {1, 0.25, 1, 0.5}); // the ninth update
    EXPECT_EQ(rig.Out()[0], 1.0);
    EXPECT_EQ(rig.Out()[3], 0.5);
}

template <class T>
Lanes Frequencies(int typeId, bool isDouble, float rate, const Lanes& pitch)
{
    PrimitiveRig rig;
    rig.bench.Synth().SetSampleRate(rate, true);
    const int stream = isDouble ? ctStreamDouble : ctStream;
    rig.Build<T>(typeId, {stream}, {stream});
    rig.Set(0, pitch);
    return rig.Step();
}

TEST(StreamControlShaperTest, PitchToFrequencyDoublesEveryTwelveSteps)
{
    ScopedEngineSettings settings;
    const Lanes pitch{57, 69, 45, 0};
    const Lanes single = Frequencies<CInstStreamPitchToFreq>(35, false, 44100, pitch);
    const Lanes precise = Frequencies<CInstStreamPitchToFreqDouble>(1151, true, 44100, pitch);
    EXPECT_EQ(single[0], double(440.0f / 44100.0f));
    EXPECT_EQ(precise[0], 440.0 / 44100.0);
    for (const Lanes& f : {single, precise}) {
        EXPECT_NEAR(f[1] / f[0], 2.0, 1e-6);
        EXPECT_NEAR(f[2] / f[0], 0.5, 1e-6);
    }
    // Far from 57 the series departs from the exact power: about +1.9 % at pitch 0.
    EXPECT_NEAR(single[3] / (single[0] * std::exp2(-57.0 / 12.0)), 1.019, 0.002);
}

TEST(StreamControlShaperTest, PitchToFrequencyPrintsItsConstantsInItsOwnPrecision)
{
    const std::string single = PitchToFreqText(false), precise = PitchToFreqText(true);
    const char* singleConstants[] = {"float ln2over12=0.0577622652;", "float overf03=0.1666666716;",
                                     "float overf04=0.0416666679;", "float overf05=0.0083333338;",
                                     "float overf12=0.0000000021;"};
    const char* doubleConstants[] = {"double ln2over12=0.0577622650;", "double overf03=0.1666666667;",
                                     "double overf04=0.0416666667;", "double overf05=0.0083333333;",
                                     "double overf06=0.0013888889;", "double overf07=0.0001984127;",
                                     "double overf08=0.0000248016;", "double overf09=0.0000027557;",
                                     "double overf10=0.0000002756;", "double overf11=0.0000000251;",
                                     "double overf12=0.0000000021;"};
    for (const char* c : singleConstants)
        EXPECT_NE(single.find(c), std::string::npos) << c;
    for (const char* c : doubleConstants)
        EXPECT_NE(precise.find(c), std::string::npos) << c;
    EXPECT_EQ(single.rfind("__const p_baseNoteFreqs;float basenote=57.0;float ln2over12=", 0), 0u);
    EXPECT_EQ(precise.rfind("streamdoublein in0;streamdoubleout out0;__const p_baseNoteFreqs;", 0), 0u);
}

TEST(StreamControlShaperTest, EnginesAtTwoRatesEachPlayInTune)
{
    ScopedEngineSettings settings;
    // The test factory is the latest bench's: each rig is built before the next exists.
    auto rigAt = [](float rate) {
        auto rig = std::make_unique<PrimitiveRig>();
        rig->bench.Synth().SetSampleRate(rate, true);
        rig->Build<CInstStreamPitchToFreq>(35, {ctStream}, {ctStream});
        return rig;
    };
    std::unique_ptr<PrimitiveRig> first = rigAt(44100);
    std::unique_ptr<PrimitiveRig> second = rigAt(48000);
    PrimitiveRig& at44 = *first;
    PrimitiveRig& at48 = *second;
    at44.SetAll(0, 57);
    at48.SetAll(0, 57);
    EXPECT_EQ(at44.Step()[0], double(440.0f / 44100.0f));
    EXPECT_EQ(at48.Step()[0], double(440.0f / 48000.0f));
    // A later change of one engine's rate reaches its own components only.
    at44.bench.Synth().SetSampleRate(96000, false);
    EXPECT_EQ(at44.Step()[0], double(440.0f / 96000.0f));
    EXPECT_EQ(at48.Step()[0], double(440.0f / 48000.0f));
}

} // namespace
