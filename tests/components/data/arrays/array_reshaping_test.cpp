// Array statistics and reshaping through the engine bench: the results of the Part's
// cases, which triggers fire, and resampling that never reads outside its input.
#include "components/data/arrays/CInstArrayReshaping.h"
#include "components/data/arrays/CInstArrayStatistics.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using Floats = std::vector<float>;

// Output 0 is the position and output 1 the value, and both answer as Int or as Float. In {3, 7,
// 7, 1} the largest is 7 at position 1, not 2, and the smallest is 1 at position 3.
TEST(ArrayExtremes, FirstOfEqualExtremesWinsAndAnEmptyInputGivesZero)
{
    ArrayBench bench;
    auto* largest = bench.Make<CInstFloatArrayMax>(232);
    auto* smallest = bench.Make<CInstFloatArrayMin>(550);
    CValueInst* a = bench.Feed(largest, 0, ctFloatArray);
    CValueInst* b = bench.Feed(smallest, 0, ctFloatArray);
    a->floats = b->floats = Floats{3, 7, 7, 1};
    CProbeInst* index = bench.Probe(largest, 0);
    CProbeInst* value = bench.Probe(largest, 1);
    std::vector<CProbeInst*> order;
    // Linking may already have fired the probes, so those triggers are dropped before the shared
    // order list is attached. Both probes append to that one list, which shows which output fires
    // first.
    ArrayBench::Forget({index, value});
    index->order = value->order = &order;
    const CallId incoming = bench.NewId();
    largest->L2R_TriggerId(incoming, 0);
    smallest->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(largest->R2L_GetInt(0, 0), 1);
    EXPECT_EQ(largest->R2L_GetFloat(0, 1), 7);
    EXPECT_EQ(largest->R2L_GetFloat(0, 0), 1.0f);
    EXPECT_EQ(smallest->R2L_GetInt(0, 0), 3);
    EXPECT_EQ(smallest->R2L_GetFloat(0, 1), 1);
    // This has to be an ASSERT: if a probe had not fired, triggers[0] below would read past the
    // end of an empty vector.
    ASSERT_EQ(order, (std::vector<CProbeInst*>{index, value}));
    // Both outputs carry one new call id, made once per computation and different from the id that
    // came in.
    EXPECT_NE(index->triggers[0].id, incoming);
    EXPECT_EQ(index->triggers[0].id, value->triggers[0].id);

    a->floats = Floats{2.9f, -1};
    largest->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(largest->R2L_GetInt(0, 1), 2) << "the Int value truncates";
    // A negative value tells truncation from rounding down: -2.9 gives -2, where rounding down
    // would give -3.
    a->floats = Floats{-2.9f};
    largest->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(largest->R2L_GetInt(0, 1), -2);
    // With the array gone the earlier result must not linger: position and value both go back to
    // 0.
    a->floats.reset();
    order.clear();
    largest->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(largest->R2L_GetInt(0, 0), 0);
    EXPECT_EQ(largest->R2L_GetFloat(0, 1), 0);
    EXPECT_EQ(order.size(), 2u) << "fires also without an array";
}

// Each element is divided by the largest magnitude, so signs survive: {-4, 2} is divided by 4 and
// gives {-1, 0.5}. For {0, 0} that divisor is 0, and the zeros must come back unchanged instead of
// as NaN. A missing array and an empty one both give an empty result and still fire.
TEST(ArrayNorm, ScalesToAPeakOfOneOncePerCallId)
{
    const struct {
        std::optional<Floats> input;
        Floats output;
    } cases[] = {{Floats{-4, 2}, {-1, 0.5f}}, {Floats{0, 0}, {0, 0}}, {std::nullopt, {}}, {Floats{}, {}}};
    for (const auto& c : cases) {
        ArrayBench bench;
        auto* norm = bench.Make<CInstFloatArrayNorm>(195);
        CValueInst* source = bench.Feed(norm, 0, ctFloatArray);
        source->floats = c.input;
        CProbeInst* probe = bench.Probe(norm);
        probe->triggers.clear();
        const CallId id = bench.NewId();
        norm->L2R_TriggerId(id, 0);
        EXPECT_EQ(*norm->R2L_GetFloatArray(0, 0), c.output);
        ASSERT_EQ(probe->triggers.size(), 1u);
        // Sends the component's own outgoing id back to it, as a loop in a schematic would. It
        // must be ignored, or such a loop would never end.
        norm->L2R_TriggerId(probe->triggers[0].id, 0);
        EXPECT_EQ(probe->triggers.size(), 1u) << "the renewed id is the one remembered";
    }
}

