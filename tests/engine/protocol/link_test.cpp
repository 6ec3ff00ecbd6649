/*
 * Sends triggers, requests and mouse events over links between small test components and checks
 * what arrives, in which order, and which marks remain. Triggers and mouse events run from an
 * output down its links, requests from an input up them. Several tests link a component to itself,
 * so that each pass nests inside the previous one until the link refuses to go further. The link's
 * depth counters must be back at zero once the outermost call returns, whereas an over-limit mark
 * stays on the link and its enclosing modules until a later pass below the limit or a change of
 * the links clears it. Tests that count passes therefore choose the limits before the first chain
 * runs. The later tests change links and module contents and check that deliveries and requests
 * follow.
 */
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/TriggerLimit.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kLoopType = 100;   // Trigger in, Trigger out
constexpr int kArrayType = 101;  // FloatArray in, FloatArray out
constexpr int kMouseType = 102;  // Mouse in, Mouse out
constexpr int kFloatType = 103;  // Float in, Float out

// Asks its own input for the value it answers, so that a link from its output to its
// input makes a request loop; records how often it was asked and how often the inner
// request answered nothing.
class CPullLoopInst : public CInst {
public:
    using CInst::CInst;

    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t) override
    {
        ++asked;
        // Only the innermost request meets the refusing link and gets null. The passes around it
        // get the address of values, so a single cut loop raises cut by one.
        if (!GetInputConnector(0)->R2L_GetFloatArray(id))
            ++cut;
        return &values;
    }
    float R2L_GetFloat(CallId id, int16_t) override
    {
        ++asked;
        // A refused request answers 0 and each pass adds 1, so the final value equals the number
        // of nested passes that reached the component.
        return GetInputConnector(0)->R2L_GetFloat(id) + 1.0f;
    }

    std::vector<float> values{1.0f};
    int asked = 0;
    int cut = 0;
};

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each type has an input and an output of the same kind, which is what lets a component be
        // linked to itself.
        bench.Catalogue().Define(kLoopType, {ctTrigger}, {ctTrigger});
        bench.Catalogue().Define(kArrayType, {ctFloatArray}, {ctFloatArray});
        bench.Catalogue().Define(kMouseType, {ctMouse}, {ctMouse});
        bench.Catalogue().Define(kFloatType, {ctFloat}, {ctFloat});
    }

    // A probe inside two nested modules whose output is linked to its own input.
    CProbeInst* MakeLoop()
    {
        // Each call overwrites outer, inner and loop, so they describe the latest loop only; the
        // ones built before stay in the bench.
        outer = bench.MakeModule();
        inner = bench.MakeModule(outer);
        CProbeInst* probe = bench.Make<CProbeInst>(kLoopType, inner);
        // Makes the probe send each trigger on from its output; without it the loop would end
        // after one pass.
        probe->relay = true;
        loop = Link(probe, 0, probe, 0);
        return probe;
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    CInstCustom* outer = nullptr;
    CInstCustom* inner = nullptr;
    CLink* loop = nullptr;
};

TEST_F(LinkTest, SelfLoopPassesUntilTheLimitPairCutsIt)
{
    struct Case {
        const char* name;
        int mode; // 0: no mode applied
        size_t passes;
        bool sameId; // the mode keeps call ids across hops
    };
    const Case cases[] = {
        {"limits unset", 0, 2, false},
        {"normal mode", 1000, 20, false},
        {"high-limit mode", 1, 1009, true},
    };
    for (const Case& c : cases) {
        // A mode of 0 applies no limits, so that case runs with whatever this reset leaves; limits
        // chosen by a preceding case must not carry over.
        ResetTriggerLimitsForTest();
        if (c.mode)
            bench.Synth().GetRegistry()->SetTriggerLimitMode(c.mode);
        CProbeInst* probe = MakeLoop();
        CallId first = Trigger(probe);
        ASSERT_EQ(probe->triggers.size(), c.passes) << c.name;
        // Collapses equal ids: one entry is left when the id is kown across hops, and as many as
        // there were passes when each hop gets a new one.
        std::set<CallId> ids;
        for (const ProbeTrigger& t : probe->triggers)
            ids.insert(t.id);
        EXPECT_EQ(ids.size(), c.sameId ? 1u : c.passes) << c.name;
        EXPECT_EQ(probe->triggers.front().id, first) << c.name;
        EXPECT_EQ(loop->GetDownstreamDepth(), 0) << c.name;
        EXPECT_TRUE(loop->GetFlags() & CLink::kDownstreamOver) << c.name;
        // The mark has to climb from the module that holds the link through both enclosing levels.
        EXPECT_TRUE(inner->HasError() && outer->HasError() && bench.Top()->HasError()) << c.name;

        // The next chain passes the link below the limit and clears every mark.
        probe->relay = false;
        Trigger(probe);
        EXPECT_FALSE(loop->GetFlags() & CLink::kDownstreamOver) << c.name;
        EXPECT_FALSE(inner->HasError() || outer->HasError() || bench.Top()->HasError()) << c.name;
    }
}

