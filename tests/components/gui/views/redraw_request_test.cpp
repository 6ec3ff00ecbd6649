// The redraw request components and their ticker-driven base: when a trigger repaints at
// once, when the repaint waits for the next 10 ms tick, when it is dropped, and the area
// that a deferred area repaint covers.
#include "catalogue/CInstTickers.h"
#include "components/gui/views/CInstDrawInvalidate.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/events/IWindowsTicker.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

constexpr int kPanelType = 9120;   // View out: records the repaint requests reaching it
constexpr int kValueType = 9121;   // the area and the immediate Boolean
constexpr int kProbeType = 9122;
constexpr int kInvalidateType = 132;
constexpr int kInvalidateAreaType = 131;
constexpr int kTicker10Type = 460;

using Central10 = IWindowsTicker<10>::CentralTicker;

// The panel end of the view chain.
class CRedrawRecorder : public CInst {
public:
    using CInst::CInst;
    void R2L_Redraw(CallId, int16_t) override { ++redraws; }
    void R2L_RedrawArea(CallId, Gdiplus::RectF* area, int16_t) override
    {
        // A null area is stored as a rectangle that no test expects, so the request still counts
        // and then fails the comparison instead of being followed through a null pointer.
        areas.push_back(area ? *area : Gdiplus::RectF(-1, -1, -1, -1));
    }
    int redraws = 0;
    std::vector<Gdiplus::RectF> areas;
};

class RedrawRequestTest : public ::testing::Test {
protected:
    RedrawRequestTest()
    {
        m_bench.Catalogue().Define(kPanelType, {}, {ctView});
        m_bench.Catalogue().Define(kValueType, {}, {ctArea, ctBoolean});
        m_bench.Catalogue().Define(kProbeType, {ctTrigger}, {});
        // The trigger is input 1 here but input 2 on the area type, whose area input comes before
        // it. The immediate Boolean moves from 2 to 3 in the same way.
        m_bench.Catalogue().Define(kInvalidateType, {ctView, ctTrigger, ctBoolean}, {ctView});
        m_bench.Catalogue().Define(kInvalidateAreaType, {ctView, ctArea, ctTrigger, ctBoolean},
                                   {ctView});
        m_bench.Catalogue().Define(kTicker10Type, {}, {ctTrigger});
        panel = m_bench.Make<CRedrawRecorder>(kPanelType);
        values = m_bench.Make<CValueInst>(kValueType);
    }

    // A redraw component of the type hung on the panel, its immediate input read from
    // the value source.
    template <class T> T* Hang(int typeId, int16_t areaInput, int16_t immediateInput)
    {
        T* component = m_bench.Make<T>(typeId);
        // The component hangs below the panel on the view link, and its repaint requests travel
        // back up that link to the recorder.
        Link(panel, 0, component, 0);
        // A negative areaInput stands for a type without an area input.
        if (areaInput >= 0)
            Link(values, 0, component, areaInput);
        Link(values, 1, component, immediateInput);
        // Hands the linked Boolean over to the component. A test that changes boolValue later has
        // to call this again.
        component->UpdateInputProperties(immediateInput);
        return component;
    }

    // Runs the shared 10 ms ticker by hand, so the tests need no real waiting.
    static void Tick() { Central10::Get().OnTimer(nullptr); }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CRedrawRecorder* panel = nullptr;
    CValueInst* values = nullptr;
};