struct ResampleCase {
    const char* what;
    Floats input;
    int size;
    int mode;
    bool wrap;
    Floats output;
};

// Without wrapping the positions run from the first element to the last: 2 inputs to 3 points step
// by 1/2, giving 0, 5, 10. With wrapping the step is 2/3, and the position 4/3 lies a third of the
// way from the 10 back to the first 0, giving 20/3. For one point without wrapping, the divisor
// size - 1 is 0, and the result is the first element.
const ResampleCase kResampleCases[] = {
    {"linear, not wrapping", {0, 10}, 3, 1, false, {0, 5, 10}},
    {"linear, wrapping", {0, 10}, 3, 1, true, {0, 20.0f / 3, 20.0f / 3}},
    {"to one point", {4, 10}, 1, 1, false, {4}},
    {"nearest", {1, 2, 3, 4}, 2, 0, false, {1, 4}},
    {"mode below 0 is nearest", {1, 2, 3, 4}, 2, -5, false, {1, 4}},
    {"an empty input gives zeros", {}, 2, 2, false, {0, 0}},
};

// Links all four inputs and one probe to a resampler. The pointers come from the bench and are not
// released here, so the bench must outlive the rig.
struct ResampleRig {
    explicit ResampleRig(ArrayBench& bench) : resample(bench.Make<CInstFloatArrayResample>(529))
    {
        array = bench.Feed(resample, 0, ctFloatArray);
        size = bench.Feed(resample, 1, ctInt);
        mode = bench.Feed(resample, 2, ctInt);
        wrap = bench.Feed(resample, 3, ctBoolean);
        probe = bench.Probe(resample);
        // Comes last because each link above can already make the component compute and fire.
        probe->triggers.clear();
    }
    CInstFloatArrayResample* resample;
    CValueInst* array;
    CValueInst* size;
    CValueInst* mode;
    CValueInst* wrap;
    CProbeInst* probe;
};

TEST(ArrayResample, TheModesOfThePartsCases)
{
    for (const ResampleCase& c : kResampleCases) {
        SCOPED_TRACE(c.what);
        ArrayBench bench;
        ResampleRig rig(bench);
        rig.array->floats = c.input;
        rig.size->intValue = c.size;
        rig.mode->intValue = c.mode;
        rig.wrap->boolValue = c.wrap;
        // Trigger 0 computes whether or not a setting changed; triggers 1, 2 and 3 belong to the
        // size, the mode and the wrap flag.
        rig.resample->L2R_TriggerId(bench.NewId(), 0);
        const Floats& out = *rig.resample->R2L_GetFloatArray(0, 0);
        ASSERT_EQ(out.size(), c.output.size());
        for (size_t j = 0; j < out.size(); ++j)
            EXPECT_NEAR(out[j], c.output[j], 1e-5) << j;
        EXPECT_EQ(rig.probe->triggers.size(), 1u);
    }
}