TEST_F(LinkTest, OverFlagIsSetFromTheLimitOn)
{
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    // Reads the flag as each nesting arrives: passes 1 to 19 see it clear, pass 20 set.
    class CFlagProbe : public CInst {
    public:
        using CInst::CInst;
        void L2R_TriggerId(CallId id, int16_t) override
        {
            // Recorded on arrival, while the passes are still nested; after the chain returns,
            // only the final state of the flag could be read.
            seen.push_back((link->GetFlags() & CLink::kDownstreamOver) != 0);
            seenMarked.push_back(GetParent()->HasError());
            GetOutputConnector(0)->L2R_TriggerId(RenewCallId(&id));
        }
        CLink* link = nullptr;
        std::vector<bool> seen;
        std::vector<bool> seenMarked;
    };
    CInstCustom* module = bench.MakeModule();
    auto* flagProbe = bench.Make<CFlagProbe>(kLoopType, module);
    // Must be set before the trigger, since each arrival reads the flag through this pointer.
    flagProbe->link = Link(flagProbe, 0, flagProbe, 0);
    Trigger(flagProbe);
    ASSERT_EQ(flagProbe->seen.size(), 20u);
    for (size_t pass = 1; pass <= 20; ++pass) {
        EXPECT_EQ(flagProbe->seen[pass - 1], pass >= 20) << pass;
        // The module is already marked when pass 20 arrives, so the mark is set on the way in and
        // not when the chain unwinds.
        EXPECT_EQ(flagProbe->seenMarked[pass - 1], pass >= 20) << pass;
    }
}

TEST_F(LinkTest, RequestLoopsAreCutAndLeaveNoDepth)
{
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    struct Case {
        bool array;
        int asked; // requests that reached the component
    };
    // The array loop reaches the component once more than the value loop under the same limits.
    for (Case c : {Case{true, 21}, Case{false, 20}}) {
        CInstCustom* module = bench.MakeModule();
        auto* puller = bench.Make<CPullLoopInst>(c.array ? kArrayType : kFloatType, module);
        CLink* link = Link(puller, 0, puller, 0);
        if (c.array) {
            std::vector<float>* answer = PullFloatArray(puller);
            EXPECT_EQ(answer, &puller->values);
            EXPECT_EQ(puller->cut, 1);
        } else {
            // The refused request gives 0, and the 20 passes that reached the component add 1
            // each.
            EXPECT_FLOAT_EQ(PullFloat(puller), 20.0f);
        }
        EXPECT_EQ(puller->asked, c.asked) << c.array;
        EXPECT_EQ(link->GetUpstreamDepth(), 0) << c.array;
        EXPECT_EQ(link->GetDownstreamDepth(), 0) << c.array;
        // The mark outlasts the request although both depths are back at zero.
        EXPECT_TRUE(link->GetFlags() & CLink::kUpstreamOver) << c.array;
        EXPECT_TRUE(module->HasError()) << c.array;
    }
}

