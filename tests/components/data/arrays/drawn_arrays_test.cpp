// Drawn and recorded arrays through the engine bench: the custom graph, pen strokes in
// both directions, the pen-drawn array's array input and the rolling history.
#include "components/data/arrays/CInstDrawnArrays.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Floats = std::vector<float>;

TEST(CustomGraph, SetsPointsInsideAndFiresOnlyOnAChange)
{
    ArrayBench bench;
    auto* graph = bench.Make<CInstCustomGraph>(182);
    CValueInst* size = bench.Feed(graph, 0, ctInt);
    CValueInst* index = bench.Feed(graph, 1, ctInt);
    CValueInst* value = bench.Feed(graph, 2, ctFloat);
    CProbeInst* probe = bench.Probe(graph);
    probe->triggers.clear();
    size->intValue = 4;
    graph->L2R_TriggerId(bench.NewId(), 0);
    index->intValue = 2;
    value->floatValue = 0.5f;
    graph->L2R_TriggerId(bench.NewId(), 3);
    EXPECT_EQ(*graph->R2L_GetFloatArray(0, 0), (Floats{0, 0, 0.5f, 0}));
    // One trigger for the resize to four elements and one for the changed point.
    EXPECT_EQ(probe->triggers.size(), 2u);
    graph->L2R_TriggerId(bench.NewId(), 3);
    EXPECT_EQ(probe->triggers.size(), 2u) << "the same value again";
    // NaN is unequal to everything, itself included, so both the change from 0.5 to NaN and NaN
    // over NaN fire, taking the count from 2 to 4.
    value->floatValue = std::numeric_limits<float>::quiet_NaN();
    graph->L2R_TriggerId(bench.NewId(), 3);
    graph->L2R_TriggerId(bench.NewId(), 3);
    EXPECT_EQ(probe->triggers.size(), 4u) << "a NaN on either side counts as a change";
    // Index 4 is one past the end. The value is still NaN, which would count as a change at any
    // valid index, so silence means that the index was refused.
    for (int ignored : {4, -1}) {
        index->intValue = ignored;
        graph->L2R_TriggerId(bench.NewId(), 3);
    }
    // The current size of 4 changes nothing, and the other sizes are refused, so the graph keeps
    // its four points.
    for (int ignored : {0, -1, 4, std::numeric_limits<int>::max()}) {
        size->intValue = ignored;
        graph->L2R_TriggerId(bench.NewId(), 0);
    }
    graph->L2R_TriggerId(bench.NewId(), 1);
    graph->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(probe->triggers.size(), 4u);
    EXPECT_EQ(graph->R2L_GetFloatArray(0, 0)->size(), 4u);
}

TEST(CustomGraph, IgnoresSetWhileLoadingAndFiresOnceAttached)
{
    ArrayBench bench;
    auto* graph = bench.Make<CInstCustomGraph>(182);
    DataBench::LoadBody(graph, BodyBytes().Int(2).Float(1).Float(2).bytes, kCurrentVersion);
    // Unlike both loaded points, so a write that got through during loading would be noticed.
    bench.Feed(graph, 2, ctFloat)->floatValue = 9;
    CProbeInst* probe = bench.Probe(graph);
    probe->triggers.clear();
    bench.Bench().Synth().SetLoading(true);
    graph->L2R_TriggerId(bench.NewId(), 3);
    bench.Bench().Synth().SetLoading(false);
    EXPECT_EQ(*graph->R2L_GetFloatArray(0, 0), (Floats{1, 2}));
    graph->OnAttach();
    // Exactly one trigger: the set made while loading left none behind.
    EXPECT_EQ(probe->triggers.size(), 1u);
}