TEST(ArrayResample, SizeZeroOrNoArrayGivesNothingAndFiresNothing)
{
    ArrayBench bench;
    ResampleRig rig(bench);
    rig.array->floats = Floats{1, 2};
    rig.size->intValue = 0;
    rig.resample->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(rig.resample->R2L_GetFloatArray(0, 0)->empty());
    rig.size->intValue = 2;
    rig.array->floats.reset();
    rig.resample->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(rig.resample->R2L_GetFloatArray(0, 0)->empty());
    // The array is put back, so that the size alone is the reason for the last empty result.
    rig.array->floats = Floats{1, 2};
    rig.size->intValue = 1 << 30;
    rig.resample->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(rig.resample->R2L_GetFloatArray(0, 0)->empty()) << "a size above the cap counts as 0";
    EXPECT_TRUE(rig.probe->triggers.empty());
}

// A setting trigger recomputes only when the setting changed.
TEST(ArrayResample, SettingTriggersComputeOnlyOnAChange)
{
    ArrayBench bench;
    ResampleRig rig(bench);
    rig.array->floats = Floats{1, 2};
    rig.size->intValue = 1;
    // Going from size 0 to 1 is a change, so this computes and fires once; the same trigger with
    // the same size is then no change.
    rig.resample->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(rig.probe->triggers.size(), 1u) << "the links made the size 0";
    rig.resample->L2R_TriggerId(bench.NewId(), 1);
    rig.probe->triggers.clear();
    rig.mode->intValue = 7;
    rig.resample->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(rig.probe->triggers.size(), 1u) << "mode 7 counts as 2, a change from 0";
    // Mode 7 was already taken as 2, so a real 2 is no change, and neither is the wrap flag, which
    // was not touched.
    rig.mode->intValue = 2;
    rig.resample->L2R_TriggerId(bench.NewId(), 2);
    rig.resample->L2R_TriggerId(bench.NewId(), 3);
    // A negative size counts as 0. That empties the result without firing, so the trigger count
    // stays at 1.
    rig.size->intValue = -4;
    rig.resample->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(rig.probe->triggers.size(), 1u);
    EXPECT_TRUE(rig.resample->R2L_GetFloatArray(0, 0)->empty());
}

// The cubic mode written out from its definition, without the component.
float CubicReference(const Floats& in, int size, bool wrap, int j)
{
    const int m = int(in.size());
    const float u = wrap ? 0.0f : -1.0f;
    // For 5 inputs and 4 points the step is 4/3 without wrapping, which puts the last point on the
    // last element, and 5/4 with wrapping, which leaves room for the way back to the first.
    const float step = (float(m) + u) / (float(size) + u);
    float p = 0;
    // The step is added up j times and not multiplied, because the two round differently in float
    // and the results are compared to within a few units in the last place.
    for (int k = 0; k < j; ++k)
        p += step;
    const int w = int(p);
    const float x = p - float(w);
    auto clampAt = [&](int i) { return in[size_t(std::min(std::max(i, 0), m - 1))]; };
    // The % operator keeps the sign of i, so m is added before the second reduction to bring
    // negative indices into range. For m = 5, index 6 becomes 1 and -1 becomes 4.
    auto wrapAt = [&](int i) { return in[size_t(((i % m) + m) % m)]; };
    const float y0 = wrap ? (w == 0 ? in[size_t(m - 1)] : in[size_t(w - 1)]) : clampAt(w - 1);
    const float y1 = in[size_t(w)];
    const float y2 = wrap ? wrapAt(w + 1) : clampAt(w + 1);
    const float y3 = wrap ? wrapAt(w + 2) : clampAt(w + 2);
    // At x = 0 this is y1 and at x = 1 it is y2, so the curve passes through the input elements;
    // y0 and y3 only shape the slope between them.
    return ((2 * y2 + y0 - (5 * y1 + y3) * 0.5f + ((y1 - y2) * 3 - y0 + y3) * 0.5f * x) * x +
            (y2 - y0) * 0.5f) * x + y1;
}

