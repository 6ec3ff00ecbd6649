// Engines of one process on several threads: each builds, runs and tears down its own
// module tree while the other does the same; they share only the engine lock.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/events/ITimerCallback.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kSource = 960; // out: Float
constexpr int kPass = 961;   // in: Float, out: Float

// Answers what its input reads and passes triggers on, counting them.
class CPassInst : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId id, int16_t) override { return GetInputConnector(0)->R2L_GetFloat(id); }
    void L2R_TriggerId(CallId id, int16_t) override
    {
        ++triggers;
        GetOutputConnector(0)->L2R_TriggerId(RenewCallId(&id));
    }
    int triggers = 0;
};

// Builds a tree of nested modules in the engine: a source outside feeds a chain of
// modules, each passing the value through its module input to an inner component and
// out through its module output; answers the innermost one.
CPassInst* BuildTree(CSynth& synth, int depth)
{
    CInstCustom* parent = synth.GetTopModule();
    auto add = [](CInstCustom* module, CInst* component) {
        module->GetContents().AddComponent(component);
        return component;
    };
    auto* source = static_cast<CValueInst*>(add(parent, CreateInstanceOfType(parent, kSource, &synth, 0, 0)));
    source->floatValue = 1.5f;
    CInst* feed = source;
    CPassInst* probe = nullptr;
    for (int level = 0; level < depth; ++level) {
        auto* module = static_cast<CInstCustom*>(add(parent, CreateInstanceOfType(parent, 1, &synth, 0, 0)));
        CInst* in = add(module, CreateInstanceOfType(module, 138, &synth, 0, 0));
        CInst* out = add(module, CreateInstanceOfType(module, 139, &synth, 0, 0));
        probe = static_cast<CPassInst*>(add(module, CreateInstanceOfType(module, kPass, &synth, 0, 0)));
        Connect(feed, 0, module, 0);
        Connect(in, 0, probe, 0);
        Connect(probe, 0, out, 0);
        feed = module;
        parent = module;
    }
    return probe;
}

class EngineConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefineEngineTypes(catalogue);
        catalogue.Define(kSource, {}, {ctFloat});
        catalogue.Register<CValueInst>(kSource);
        catalogue.Define(kPass, {ctFloat}, {ctFloat});
        catalogue.Register<CPassInst>(kPass);
    }

    ScopedEngineSettings settings;
    TestCatalogue catalogue;
};

// Builds an engine with a tree and runs values and triggers through it.
std::unique_ptr<CSynth> BuildAndRun()
{
    auto synth = std::make_unique<CSynth>();
    CPassInst* innermost = BuildTree(*synth, 6);
    const int before = innermost->triggers;
    for (int i = 0; i < 50; ++i) {
        EXPECT_FLOAT_EQ(PullFloat(innermost), 1.5f);
        Trigger(synth->GetTopModule()->GetContents().GetComponents().front());
    }
    EXPECT_EQ(innermost->triggers, before + 50);
    return synth;
}

TEST_F(EngineConcurrencyTest, TwoEnginesWithModuleTreesLiveAndDieInEitherOrder)
{
    for (int order = 0; order < 3; ++order) {
        std::unique_ptr<CSynth> first, second;
        std::thread a([&] { first = BuildAndRun(); });
        std::thread b([&] { second = BuildAndRun(); });
        a.join();
        b.join();
        if (order == 0) {
            first.reset();
            second.reset();
        } else if (order == 1) {
            second.reset();
            first.reset();
        } else {
            std::thread c([&] { first.reset(); });
            std::thread d([&] { second.reset(); });
            c.join();
            d.join();
        }
    }
}

TEST_F(EngineConcurrencyTest, AnEngineGoesWhileAnotherOneRuns)
{
    std::unique_ptr<CSynth> doomed = BuildAndRun();
    std::atomic<bool> stop{false};
    std::thread runner([&] {
        std::unique_ptr<CSynth> living = BuildAndRun();
        CInst* source = living->GetTopModule()->GetContents().GetComponents().front();
        while (!stop.load()) {
            EngineLockScope lock;
            Trigger(source);
        }
    });
    doomed.reset();
    stop = true;
    runner.join();
}

TEST_F(EngineConcurrencyTest, TheEngineLockExcludesEveryOtherThread)
{
    int counter = 0; // guarded by the engine lock only
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            LockEngine();
            LockEngine();
            ++counter;
            UnlockEngine();
            UnlockEngine();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 4000);
}

// A request that waits, while it runs, until the test lets it finish.
class CBlockingRequest : public ITimerCallback {
public:
    bool Run() override
    {
        started = true;
        while (!release.load())
            std::this_thread::yield();
        // Still running while the other thread cancels.
        for (int i = 0; i < 20000; ++i)
            std::this_thread::yield();
        finished = true; // read by the cancelling thread once its cancel returned
        return false;
    }
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    bool finished = false;
};

TEST_F(EngineConcurrencyTest, ACancelFromAnotherThreadWaitsForTheRunInProgress)
{
    CEngineRegistry registry;
    CBlockingRequest request;
    registry.QueueUiRequest(&request);
    std::thread window([&] { registry.ServiceUiRequests(); });
    while (!request.started.load())
        std::this_thread::yield();
    bool finishedWhenCancelled = false;
    std::thread component([&] {
        request.release = true;
        registry.CancelUiRequest(&request);
        finishedWhenCancelled = request.finished;
    });
    component.join();
    window.join();
    EXPECT_TRUE(finishedWhenCancelled);
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), 0);
}

} // namespace
