// The custom timer and the float slide through the engine bench, on single-shot ticks of
// the UI thread and a test clock: periods, restarts, stops, the slide's steps to its
// target, the first target's jump, and every way the timer ends.
#include "tests/components/data/primitives/UiTimerBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A custom timer with its interval fed and a probe on its tick output.
struct TimerRig {
    explicit TimerRig(UiTimerBench& bench, int interval) : bench(bench)
    {
        timer = bench.Make<CInstCustomTimer>(kCustomTimer);
        this->interval = bench.Feed(timer, 0, ctInt);
        this->interval->intValue = interval;
        probe = bench.Probe(timer);
        probe->triggers.clear();
    }
    void Send(int16_t input) { timer->L2R_TriggerId(bench.NewId(), input); }
    size_t Ticks() const { return probe->triggers.size(); }

    UiTimerBench& bench;
    CInstCustomTimer* timer;
    CValueInst* interval;
    CProbeInst* probe;
};

TEST(CustomTimer, TicksEveryIntervalBetweenStartAndStop)
{
    UiTimerBench bench;
    TimerRig rig(bench, 100);
    rig.Send(0); // an interval change while stopped starts nothing
    bench.Advance(100);
    EXPECT_EQ(rig.Ticks(), 0u);

    rig.Send(1);
    bench.Advance(99);
    EXPECT_EQ(rig.Ticks(), 0u);
    bench.Advance(1);
    bench.Advance(100);
    EXPECT_EQ(rig.Ticks(), 2u);
    EXPECT_NE(rig.probe->triggers[0].id, rig.probe->triggers[1].id);

    rig.interval->intValue = 50; // a change while running restarts with the new period
    rig.Send(0);
    bench.Advance(50);
    EXPECT_EQ(rig.Ticks(), 3u);

    rig.Send(2);
    bench.Advance(500);
    EXPECT_EQ(rig.Ticks(), 3u);
}

TEST(CustomTimer, AStartWithoutPositiveIntervalWaitsForOne)
{
    UiTimerBench bench;
    TimerRig rig(bench, 0);
    rig.Send(1);
    bench.Advance(1000);
    EXPECT_EQ(rig.Ticks(), 0u);
    rig.interval->intValue = 20;
    rig.Send(0);
    bench.Advance(20);
    EXPECT_EQ(rig.Ticks(), 1u);
}

