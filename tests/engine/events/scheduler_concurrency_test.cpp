// The scheduler across threads: posters on several threads while blocks, timer ticks
// and window ticks run, and a component destroyed while another thread runs its event.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventScheduler.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts its runs and its disposal.
class CountedEvent : public CTimedEventBase {
public:
    CountedEvent(double time, std::atomic<int>* runs, std::atomic<int>* disposed)
        : CTimedEventBase(nullptr, time), m_runs(runs), m_disposed(disposed)
    {
    }
    ~CountedEvent() override { m_disposed->fetch_add(1); }
    void Execute() override { m_runs->fetch_add(1); }

private:
    std::atomic<int>* m_runs;
    std::atomic<int>* m_disposed;
};

TEST(SchedulerConcurrencyTest, EventsPostedFromManyThreadsRunOnceEach)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    std::atomic<int> runs{0}, disposed{0};
    constexpr int kPosters = 4;
    constexpr int kEach = 500;
    {
        CTimedEventScheduler scheduler(&bench.Synth(), false);
        scheduler.SetRenderSink([](float**, int, int, bool) {});
        std::atomic<uint32_t> wall{0};
        scheduler.SetWallClock([&] { return wall.load(); });
        std::atomic<bool> posting{true};
        std::vector<std::thread> posters;
        for (int p = 0; p < kPosters; ++p)
            posters.emplace_back([&, p] {
                for (int i = 0; i < kEach; ++i) {
                    const double time = scheduler.GetNow() + (i % 7) * 0.001;
                    if ((i + p) % 2)
                        scheduler.Post(new CountedEvent(time, &runs, &disposed));
                    else
                        scheduler.PostWindowEvent(new CountedEvent(time, &runs, &disposed));
                }
            });
        std::thread window([&] {
            while (posting.load())
                scheduler.RunWindowTick();
        });
        std::thread timer([&] {
            while (posting.load()) {
                wall.fetch_add(10);
                scheduler.RunTimerTick();
            }
        });
        for (int block = 0; block < 200; ++block)
            scheduler.RunAudioBlock(nullptr, 0, 64, false);
        for (std::thread& t : posters)
            t.join();
        posting.store(false);
        window.join();
        timer.join();
        // Whatever is left runs now: a second of audio, then the window queue.
        scheduler.RunAudioBlock(nullptr, 0, 0, false);
        scheduler.RunAudioBlock(nullptr, 0, 44100, false);
        scheduler.RunWindowTick();
        EXPECT_EQ(runs.load(), kPosters * kEach);
    }
    EXPECT_EQ(disposed.load(), kPosters * kEach);
}

// Runs on the timer path and stays there until the component's destruction has begun
// and is waiting for it, or has ended (which it must not before this event returns).
class HeldEvent : public CTimedEventBase {
public:
    HeldEvent(CInst* target, CTimedEventScheduler* scheduler, std::atomic<bool>* deleted, std::atomic<bool>* started,
              bool* deletedWhileRunning)
        : CTimedEventBase(target, 0.0), m_scheduler(scheduler), m_deleted(deleted), m_started(started),
          m_deletedWhileRunning(deletedWhileRunning)
    {
    }
    void Execute() override
    {
        m_started->store(true);
        while (m_scheduler->CountWaitingForTargets() == 0 && !m_deleted->load())
            std::this_thread::yield();
        *m_deletedWhileRunning = m_deleted->load();
    }

private:
    CTimedEventScheduler* m_scheduler;
    std::atomic<bool>* m_deleted;
    std::atomic<bool>* m_started;
    bool* m_deletedWhileRunning;
};

TEST(SchedulerConcurrencyTest, DestroyingAComponentWaitsForItsEventUnderWay)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    CTimedEventScheduler scheduler(&bench.Synth(), false);
    scheduler.SetWallClock([] { return 0u; });
    auto* component = new CInst(0, &bench.Synth(), nullptr, 0, 0);
    std::atomic<bool> deleted{false}, started{false}, laterStarted{false};
    bool deletedWhileRunning = true, laterResult = false;
    scheduler.Post(new HeldEvent(component, &scheduler, &deleted, &started, &deletedWhileRunning));
    // Queued behind it: cancelled by the destruction, so it never runs.
    scheduler.Post(new HeldEvent(component, &scheduler, &deleted, &laterStarted, &laterResult));

    std::thread timerPath([&] { scheduler.RunTimerTick(); });
    while (!started.load())
        std::this_thread::yield();
    std::thread destroyer([&] {
        // What the component's destructor does with the scheduler of its engine.
        scheduler.OnTargetDestroyed(component);
        delete component;
        deleted.store(true);
    });
    destroyer.join();
    timerPath.join();
    EXPECT_FALSE(deletedWhileRunning);
    EXPECT_FALSE(laterStarted.load());
}

} // namespace