TEST_F(RedrawRequestTest, ViewRepaintHappensAtOnceAtTheTickOrNever)
{
    const struct Case {
        const char* what;
        bool immediate;
        bool deferred;      // the triggering thread delivers host input
        int triggers;
        bool suspendFirst;  // repaints suspended before the trigger
        bool suspendAtTick; // suspended between trigger and tick
        int runMode;
        bool editorOpen;
        int atOnce;
        // Repaints that the first tick adds to atOnce. Two deferred triggers give 0 at once and 1
        // here, as they merge into one pending repaint. Immediate wins over both deferral and
        // suspension. The closed editor drops only deferred repaints, and only in mode 3: mode 1
        // with the flag clear still gets its repaint.
        int atTick;
    } cases[] = {
        {"plain trigger", false, false, 1, false, false, 0, true, 1, 0},
        {"deferred trigger", false, true, 1, false, false, 0, true, 0, 1},
        {"two deferred triggers", false, true, 2, false, false, 0, true, 0, 1},
        {"immediate while deferred", true, true, 1, false, false, 0, true, 1, 0},
        {"suspended", false, false, 1, true, false, 0, true, 0, 0},
        {"immediate while suspended", true, false, 1, true, false, 0, true, 1, 0},
        {"suspended by the tick", false, true, 1, false, true, 0, true, 0, 0},
        {"plug-in, editor closed, deferred", false, true, 1, false, false, 3, false, 0, 0},
        {"plug-in, editor closed, plain", false, false, 1, false, false, 3, false, 1, 0},
        {"plug-in, editor open, deferred", false, true, 1, false, false, 3, true, 0, 1},
        {"exported program, editor flag clear", false, true, 1, false, false, 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRunMode runMode(c.runMode);
        m_bench.Synth().SetEditorOpenFlag(c.editorOpen);
        // Must come before Hang, which passes the value on to the new component.
        values->boolValue = c.immediate;
        auto* component = Hang<CInstDrawInvalidate>(kInvalidateType, -1, 2);
        // Cleared after Hang, so a request made while linking would not be counted.
        panel->redraws = 0;
        if (c.suspendFirst)
            m_bench.Synth().SuspendRepaints();
        {
            // An optional, so the scope is entered only in the deferred cases. The enclosing block
            // ends it before Tick, and the tick then runs with deferral off.
            std::optional<DeferredRedrawScope> defer;
            if (c.deferred)
                defer.emplace();
            for (int i = 0; i < c.triggers; ++i)
                component->L2R_TriggerId(component->NextTriggerId(), 1);
        }
        EXPECT_EQ(panel->redraws, c.atOnce);
        if (c.suspendAtTick)
            m_bench.Synth().SuspendRepaints();
        Tick();
        EXPECT_EQ(panel->redraws, c.atOnce + c.atTick);
        Tick(); // nothing is left pending
        EXPECT_EQ(panel->redraws, c.atOnce + c.atTick);
        // The synth serves all cases, so a suspension left over from this one would hold back the
        // repaints of the next.
        while (m_bench.Synth().GetRepaintSuspendCount() > 0)
            m_bench.Synth().ResumeRepaints();
        // Taken out of the module's contents before the delete, so that the list keeps no pointer
        // to a dead component.
        m_bench.Top()->GetContents().RemoveComponent(component);
        delete component;
    }
    // With no component waiting, the ticker holds no timer.
    EXPECT_EQ(Central10::Get().GetTimerEntry(), nullptr);
}

TEST_F(RedrawRequestTest, DeferredAreaRepaintCoversWhereItWasAndWhereItIs)
{
    auto* component = Hang<CInstDrawInvalidateArea>(kInvalidateAreaType, 1, 3);
    values->area = Gdiplus::RectF(0, 0, 2, 2);
    {
        // The first trigger stores (0, 0, 2, 2). The second finds a repaint pending and its area
        // (9, 9, 1, 1) is not added. The tick joins the stored area with the one current by then,
        // (4, 0, 2, 2), to give (0, 0, 6, 2); with the second area included it would reach to 10 x
        // 10.
        DeferredRedrawScope defer;
        component->L2R_TriggerId(component->NextTriggerId(), 2);
        values->area = Gdiplus::RectF(9, 9, 1, 1);
        component->L2R_TriggerId(component->NextTriggerId(), 2); // covered by the first
    }
    EXPECT_TRUE(panel->areas.empty());
    values->area = Gdiplus::RectF(4, 0, 2, 2);
    Tick();
    ASSERT_EQ(panel->areas.size(), 1u);
    EXPECT_TRUE(panel->areas[0].Equals(Gdiplus::RectF(0, 0, 6, 2)));

    // Not deferred: the current area alone, at once.
    values->area = Gdiplus::RectF(1, 1, 3, 3);
    component->L2R_TriggerId(component->NextTriggerId(), 2);
    ASSERT_EQ(panel->areas.size(), 2u);
    EXPECT_TRUE(panel->areas[1].Equals(Gdiplus::RectF(1, 1, 3, 3)));

    // Without an area the last one stored goes up again.
    values->area.reset();
    values->boolValue = true;
    component->UpdateInputProperties(3);
    component->L2R_TriggerId(component->NextTriggerId(), 2);
    ASSERT_EQ(panel->areas.size(), 3u);
    EXPECT_TRUE(panel->areas[2].Equals(Gdiplus::RectF(1, 1, 3, 3)));
}

TEST_F(RedrawRequestTest, TheDeferringFlagBelongsToTheThreadThatSetIt)
{
    auto* component = Hang<CInstDrawInvalidate>(kInvalidateType, -1, 2);
    // The two promises hold both threads in step: set tells that the host's flag is on, and done
    // keeps the host inside its scope until the checks here are over. Without the second, the flag
    // might already be clear when this thread looks.
    std::promise<void> set, done;
    std::thread host([&] {
        DeferredRedrawScope defer;
        {
            DeferredRedrawScope nested;
        }
        EXPECT_TRUE(IsRedrawDeferred()); // the inner scope gave back the outer's value
        set.set_value();
        done.get_future().wait();
    });
    set.get_future().wait();
    // EXPECT rather than ASSERT while the host runs: an early return would destroy a joinable
    // std::thread, which ends the program.
    EXPECT_FALSE(IsRedrawDeferred());
    component->L2R_TriggerId(component->NextTriggerId(), 1);
    EXPECT_EQ(panel->redraws, 1); // the UI's own request is not held back
    // Has to come before the join, because the host waits for it and the join would never return.
    done.set_value();
    host.join();
    EXPECT_FALSE(component->IsRedrawPending());
}

TEST_F(RedrawRequestTest, TenMillisecondClockSharesOneTimerAndFiresEveryTick)
{
    auto* first = m_bench.Make<CInstTicker10>(kTicker10Type);
    auto* second = m_bench.Make<CInstTicker10>(kTicker10Type);
    auto* probe = m_bench.Make<CProbeInst>(kProbeType);
    Link(first, 0, probe, 0);
    Link(second, 0, probe, 0);
    const TimerEntry* entry = Central10::Get().GetTimerEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->elapse, 10);
    Tick();
    // A single tick of the one timer triggers both clocks, and each sends its own id.
    ASSERT_EQ(probe->triggers.size(), 2u);
    EXPECT_NE(probe->triggers[0].id, probe->triggers[1].id);
    for (CInst* clock : {static_cast<CInst*>(first), static_cast<CInst*>(second)}) {
        m_bench.Top()->GetContents().RemoveComponent(clock);
        delete clock;
    }
    EXPECT_EQ(Central10::Get().GetTimerEntry(), nullptr);
    // Lives on the stack and is not made through the bench, so it is destroyed when the test ends.
    CInstTicker10 loose(kTicker10Type, nullptr, nullptr, 0, 0); // no engine: never joins
    EXPECT_EQ(Central10::Get().GetTimerEntry(), nullptr);
}

} // namespace