// A pen-drawn array of five with its inputs; each call draws one trigger.
struct PenRig {
    // Input 4 gets no source because it is the draw trigger that At sends. The length is set
    // through the size input, and the trigger this fires is cleared so that tests count their own
    // strokes only.
    explicit PenRig(ArrayBench& bench, int length) : draw(bench.Make<CInstFloatArrayDraw>(613))
    {
        size = bench.Feed(draw, 0, ctInt);
        index = bench.Feed(draw, 1, ctInt);
        value = bench.Feed(draw, 2, ctFloat);
        pen = bench.Feed(draw, 3, ctBoolean);
        array = bench.Feed(draw, 5, ctFloatArray);
        probe = bench.Probe(draw);
        size->intValue = length;
        draw->L2R_TriggerId(bench.NewId(), 0);
        probe->triggers.clear();
    }
    // Places the pen and then triggers a draw; passing false for down moves it while lifted.
    void At(ArrayBench& bench, int i, float v, bool down = true)
    {
        index->intValue = i;
        value->floatValue = v;
        pen->boolValue = down;
        draw->L2R_TriggerId(bench.NewId(), 4);
    }
    const Floats& Values() { return *draw->R2L_GetFloatArray(0, 0); }

    CInstFloatArrayDraw* draw;
    CValueInst* size;
    CValueInst* index;
    CValueInst* value;
    CValueInst* pen;
    CValueInst* array;
    CProbeInst* probe;
};

