// Repaint requests: how requests for one component merge, what reaches the window at the
// next flush and in which pixels, the requests that are dropped, the view services that
// repaint at once, and the release of mouse captures.
#include "engine/protocol/CConnectorIn.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/IVstPlugin.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/events/ThreadActivity.h"
#include "base/COptions.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using Gdiplus::Rect;
using Gdiplus::RectF;

// The tests compare rectangles as text. %g drops trailing zeros, so a width of 3.5f reads 3.5 and
// one of 2 reads 2, and a failure shows the numbers.
std::string Text(const RectF& r)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "(%g,%g,%g,%g)", r.X, r.Y, r.Width, r.Height);
    return buffer;
}

// Joins the rectangles in stored order, so the expected strings also fix the order in which
// AddRepaintRect leaves them; an empty list gives an empty text.
std::string Text(const std::vector<RectF>& rects)
{
    std::string text;
    for (const RectF& r : rects)
        text += Text(r);
    return text;
}

TEST(RepaintMerge, RequestsOfOneComponent)
{
    const RectF a(0, 0, 2, 2);
    const struct {
        const char* name;
        std::vector<RectF> stored;
        RectF added;
        bool merge;
        const char* expected;
    } cases[] = {
        {"same rectangle", {a}, a, true, "(0,0,2,2)"},
        {"disjoint", {a}, RectF(5, 5, 1, 1), true, "(0,0,2,2)(5,5,1,1)"},
        {"touching edges do not overlap", {a}, RectF(2, 0, 1, 2), true, "(0,0,2,2)(2,0,1,2)"},
        {"overlap grows to the union", {a}, RectF(1, 1, 3, 1), true, "(0,0,4,2)"},
        {"without merge every request is kept", {a}, a, false, "(0,0,2,2)(0,0,2,2)"},
        {"every overlapped one grows", {a, RectF(3, 0, 1, 1)}, RectF(1, 0, 2.5f, 1), true,
         "(0,0,3.5,2)(1,0,3,1)"},
        {"first request", {}, a, true, "(0,0,2,2)"},
    };
    // Where two stored rectangles are overlapped, the added one spans x from 1 to 3.5. The first,
    // 0 to 2, grows to 0 to 3.5, and the second, 3 to 4, grows to 1 to 4. Each is joined with the
    // added rectangle and not with the other, so two entries that overlap remain and nothing is
    // appended.
    for (const auto& c : cases) {
        // AddRepaintRect changes the list in place, so each case works on a copy.
        std::vector<RectF> rects = c.stored;
        AddRepaintRect(rects, c.added, c.merge);
        EXPECT_EQ(Text(rects), c.expected) << c.name;
    }
    // One side of about 1.19e-7 is small enough to make the request mean the whole component,
    // whatever the other side is; a rectangle with both sides at 2.4e-7 is still an area.
    EXPECT_TRUE(IsWholeComponentRect(RectF(0, 0, 5, 1.1920929e-7f)));
    EXPECT_TRUE(IsWholeComponentRect(RectF(3, 3, 0, 4)));
    EXPECT_FALSE(IsWholeComponentRect(RectF(0, 0, 2.4e-7f, 2.4e-7f)));
}

TEST(RepaintMerge, PixelsOfARequest)
{
    // Zoom 8, scrolled by (4, 10), the component at (2, 3): edges truncated toward zero,
    // right and bottom rounded outward.
    const Rect r = RepaintPixelRect(RectF(0.5f, 0.25f, 1, 1), Gdiplus::PointF(2, 3), 8,
                                    Gdiplus::PointF(4, 10));
    // Left is (2 + 0.5) * 8 - 4 = 16 and top (3 + 0.25) * 8 - 10 = 16. Right is (2 + 1.5) * 8 - 4
    // = 24 and bottom (3 + 1.25) * 8 - 10 = 24; rounding outward leaves an edge that already lies
    // on a whole pixel where it is.
    EXPECT_EQ(r.X, 16);
    EXPECT_EQ(r.Y, 16);
    EXPECT_EQ(r.GetRight(), 24);
    EXPECT_EQ(r.GetBottom(), 24);
    const Rect fraction = RepaintPixelRect(RectF(0, 0, 0.3f, 0.3f), Gdiplus::PointF(0, 0), 8,
                                           Gdiplus::PointF(0, 0));
    EXPECT_EQ(fraction.GetRight(), 3); // 2.4 + 0.9999
}

