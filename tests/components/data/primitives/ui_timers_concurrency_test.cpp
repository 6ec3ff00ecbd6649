// Starts and stops of the custom timer and the float slide sent from another thread (the
// audio or scheduler thread): they reach the UI side in order at its next drain, ticks
// arrive on the UI side only, and what is still posted when the component goes is dropped.
#include "tests/components/data/primitives/UiTimerBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct TimerRig {
    explicit TimerRig(UiTimerBench& bench) : bench(bench)
    {
        timer = bench.Make<CInstCustomTimer>(kCustomTimer);
        interval = bench.Feed(timer, 0, ctInt);
        interval->intValue = 10;
        probe = bench.Probe(timer);
        probe->triggers.clear();
    }
    // Sends the triggers from a thread of their own, as a timed event on the audio thread.
    void SendFromAnotherThread(std::initializer_list<int16_t> inputs)
    {
        std::thread audio([&] {
            for (int16_t input : inputs)
                timer->L2R_TriggerId(timer->NextTriggerId(), input);
        });
        audio.join();
    }

    UiTimerBench& bench;
    CInstCustomTimer* timer;
    CValueInst* interval;
    CProbeInst* probe;
};

TEST(UiTimersAcrossThreads, AStartFromAnotherThreadTicksOnTheUiSide)
{
    UiTimerBench bench;
    TimerRig rig(bench);
    rig.SendFromAnotherThread({1});
    bench.Advance(10); // nothing is started before the drain
    EXPECT_EQ(rig.probe->triggers.size(), 0u);
    bench.Drain();
    bench.Advance(10);
    ASSERT_EQ(rig.probe->triggers.size(), 1u);
    EXPECT_EQ(rig.probe->triggers[0].thread, std::this_thread::get_id());
}

TEST(UiTimersAcrossThreads, PostedStartsAndStopsKeepTheirOrder)
{
    UiTimerBench bench;
    TimerRig rig(bench);
    rig.SendFromAnotherThread({1, 2, 1, 2});
    // A start on the UI side while those wait runs after them.
    rig.timer->L2R_TriggerId(bench.NewId(), 1);
    bench.Drain();
    bench.Advance(10);
    EXPECT_EQ(rig.probe->triggers.size(), 1u);

    rig.SendFromAnotherThread({1, 2});
    bench.Drain();
    bench.Advance(100);
    EXPECT_EQ(rig.probe->triggers.size(), 1u);
}

TEST(UiTimersAcrossThreads, WhatIsPostedForAGoneComponentIsDropped)
{
    UiTimerBench bench;
    TimerRig rig(bench);
    rig.SendFromAnotherThread({1});
    bench.Bench().Top()->GetContents().RemoveComponent(rig.timer);
    bench.Drain();
    bench.Advance(100);
    EXPECT_EQ(rig.probe->triggers.size(), 0u);

    rig.SendFromAnotherThread({1});
    bench.Bench().Top()->GetContents().ForgetRemovedComponent(rig.timer);
    delete rig.timer;
    bench.Drain(); // would start a timer of a destroyed component
    bench.Advance(100);
    EXPECT_EQ(rig.probe->triggers.size(), 0u);
}

// Stops keep coming on another thread (they read no input) while the UI side takes the
// timer out of its module and puts it back, again and again; once it is back and started
// it ticks.
TEST(UiTimersAcrossThreads, RemovalAndReinsertionWhileTriggersArrive)
{
    UiTimerBench bench;
    TimerRig rig(bench);
    ModuleContents& contents = bench.Bench().Top()->GetContents();
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread audio([&] {
        while (!stop.load()) {
            rig.timer->L2R_TriggerId(rig.timer->NextTriggerId(), 2);
            sent.fetch_add(1);
        }
    });
    for (int round = 0; round < 200; ++round) {
        const int before = sent.load();
        while (sent.load() == before) { // at least one trigger in every round
        }
        contents.RemoveComponent(rig.timer);
        bench.Drain();
        contents.InsertComponent(rig.timer);
    }
    stop = true;
    audio.join();
    bench.Drain();
    rig.probe->triggers.clear();
    rig.timer->L2R_TriggerId(bench.NewId(), 1);
    bench.Drain();
    bench.Advance(10);
    EXPECT_EQ(rig.probe->triggers.size(), 1u);
}

