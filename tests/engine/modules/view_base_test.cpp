// View primitives that override nothing are transparent in both directions.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstViewBase.h"
#include "engine/protocol/CMouseEvent.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

namespace {

// Builds a chain of a panel, two CInstViewBase components and an end, and sends calls through it
// from each side. Draw and mouse calls enter at the panel's output and must reach the end; redraw
// and area requests enter at the end's input and must come back to the panel. The outer classes
// record or answer what arrives, so whatever shows up there has crossed both middle components.
constexpr int kPanel = 150;     // View out
constexpr int kPrimitive = 151; // View in, View out
constexpr int kEnd = 152;       // View in

// Stands for a front panel: counts the requests that come back up the chain.
class CPanel : public CInst {
public:
    using CInst::CInst;
    // Full and partial redraws are recorded apart, so a partial request that turned into a full
    // one on the way would show in the count.
    void R2L_Redraw(CallId, int16_t) override { ++redraws; }
    void R2L_RedrawArea(CallId, Gdiplus::RectF* area, int16_t) override { areas.push_back(area); }
    // Returning the address of a member lets the test tell this panel's answer from any other by
    // pointer.
    Gdiplus::RectF* R2L_GetViewArea(CallId, int16_t) override { return &view; }
    int redraws = 0;
    std::vector<Gdiplus::RectF*> areas;
    Gdiplus::RectF view{0, 0, 40, 30};
};

// Stands for a drawing primitive at the end of the chain.
class CEnd : public CInst {
public:
    using CInst::CInst;
    void L2R_Draw(CallId, Gdiplus::Graphics* graphics, float zoom, int a, int b, int16_t input,
                  void* extra) override
    {
        draws.push_back({graphics, zoom, a, b, input, extra});
    }
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override { event->claimed = true; }
    struct Draw {
        Gdiplus::Graphics* graphics;
        float zoom;
        int a, b;
        int16_t input;
        void* extra;
    };
    std::vector<Draw> draws;
};

TEST(ViewBase, PassesViewCallsAlongTheChainBothWays)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(kPanel, {}, {ctView});
    bench.Catalogue().Define(kPrimitive, {ctView}, {ctView});
    bench.Catalogue().Define(kEnd, {ctView}, {});
    auto* panel = bench.Make<CPanel>(kPanel);
    auto* first = bench.Make<CInstViewBase>(kPrimitive);
    auto* second = bench.Make<CInstViewBase>(kPrimitive);
    auto* end = bench.Make<CEnd>(kEnd);
    Link(panel, 0, first, 0);
    Link(first, 0, second, 0);
    Link(second, 0, end, 0);

    // CEnd stores this pointer and the test compares it, so no drawing surface is needed; it must
    // not be drawn with.
    auto* graphics = reinterpret_cast<Gdiplus::Graphics*>(&settings);
    int extra = 0;
    // The calls use ids 1 to 6, none of them twice, so a component that ignores repeated ids would
    // still let each one through.
    panel->GetOutputConnector(0)->L2R_Draw(1, graphics, 8.0f, 3, 4, &extra);
    ASSERT_EQ(end->draws.size(), 1u);
    EXPECT_EQ(end->draws[0].graphics, graphics);
    EXPECT_EQ(end->draws[0].zoom, 8.0f);
    EXPECT_EQ(end->draws[0].a, 3);
    EXPECT_EQ(end->draws[0].b, 4);
    EXPECT_EQ(end->draws[0].extra, &extra);

    CMouseEvent event;
    panel->GetOutputConnector(0)->L2R_Mouse(2, &event);
    EXPECT_TRUE(event.claimed);

    CConnectorIn* view = end->GetInputConnector(0);
    view->R2L_Redraw(3);
    Gdiplus::RectF area(1, 2, 3, 4);
    view->R2L_RedrawArea(4, &area);
    EXPECT_EQ(panel->redraws, 1);
    EXPECT_EQ(panel->areas, (std::vector<Gdiplus::RectF*>{&area}));
    EXPECT_EQ(view->R2L_GetViewArea(5), &panel->view);
    // CPanel has no override for this request, so null is the answer even at the top of the chain.
    EXPECT_EQ(view->R2L_GetModuleGui(6), nullptr);
}

} // namespace