// The window's services, recording each call.
class RecordingView : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return visible; }
    void RedrawWindow(CSchematicWnd*) override { calls.push_back("window"); }
    void RedrawInstance(CSchematicWnd*, CInst* c) override { calls.push_back("whole " + Name(c)); }
    void RedrawInstanceArea(CSchematicWnd*, CInst* c, const Rect& r) override
    {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, " [%d,%d,%d,%d]", r.X, r.Y, r.Width, r.Height);
        calls.push_back("area " + Name(c) + buffer);
    }
    void RedrawConnectorAreas(CSchematicWnd*, CInst* c, bool narrow) override
    {
        calls.push_back(std::string(narrow ? "narrow strips " : "strips ") + Name(c));
    }
    void RefreshActionPanel(CSchematicWnd*, bool currentOnly) override
    {
        calls.push_back(currentOnly ? "panel entry" : "panel");
    }
    void CaptureMouse(CSchematicWnd*) override { calls.push_back("capture"); }
    void ResizeEditor(IVstPlugin*, CInstCustom* module) override { calls.push_back("editor " + Name(module)); }
    // Logs the call and then lets the base class do its work, which applies the state to the
    // component. Without the base call the entry would show up in calls but SetData would not run.
    void RecordStateChange(CSchematicWnd* view, CInst* c, std::unique_ptr<CStateData> state) override
    {
        calls.push_back("state " + Name(c));
        SchematicViewServices::RecordStateChange(view, c, std::move(state));
    }

    // Gives "none" for a null component, so a call that passes one can still be recorded.
    static std::string Name(CInst* c) { return c ? c->GetName().GetString() : "none"; }
    bool visible = true;
    std::vector<std::string> calls;
};

// Gives each test one component at (2, 3) in a top module at zoom 8, scrolled by (4, 10), with the
// recording view installed. With these numbers a request for (0.5, 0.25, 1, 1) has to arrive as
// the pixels [16,16,8,8], the same sum as in PixelsOfARequest.
class RepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPart, {ctFloat}, {ctFloat});
        // The services in place before are kept for TearDown, as the view installed here is a
        // member and dies with the fixture.
        previous = SetSchematicViewServices(&view);
        synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
        // With 2 a flush adds no action panel calls, so the expected lists hold repaints alone;
        // tests about the panel choose another value.
        GetOptions().navigatorUpdates = 2;
        part = bench.Make<CProbeInst>(kPart, nullptr, 2, 3);
        part->SetName("part");
        bench.Top()->SetZoom(8);
        bench.Top()->SetViewOffset(Gdiplus::PointF(4, 10));
    }
    void TearDown() override
    {
        // The window pointer is taken away before the former services return, because it is the
        // address of an int and they must not be handed it as a window.
        synth().SetView(nullptr);
        SetSchematicViewServices(previous);
    }
    CSynth& synth() { return bench.Synth(); }
    std::vector<std::string> Flush()
    {
        // Entries left from earlier immediate calls are removed first, so the result holds just
        // what this flush did.
        view.calls.clear();
        synth().FlushPendingRepaints();
        return view.calls;
    }

    static constexpr int kPart = 930;
    using Calls = std::vector<std::string>;
    ScopedEngineSettings settings;
    ModuleBench bench;
    // Declared after bench and therefore destroyed before it, which is why TearDown has to detach
    // the view while both still exist.
    RecordingView view;
    SchematicViewServices* previous = nullptr;
    int windowStandIn = 0;
    CProbeInst* part = nullptr;
};

TEST_F(RepaintTest, WholeAndPartialRequestsBothReachTheWindowAtTheNextFlush)
{
    // The two equal areas merge into one. An empty rectangle asks for the whole component, as does
    // the call without a rectangle, and those two also become one. The flush does the whole
    // repaint first and still passes on the area.
    synth().InvalidateComponent(part, RectF(0.5f, 0.25f, 1, 1), true);
    synth().InvalidateComponent(part, RectF(0.5f, 0.25f, 1, 1), true);
    synth().InvalidateComponent(part, RectF(), true);
    synth().InvalidateComponent(part); // the whole component once
    EXPECT_EQ(Flush(), (Calls{"whole part", "area part [16,16,8,8]"}));
    EXPECT_TRUE(Flush().empty()) << "a flush takes the requests over";

    // Without a component the request is for the whole window.
    synth().InvalidateComponent(nullptr, RectF(), false);
    EXPECT_EQ(Flush(), (Calls{"window"}));
}

