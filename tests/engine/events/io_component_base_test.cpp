// The two bases of hardware components: what removing a component from its module,
// putting it back and destroying it do to its device calls, its activation-list entry,
// its ticks and its queued events; and the GUI mutex each tick holds when components of
// two engines tick together.
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CInstIOComponentBase.h"
#include "engine/events/SyncEvent.h"
#include "engine/events/SyncEventQueue.h"
#include "engine/events/TimerService.h"
#include "engine/protocol/CConnectorIn.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The device type has one trigger output and the probe type one trigger input, so that a link can
// join them.
constexpr int kDeviceType = 933;
constexpr int kProbeType = 934;

using Central10 = IWindowsTicker<10>::CentralTicker;

// Counts the device calls the bases make, as a device component sees them.
template <class Base>
class CCountingDevice : public Base {
public:
    using Base::Base;
    // Counts and then forwards to the base, so the real release still takes place and its effects
    // can be checked along with the count.
    void Unregister() override
    {
        ++unregisters;
        Base::Unregister();
    }
    void Register() override
    {
        ++registers;
        Base::Register();
    }
    // The counts cover removal and reinsertion only. A virtual call made while the base is being
    // constructed does not reach these overrides, and the table below expects no Register by the
    // first removal.
    int unregisters = 0;
    int registers = 0;
};

using CTickerDevice = CCountingDevice<CInstIOComponentTickerBase>;
using CThreadDevice = CCountingDevice<CInstIOComponentBase>;

class IOComponentBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bench.Catalogue().Define(kDeviceType, {}, {ctTrigger});
        m_bench.Catalogue().Define(kProbeType, {ctTrigger}, {});
        // The event queue and the central ticker are shared by the whole process. Events left by
        // an earlier test are delivered now, and a ticker left over would be ticked along with
        // this test's own, so the timer must be absent.
        SyncEventQueue::Get().Drain();
        ASSERT_EQ(Central10::Get().GetTimerEntry(), nullptr);
    }
    // Runs before m_bench is destroyed, so queued events are handled while the engine still
    // exists.
    void TearDown() override { SyncEventQueue::Get().Drain(); }

    bool OnActivationList(CInst* component)
    {
        const auto& list = m_bench.Top()->GetActivationList();
        // Exactly one entry is wanted: a component listed twice after reinsertion gives false,
        // just like a missing one.
        return std::count(list.begin(), list.end(), component) == 1;
    }
    static bool Ticking(IWindowsTicker<10>* ticker)
    {
        const auto& list = Central10::Get().Tickers();
        return std::find(list.begin(), list.end(), ticker) != list.end();
    }
    static void TickOnce()
    {
        // Calls the timer procedure directly with the current timer's id, so a tick needs neither
        // waiting nor a message loop. When no ticker is left there is no timer and nothing
        // happens.
        if (const TimerEntry* entry = Central10::Get().GetTimerEntry())
            TimerProc(nullptr, 0, entry->timerId, 0);
    }

    EngineBench m_bench;
};