TEST(ArrayResample, CubicModeFollowsCatmullRom)
{
    const Floats input{0, 3, -1, 4, 2};
    for (bool wrap : {false, true}) {
        // With 5 inputs, the sizes cover both shrinking and stretching.
        for (int size : {2, 4, 7, 13}) {
            ArrayBench bench;
            ResampleRig rig(bench);
            rig.array->floats = input;
            rig.size->intValue = size;
            rig.mode->intValue = 2;
            rig.wrap->boolValue = wrap;
            rig.resample->L2R_TriggerId(bench.NewId(), 0);
            const Floats& out = *rig.resample->R2L_GetFloatArray(0, 0);
            ASSERT_EQ(out.size(), size_t(size));
            for (int j = 0; j < size; ++j)
                EXPECT_FLOAT_EQ(out[size_t(j)], CubicReference(input, size, wrap, j))
                    << "size " << size << " wrap " << wrap << " j " << j;
        }
    }
}

// The accumulated position drifts past the input on long outputs; every read stays
// inside it (the sanitizer build checks the reads).
TEST(ArrayResample, LongOutputsReadNothingOutsideTheInput)
{
    for (int mode : {0, 1, 2}) {
        for (bool wrap : {false, true}) {
            ArrayBench bench;
            ResampleRig rig(bench);
            rig.array->floats = Floats{1, 2, 3};
            // Without wrapping, the step is about 1.2e-7, close to the spacing of floats between 1
            // and 2, so each addition is rounded and the error builds up over some 16 million
            // steps.
            rig.size->intValue = (1 << 24) - 1;
            rig.mode->intValue = mode;
            rig.wrap->boolValue = wrap;
            rig.resample->L2R_TriggerId(bench.NewId(), 0);
            const Floats& out = *rig.resample->R2L_GetFloatArray(0, 0);
            ASSERT_EQ(out.size(), size_t((1 << 24) - 1));
            // The bounds are wider than the input range of 1 to 3 because the cubic mode may
            // overshoot between elements.
            for (float v : {out.front(), out[out.size() / 2], out.back()})
                EXPECT_TRUE(std::isfinite(v) && v >= -1 && v <= 5) << mode << wrap << v;
        }
    }
}

TEST(ArrayResample, ComputesOnceAttachedAndFires)
{
    ArrayBench bench;
    ResampleRig rig(bench);
    rig.array->floats = Floats{5, 6};
    rig.size->intValue = 2;
    // Unlike the normaliser, which stays silent when attached, the resampler fires here. Equal
    // input and output sizes give a step of 1, so the array comes back unchanged.
    rig.resample->OnAttach();
    EXPECT_EQ(*rig.resample->R2L_GetFloatArray(0, 0), (Floats{5, 6}));
    EXPECT_EQ(rig.probe->triggers.size(), 1u);
}

// The input is {1, 2, 3, 4, 5} in every case; length goes to input 1 and start to input 2.
struct SectionCase {
    const char* what;
    int length;
    int start;
    Floats output;
    bool fires;
};

// A section is cut off at the end of the array: start 3 leaves two elements of the five asked for.
// A start at or past the end gives nothing and does not fire. In the last two rows start + length
// exceeds the int range, so an end computed as an int would overflow.
const SectionCase kSectionCases[] = {
    {"start 3 length 5", 5, 3, {4, 5}, true},
    {"start 5", 5, 5, {}, false},
    {"length 0 counts as 1", 0, 1, {2}, true},
    {"length -2 counts as 1", -2, 1, {2}, true},
    {"start near the int limit", 5, std::numeric_limits<int>::max(), {}, false},
    {"length near the int limit", std::numeric_limits<int>::max(), 2, {3, 4, 5}, true},
};

