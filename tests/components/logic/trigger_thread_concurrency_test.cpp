// The thread trigger: fires leave on its one worker with fresh call ids, bursts never make
// a second thread, and removal, destruction and engine teardown stop the worker without a
// deadlock against a downstream chain that takes the engine lock (run under TSan too).
#include "components/logic/CInstTriggerUtilities.h"
#include "engine/protocol/services/EngineLock.h"
#include "tests/components/logic/TriggerBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Counts the triggers it gets and the threads they arrive on; optionally holds the engine
// lock while it handles one, as a chain that touches compiled state does.
class CCountingProbe : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override
    {
        if (takeEngineLock) {
            EngineLockScope lock;
            Record(id);
            std::this_thread::sleep_for(50us);
        } else {
            Record(id);
        }
    }
    void Record(CallId id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(id);
        threads.insert(std::this_thread::get_id());
        arrived.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, 10s, [&] { return ids.size() >= count; });
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ids.size();
    }

    std::atomic<bool> takeEngineLock{false};
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<CallId> ids;
    std::set<std::thread::id> threads;
};

constexpr int kCountingProbe = 9400;

struct ThreadRig {
    explicit ThreadRig(TriggerBench& bench)
    {
        bench.Bench().Catalogue().Define(kCountingProbe, {ctTrigger}, {});
        trigger = bench.Make<CInstTriggerThread>(TriggerBench::kThread);
        probe = bench.Make<CCountingProbe>(kCountingProbe);
        Link(trigger, 0, probe, 0);
    }
    CInstTriggerThread* trigger = nullptr;
    CCountingProbe* probe = nullptr;
};

TEST(TriggerThread, ReturnsBeforeItsFireWhichArrivesElsewhereWithAFreshId)
{
    TriggerBench bench;
    ThreadRig rig(bench);
    CallId id = bench.Bench().Top()->NextTriggerId();
    {
        std::lock_guard<std::mutex> hold(rig.probe->mutex);
        rig.trigger->L2R_TriggerId(id, 0);
        EXPECT_TRUE(rig.probe->ids.empty());
    }
    ASSERT_TRUE(rig.probe->WaitFor(1));
    std::lock_guard<std::mutex> lock(rig.probe->mutex);
    EXPECT_NE(rig.probe->ids[0], id);
    EXPECT_EQ(rig.probe->threads.count(std::this_thread::get_id()), 0u);
}

TEST(TriggerThread, TenThousandTriggersUseOneWorker)
{
    TriggerBench bench;
    ThreadRig rig(bench);
    for (int k = 0; k < 10000; ++k)
        rig.trigger->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    const size_t expected = size_t(10000 - rig.trigger->GetDroppedFires());
    ASSERT_TRUE(rig.probe->WaitFor(expected));
    EXPECT_GE(expected, size_t(TriggerWorker::kMaxPendingFires));
    EXPECT_EQ(rig.trigger->GetThreadsStarted(), 1);
    std::lock_guard<std::mutex> lock(rig.probe->mutex);
    EXPECT_EQ(rig.probe->threads.size(), 1u);
    EXPECT_EQ(std::set<CallId>(rig.probe->ids.begin(), rig.probe->ids.end()).size(), rig.probe->ids.size());
}

TEST(TriggerThread, FeedingItselfKeepsOneWorkerBusy)
{
    TriggerBench bench;
    ThreadRig rig(bench);
    Link(rig.trigger, 0, rig.trigger, 0);
    rig.trigger->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    ASSERT_TRUE(rig.probe->WaitFor(500));
    rig.trigger->StopWorkerThread();
    const size_t stopped = rig.probe->Count();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(rig.probe->Count(), stopped);
    EXPECT_EQ(rig.trigger->GetThreadsStarted(), 1);
}

TEST(TriggerThread, RemovalStopsTheWorkerAndReinsertionStartsAgain)
{
    TriggerBench bench;
    ThreadRig rig(bench);
    rig.trigger->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    ASSERT_TRUE(rig.probe->WaitFor(1));
    rig.trigger->OnRemove();
    rig.trigger->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(rig.probe->Count(), 1u);
    rig.trigger->OnReinsert();
    rig.trigger->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    EXPECT_TRUE(rig.probe->WaitFor(2));
}

// A burst under way while the component goes: directly, and by the engine's teardown
// with a downstream chain holding the engine lock. Neither may hang nor fire afterwards.
TEST(TriggerThread, DestroyedMidBurstWithALockingChain)
{
    for (bool byEngine : {false, true}) {
        auto bench = std::make_unique<TriggerBench>();
        ThreadRig rig(*bench);
        rig.probe->takeEngineLock = true;
        for (int k = 0; k < 2000; ++k)
            rig.trigger->L2R_TriggerId(bench->Bench().Top()->NextTriggerId(), 0);
        ASSERT_TRUE(rig.probe->WaitFor(3));
        if (byEngine) {
            bench.reset();
        } else {
            {
                EngineLockScope held; // as the teardown holds it: the worker was stopped first
            }
            bench->Bench().Top()->GetContents().RemoveComponent(rig.trigger);
            bench->Bench().Top()->GetContents().ForgetRemovedComponent(rig.trigger);
            delete rig.trigger;
            const size_t after = rig.probe->Count();
            std::this_thread::sleep_for(20ms);
            EXPECT_EQ(rig.probe->Count(), after);
        }
    }
}

} // namespace
