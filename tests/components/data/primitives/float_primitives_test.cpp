// The number primitives through the engine bench: exact values of their edge cases, when
// each computes, the random generator's sequence per thread and its stored body.
#include "components/data/primitives/CInstFloatPrimitives.h"
#include "engine/sound/CSoundProcess.h"
#include "platform/win/Crt.h"
#include "tests/components/data/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// Make needs the class at compile time, so the id is mapped to it here. All ids not listed go to
// CInstFloatMaths, which picks its function by the id it is made under.
CInst* MakeFloatPrimitive(PrimitiveBench& bench, int typeId)
{
    switch (typeId) {
    case 305: return bench.Make<CInstFloatInv>(typeId);
    case 306: return bench.Make<CInstFloatInvert>(typeId);
    case 240: return bench.Make<CInstFloatLog>(typeId);
    default: return bench.Make<CInstFloatMaths>(typeId);
    }
}

TEST(FloatPrimitives, ValuesOfTheEdgeCases)
{
    struct Case {
        int typeId;
        float x;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Results that would be infinite or undefined are replaced by finite ones: 306 gives the
    // largest float for 1/0, even for -0, 240 gives 0 for inputs of zero or less, and 413 gives 0
    // for 1.5, -1.5 and NaN.
    const Case cases[] = {
        {305, 0.0f, 0.0f},      {305, -0.0f, 0.0f},   {305, 3.0f, -3.0f},
        {306, 0.0f, 3.4028235e38f}, {306, -0.0f, 3.4028235e38f}, {306, 4.0f, 0.25f},
        {240, 0.0f, 0.0f},      {240, -5.0f, 0.0f},   {240, 1000.0f, 3.0f},
        {413, 1.5f, 0.0f},      {413, -1.5f, 0.0f},   {413, nan, 0.0f},
        {414, 1.0f, 0.0f},      {410, 0.5f, std::sin(0.5f)}, {411, 0.5f, std::cos(0.5f)},
        {412, 0.5f, std::tan(0.5f)}, {415, 2.0f, std::atan(2.0f)}, {416, 1.0f, std::sinh(1.0f)},
        {417, 1.0f, std::cosh(1.0f)}, {418, 1.0f, std::tanh(1.0f)}, {39, 0.5f, std::tan(0.5f)},
    };
    for (const Case& c : cases) {
        PrimitiveBench bench;
        CInst* primitive = MakeFloatPrimitive(bench, c.typeId);
        bench.Feed(primitive, 0, ctFloat)->floatValue = c.x;
        // Some of these compute when triggered and not when pulled, so the trigger has to come
        // before the read.
        primitive->L2R_TriggerId(bench.NewId(), 0);
        float value = primitive->R2L_GetFloat(bench.NewId(), 0);
        EXPECT_FLOAT_EQ(value, c.expected) << c.typeId << " " << c.x;
        // EXPECT_FLOAT_EQ takes -0 and 0 as equal, so a negative zero needs a check of its own.
        // Negating 0 in 305 would give one.
        EXPECT_FALSE(std::signbit(value) && value == 0.0f) << c.typeId << " " << c.x;
    }
}

TEST(FloatPrimitives, OldTanIdBecomesTanAndLogKeepsItsFirstValue)
{
    PrimitiveBench bench;
    auto* tan = bench.Make<CInstFloatMaths>(39);
    EXPECT_EQ(tan->GetTypeId(), 412);

    // The logarithm is worked out on the trigger and kept. It reads 0 before the first one,
    // becomes 2 for 100, and stays 2 when the source moves to 1000 without a trigger.
    auto* log = bench.Make<CInstFloatLog>(240);
    EXPECT_EQ(log->R2L_GetFloat(bench.NewId(), 0), 0.0f);
    CValueInst* x = bench.Feed(log, 0, ctFloat);
    x->floatValue = 100.0f;
    log->L2R_TriggerId(bench.NewId(), 0);
    x->floatValue = 1000.0f;
    EXPECT_EQ(log->R2L_GetFloat(bench.NewId(), 0), 2.0f);
}

TEST(IntInv, NegatesAndKeepsTheSmallestInt)
{
    PrimitiveBench bench;
    auto* inv = bench.Make<CInstIntInv>(303);
    CValueInst* x = bench.Feed(inv, 0, ctInt);
    // INT_MIN has no positive counterpart in 32 bits, so it comes back unchanged. No trigger is
    // sent here: the value is worked out on the pull.
    const int cases[][2] = {{5, -5}, {0, 0}, {INT_MIN, INT_MIN}, {INT_MAX, -INT_MAX}};
    for (const auto& c : cases) {
        x->intValue = c[0];
        EXPECT_EQ(inv->R2L_GetInt(bench.NewId(), 0), c[1]) << c[0];
    }
}

TEST(PitchToFreq, FollowsTheEngineRate)
{
    struct Case {
        float pitch;
        float rate;
        float expected;
    };
    // Pitch 57 is 440 Hz and twelve steps up doubles it, so 69 is 880 Hz. The result is that
    // frequency divided by the sample rate.
    const Case cases[] = {{57.0f, 44100.0f, 440.0f / 44100.0f}, {69.0f, 48000.0f, 880.0f / 48000.0f}};
    for (const Case& c : cases) {
        PrimitiveBench bench;
        bench.Bench().Synth().SetSampleRate(c.rate, true);
        auto* pitch = bench.Make<CInstFloatPitchToFreq>(283);
        bench.Feed(pitch, 0, ctFloat)->floatValue = c.pitch;
        EXPECT_FLOAT_EQ(pitch->R2L_GetFloat(bench.NewId(), 0), c.expected) << c.pitch;
    }
}

TEST(PitchToFreq, ARateChangeFiresAndARemovedOneHearsNothing)
{
    PrimitiveBench bench;
    auto* pitch = bench.Make<CInstFloatPitchToFreq>(283);
    CProbeInst* probe = bench.Probe(pitch);
    probe->triggers.clear();
    bench.Bench().Synth().SetSampleRate(96000.0f, true);
    EXPECT_EQ(probe->triggers.size(), 1u);
    // After OnRemove the component must no longer be told of rate changes, so the count stays at
    // one through the second change.
    pitch->OnRemove();
    bench.Bench().Synth().SetSampleRate(48000.0f, true);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

// With 3 on input 0 and 2 on input 1 the answer is 2^3 = 8; swapped operands would give 9. The
// trigger leaves under the id it came in with.
TEST(FloatPow, BaseIsInputOneAndExponentInputZero)
{
    PrimitiveBench bench;
    auto* pow = bench.Make<CInstFloatPow>(99);
    bench.Feed(pow, 0, ctFloat)->floatValue = 3.0f;
    bench.Feed(pow, 1, ctFloat)->floatValue = 2.0f;
    CProbeInst* probe = bench.Probe(pow);
    probe->triggers.clear();
    CallId id = bench.NewId();
    pow->L2R_TriggerId(id, 0);
    EXPECT_EQ(pow->R2L_GetFloat(id, 0), 8.0f);
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(probe->triggers[0].id, id);
}

// Input 0 draws a number and input 1 reseeds from the linked Int.
struct RandRig {
    explicit RandRig(PrimitiveBench& bench) : bench(bench)
    {
        rand = bench.Make<CInstFloatRand>(483);
        seed = bench.Feed(rand, 1, ctInt);
        probe = bench.Probe(rand);
        probe->triggers.clear();
    }
    void Seed(int value)
    {
        seed->intValue = value;
        rand->L2R_TriggerId(bench.NewId(), 1);
    }
    // The trigger makes the number and the pull only reads the last one, so reading does not
    // advance the sequence.
    int Draw()
    {
        rand->L2R_TriggerId(bench.NewId(), 0);
        return rand->R2L_GetInt(1, 0);
    }
    PrimitiveBench& bench;
    CInstFloatRand* rand = nullptr;
    CValueInst* seed = nullptr;
    CProbeInst* probe = nullptr;
};

// 41, 18467 and 6334 are the first numbers of the Microsoft run-time's rand after srand(1).
// Seeding sends no trigger, so three draws leave three.
TEST(FloatRand, ReseededWithOneGivesTheRunTimeSequence)
{
    PrimitiveBench bench;
    RandRig rig(bench);
    rig.Seed(1);
    EXPECT_EQ(rig.probe->triggers.size(), 0u);
    EXPECT_EQ(rig.Draw(), 41);
    EXPECT_EQ(rig.Draw(), 18467);
    EXPECT_EQ(rig.Draw(), 6334);
    EXPECT_EQ(rig.probe->triggers.size(), 3u);

    rig.Seed(1);
    // A repeated id draws once. If the second trigger drew as well, the value would be 18467 and
    // the next draw 6334.
    CallId id = bench.NewId();
    rig.rand->L2R_TriggerId(id, 0);
    rig.rand->L2R_TriggerId(id, 0);
    EXPECT_EQ(rig.rand->R2L_GetInt(1, 0), 41);
    EXPECT_EQ(rig.Draw(), 18467);
}

// The run-time keeps rand's state per thread, and a new thread starts as if seeded with 1. It
// therefore draws 41 although this thread was seeded with 77. join ends the thread before fresh is
// read.
TEST(FloatRand, EachThreadStartsItsOwnSequence)
{
    PrimitiveBench bench;
    RandRig rig(bench);
    rig.Seed(77);
    rig.Draw();
    int fresh = -1;
    std::thread([&] { fresh = rig.Draw(); }).join();
    EXPECT_EQ(fresh, 41);
}

TEST(FloatRand, StoresItsLastNumber)
{
    PrimitiveBench bench;
    auto* rand = bench.Make<CInstFloatRand>(483);
    std::vector<BYTE> body = ArchiveBytes([](CArchive& ar) { ar << INT(1234); });
    // The body is a single INT at the lowest and at the current version alike. Two bytes cannot
    // fill it, so the last load throws.
    for (int16_t version : {int16_t(1), kCurrentVersion}) {
        EXPECT_EQ(DataBench::LoadBody(rand, body, version), 0u);
        EXPECT_EQ(rand->R2L_GetInt(1, 0), 1234);
        EXPECT_EQ(DataBench::SaveBody(rand), body);
    }
    EXPECT_THROW(DataBench::LoadBody(rand, {1, 2}, kCurrentVersion), std::exception);
}

// Unlike the random generator, this one does not drop a repeated id: both triggers go out, and the
// second still carries it.
TEST(FloatToTrigger, EveryTriggerLeavesWithItsId)
{
    PrimitiveBench bench;
    auto* bridge = bench.Make<CInstFloatToTrigger>(37);
    CProbeInst* probe = bench.Probe(bridge);
    probe->triggers.clear();
    CallId id = bench.NewId();
    bridge->L2R_TriggerId(id, 0);
    bridge->L2R_TriggerId(id, 0);
    ASSERT_EQ(probe->triggers.size(), 2u);
    EXPECT_EQ(probe->triggers[1].id, id);
}

} // namespace