TEST_F(RepaintTest, DroppedRequests)
{
    // While the schematic loads nothing is recorded.
    synth().GetRegistry()->m_loading = true;
    synth().InvalidateComponent(part, RectF(), false);
    synth().GetRegistry()->m_loading = false;
    EXPECT_TRUE(Flush().empty());

    // While repaints are suspended the requests are recorded, and dropped when flushed.
    synth().SuspendRepaints();
    synth().InvalidateComponent(part, RectF(0, 0, 1, 1), false);
    EXPECT_TRUE(Flush().empty());
    // Flushing again after the resume shows that the earlier flush discarded the request instead
    // of putting it off.
    synth().ResumeRepaints();
    EXPECT_TRUE(Flush().empty());

    // A hidden window, a component outside the viewed module, a forgotten component.
    view.visible = false;
    synth().InvalidateComponent(part, RectF(), false);
    EXPECT_TRUE(Flush().empty());
    view.visible = true;
    CInstCustom* inner = bench.MakeModule();
    auto* nested = bench.Make<CProbeInst>(kPart, inner);
    // This component lies in the inner module while the top module is the one on view, so its
    // repaint has no place in the window.
    synth().InvalidateComponent(nested, RectF(), false);
    synth().InvalidateComponent(part, RectF(0, 0, 1, 1), false);
    // The area requested just before is still pending here; forgetting the component has to remove
    // it, or the flush would paint a component the engine was told to let go.
    synth().ForgetInstance(part);
    EXPECT_TRUE(Flush().empty());
}

// Inside an audio block a request is kept in fixed room, as a repaint of the whole
// component, and reaches the window at the next flush; past the room the whole window is
// repainted; a forgotten component's request is dropped.
TEST_F(RepaintTest, RequestsInsideAnAudioBlockWaitInFixedRoom)
{
    CProbeInst* other = bench.Make<CProbeInst>(kPart, nullptr, 6, 3);
    other->SetName("other");
    // The test leaves open in which order requests kept during a block reach the window, so both
    // sides are compared sorted.
    const auto sorted = [](Calls calls) {
        std::sort(calls.begin(), calls.end());
        return calls;
    };
    {
        const ThreadActivityScope block(ThreadActivity::audioBlock);
        // The rectangle is not kept inside a block: this request and the empty one for the same
        // component come out as a single whole repaint.
        synth().InvalidateComponent(part, RectF(0.5f, 0.25f, 1, 1), true);
        synth().InvalidateComponent(other, RectF(), false);
        synth().InvalidateComponent(part, RectF(), false);
        EXPECT_EQ(CurrentThreadActivity(), ThreadActivity::audioBlock);
    }
    EXPECT_EQ(CurrentThreadActivity(), ThreadActivity::other);
    EXPECT_EQ(sorted(Flush()), (Calls{"whole other", "whole part"}));
    EXPECT_TRUE(Flush().empty());

    {
        const ThreadActivityScope block(ThreadActivity::audioBlock);
        synth().InvalidateComponent(part, RectF(), false);
        synth().InvalidateComponent(other, RectF(), false);
        // Forgetting has to reach the fixed room as well as the ordinary lists, even while the
        // block is still running.
        synth().ForgetInstance(part);
    }
    EXPECT_EQ(Flush(), (Calls{"whole other"}));

    std::vector<CProbeInst*> many;
    // The <= makes one component more than the room holds, so the overflow happens even without
    // the request for the other component that already takes a place.
    for (size_t i = 0; i <= CEngineRegistry::kAudioRepaintRoom; ++i)
        many.push_back(bench.Make<CProbeInst>(kPart, nullptr, 6, 3));
    {
        const ThreadActivityScope block(ThreadActivity::audioBlock);
        // A component asked for again takes no more room.
        for (int again = 0; again < 300; ++again)
            synth().InvalidateComponent(other, RectF(), false);
        // 300 requests for one component take one place, so a busy component cannot use up the
        // room by itself.
        EXPECT_EQ(synth().GetRegistry()->m_audioRepaintCount, 1u);
        for (CProbeInst* component : many)
            synth().InvalidateComponent(component, RectF(), false);
    }
    const Calls calls = Flush();
    ASSERT_FALSE(calls.empty());
    // Checks the first call alone, leaving open whether single components are repainted after the
    // window.
    EXPECT_EQ(calls.front(), "window");
    EXPECT_TRUE(Flush().empty());
}

TEST_F(RepaintTest, NavigatorUpdatesOptionRefreshesTheActionPanel)
{
    const struct {
        int option;
        Calls expected;
    } cases[] = {
        {0, {"whole part", "panel"}},
        {1, {"whole part", "panel entry"}},
        {2, {"whole part"}},
    };
    // Option 0 refreshes the whole panel after the repaint, 1 just the current entry, and 2 leaves
    // the panel alone.
    for (const auto& c : cases) {
        GetOptions().navigatorUpdates = c.option;
        synth().InvalidateComponent(part);
        EXPECT_EQ(Flush(), c.expected) << c.option;
    }
}