// Relays triggers and asks its own input again, as the loops above do, and throws once
// from its throwAt-th pass, as a component that runs out of memory would.
class CThrowingLoopInst : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override
    {
        Pass();
        GetOutputConnector(0)->L2R_TriggerId(id);
    }
    float R2L_GetFloat(CallId id, int16_t) override
    {
        Pass();
        return GetInputConnector(0)->R2L_GetFloat(id) + 1.0f;
    }
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t) override
    {
        Pass();
        GetInputConnector(0)->R2L_GetFloatArray(id);
        return &values;
    }

    std::vector<float> values{1.0f};
    int passes = 0;
    int throwAt = 0;

private:
    // Counts before comparing, so a throwAt of 0 never matches. throwAt is cleared before the
    // throw, so the component throws once and later chains run undisturbed.
    void Pass()
    {
        if (++passes == throwAt) {
            throwAt = 0;
            throw std::runtime_error("out of memory");
        }
    }
};

TEST_F(LinkTest, AThrowThroughALoopLeavesNoDepthForTheNextChain)
{
    // The plug-in catches what a component throws at its boundary; the chains the thread
    // runs afterwards go round the loop as often as before.
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    struct Case {
        const char* name;
        int type;
        void (*run)(CInst*);
    };
    const Case cases[] = {
        {"trigger", kLoopType, [](CInst* c) { Trigger(c); }},
        {"value", kFloatType, [](CInst* c) { PullFloat(c); }},
        {"array", kArrayType, [](CInst* c) { PullFloatArray(c); }},
    };
    for (const Case& c : cases) {
        auto* looping = bench.Make<CThrowingLoopInst>(c.type, bench.MakeModule());
        CLink* loop = Link(looping, 0, looping, 0);
        c.run(looping);
        // Keeps the undisturbed pass count and zeroes the counter, so that a throwAt of 5 means
        // the fifth pass of the next run.
        const int alone = std::exchange(looping->passes, 0);
        // The loop must go deeper than five passes, or the throw below would never be reached.
        ASSERT_GT(alone, 5) << c.name;

        looping->throwAt = 5;
        // The exception unwinds through the nested passes of the link, and each must give back its
        // depth. If five levels stayed behind, a value loop that normally makes 20 passes would
        // stop after 15.
        EXPECT_THROW(c.run(looping), std::runtime_error) << c.name;
        EXPECT_EQ(loop->GetDownstreamDepth(), 0) << c.name;
        EXPECT_EQ(loop->GetUpstreamDepth(), 0) << c.name;
        // The interrupted run left the counter at 5.
        looping->passes = 0;
        c.run(looping);
        EXPECT_EQ(looping->passes, alone) << c.name;
    }
}

TEST_F(LinkTest, ArrayRequestBelowTheLimitClearsTheUpstreamMark)
{
    CInstCustom* module = bench.MakeModule();
    auto* source = bench.Make<CValueInst>(kArrayType, module);
    auto* sink = bench.Make<CInst>(kArrayType, module);
    // Gives the source something to answer, so a result that is not null shows that the request
    // went through the link.
    source->floats = std::vector<float>{2.0f};
    CLink* link = Link(source, 0, sink, 0);
    // Puts the mark on directly, without running a loop; the second argument selects the upstream
    // side.
    EXPECT_TRUE(link->SetTriggerLimitError(true, true));
    EXPECT_TRUE(module->HasError());
    ASSERT_NE(PullFloatArray(sink), nullptr);
    EXPECT_FALSE(link->GetFlags() & CLink::kUpstreamOver);
    EXPECT_FALSE(module->HasError());
}