// One table for both bases: the links, device calls and activation-list entry after each
// step of an editor delete and its undo.
template <class Device>
void RemoveAndReinsert(EngineBench& bench,
                       const std::function<bool(CInst*)>& onList)
{
    auto* device = bench.Make<Device>(kDeviceType);
    auto* probe = bench.Make<CProbeInst>(kProbeType);
    CLink* link = Link(device, 0, probe, 0);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(onList(device));

    // The two counts are running totals after the step and not the calls of that step: the second
    // removal expects 2 and 1.
    struct Step {
        const char* name;
        std::function<void()> act;
        int unregisters, registers;
        bool listed, linked;
    };
    // The cycle runs twice to show that a reinserted component can be removed again with the same
    // effect. Each removal adds one Unregister and each reinsertion one Register.
    const Step steps[] = {
        {"remove", [&] { bench.Top()->GetContents().RemoveComponent(device); }, 1, 0, false, false},
        {"reinsert", [&] { bench.Top()->GetContents().InsertComponent(device); }, 1, 1, true, true},
        {"remove again", [&] { bench.Top()->GetContents().RemoveComponent(device); }, 2, 1, false, false},
        {"reinsert again", [&] { bench.Top()->GetContents().InsertComponent(device); }, 2, 2, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(device->unregisters, step.unregisters);
        EXPECT_EQ(device->registers, step.registers);
        EXPECT_EQ(onList(device), step.listed);
        // The link is looked at from the probe's side: the probe stays in the module, so its list
        // shows whether removal detached the link and reinsertion restored it.
        EXPECT_EQ(probe->GetInputConnector(0)->GetLinks().size(), step.linked ? 1u : 0u);
    }
    // Removal does not delete the component, as the reinsertions above show, so after the last
    // removal the test deletes it itself.
    bench.Top()->GetContents().RemoveComponent(device);
    delete device;
    EXPECT_FALSE(onList(device));
}

TEST_F(IOComponentBaseTest, RemoveAndReinsertReleaseAndRegainTheDeviceOnceEach)
{
    // The template is a free function and cannot reach the fixture's protected member, so the
    // check is passed in as a callable.
    auto onList = [this](CInst* c) { return OnActivationList(c); };
    {
        SCOPED_TRACE("ticker base");
        RemoveAndReinsert<CTickerDevice>(m_bench, onList);
    }
    {
        SCOPED_TRACE("device-thread base");
        RemoveAndReinsert<CThreadDevice>(m_bench, onList);
    }
}

class CTickCounter : public CInstIOComponentTickerBase {
public:
    using CInstIOComponentTickerBase::CInstIOComponentTickerBase;
    void Tick() override { ++ticks; }
    int ticks = 0;
};

TEST_F(IOComponentBaseTest, ARemovedTickerComponentIsNotTickedUntilPutBack)
{
    auto* device = m_bench.Make<CTickCounter>(kDeviceType);
    TickOnce();
    // Making the component is enough to have it ticked; no separate start is needed.
    ASSERT_EQ(device->ticks, 1);

    m_bench.Top()->GetContents().RemoveComponent(device);
    EXPECT_FALSE(Ticking(device));
    TickOnce();
    EXPECT_EQ(device->ticks, 1);

    m_bench.Top()->GetContents().InsertComponent(device);
    EXPECT_TRUE(Ticking(device));
    TickOnce();
    EXPECT_EQ(device->ticks, 2);

    m_bench.Top()->GetContents().RemoveComponent(device);
    delete device;
    EXPECT_FALSE(Ticking(device));
    // The timer goes away with the last ticker, which also gives the next test the empty state its
    // SetUp demands.
    EXPECT_EQ(Central10::Get().GetTimerEntry(), nullptr);
}

class CEventDevice : public CInstIOComponentBase {
public:
    using CInstIOComponentBase::CInstIOComponentBase;
    // Runs when the queue is drained and not when the event is posted. SyncEventInt(1, 7) is
    // recorded as 7, so the code is its second argument.
    void OnSyncEvent(SyncEvent* event) override { codes.push_back(event->GetCode()); }
    std::vector<int> codes;
};

TEST_F(IOComponentBaseTest, AnEventPostedAfterDestructionIsDropped)
{
    auto* device = m_bench.Make<CEventDevice>(kDeviceType);
    device->PostSyncEvent(new SyncEventInt(1, 7));
    SyncEventQueue::Get().Drain();
    ASSERT_EQ(device->codes, std::vector<int>{7});

    // The extra reference keeps the proxy alive after the component is gone, so that its owner can
    // still be asked for; the Release at the end gives it back.
    SyncOwnerProxy* proxy = device->GetSyncProxy()->AddRef();
    std::thread poster([device] { device->PostSyncEvent(new SyncEventInt(2, 8)); });
    // The join makes sure that the event is in the queue before the component is removed. It is
    // posted during the component's life, and only its delivery comes after the delete.
    poster.join();
    m_bench.Top()->GetContents().RemoveComponent(device);
    delete device;
    EXPECT_EQ(proxy->GetOwner(), nullptr);
    SyncEventQueue::Get().Drain(); // the event finds no owner and is deleted unseen
    proxy->Release();
}

// Checks, inside its own tick, that its engine's GUI mutex is held: a helper thread that
// locks it gets it only after the tick has returned.
class CMutexCheckingTicker : public CInstIOComponentTickerBase {
public:
    using CInstIOComponentTickerBase::CInstIOComponentTickerBase;
    void Tick() override
    {
        // If the ticking thread holds the mutex, the helper waits in Lock until after the tick and
        // reads returned as true. If not, it gets the mutex during the sleep and reads false.
        // Joining it inside Tick would deadlock, because it waits for the mutex that the tick
        // holds.
        helper = std::thread([this] {
            GetSynth()->GetGuiMutex().Lock();
            lockedAfterTick = returned.load();
            GetSynth()->GetGuiMutex().Unlock();
        });
        // Long enough for an unheld mutex to be taken meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        returned = true;
    }
    // Must be joined before the component is deleted: destroying a std::thread that is still
    // joinable ends the program.
    std::thread helper;
    std::atomic<bool> returned{false};
    std::atomic<bool> lockedAfterTick{false};
};

TEST_F(IOComponentBaseTest, EachTickHoldsTheGuiMutexOfItsOwnEngine)
{
    EngineBench other;
    other.Catalogue().Define(kDeviceType, {}, {ctTrigger});
    auto* first = m_bench.Make<CInstIOComponentTickerBase>(kDeviceType);
    auto* second = other.Make<CMutexCheckingTicker>(kDeviceType);
    ASSERT_EQ(Central10::Get().Tickers().size(), 2u);
    // The order matters: the other engine's component ticks first, so holding only that engine's
    // mutex for the whole pass would leave the second one free and be noticed.
    ASSERT_EQ(Central10::Get().Tickers().front(), first);
    TickOnce();
    // A joinable helper proves that the second component was ticked at all. The join that follows
    // is needed before its result may be read.
    ASSERT_TRUE(second->helper.joinable());
    second->helper.join();
    EXPECT_TRUE(second->lockedAfterTick);
    other.Top()->GetContents().RemoveComponent(second);
    m_bench.Top()->GetContents().RemoveComponent(first);
    delete second;
    delete first;
}

} // namespace
