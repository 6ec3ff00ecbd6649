// Timed events: sequence numbers, kinds and names, delivery to the target or through a
// connector, events outliving their components, the deferred GUI actions, and the
// engine cancelling the queued events of a component it destroys.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/CTimedEventValueRoom.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Font.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNode = 940;   // in: Float, out: Float
constexpr int kViewer = 941; // in: View

// Events are compared by address, so a whole list of deliveries can be checked at once for
// receiver, event, port and order.
struct Delivery {
    const CInst* component;
    CTimedEventBase* event;
    int16_t port;
    bool operator==(const Delivery&) const = default;
};

// Records every timed event that reaches it.
class CEventSink : public CInst {
public:
    using CInst::CInst;
    // The log must be set before an event arrives; Sink does that for the sinks it makes.
    void T_Event(CTimedEventBase* event, int16_t port) override { log->push_back({this, event, port}); }
    std::vector<Delivery>* log = nullptr;
};

// Counts its disposal.
class DisposedEvent : public CTimedEventBase {
public:
    // The counter belongs to the test and must outlive the event, since the destructor writes to
    // it.
    DisposedEvent(CInst* target, double time, int* disposed) : CTimedEventBase(target, time), m_disposed(disposed) {}
    ~DisposedEvent() override { ++*m_disposed; }

private:
    int* m_disposed;
};

// The seams reached while it lives, with their subjects.
class SeamLog {
public:
    // The observer captures this object, and the destructor sets none instead of an earlier one.
    // Two logs must therefore not overlap.
    SeamLog()
    {
        SetEngineSeamObserver([this](const char* seam, const void* subject) { seen.push_back({seam, subject}); });
    }
    ~SeamLog() { SetEngineSeamObserver(nullptr); }
    // The name is compared as text and the subject by address, so a seam reached for another
    // component does not count.
    bool Saw(const std::string& seam, const void* subject) const
    {
        for (const auto& [name, s] : seen)
            if (name == seam && s == subject)
                return true;
        return false;
    }
    std::vector<std::pair<std::string, const void*>> seen;
};

class TimedEventTest : public ::testing::Test {
protected:
    TimedEventTest()
    {
        bench.Catalogue().Define(kNode, {ctFloat}, {ctFloat});
        // Components of type kNode are sinks from here on, with one Float connector on each side.
        bench.Catalogue().Register<CEventSink>(kNode);
        bench.Catalogue().Define(kViewer, {ctView}, {});
    }
    CEventSink* Sink()
    {
        auto* sink = bench.Create<CEventSink>(kNode);
        sink->log = &deliveries;
        return sink;
    }
    // Takes the component out of its module and deletes it, as the editor does.
    void Destroy(CInst* component)
    {
        // Removal comes first, so that the module never holds a pointer to a deleted component.
        component->GetParent()->GetContents().RemoveComponent(component);
        delete component;
    }

    // Declared ahead of the bench, so it is in place before the bench is built and goes after it.
    ScopedEngineSettings settings;
    ModuleBench bench;
    std::vector<Delivery> deliveries;
};

TEST_F(TimedEventTest, SequenceNumbersFollowConstructionAcrossClasses)
{
    CTimedEventBase plain(nullptr, 0.0);
    CTimedEventMIDI midi(nullptr);
    CTimedEventShowCursor cursor(0.0, 1);
    CTimedEventCreateEdit edit;
    // One counter serves all event classes. The four must be constructed in this order with no
    // other event between them, or the differences would not be one.
    EXPECT_EQ(midi.GetSequence(), plain.GetSequence() + 1);
    EXPECT_EQ(cursor.GetSequence(), midi.GetSequence() + 1);
    EXPECT_EQ(edit.GetSequence(), cursor.GetSequence() + 1);
}

// The show count the window's pointer services keep.
class CountingPointer : public SchematicViewServices {
public:
    // Installs itself and keeps the services it replaced, which the destructor puts back.
    CountingPointer() : m_replaced(SetSchematicViewServices(this)) {}
    ~CountingPointer() override { SetSchematicViewServices(m_replaced); }
    void ShowPointer(CSchematicWnd*, bool show) override { count += show ? 1 : -1; }
    int count = 0;

private:
    // Declared after count, so count is already zero when the call that fills this member makes
    // the object reachable.
    SchematicViewServices* m_replaced;
};