TEST_F(LinkTest, CapturedMouseKindsPassOnlyAlongTheCapturePath)
{
    auto* panel = bench.Make<CProbeInst>(kMouseType);
    auto* item = bench.Make<CProbeInst>(kMouseType);
    CLink* link = Link(panel, 0, item, 0);
    auto send = [&](int kind) {
        // A new event for each kind, so nothing a component writes into one event reaches the
        // next.
        CMouseEvent event;
        event.kind = kind;
        panel->GetOutputConnector(0)->L2R_Mouse(panel->NextTriggerId(), &event);
    };
    for (int kind : {mouseMoveCaptured, mouseLUpCaptured, mouseMove})
        send(kind);
    // No capture is set yet, so both captured kinds stop at the link and the plain move alone
    // arrives.
    EXPECT_EQ(item->mouseKinds, (std::vector<int>{mouseMove}));

    // The capture request travels upstream from the item's input, marks the link on its way and
    // tells the panel which link it came through.
    item->GetInputConnector(0)->R2L_SetMouseCapture(item->NextTriggerId());
    EXPECT_TRUE(link->GetFlags() & CLink::kCapturePath);
    EXPECT_EQ(panel->captureLinks, (std::vector<CLink*>{link}));
    item->mouseKinds.clear();
    for (int kind : {mouseMoveCaptured, mouseLUpCaptured, mouseLDown, mouseMoveCaptured})
        send(kind);
    // The captured button-up is still delivered and then ends the capture. The plain press passes
    // as usual, but the second captured move finds no capture path and is dropped.
    EXPECT_EQ(item->mouseKinds, (std::vector<int>{mouseMoveCaptured, mouseLUpCaptured, mouseLDown}));
    EXPECT_FALSE(link->GetFlags() & CLink::kCapturePath);

    item->GetInputConnector(0)->R2L_SetMouseCapture(item->NextTriggerId());
    // An explicit release clears the path too, without a button-up event.
    item->GetInputConnector(0)->R2L_ReleaseMouseCapture(item->NextTriggerId());
    EXPECT_FALSE(link->GetFlags() & CLink::kCapturePath);
}

TEST_F(LinkTest, DetachWithNotifyRetriggersOnceThenClearsTheMark)
{
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    CInstCustom* module = bench.MakeModule();
    auto* first = bench.Make<CProbeInst>(kLoopType, module);
    auto* second = bench.Make<CProbeInst>(kLoopType, module);
    first->relay = second->relay = true;
    CLink* firstLoop = Link(first, 0, first, 0);
    CLink* secondLoop = Link(second, 0, second, 0);
    Trigger(first);
    Trigger(second);
    ASSERT_TRUE(module->HasError());

    // Drops the passes of the loop run, so that only the trigger sent by Detach is counted.
    first->triggers.clear();
    firstLoop->Detach(true);
    // The trigger reaches the component once. The probe relays it, but its output no longer has a
    // link to carry it round.
    EXPECT_EQ(first->triggers.size(), 1u);
    EXPECT_EQ(first->GetOutputConnector(0)->GetLinkCount(), 0);
    EXPECT_TRUE(module->HasError()) << "the second loop is still over the limit";

    secondLoop->Detach(true);
    EXPECT_FALSE(module->HasError());
    EXPECT_FALSE(bench.Top()->HasError());

    // Undo: the link returns to both connectors and the module and marks it again.
    firstLoop->Attach();
    EXPECT_EQ(first->GetInputConnector(0)->GetLinkCount(), 1);
    EXPECT_EQ(module->GetContents().GetLinks().size(), 1u);
    EXPECT_TRUE(module->HasError());
    EXPECT_TRUE(bench.Top()->HasError());
    // A detached link is no longer listed in its module, so the test has to delete it itself.
    delete secondLoop;
}

// The first time the marks of its module are looked over, marks a link over the limit,
// as a chain on another thread can at that moment.
class CMarkingInst : public CInst {
public:
    using CInst::CInst;
    bool HasError() override
    {
        // The pointer is cleared before the link is marked, so a nested look at the marks finds it
        // null and does not mark again.
        if (CLink* link = std::exchange(markWhenAsked, nullptr))
            link->SetTriggerLimitError(true, false);
        // The component reports no error of its own, so any mark on the module comes from the
        // links.
        return false;
    }
    CLink* markWhenAsked = nullptr;
};