// One trigger of the custom timer: its input and the interval it reads.
struct TimerStep {
    int16_t input;
    int32_t interval;
};

// Sent from another thread before the UI side drains, more triggers than the queue has
// room for leave the timer as the last one asked, and later ones queue again.
TEST(UiTimersAcrossThreads, MoreTriggersThanTheQueueHoldsEndAsTheLastAsked)
{
    const struct {
        const char* what;
        TimerStep first;
        TimerStep repeated[2]; // kRoom times
        TimerStep last;
        size_t ticksIn30ms;
    } cases[] = {
        {"stops and starts, the last a start", {1, 10}, {{2, 10}, {1, 10}}, {1, 10}, 3},
        {"stops and starts, the last a stop", {1, 10}, {{2, 10}, {1, 10}}, {2, 10}, 0},
        {"interval changes while running", {1, 10}, {{0, 10}, {0, 20}}, {0, 30}, 1},
        {"interval changes while stopped", {2, 10}, {{0, 10}, {0, 20}}, {0, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiTimerBench bench;
        TimerRig rig(bench);
        std::thread audio([&] {
            const auto send = [&](TimerStep step) {
                rig.interval->intValue = step.interval;
                rig.timer->L2R_TriggerId(rig.timer->NextTriggerId(), step.input);
            };
            send(c.first);
            for (size_t i = 0; i < CUiThreadTimer::kRoom; ++i)
                for (TimerStep step : c.repeated)
                    send(step);
            send(c.last);
        });
        audio.join();
        bench.Drain();
        for (int i = 0; i < 3; ++i)
            bench.Advance(10);
        EXPECT_EQ(rig.probe->triggers.size(), c.ticksIn30ms);

        rig.probe->triggers.clear();
        rig.interval->intValue = 10;
        rig.SendFromAnotherThread({1});
        bench.Drain();
        bench.Advance(10);
        EXPECT_EQ(rig.probe->triggers.size(), 1u);
    }
}

TEST(UiTimersAcrossThreads, ABurstFromAnotherThreadWhileTheUiSideTicks)
{
    UiTimerBench bench;
    TimerRig rig(bench);
    CInstFloatSlide* slide = bench.Make<CInstFloatSlide>(kFloatSlide);
    CValueInst* interval = bench.Source(ctInt);
    interval->intValue = 10;
    bench.Connect(interval, 0, slide, 1);
    CValueInst* step = bench.Source(ctFloat);
    step->floatValue = 0.01f;
    bench.Connect(step, 0, slide, 2);
    CValueInst* target = bench.Feed(slide, 0, ctFloat);
    target->floatValue = 1000.0f; // pulled by the other thread only from here on

    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 0; i < 2000; ++i) {
            rig.timer->L2R_TriggerId(rig.timer->NextTriggerId(), int16_t(1 + i % 2));
            slide->L2R_TriggerId(slide->NextTriggerId(), int16_t(i % 3));
            (void)slide->R2L_GetFloat(slide->NextTriggerId(), 0);
        }
        done = true;
    });
    while (!done) {
        bench.Drain();
        bench.Advance(10);
    }
    audio.join();
    bench.Drain();
    bench.Bench().Top()->GetContents().RemoveComponent(slide);
    bench.Bench().Top()->GetContents().RemoveComponent(rig.timer);
    const size_t ticks = rig.probe->triggers.size();
    bench.Advance(100);
    EXPECT_EQ(rig.probe->triggers.size(), ticks);
    for (const auto& trigger : rig.probe->triggers)
        EXPECT_EQ(trigger.thread, std::this_thread::get_id());
    for (CInst* gone : {static_cast<CInst*>(slide), static_cast<CInst*>(rig.timer)}) {
        bench.Bench().Top()->GetContents().ForgetRemovedComponent(gone);
        delete gone;
    }
}

} // namespace