TEST(ArraySection, SlicesFromTheStart)
{
    for (const SectionCase& c : kSectionCases) {
        SCOPED_TRACE(c.what);
        ArrayBench bench;
        auto* section = bench.Make<CInstFloatArraySection>(168);
        bench.Feed(section, 0, ctFloatArray)->floats = Floats{1, 2, 3, 4, 5};
        bench.Feed(section, 1, ctInt)->intValue = c.length;
        bench.Feed(section, 2, ctInt)->intValue = c.start;
        CProbeInst* probe = bench.Probe(section);
        probe->triggers.clear();
        section->OnAttach();
        EXPECT_EQ(*section->R2L_GetFloatArray(0, 0), c.output);
        EXPECT_EQ(probe->triggers.size(), c.fires ? 1u : 0u);
    }
}

TEST(ArraySection, ANegativeStartIsIgnored)
{
    ArrayBench bench;
    auto* section = bench.Make<CInstFloatArraySection>(168);
    bench.Feed(section, 0, ctFloatArray)->floats = Floats{1, 2, 3};
    // No length is linked, and the section is then one element long, so start 1 gives {2}.
    CValueInst* start = bench.Feed(section, 2, ctInt);
    start->intValue = 1;
    section->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(*section->R2L_GetFloatArray(0, 0), (Floats{2}));
    start->intValue = -1;
    section->L2R_TriggerId(bench.NewId(), 2);
    // Trigger 0 computes again from the array and still gives {2}: the last valid start of 1 was
    // kept, not just the old result.
    section->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(*section->R2L_GetFloatArray(0, 0), (Floats{2}));
}

// A shift of 1 moves the last element to the front. INT_MIN is a multiple of 4 and changes
// nothing. INT_MAX leaves 3, and three steps right equal one step left, giving {2, 3, 4, 1}.
// Negating INT_MIN would overflow, so it must be reduced before its sign is changed. A shift of 0
// still fires.
TEST(ArrayShift, RotatesRightByTheShiftReducedModuloTheLength)
{
    const struct {
        int shift;
        Floats output;
    } cases[] = {{1, {4, 1, 2, 3}}, {-1, {2, 3, 4, 1}}, {4, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}},
                 {std::numeric_limits<int>::min(), {1, 2, 3, 4}},
                 {std::numeric_limits<int>::max(), {2, 3, 4, 1}}};
    for (const auto& c : cases) {
        ArrayBench bench;
        auto* shift = bench.Make<CInstFloatArrayShift>(454);
        bench.Feed(shift, 0, ctFloatArray)->floats = Floats{1, 2, 3, 4};
        bench.Feed(shift, 1, ctInt)->intValue = c.shift;
        CProbeInst* probe = bench.Probe(shift);
        probe->triggers.clear();
        shift->L2R_TriggerId(bench.NewId(), 2);
        EXPECT_EQ(*shift->R2L_GetFloatArray(0, 0), c.output) << c.shift;
        EXPECT_EQ(probe->triggers.size(), 1u);
    }
}

// A one-element array shifted by INT_MIN, and a first pull that computes.
TEST(ArrayShift, ComputesAtTheFirstPullAndOnlyOnItsGoInput)
{
    ArrayBench bench;
    auto* shift = bench.Make<CInstFloatArrayShift>(454);
    CValueInst* array = bench.Feed(shift, 0, ctFloatArray);
    array->floats = Floats{7};
    bench.Feed(shift, 1, ctInt)->intValue = std::numeric_limits<int>::min();
    // Nothing has triggered the component yet, so this pull has to compute. Every pull gets a new
    // call id, so a repeated id can't be the reason why later ones answer the old result.
    EXPECT_EQ(*shift->R2L_GetFloatArray(bench.NewId(), 0), (Floats{7}));
    array->floats = Floats{8};
    EXPECT_EQ(*shift->R2L_GetFloatArray(bench.NewId(), 0), (Floats{7})) << "later pulls answer the last";
    // Triggers 0 and 1, which belong to the array and the shift, don't compute; only trigger 2
    // does, so the result stays {7} although the array now holds 8.
    shift->L2R_TriggerId(bench.NewId(), 0);
    shift->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(*shift->R2L_GetFloatArray(bench.NewId(), 0), (Floats{7}));
}

} // namespace