TEST_F(LinkTest, ALinkMarkedWhileItsModuleIsClearedKeepsTheModuleMarked)
{
    CInstCustom* module = bench.MakeModule();
    auto* a = bench.Make<CProbeInst>(kLoopType, module);
    auto* b = bench.Make<CProbeInst>(kLoopType, module);
    auto* marker = bench.Make<CMarkingInst>(kLoopType, module);
    CLink* clearing = Link(a, 0, b, 0);
    CLink* marking = Link(b, 0, a, 0);
    clearing->SetTriggerLimitError(true, false);
    ASSERT_TRUE(module->HasError());

    // Set only after the first mark is in place, so that it is used up by the clearing below.
    marker->markWhenAsked = marking;
    // This was the only marked link, so the module looks through its contents to see whether its
    // own mark can go. During that look the marker marks the other link, and the module must not
    // end up clear.
    clearing->SetTriggerLimitError(false, false);
    // A pointer that is still set would mean the interleaving never happened and the checks below
    // prove nothing.
    ASSERT_EQ(marker->markWhenAsked, nullptr) << "the marks were not looked over";
    EXPECT_TRUE(marking->IsOverLimit());
    EXPECT_TRUE(module->HasError());
    EXPECT_TRUE(bench.Top()->HasError());
}

TEST_F(LinkTest, OutputsDeliverInListOrderAndMiceInReverse)
{
    auto* source = bench.Make<CProbeInst>(kMouseType);
    std::vector<CProbeInst*> order;
    CProbeInst* sinks[3];
    // The links are made in array order, so an index into sinks is also the position in the
    // output's list.
    for (auto*& sink : sinks) {
        sink = bench.Make<CProbeInst>(kMouseType);
        sink->order = &order;
        Link(source, 0, sink, 0);
    }
    Trigger(source);
    EXPECT_EQ(order, (std::vector<CProbeInst*>{sinks[0], sinks[1], sinks[2]}));

    order.clear();
    CMouseEvent move;
    move.kind = mouseMove;
    source->GetOutputConnector(0)->L2R_Mouse(source->NextTriggerId(), &move);
    // A mouse event starts at the link made last, the opposite of a trigger.
    EXPECT_EQ(order, (std::vector<CProbeInst*>{sinks[2], sinks[1], sinks[0]}));

    order.clear();
    // The middle sink handles the event, so sinks[0], which would come last, must not see it.
    sinks[1]->handleMouse = true;
    CMouseEvent press;
    source->GetOutputConnector(0)->L2R_Mouse(source->NextTriggerId(), &press);
    EXPECT_EQ(order, (std::vector<CProbeInst*>{sinks[2], sinks[1]}))
        << "delivery stops at the handled event";
}

TEST_F(LinkTest, FanOutRaisesTheTriggerDepthWhileItRuns)
{
    class CDepthProbe : public CInst {
    public:
        using CInst::CInst;
        void L2R_TriggerId(CallId, int16_t) override
        {
            depths.push_back(GetSynth()->GetTriggerDepth());
            drawSuspended.push_back(IsFanOutActive());
        }
        std::vector<int> depths;
        std::vector<bool> drawSuspended;
    };
    auto* source = bench.Make<CInst>(kLoopType);
    auto* a = bench.Make<CDepthProbe>(kLoopType);
    Link(source, 0, a, 0);
    // With a single link the delivery does not count as a fan-out, so the first sink sees depth 0.
    Trigger(source);
    auto* b = bench.Make<CDepthProbe>(kLoopType);
    Link(source, 0, b, 0);
    // Now the output has two links, and the depth is 1 for both sinks, the first included.
    Trigger(source);
    EXPECT_EQ(a->depths, (std::vector<int>{0, 1}));
    EXPECT_EQ(a->drawSuspended, (std::vector<bool>{false, true}));
    EXPECT_EQ(b->depths, (std::vector<int>{1}));
    EXPECT_EQ(bench.Synth().GetTriggerDepth(), 0);
    // The output counts a trigger once however many links it has: two triggers give 2, although
    // three deliveries were made.
    EXPECT_EQ(source->GetOutputConnector(0)->GetTriggerCount(), 2u);
    EXPECT_EQ(a->GetInputConnector(0)->GetTriggerCount(), 2u);
}

