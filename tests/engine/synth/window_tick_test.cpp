// An engine without a view window still runs its window queue: on our UI thread's 10 ms
// timer, from the engine's creation to its end.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/WindowTickTimer.h"
#include "platform/win/UiThread.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CCountedEvent : public CTimedEventBase {
public:
    explicit CCountedEvent(int* runs) : CTimedEventBase(nullptr, 0.0), m_runs(runs) {}
    void Execute() override { ++*m_runs; }

private:
    int* m_runs;
};

} // namespace

TEST(WindowTickTimerTest, TheWindowQueueRunsEveryTenMillisecondsWithoutAViewWindow)
{
    ManualClock clock;
    SetClock(&clock);
    auto bench = std::make_unique<EngineBench>();
    UiThread::RunOneTick(); // what was due before
    int runs = 0;
    bench->Synth().PostWindowEvent(new CCountedEvent(&runs));
    bench->Synth().GetScheduler()->RunAudioBlock(nullptr, 0, 1, false); // the event's time has passed
    clock.now += (WindowTickTimer::kPeriodMs - 1) * 1000;
    UiThread::RunOneTick();
    EXPECT_EQ(runs, 0);
    clock.now += 1000;
    UiThread::RunOneTick();
    EXPECT_EQ(runs, 1);
    bench.reset(); // the timer goes with the engine
    clock.now += WindowTickTimer::kPeriodMs * 1000;
    UiThread::RunOneTick();
    SetClock(nullptr);
}