TEST(PenDrawnArray, FillsFromThePreviousPointTowardsTheNewOne)
{
    ArrayBench bench;
    PenRig rig(bench, 5);
    rig.At(bench, 0, 0);
    EXPECT_TRUE(rig.probe->triggers.empty()) << "element 0 was 0 already";
    rig.At(bench, 4, 1);
    // The stroke rises by 1 over four steps, so element i becomes i * 0.25. The new point itself
    // is not written yet, which leaves element 4 at 0 until the next draw starts from there.
    EXPECT_EQ(rig.Values(), (Floats{0, 0.25f, 0.5f, 0.75f, 0}));
    rig.At(bench, 4, 1);
    EXPECT_EQ(rig.Values(), (Floats{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(rig.probe->triggers.size(), 2u);
}

TEST(PenDrawnArray, DrawsRightToLeftAndClampsTheIndex)
{
    ArrayBench bench;
    PenRig rig(bench, 5);
    // In an array of five, index 40 is taken as 4 and -3 as 0. The second draw fills downwards
    // from element 4, giving 1, 0.75, 0.5 and 0.25, and element 0 was 0 already.
    rig.At(bench, 40, 1);
    rig.At(bench, -3, 0);
    EXPECT_EQ(rig.Values(), (Floats{0, 0.25f, 0.5f, 0.75f, 1}));
    const CallId id = bench.NewId();
    // The value is still 0, so moving from 0 to 2 flattens element 1 from 0.25 to 0; without such
    // a change nothing would fire.
    rig.index->intValue = 2;
    rig.draw->L2R_TriggerId(id, 4);
    EXPECT_EQ(rig.probe->triggers.back().id, id) << "fires with the trigger's id";
}

TEST(PenDrawnArray, APenLiftedDrawsNothingAndANewStrokeDoesNotJoinTheOld)
{
    ArrayBench bench;
    PenRig rig(bench, 5);
    rig.At(bench, 0, 1);
    rig.At(bench, 4, 1, false);
    EXPECT_EQ(rig.Values(), (Floats{1, 0, 0, 0, 0}));
    // Had the next stroke started from this lifted position, element 3 would have been filled; it
    // stays 0.
    rig.At(bench, 3, 1, false);
    rig.At(bench, 4, 2);
    rig.At(bench, 4, 2);
    EXPECT_EQ(rig.Values(), (Floats{1, 0, 0, 0, 2}));
}

TEST(PenDrawnArray, TheArrayInputIsCutOrPaddedToTheLengthWithoutFiring)
{
    // A short input is padded with zeros, a long one is cut to four, and an empty one leaves the
    // drawn sevens as they were.
    const struct {
        Floats input;
        Floats values;
    } cases[] = {{{1, 2}, {1, 2, 0, 0}}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}}, {{}, {7, 7, 7, 7}}};
    for (const auto& c : cases) {
        ArrayBench bench;
        PenRig rig(bench, 4);
        rig.At(bench, 0, 7);
        rig.At(bench, 3, 7);
        // Repeating the last point writes element 3, which the stroke towards it left out; all
        // four elements are now 7.
        rig.At(bench, 3, 7);
        rig.probe->triggers.clear();
        rig.array->floats = c.input;
        rig.draw->L2R_TriggerId(bench.NewId(), 5);
        EXPECT_EQ(rig.Values(), c.values);
        EXPECT_TRUE(rig.probe->triggers.empty());
    }
}

TEST(PenDrawnArray, ResizesByItsSizeInputAndIgnoresANegativeOne)
{
    ArrayBench bench;
    PenRig rig(bench, 3);
    // The rows run in turn on one array that starts with three elements. A size fires only if it
    // changes the length: 5 fires once and not again, and -1 and 1 << 30 leave the length at 2.
    for (const auto& [size, length, fires] : std::vector<std::tuple<int, size_t, bool>>{
             {5, 5, true}, {5, 5, false}, {2, 2, true}, {-1, 2, false}, {1 << 30, 2, false}}) {
        rig.probe->triggers.clear();
        rig.size->intValue = size;
        rig.draw->L2R_TriggerId(bench.NewId(), 0);
        EXPECT_EQ(rig.Values().size(), length) << size;
        EXPECT_EQ(rig.probe->triggers.size(), fires ? 1u : 0u) << size;
    }
}

TEST(History, AddsNewestFirstAndAnswersOldestFirstOnRequest)
{
    ArrayBench bench;
    auto* history = bench.Make<CInstFloatArrayHistory>(449);
    CValueInst* size = bench.Feed(history, 0, ctInt);
    CValueInst* value = bench.Feed(history, 1, ctFloat);
    CValueInst* oldestFirst = bench.Feed(history, 3, ctBoolean);
    CProbeInst* probe = bench.Probe(history);
    probe->triggers.clear();
    size->intValue = 3;
    CallId id = bench.NewId();
    history->L2R_TriggerId(id, 0);
    EXPECT_EQ(ArrayBench::Ids(probe), std::vector<CallId>{id}) << "growth fires with the trigger's id";
    for (float v : {1.0f, 2.0f}) {
        value->floatValue = v;
        history->L2R_TriggerId(bench.NewId(), 2);
    }
    // Each new value goes in at the front and pushes one zero from the growth out at the back.
    EXPECT_EQ(*history->R2L_GetFloatArray(bench.NewId(), 0), (Floats{2, 1, 0}));
    // The order input is not triggered; it is read when the array is pulled, so the same contents
    // come out reversed.
    oldestFirst->boolValue = true;
    EXPECT_EQ(*history->R2L_GetFloatArray(bench.NewId(), 0), (Floats{0, 1, 2}));
    oldestFirst->boolValue = false;
    probe->triggers.clear();
    // 3 is the size already held, and the other two are refused.
    for (int ignored : {3, -2, std::numeric_limits<int>::max()}) {
        size->intValue = ignored;
        history->L2R_TriggerId(bench.NewId(), 0);
    }
    EXPECT_TRUE(probe->triggers.empty());
    size->intValue = 2;
    id = bench.NewId();
    history->L2R_TriggerId(id, 0);
    // Shrinking drops from the old end, here the last padding zero, and keeps the two newest
    // values.
    EXPECT_EQ(*history->R2L_GetFloatArray(bench.NewId(), 0), (Floats{2, 1}));
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_NE(probe->triggers[0].id, id) << "shrinking fires with a renewed id";
}

TEST(History, AnEmptyHistoryStaysEmptyAndStillFires)
{
    ArrayBench bench;
    auto* history = bench.Make<CInstFloatArrayHistory>(449);
    CProbeInst* probe = bench.Probe(history);
    probe->triggers.clear();
    // Nothing is linked to the size input, so the length is still zero and there is no room for
    // the added value.
    history->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_TRUE(history->R2L_GetFloatArray(bench.NewId(), 0)->empty());
    EXPECT_EQ(probe->triggers.size(), 1u);
}

} // namespace