TEST_F(TimedEventTest, AShowCursorEventStepsThePointersShowCount)
{
    CountingPointer pointer;
    // The counts add up over the three events: two hides give -2, and one show brings that back to
    // -1 only. The count is not held at zero, so each hide needs its own show.
    for (const auto& [show, count] : {std::pair{0, -1}, {0, -2}, {1, -1}}) {
        CTimedEventShowCursor(0.0, show).Execute();
        EXPECT_EQ(pointer.count, count);
    }
}

TEST_F(TimedEventTest, KindsAndNames)
{
    const float size[2] = {1, 1};
    struct Case {
        std::unique_ptr<CTimedEventBase> event;
        int kind;
        const char* name;
    };
    // Several GUI actions share kind 1, so the kind alone does not identify an event's class; the
    // name does. The plain base has kind 0 and the name None.
    Case cases[] = {
        {std::make_unique<CTimedEventBase>(nullptr, 0.0), 0, "None"},
        {std::make_unique<CTimedEventMIDI>(nullptr), 6, "MIDI"},
        {std::make_unique<CTimedEventRefreshRubyEditor>(nullptr), 22, "RunRuby"},
        {std::make_unique<CTimedEventTrigger>(), 1, "Trigger"},
        {std::make_unique<CTimedEventMessageBox>(), 1, "MessageBox"},
        {std::make_unique<CTimedEventShowCursor>(0.0, 0), 1, "ShowCursor"},
        {std::make_unique<CTimedEventCreateDropList>(), 1, "CreateDropList"},
        {std::make_unique<CTimedEventCreateEdit>(), 1, "CreateEdit"},
        {std::make_unique<CTimedEventSetViewSize>(0.0, nullptr, 0, size), 1, "SetViewSize"},
        {std::make_unique<CTimedEventSetShowInParent>(0.0, nullptr, 0, 1), 1, "SetShowInParent"},
    };
    // Taken by reference, because a Case owns its event and cannot be copied.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.event->GetKind(), c.kind);
        EXPECT_EQ(std::string(c.event->GetName().GetString()), c.name);
    }
}

TEST_F(TimedEventTest, DeliveryToTheTargetOrThroughTheConnector)
{
    CEventSink* from = Sink();
    CEventSink* to = Sink();
    Connect(from, 0, to, 0);

    CTimedEventBase direct(to, 0.0);
    // The type has a single input, yet 5 arrives unchanged: with a direct target the index is
    // passed on as the port without a check.
    direct.SetInputIndex(5);
    direct.Execute();
    CTimedEventBase linked(from, 0.0);
    linked.SetInputIndex(5);
    // With a connector set, the event goes down the link instead of to its target. The port is
    // then that of the linked input, 0, and the index 5 is ignored; the target itself receives
    // nothing.
    linked.SetConnector(from->GetOutputConnector(0));
    linked.Execute();
    CTimedEventBase nowhere(nullptr, 0.0);
    // With neither target nor connector, Execute has nobody to deliver to and returns without
    // effect.
    nowhere.Execute();

    EXPECT_EQ(deliveries, (std::vector<Delivery>{{to, &direct, 5}, {to, &linked, 0}}));
}

// Records the fan-out calls among the deliveries it makes.
class FanOutEvent : public CTimedEventBase {
public:
    // The list belongs to the test; the event writes to it while it executes, so the list must
    // outlive it.
    FanOutEvent(CInst* target, std::vector<std::string>* calls) : CTimedEventBase(target, 0.0), m_calls(calls) {}
    void BeginFanOut() override { m_calls->push_back("begin"); }
    void NextFanOutLink() override { m_calls->push_back("next"); }

private:
    std::vector<std::string>* m_calls;
};

