// Values handed from device threads to their components: the event kinds, the owner
// proxy and the drain of the process-wide queue, driven by hand on the test thread.
#include "engine/events/CSyncInst.h"
#include "engine/events/SyncEvent.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDeviceType = 932;

// Records the code of every event delivered to it, and runs a hook for each.
class CSyncProbe : public CSyncInst {
public:
    using CSyncInst::CSyncInst;
    void OnSyncEvent(SyncEvent* event) override
    {
        codes.push_back(event->GetCode());
        if (hook)
            hook(event);
    }
    std::vector<int> codes;
    std::function<void(SyncEvent*)> hook;
};

// An event that tells when it is deleted.
class CountedEvent : public SyncEvent {
public:
    CountedEvent(int code, int* deleted) : SyncEvent(code), m_deleted(deleted) {}
    ~CountedEvent() override { ++*m_deleted; }

private:
    int* m_deleted;
};

class SyncEventTest : public ::testing::Test {
protected:
    void SetUp() override { SyncEventQueue::Get().Drain(); }
    void TearDown() override { SyncEventQueue::Get().Drain(); }

    CSyncProbe* Make() { return m_bench.Make<CSyncProbe>(kDeviceType); }

    EngineBench m_bench;
};

TEST_F(SyncEventTest, EachKindAnswersOnlyItsOwnGetter)
{
    const SyncSpatialRecord record{{{1, 2, 3, 4}, {5, 6, 7, 8}, {}, {}, {0, 0, 0, 9}}};
    SyncEventFloat f(1.5f, 1);
    SyncEventInt i(-7, 2);
    SyncEventBool b(true, 3);
    SyncEventString s("text", 4);
    SyncEventSpatial p(&record, 5);
    const SyncEvent* events[] = {&f, &i, &b, &s, &p};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const SyncEvent& e = *events[k];
        EXPECT_EQ(e.GetCode(), k + 1);
        EXPECT_EQ(e.GetFloat() != nullptr, k == 0);
        EXPECT_EQ(e.GetInt() != nullptr, k == 1);
        EXPECT_EQ(e.GetBool() != nullptr, k == 2);
        EXPECT_EQ(e.GetString() != nullptr, k == 3);
        EXPECT_EQ(e.GetSpatial() != nullptr, k == 4);
        EXPECT_EQ(e.GetProxy(), nullptr);
    }
    EXPECT_EQ(*f.GetFloat(), 1.5f);
    EXPECT_EQ(*i.GetInt(), -7);
    EXPECT_TRUE(*b.GetBool());
    EXPECT_EQ(p.GetSpatial()->values[1][2], 7.0f);
    EXPECT_EQ(p.GetSpatial()->values[4][3], 9.0f);
    EXPECT_EQ(SyncEventSpatial(nullptr, 0).GetSpatial()->values[0][0], 0.0f);
}

TEST_F(SyncEventTest, DeliveredInPostingOrderAcrossComponentsWithTheirValues)
{
    CSyncProbe* a = Make();
    CSyncProbe* b = Make();
    CString text = "as posted";
    std::vector<std::string> order;
    a->hook = [&](SyncEvent* e) { order.push_back("a" + std::to_string(e->GetCode())); };
    b->hook = [&](SyncEvent* e) {
        order.push_back("b" + std::to_string(e->GetCode()));
        if (const CString* s = e->GetString())
            order.push_back(std::string(*s));
    };
    a->PostSyncEvent(new SyncEventInt(10, 1));
    b->PostSyncEvent(new SyncEventString(text, 2));
    text = "changed by the poster";
    a->PostSyncEvent(new SyncEventFloat(0.5f, 3));
    a->PostSyncEvent(nullptr);
    EXPECT_EQ(SyncEventQueue::Get().PendingCount(), 3u);
    EXPECT_TRUE(a->codes.empty()); // nothing before the drain

    SyncEventQueue::Get().Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b2", "as posted", "a3"}));
    EXPECT_EQ(SyncEventQueue::Get().PendingCount(), 0u);
}

TEST_F(SyncEventTest, EventsOfADestroyedComponentAreDeletedUnseenAndFreeTheProxy)
{
    CSyncProbe* gone = Make();
    CSyncProbe* stays = Make();
    int deleted = 0;
    gone->PostSyncEvent(new CountedEvent(1, &deleted));
    stays->PostSyncEvent(new CountedEvent(2, &deleted));
    gone->PostSyncEvent(new CountedEvent(3, &deleted));
    m_bench.Top()->GetContents().RemoveComponent(gone);
    delete gone; // the proxy lives on in two events

    SyncEventQueue::Get().Drain();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(stays->codes, std::vector<int>{2});
    // Freeing the proxy with the last event is what the sanitizer builds check.
}

TEST_F(SyncEventTest, HandlerPostsJoinTheDrainWhileOtherThreadsWaitForTheNext)
{
    CSyncProbe* probe = Make();
    probe->hook = [&](SyncEvent* e) {
        if (e->GetCode() != 1)
            return;
        probe->PostSyncEvent(new SyncEventInt(0, 3)); // the UI thread itself
        // A device thread posts, and the handler waits for it to end (as when it closes
        // the device): no deadlock, and its event waits for the next drain.
        std::thread device([&] { probe->PostSyncEvent(new SyncEventInt(0, 4)); });
        device.join();
    };
    probe->PostSyncEvent(new SyncEventInt(0, 1));
    probe->PostSyncEvent(new SyncEventInt(0, 2));
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(probe->codes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SyncEventQueue::Get().PendingCount(), 1u);
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(probe->codes, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SyncEventTest, ADrainInsideAHandlerDeliversNothingTwice)
{
    CSyncProbe* probe = Make();
    probe->hook = [&](SyncEvent* e) {
        if (e->GetCode() == 1)
            SyncEventQueue::Get().Drain();
    };
    probe->PostSyncEvent(new SyncEventInt(0, 1));
    probe->PostSyncEvent(new SyncEventInt(0, 2));
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(probe->codes, (std::vector<int>{1, 2}));
}

TEST_F(SyncEventTest, AThrowingHandlerDoesNotStopTheDrain)
{
    CSyncProbe* probe = Make();
    probe->hook = [](SyncEvent* e) {
        if (e->GetCode() == 1)
            throw std::runtime_error("device value rejected");
    };
    probe->PostSyncEvent(new SyncEventInt(0, 1));
    probe->PostSyncEvent(new SyncEventInt(0, 2));
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(probe->codes, (std::vector<int>{1, 2}));
    probe->PostSyncEvent(new SyncEventInt(0, 3));
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(probe->codes.back(), 3);
}

} // namespace
