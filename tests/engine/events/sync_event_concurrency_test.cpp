// Device threads posting values to components that the UI thread deletes while their
// events, cross-thread and timed, are still queued: the sanitizer builds check that no
// event touches a destroyed component or a freed proxy, and that nothing is delivered
// or run after destruction.
#include "engine/events/CSyncInst.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/SyncEvent.h"
#include "engine/events/SyncEventQueue.h"
#include "platform/win/UiLock.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kDeviceType = 933;
constexpr int kComponents = 6;
constexpr size_t kQueueBound = 256;

std::atomic<bool> g_destroyed[kComponents];
std::atomic<int> g_deliveredAfterDestruction{0};
std::atomic<int> g_timedPosted{0};
std::atomic<int> g_timedRun{0};
std::atomic<int> g_timedDisposed{0};

// A timed event far ahead of the engine's clock, so it is still queued when its
// component goes.
class CQueuedEvent : public CTimedEventBase {
public:
    explicit CQueuedEvent(CInst* target) : CTimedEventBase(target, target->GetSynth()->GetEventTime() + 1000.0)
    {
        ++g_timedPosted;
    }
    ~CQueuedEvent() override { ++g_timedDisposed; }
    void Execute() override { ++g_timedRun; }
};

// A device component: its device thread posts until the component's destructor stops it,
// as device components do before their base forgets the proxy.
class CDeviceInst : public CSyncInst {
public:
    CDeviceInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CSyncInst(typeId, synth, parent, x, y)
    {
    }
    ~CDeviceInst() override
    {
        m_stop = true;
        if (m_device.joinable())
            m_device.join();
        g_destroyed[m_slot] = true;
    }

    void Start(int slot)
    {
        m_slot = slot;
        m_device = std::thread([this] {
            for (int n = 0; !m_stop; ++n) {
                // Keeps the queue short, so that the drains stay short too.
                if (SyncEventQueue::Get().PendingCount() > kQueueBound) {
                    std::this_thread::yield();
                    continue;
                }
                if (n % 50 == 0)
                    GetSynth()->PostTimedEvent(new CQueuedEvent(this));
                if (n % 3 == 0)
                    PostSyncEvent(new SyncEventString("reading", n));
                else
                    PostSyncEvent(new SyncEventFloat(float(n), n));
                std::this_thread::yield();
            }
        });
    }

    void OnSyncEvent(SyncEvent*) override
    {
        if (g_destroyed[m_slot])
            ++g_deliveredAfterDestruction;
        ++m_received;
    }
    int Received() const { return m_received.load(); }

private:
    int m_slot = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_received{0};
    std::thread m_device;
};

TEST(SyncEventConcurrencyTest, ComponentsDeletedWhileTheirDevicesPostGetNothingAfterwards)
{
    EngineBench bench;
    std::vector<CDeviceInst*> components;
    {
        UiLockGuard ui;
        for (int i = 0; i < kComponents; ++i) {
            g_destroyed[i] = false;
            components.push_back(bench.Make<CDeviceInst>(kDeviceType));
            bench.Synth().PostTimedEvent(new CQueuedEvent(components.back()));
        }
    }
    for (int i = 0; i < kComponents; ++i)
        components[size_t(i)]->Start(i);

    // The UI thread: drains, one drain per hold of the UI lock.
    std::atomic<bool> stopUi{false};
    std::thread ui([&] {
        while (!stopUi) {
            UiLockGuard lock;
            SyncEventQueue::Get().Drain();
        }
    });

    // Each component has been delivered to before it goes; half are deleted while the
    // drain runs, the rest after it stopped, so their events are still queued.
    for (int i = 0; i < kComponents; ++i) {
        CDeviceInst* component = components[size_t(i)];
        while (i < kComponents / 2 && component->Received() == 0)
            std::this_thread::yield();
        if (i == kComponents / 2) {
            stopUi = true;
            ui.join();
            // The devices still running post again before any of their components goes.
            while (SyncEventQueue::Get().PendingCount() == 0)
                std::this_thread::yield();
        }
        UiLockGuard lock;
        bench.Top()->GetContents().RemoveComponent(component);
        delete component;
    }
    EXPECT_GT(SyncEventQueue::Get().PendingCount(), 0u);
    {
        UiLockGuard lock;
        SyncEventQueue::Get().Drain();
    }
    EXPECT_EQ(SyncEventQueue::Get().PendingCount(), 0u);
    EXPECT_EQ(g_deliveredAfterDestruction.load(), 0);
    // Every timed event went with its component, none ran.
    EXPECT_EQ(g_timedDisposed.load(), g_timedPosted.load());
    EXPECT_EQ(g_timedRun.load(), 0);
}

} // namespace