TEST_F(TimedEventTest, AnEventFanningOutIsToldOnceAndBeforeEachLink)
{
    struct Case {
        int links;
        std::vector<std::string> calls;
    };
    // A single link is the exception: the event is delivered without any fan-out call. With no
    // link the event is still told that a fan-out begins, though nothing follows. Code overriding
    // BeginFanOut must therefore not count on a delivery after it, nor on being called for each
    // delivery.
    const Case cases[] = {
        {0, {"begin"}},
        {1, {}},
        {3, {"begin", "next", "next", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links);
        deliveries.clear();
        // A new sender for each case, since links added to an earlier one would raise the count.
        CEventSink* from = Sink();
        for (int i = 0; i < c.links; ++i)
            Connect(from, 0, Sink(), 0);
        std::vector<std::string> calls;
        FanOutEvent event(from, &calls);
        event.SetConnector(from->GetOutputConnector(0));
        event.Execute();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(deliveries.size(), size_t(c.links));
    }
}

TEST_F(TimedEventTest, AnEventOutlivingItsComponentIsDropped)
{
    CEventSink* from = Sink();
    CEventSink* to = Sink();
    Connect(from, 0, to, 0);
    // These three are never posted, so it is the events' own references that have to notice the
    // deletion and not the engine's queue. One refers to the component as target, one through its
    // output connector alone, and one is of a derived class.
    CTimedEventBase direct(from, 0.0);
    CTimedEventBase linked(nullptr, 0.0);
    linked.SetConnector(from->GetOutputConnector(0));
    CTimedEventMIDI midi(from);

    Destroy(from);
    // The references turn null when the component dies, which is why the later Execute calls find
    // nothing to touch.
    EXPECT_EQ(direct.GetTarget(), nullptr);
    EXPECT_EQ(linked.GetConnector(), nullptr);
    direct.Execute();
    linked.Execute();
    midi.Execute();
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(TimedEventTest, DestroyingAComponentCancelsItsQueuedEvents)
{
    CEventSink* doomed = Sink();
    CEventSink* kept = Sink();
    // Far ahead of the clock, so the engine's own timer never reaches them.
    const double later = bench.Synth().GetEventTime() + 1e6;
    int disposed = 0;
    // Posting hands the event to the engine, which deletes it once it is cancelled; the test keeps
    // no ownership.
    bench.Synth().PostTimedEvent(new DisposedEvent(doomed, later, &disposed));
    bench.Synth().PostWindowEvent(new DisposedEvent(doomed, later, &disposed));
    // Without a target, the output connector is the one thing that ties this event to the
    // component. Cancelling by target alone would leave it queued with a dead connector.
    auto* throughOutput = new DisposedEvent(nullptr, later, &disposed);
    throughOutput->SetConnector(doomed->GetOutputConnector(0));
    bench.Synth().PostTimedEvent(throughOutput);
    bench.Synth().PostTimedEvent(new DisposedEvent(kept, later, &disposed));

    Destroy(doomed);
    // Gone are the timed event, the window event and the one through the output; the event of the
    // other sink stays.
    EXPECT_EQ(disposed, 3);
    // The last event goes before the function returns, because its destructor writes to the local
    // counter.
    bench.Synth().CancelTimedEvents(kept, true);
    EXPECT_EQ(disposed, 4);
}

// A component's room: its events go back to it however they are disposed of, a post that
// finds every one queued is missed and counted, and a queued event keeps the room alive
// once its owner has let go of it.
TEST_F(TimedEventTest, ARoomsEventsComeBackHoweverTheyAreDisposedOf)
{
    CEventSink* owner = Sink();
    std::shared_ptr<CTimedEventValueRoom> room = CTimedEventValueRoom::Make(owner);
    const double later = bench.Synth().GetEventTime() + 1e6;
    // Answers whether the room still had an event to give. Take returns null once all of them are
    // queued, and counts that as a missed post.
    const auto post = [&] {
        CTimedEventRoomValue* event = room->Take();
        if (event) {
            event->Prepare(later, owner->GetOutputConnector(0), 0, RubyNilValue());
            bench.Synth().PostTimedEvent(event);
        }
        return event != nullptr;
    };
    // The second round can fill the room again only if cancelling gave back all the events. The
    // count of misses runs on, 1 and then 2, so it is not reset when events return.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < CTimedEventValueRoom::kEvents; ++i)
            ASSERT_TRUE(post());
        EXPECT_FALSE(post());
        EXPECT_EQ(room->CountMissedPosts(), round + 1);
        bench.Synth().CancelTimedEvents(owner, true);
    }
    CTimedEventRoomValue* ran = room->Take();
    delete ran; // as the scheduler disposes of an event it has run
    // The same address comes out again, so deleting such an event returns it to its room for
    // reuse.
    EXPECT_EQ(room->Take(), ran);
    delete ran;

    ASSERT_TRUE(post());
    // The weak pointer watches the room without keeping it alive. From the reset on, post must not
    // be called, as it reads the room through the emptied pointer.
    const std::weak_ptr<CTimedEventValueRoom> watch = room;
    room.reset();
    EXPECT_FALSE(watch.expired());
    // The queued event held the last share; cancelling it lets the room go.
    bench.Synth().CancelTimedEvents(owner, true);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TimedEventTest, ViewActionsReachThePanelAtTheRootOfTheViewChain)
{
    CInstCustom* module = bench.MakeModule(); // directly inside the viewed module
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    CInst* viewer = bench.Create(kViewer, module);
    CInst* unlinked = bench.Create(kViewer, module);
    Connect(panel, 0, viewer, 0);
    const float size[2] = {5, 4};

    // The unlinked viewer goes first, while the panel still has its first size and is visible.
    // After the linked one has changed the panel, the checks for no change could not hold.
    for (CInst* component : {unlinked, viewer}) {
        const bool hasPanel = component == viewer;
        SCOPED_TRACE(hasPanel);
        // Requests left from building the bench or from the round before would otherwise be
        // counted in this one.
        bench.Synth().FlushPendingRepaints();
        // The action starts from an input connector and follows its link up to the panel; without
        // a link it ends there and the panel keeps its size.
        CTimedEventSetViewSize resize(0.0, component->GetInputConnector(0), 0, size);
        resize.Execute();
        EXPECT_EQ(panel->GetPanelRect().Width == 5 && panel->GetPanelRect().Height == 4, hasPanel);
        CTimedEventSetShowInParent hide(0.0, component->GetInputConnector(0), 0, 0);
        hide.Execute();
        EXPECT_EQ(panel->IsVisible(), !hasPanel);
        EXPECT_EQ(bench.Synth().GetPendingRepaints().count(nullptr), hasPanel ? 1u : 0u);
    }
}

TEST_F(TimedEventTest, RubyActionsReachTheirComponentWhileItLives)
{
    // A plain sink will do, since the seams report the component's address and ask nothing more of
    // it.
    CEventSink* ruby = Sink();
    CTimedEventRefreshRubyEditor refresh(ruby);
    CTimedEventMessageBox box;
    box.m_component = CInstRef(ruby);
    CTimedEventCreateDropList list;
    list.m_component = CInstRef(ruby);
    CTimedEventCreateEdit edit; // without a font
    edit.m_component = CInstRef(ruby);
    {
        SeamLog seams;
        // The same four objects run again after the component is gone, so its life is all that
        // differs between the two passes. The list type is spelled out because the pointers are of
        // different classes.
        for (CTimedEventBase* event : std::initializer_list<CTimedEventBase*>{&refresh, &box, &list, &edit})
            event->Execute();
        for (const char* seam : {"CInstRubyEdit::RefreshEditor", "CInstRubyEdit::ShowMessageBox",
                                 "CInstRubyEdit::CreateDropList", "CInstRubyEdit::CreateEdit"})
            EXPECT_TRUE(seams.Saw(seam, ruby)) << seam;
    }
    // The first log ended with its block, so the second one below starts empty and is the only
    // observer.
    Destroy(ruby);
    SeamLog seams;
    for (CTimedEventBase* event : std::initializer_list<CTimedEventBase*>{&refresh, &box, &list, &edit})
        event->Execute();
    EXPECT_TRUE(seams.seen.empty());
}

TEST_F(TimedEventTest, AnEditsFontGoesWithTheEventWhetherOrNotItRan)
{
    for (bool run : {true, false}) {
        auto edit = std::make_unique<CTimedEventCreateEdit>();
        edit->m_font = std::make_unique<Gdiplus::Font>(CString("Arial"), 10.0f);
        if (run) {
            edit->Execute();
            // Execute takes the font out of the event even though no component was set. An event
            // that never runs still owns its font and frees it when deleted.
            EXPECT_EQ(edit->m_font, nullptr);
        }
    } // the leak check of the sanitizer build sees the one that never ran
}

TEST_F(TimedEventTest, ATriggerSetsTheRubyOutputThenTriggersDownIt)
{
    CEventSink* ruby = Sink();
    auto* probe = bench.Make<CProbeInst>(kNode);
    Connect(ruby, 0, probe, 0);
    CTimedEventTrigger trigger;
    trigger.SetConnector(ruby->GetOutputConnector(0));
    const size_t before = probe->triggers.size(); // linking may trigger already
    // Started after the linking, so it holds just the seams that Execute reaches.
    SeamLog seams;
    trigger.Execute();
    EXPECT_TRUE(seams.Saw("CInstRubyEdit::PostRubyJob", ruby));
    ASSERT_EQ(probe->triggers.size(), before + 1);
    // The trigger that travels down the link carries the engine's current call id.
    EXPECT_EQ(probe->triggers.back().id, bench.Synth().GetCallId());
}

} // namespace