TEST(CustomTimer, RemovalAboutToCloseAndDeactivationStopIt)
{
    struct Case {
        const char* what;
        void (*end)(UiTimerBench&, CInstCustomTimer*);
    };
    const Case cases[] = {
        {"removal",
         [](UiTimerBench& b, CInstCustomTimer* t) {
             b.Bench().Top()->GetContents().RemoveComponent(t);
         }},
        {"about to close",
         [](UiTimerBench& b, CInstCustomTimer*) { b.Bench().Synth().NotifyAboutToClose(); }},
        {"module deactivation", [](UiTimerBench&, CInstCustomTimer* t) { t->Unregister(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTimerBench bench;
        TimerRig rig(bench, 10);
        rig.Send(1);
        bench.Advance(10);
        ASSERT_EQ(rig.Ticks(), 1u);
        c.end(bench, rig.timer);
        bench.Advance(100);
        EXPECT_EQ(rig.Ticks(), 1u);
        ModuleContents& contents = bench.Bench().Top()->GetContents();
        const std::vector<CInst*>& present = contents.GetComponents();
        if (std::find(present.begin(), present.end(), rig.timer) != present.end())
            continue;
        contents.ForgetRemovedComponent(rig.timer);
        delete rig.timer;
    }
}

TEST(CustomTimer, ARemovedTimerPutBackStartsAgain)
{
    UiTimerBench bench;
    TimerRig rig(bench, 10);
    rig.Send(1);
    bench.Bench().Top()->GetContents().RemoveComponent(rig.timer);
    bench.Bench().Top()->GetContents().InsertComponent(rig.timer);
    rig.probe->triggers.clear(); // the probe hears its link come back
    bench.Advance(10);
    EXPECT_EQ(rig.Ticks(), 0u);
    rig.Send(1);
    bench.Advance(10);
    EXPECT_EQ(rig.Ticks(), 1u);
}

// A float slide with target, interval and step fed; the first target is taken as 0.
struct SlideRig {
    SlideRig(UiTimerBench& bench, int interval, float step) : bench(bench)
    {
        slide = bench.Make<CInstFloatSlide>(kFloatSlide);
        probe = bench.Probe(slide);
        // Each link triggers the slide at that input, so the values are set first.
        this->interval = bench.Source(ctInt);
        this->interval->intValue = interval;
        bench.Connect(this->interval, 0, slide, 1);
        this->step = bench.Source(ctFloat);
        this->step->floatValue = step;
        bench.Connect(this->step, 0, slide, 2);
        target = bench.Feed(slide, 0, ctFloat); // the first target: jumps to 0
        probe->triggers.clear();
    }
    void SendTarget(float value)
    {
        target->floatValue = value;
        slide->L2R_TriggerId(bench.NewId(), 0);
    }
    float Value() { return slide->R2L_GetFloat(bench.NewId(), 0); }
    size_t Sent() const { return probe->triggers.size(); }

    UiTimerBench& bench;
    CInstFloatSlide* slide;
    CProbeInst* probe;
    CValueInst* interval;
    CValueInst* step;
    CValueInst* target;
};

TEST(FloatSlide, StepsToItsTargetAndStopsThere)
{
    struct Case {
        float step;
        float target;
        std::vector<float> values;
    };
    const Case cases[] = {
        {0.3f, 1.0f, {0.3f, 0.6f, 0.9f, 1.0f}},
        {-0.3f, 1.0f, {0.3f, 0.6f, 0.9f, 1.0f}}, // the sign of the step is ignored
        {0.5f, -1.0f, {-0.5f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        UiTimerBench bench;
        SlideRig rig(bench, 10, c.step);
        rig.SendTarget(c.target);
        EXPECT_EQ(rig.Sent(), 0u);
        for (size_t i = 0; i < c.values.size(); ++i) {
            bench.Advance(10);
            EXPECT_NEAR(rig.Value(), c.values[i], 1e-6f) << "tick " << i;
            EXPECT_EQ(rig.Sent(), i + 1);
        }
        EXPECT_EQ(rig.Value(), c.target);
        bench.Advance(100);
        EXPECT_EQ(rig.Sent(), c.values.size());
    }
}

TEST(FloatSlide, TheFirstTargetJumpsAndFiresAtOnce)
{
    UiTimerBench bench;
    auto* slide = bench.Make<CInstFloatSlide>(kFloatSlide);
    CProbeInst* probe = bench.Probe(slide);
    CValueInst* interval = bench.Feed(slide, 1, ctInt);
    interval->intValue = 10;
    CValueInst* step = bench.Feed(slide, 2, ctFloat);
    step->floatValue = 0.1f;
    probe->triggers.clear();
    // Linked without the editor's link notice, so that the test sends the first target.
    CValueInst* target = bench.Source(ctFloat);
    Link(target, 0, slide, 0);
    CallId id = bench.NewId();
    target->floatValue = 5.0f;
    slide->L2R_TriggerId(id, 0);
    EXPECT_EQ(slide->R2L_GetFloat(bench.NewId(), 0), 5.0f);
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_NE(probe->triggers[0].id, id); // a renewed call id
    bench.Advance(100);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(FloatSlide, SettingTheValueMovesTheStartWithoutSending)
{
    UiTimerBench bench;
    SlideRig rig(bench, 10, 0.25f);
    rig.SendTarget(1.0f);
    CValueInst* set = bench.Feed(rig.slide, 3, ctFloat);
    set->floatValue = 0.5f;
    rig.slide->L2R_TriggerId(bench.NewId(), 3);
    rig.probe->triggers.clear();
    EXPECT_EQ(rig.Value(), 0.5f);
    bench.Advance(10);
    EXPECT_EQ(rig.Value(), 0.75f);
    EXPECT_EQ(rig.Sent(), 1u);
}

TEST(FloatSlide, UnlinkingTheStepStopsTheSlide)
{
    UiTimerBench bench;
    SlideRig rig(bench, 10, 0.1f);
    rig.SendTarget(1.0f);
    bench.Advance(10);
    ASSERT_EQ(rig.Sent(), 1u);
    PrimitiveBench::Disconnect(rig.slide->GetInputConnector(2)->GetLink(0));
    bench.Advance(100);
    EXPECT_EQ(rig.Sent(), 1u);
}

TEST(FloatSlide, AttachTakesTheInputsWithoutSendingOrStarting)
{
    UiTimerBench bench;
    auto* slide = bench.Make<CInstFloatSlide>(kFloatSlide);
    CValueInst* target = bench.Feed(slide, 0, ctFloat);
    CValueInst* interval = bench.Feed(slide, 1, ctInt);
    CValueInst* step = bench.Feed(slide, 2, ctFloat);
    CProbeInst* probe = bench.Probe(slide);
    target->floatValue = 2.0f;
    interval->intValue = -5; // below 1: no slide ever starts from it
    step->floatValue = 1.0f;
    probe->triggers.clear();
    slide->Attach();
    EXPECT_EQ(slide->R2L_GetFloat(bench.NewId(), 0), 2.0f);
    target->floatValue = 4.0f;
    slide->L2R_TriggerId(bench.NewId(), 0);
    bench.Advance(1000);
    EXPECT_EQ(probe->triggers.size(), 0u);
    EXPECT_EQ(slide->R2L_GetFloat(bench.NewId(), 0), 2.0f);
}

} // namespace