TEST_F(RepaintTest, ImmediateRepaints)
{
    UiLockGuard ui; // the window thread while no UI thread runs
    GetOptions().navigatorUpdates = 1;
    view.calls.clear();
    // Offset mode: the pixels move by minus the viewed module's scroll, rounded.
    bench.Top()->SetViewOffset(Gdiplus::PointF(4.5f, 10.4f));
    // The scroll of (4.5, 10.4) moves the rectangle by (-5, -10), so (20, 20) arrives as (15, 10)
    // and the size stays 5 by 5. Both trailing flags are false, so no panel call follows although
    // the option is 1.
    synth().InvalidateView(part, true, Rect(20, 20, 5, 5), false, false);
    synth().InvalidateView(part, false, Rect(), true, false);
    // A null component with both flags set repaints the window and refreshes the whole panel,
    // where the call before it refreshed the current entry.
    synth().InvalidateView(nullptr, false, Rect(), true, true);
    synth().RedrawComponentConnectors(part, true, false);
    // There are no connector strips to draw for a null component, but the panel entry it asks for
    // is still refreshed.
    synth().RedrawComponentConnectors(nullptr, false, true);
    EXPECT_EQ(view.calls, (Calls{"area part [15,10,5,5]", "whole part", "panel entry", "window", "panel",
                                 "narrow strips part", "panel entry"}));

    view.calls.clear();
    synth().SuspendRepaints();
    synth().InvalidateView(part, false, Rect(), true, true);
    synth().ResumeRepaints();
    // With the window gone, view repaints, connector repaints and the mouse capture all have to
    // end before they reach the services.
    synth().SetView(nullptr);
    synth().InvalidateView(part, false, Rect(), true, true);
    synth().RedrawComponentConnectors(part, false, true);
    synth().SetMouseCapture();
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(RepaintTest, ImmediateRepaintsOffTheWindowThreadOnlyRecordUntilTheFlush)
{
    GetOptions().navigatorUpdates = 2;
    view.calls.clear();
    // This thread does not hold the UI lock, so it does not count as the window thread. Its whole,
    // area and connector requests for one component are recorded and come out of the flush as one
    // whole repaint.
    std::thread host([&] {
        synth().InvalidateView(part, false, Rect(), false, false);
        synth().InvalidateView(part, true, Rect(1, 1, 2, 2), false, false);
        synth().RedrawComponentConnectors(part, true, false);
    });
    host.join();
    EXPECT_TRUE(view.calls.empty()) << "nothing paints on the host's thread";
    EXPECT_EQ(Flush(), (Calls{"whole part"}));

    view.calls.clear();
    // A request for the whole window is put off in the same way and must not turn into a component
    // repaint.
    std::thread(([&] { synth().InvalidateView(nullptr, false, Rect(), false, false); })).join();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(Flush(), (Calls{"window"}));
}

// Records the capture releases that reach it from downstream.
class CaptureSource : public CInst {
public:
    using CInst::CInst;
    // Keeps the call id of each release, so the test can tell separate walks from one walk that
    // arrives twice.
    void R2L_ReleaseMouseCapture(CallId id, int16_t) override { releases.push_back(id); }
    std::vector<CallId> releases;
};

TEST_F(RepaintTest, ReleasingMouseCaptures)
{
    auto* source = bench.Make<CaptureSource>(kPart);
    auto* first = bench.Make<CProbeInst>(kPart);
    auto* second = bench.Make<CProbeInst>(kPart);
    // Both holders hang on the same output, so their releases travel upstream to one source and
    // can be counted there. The third holder has no link and adds nothing: three captures held,
    // two releases seen.
    Link(source, 0, first, 0);
    Link(source, 0, second, 0);
    auto* unlinked = bench.Make<CProbeInst>(kPart);
    synth().HoldMouseCapture(first);
    synth().HoldMouseCapture(unlinked);
    synth().HoldMouseCapture(second);
    synth().ReleaseAllMouseCaptures();
    ASSERT_EQ(source->releases.size(), 2u);
    EXPECT_NE(source->releases[0], source->releases[1]) << "each release has a fresh call id";
    EXPECT_TRUE(synth().GetListeners().mouseCaptures.IsEmpty());
    EXPECT_EQ(synth().GetMouseCaptureHolder(), nullptr);

    view.calls.clear();
    std::thread([&] { synth().SetMouseCapture(); }).join();
    EXPECT_TRUE(view.calls.empty()) << "off the window thread the capture waits for the UI thread";
    UiLockGuard ui; // the window thread while no UI thread runs
    // The capture asked for by the other thread was queued. Draining the queue under the UI lock
    // carries it out on this thread, and a capture asked for from here afterwards goes through at
    // once.
    UiThread::RunOneDrain();
    EXPECT_EQ(view.calls, (Calls{"capture"}));
    view.calls.clear();
    synth().SetMouseCapture();
    EXPECT_EQ(view.calls, (Calls{"capture"}));
}

// A component whose state is one number.
struct NumberState final : CStateData {
    explicit NumberState(int n) : n(n) {}
    std::unique_ptr<CStateData> Clone() const override { return std::make_unique<NumberState>(n); }
    int n;
};
class StatefulPart : public CProbeInst {
public:
    using CProbeInst::CProbeInst;
    // The cast is unchecked, so this part may be handed nothing but NumberState objects; the tests
    // here create no other kind.
    void SetData(CStateData* state) override { applied.push_back(static_cast<NumberState*>(state)->n); }
    std::vector<int> applied;
};

TEST_F(RepaintTest, AStateChangeGoesThroughTheWindowOrIsAppliedAtOnce)
{
    auto* stateful = bench.Make<StatefulPart>(kPart);
    stateful->SetName("stateful");
    view.calls.clear();
    stateful->RecordStateChange(std::make_unique<NumberState>(1));
    // A null state is ignored: it adds no entry to calls and no value to applied.
    stateful->RecordStateChange(nullptr);
    EXPECT_EQ(view.calls, (Calls{"state stateful"}));
    // From here on the change cannot pass through the window's services. The 2 still has to reach
    // SetData, while calls keeps its single entry.
    synth().SetView(nullptr);
    stateful->RecordStateChange(std::make_unique<NumberState>(2));
    EXPECT_EQ(view.calls, (Calls{"state stateful"})) << "without a window";
    EXPECT_EQ(stateful->applied, (std::vector<int>{1, 2}));
}

TEST_F(RepaintTest, APanelOfAModuleInTheRootResizesThePluginEditor)
{
    CInstCustom* root = bench.MakeModule();
    root->SetName("root");
    CInstCustom* inner = bench.MakeModule(root);
    // The first panel belongs to a module directly inside the top module, the second to a module
    // one level deeper. A resize of the first goes on to the plug-in editor; the deeper one and a
    // null panel are ignored.
    auto* rootPanel = bench.Create<CInstModuleGui>(1191, root);
    auto* innerPanel = bench.Create<CInstModuleGui>(1191, inner);
    view.calls.clear();
    synth().OnPanelResized(rootPanel);
    synth().OnPanelResized(innerPanel);
    synth().OnPanelResized(nullptr);
    EXPECT_EQ(view.calls, (Calls{"editor root"}));

    // Placing the panel tells the engine, unless it only keeps anchor margins.
    view.calls.clear();
    rootPanel->SetPanelRect(Gdiplus::RectF(0, 0, 30, 12), true);
    EXPECT_TRUE(view.calls.empty());
    rootPanel->SetPanelRect(Gdiplus::RectF(0, 0, 30, 12), false);
    // This placement reports to the engine too, but as the panel lies deeper it adds no second
    // editor call.
    innerPanel->SetPanelRect(Gdiplus::RectF(0, 0, 30, 12), false);
    EXPECT_EQ(view.calls, (Calls{"editor root"}));
}

} // namespace

namespace {

// The interface needs every method defined; the resize counter is the one thing the test reads.
struct ResizeCountingPlugin : IVstPlugin {
    int GetPluginVersion() override { return 1; }
    void Reserved() override {}
    void Unmute() override {}
    void Mute() override {}
    void ProgramChanged() override {}
    void ResizeEditor() override { ++resizes; }
    void SetEditing(int, bool) override {}
    void PerformEdit(int, float) override {}
    void SendMidi(CMidiMessage*) override {}
    void SetLatency(int) override {}
    int resizes = 0;
};

// The services a plug-in runs with pass the engine's resize on to the shell's editor;
// without a plug-in interface nothing is asked.
TEST(RepaintDefaults, TheEditorResizeReachesThePlugin)
{
    SchematicViewServices services;
    ResizeCountingPlugin plugin;
    services.ResizeEditor(&plugin, nullptr);
    // The null plug-in must be noticed before the call through it; the count of 1 comes from the
    // call above.
    services.ResizeEditor(nullptr, nullptr);
    EXPECT_EQ(plugin.resizes, 1);
}

} // namespace