// Takes triggers, logging itself and the engine's fan-out depth, and changes the links
// of the sending output the first time one arrives.
class CChangingSink : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override
    {
        // Logged before the change runs, so the entry shows the depth at arrival.
        log->push_back({this, GetSynth()->GetTriggerDepth()});
        if (change)
            std::exchange(change, nullptr)();
    }
    std::function<void()> change;
    std::vector<std::pair<const CInst*, int>>* log = nullptr;
};

TEST_F(LinkTest, LinksChangedWhileAnOutputPassesATriggerAreReachedByTheirPosition)
{
    // Sinks a, b and c; the first `linked` are linked to the source before the trigger,
    // and a changes the source's links when it is reached. A link added behind the one
    // being passed is passed too, a link taken out before its turn is not; the fan-out
    // depth is raised only when the output had several links as the trigger began.
    struct Scene {
        CInst* source;
        CChangingSink* sinks[3];
        // Entries stay null for sinks that are not linked; a change that adds a link stores it
        // here.
        CLink* links[3];
    };
    struct Case {
        const char* name;
        int linked;
        void (*change)(Scene&);
        // Runs in step with depths: entry k of both describes the k-th delivery.
        std::vector<int> reached; // sink positions in delivery order
        std::vector<int> depths;
    };
    const Case cases[] = {
        {"a link added behind the only one", 1,
         [](Scene& s) { s.links[1] = Link(s.source, 0, s.sinks[1], 0); }, {0, 1}, {0, 0}},
        {"a link added behind two", 2,
         [](Scene& s) { s.links[2] = Link(s.source, 0, s.sinks[2], 0); }, {0, 1, 2}, {1, 1, 1}},
        {"the only link taken out", 1, [](Scene& s) { s.links[0]->Detach(false); }, {0}, {0}},
        {"the next link taken out", 2, [](Scene& s) { s.links[1]->Detach(false); }, {0}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<const CInst*, int>> log;
        Scene scene{bench.Make<CInst>(kLoopType), {}, {}};
        for (int i = 0; i < 3; ++i) {
            scene.sinks[i] = bench.Make<CChangingSink>(kLoopType);
            scene.sinks[i]->log = &log;
            if (i < c.linked)
                scene.links[i] = Link(scene.source, 0, scene.sinks[i], 0);
        }
        // Captures the scene and the case by reference; both outlive the trigger below, which is
        // where the function runs.
        scene.sinks[0]->change = [&] { c.change(scene); };
        Trigger(scene.source);
        std::vector<std::pair<const CInst*, int>> expected;
        for (size_t k = 0; k < c.reached.size(); ++k)
            expected.push_back({scene.sinks[c.reached[k]], c.depths[k]});
        EXPECT_EQ(log, expected) << c.name;
        EXPECT_EQ(bench.Synth().GetTriggerDepth(), 0) << c.name;
        for (CLink* link : scene.links) {
            // Links the case took out belong to no module any more and are destroyed here. The
            // others are left with their module.
            if (link && (link->GetFlags() & CLink::kDetachedFromEnd))
                link->Destroy();
        }
    }
}

TEST_F(LinkTest, ALinkReachesTheComponentsItJoinsAfterEveryKindOfChange)
{
    // Sources s0 (answering 1) and s1 (10), sinks k0 and k1, and one link s0 -> k0. After
    // each change a trigger from each source reaches the sinks the links now name, and
    // each sink's input answers what is linked to it now, in every plain type (Int and
    // Float sum the links, Boolean is true when one answers non-zero, String joins their
    // texts); restore puts things back.
    struct Scene {
        CValueInst* sources[2];
        CProbeInst* sinks[2];
        CLink* link;
        CLink* extra = nullptr;
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach the components
        // through the scene alone.
        void (*change)(Scene&);
        void (*restore)(Scene&);
        std::vector<int> reached[2]; // sink positions reached by each source's trigger
        float pulled[2];
        // Texts are joined in link order, so sources answering 1 and 10 give "110" where the
        // numeric pull gives 11.
        const char* text[2];
    };
    // A component taken out of its module keeps the links on its own connectors, while the
    // connectors at the far ends drop them. With the sink removed, no trigger reaches k0, yet its
    // input still answers 1. With the source removed, its trigger still reaches k0, but k0's input
    // answers 0.
    const Case cases[] = {
        {"as linked", [](Scene&) {}, nullptr, {{0}, {}}, {1, 0}, {"1", ""}},
        {"end moved to another input", [](Scene& s) { s.link->SetEnd(s.sinks[1]->GetInputConnector(0)); },
         nullptr, {{1}, {}}, {0, 1}, {"", "1"}},
        {"start moved to another output",
         [](Scene& s) { s.link->SetStart(s.sources[1]->GetOutputConnector(0)); }, nullptr,
         {{}, {0}}, {10, 0}, {"10", ""}},
        {"detached", [](Scene& s) { s.link->Detach(false); }, [](Scene& s) { s.link->Attach(); },
         {{}, {}}, {0, 0}, {"", ""}},
        {"detached and attached again",
         [](Scene& s) {
             s.link->Detach(false);
             s.link->Attach();
         },
         nullptr, {{0}, {}}, {1, 0}, {"1", ""}},
        {"a second link into the input", [](Scene& s) { s.extra = Link(s.sources[1], 0, s.sinks[0], 0); },
         nullptr, {{0}, {0}}, {11, 0}, {"110", ""}},
        {"a second link made and destroyed",
         [](Scene& s) { Link(s.sources[1], 0, s.sinks[0], 0)->Destroy(); }, nullptr, {{0}, {}},
         {1, 0}, {"1", ""}},
        {"a second link out of the output",
         [](Scene& s) { s.extra = Link(s.sources[0], 0, s.sinks[1], 0); }, nullptr, {{0, 1}, {}},
         {1, 1}, {"1", "1"}},
        {"the sink removed",
         [](Scene& s) { s.sinks[0]->GetParent()->GetContents().RemoveComponent(s.sinks[0]); },
         [](Scene& s) { s.sinks[0]->GetParent()->GetContents().InsertComponent(s.sinks[0]); },
         {{}, {}}, {1, 0}, {"1", ""}},
        {"the source removed",
         [](Scene& s) { s.sources[0]->GetParent()->GetContents().RemoveComponent(s.sources[0]); },
         [](Scene& s) { s.sources[0]->GetParent()->GetContents().InsertComponent(s.sources[0]); },
         {{0}, {}}, {0, 0}, {"", ""}},
        {"the link destroyed and made again",
         [](Scene& s) {
             // Destroying the link ends the old object, so the scene must take the new pointer.
             s.link->Destroy();
             s.link = Link(s.sources[0], 0, s.sinks[0], 0);
         },
         nullptr, {{0}, {}}, {1, 0}, {"1", ""}},
    };
    for (const Case& c : cases) {
        Scene scene{};
        for (int i = 0; i < 2; ++i) {
            scene.sources[i] = bench.Make<CValueInst>(kFloatType);
            scene.sources[i]->floatValue = i == 0 ? 1.0f : 10.0f;
            scene.sinks[i] = bench.Make<CProbeInst>(kFloatType);
        }
        scene.link = Link(scene.sources[0], 0, scene.sinks[0], 0);
        // Every route is taken once before the change.
        Trigger(scene.sources[0]);
        // If either direction kept a route from this first pass, the checks after the change would
        // show it as a wrong sink or value.
        PullFloat(scene.sinks[0]);
        c.change(scene);
        for (int i = 0; i < 2; ++i) {
            // Both sinks are cleared for each source, so reached holds the sinks of this one
            // trigger.
            for (CProbeInst* sink : scene.sinks)
                sink->triggers.clear();
            Trigger(scene.sources[i]);
            std::vector<int> reached;
            for (int k = 0; k < 2; ++k) {
                if (!scene.sinks[k]->triggers.empty())
                    reached.push_back(k);
            }
            EXPECT_EQ(reached, c.reached[i]) << c.name << ", trigger from s" << i;
            // The index serves twice: it picked the source for the trigger above and picks the
            // sink for the pulls here.
            EXPECT_EQ(PullFloat(scene.sinks[i]), c.pulled[i]) << c.name << ", pull at k" << i;
            EXPECT_EQ(PullInt(scene.sinks[i]), int(c.pulled[i])) << c.name << ", Int at k" << i;
            EXPECT_EQ(PullBoolean(scene.sinks[i]), c.pulled[i] != 0)
                << c.name << ", Boolean at k" << i;
            EXPECT_EQ(PullString(scene.sinks[i]), CString(c.text[i]))
                << c.name << ", String at k" << i;
        }
        // Null where the change left everything in its module. Otherwise a detached link or a
        // removed component goes back in before the next case.
        if (c.restore)
            c.restore(scene);
    }
}

TEST_F(LinkTest, RemovedComponentKeepsItsLinksUntilReinserted)
{
    auto* source = bench.Make<CProbeInst>(kLoopType);
    CProbeInst* sinks[3];
    for (auto*& sink : sinks) {
        sink = bench.Make<CProbeInst>(kLoopType);
        Link(source, 0, sink, 0);
    }
    ModuleContents& contents = bench.Top()->GetContents();
    // Takes out the middle sink, so that closing the gap and filling it again can both be seen.
    contents.RemoveComponent(sinks[1]);
    EXPECT_FALSE(sinks[1]->IsInModule());
    CConnectorOut* out = source->GetOutputConnector(0);
    ASSERT_EQ(out->GetLinkCount(), 2);
    EXPECT_EQ(out->GetLink(1)->GetEnd()->GetOwner(), sinks[2]);
    // The third link moves up from ordinal 2 to 1.
    EXPECT_EQ(out->GetLink(1)->GetStartOrdinal(), 1);
    EXPECT_EQ(contents.GetLinks().size(), 2u);
    // The removed sink still holds its link, which is what makes the reinsertion below possible.
    EXPECT_EQ(sinks[1]->GetInputConnector(0)->GetLinkCount(), 1);

    contents.InsertComponent(sinks[1]);
    EXPECT_TRUE(sinks[1]->IsInModule());
    ASSERT_EQ(out->GetLinkCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The link returns to its former place in the middle and is not appended: the order is
        // sinks 0, 1, 2 again, with matching ordinals.
        EXPECT_EQ(out->GetLink(i)->GetEnd()->GetOwner(), sinks[i]);
        EXPECT_EQ(out->GetLink(i)->GetStartOrdinal(), i);
    }
    EXPECT_EQ(contents.GetLinks().size(), 3u);
}

TEST_F(LinkTest, DestroyedComponentTakesItsLinksAlong)
{
    auto* source = bench.Make<CProbeInst>(kLoopType);
    auto* sink = bench.Make<CProbeInst>(kLoopType);
    Link(source, 0, sink, 0);
    // Two links between the same output and input are allowed, and both must go.
    Link(source, 0, sink, 0);
    bench.Top()->GetContents().RemoveComponent(sink);
    // After the removal the test owns the component. Its input still holds both links, so its
    // destruction has to deal with them without leaving any in the output or the module.
    delete sink;
    EXPECT_EQ(source->GetOutputConnector(0)->GetLinkCount(), 0);
    EXPECT_TRUE(bench.Top()->GetContents().GetLinks().empty());
}

TEST_F(LinkTest, LinkWithoutModuleComplains)
{
    // Must exist before the link is constructed, because the constructor shows the message.
    MessageBoxCapture boxes;
    CLink link(nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "CLink::CLink>pParentInstCustom==NULL");
    // With neither module nor connectors, requests answer neutral values: 0, null and a fixed
    // colour. The trigger below goes nowhere and leaves no depth behind.
    EXPECT_EQ(link.R2L_GetFloat(1), 0.0f);
    EXPECT_EQ(link.R2L_GetFloatArray(1), nullptr);
    EXPECT_EQ(link.GetStartColour(1), 0x80000000u);
    link.L2R_TriggerId(1);
    EXPECT_EQ(link.GetDownstreamDepth(), 0);
}

} // namespace
