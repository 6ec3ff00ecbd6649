// The routing components' schematic body: the standard body sized by the longer side and
// the path line of the current choice drawn off-screen.
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "components/logic/CInstMultiplexer.h"
#include "tests/components/logic/LogicBench.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <gtest/gtest.h>

namespace {

class RoutingDrawTest : public GdiplusTest {};

TEST_F(RoutingDrawTest, ThePathLineFollowsTheChoice)
{
    constexpr float kZoom = 8;
    LogicBench bench;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    CValueInst* index = bench.Feed(mux, 0, ctInt);
    bench.Feed(mux, 1, ctFloat);
    bench.Sink(mux, 0, ctFloat);
    bench.Sink(mux, 1, ctFloat);
    struct Case {
        int index;
        float y; // where the line crosses the middle of the body, in grid units
    };
    for (Case c : {Case{0, 4.0f}, Case{1, 5.0f}}) {
        index->intValue = c.index;
        mux->L2R_TriggerId(bench.NewId(), 0);
        Canvas canvas(80, 120);
        mux->Draw(&canvas.graphics, 0, 0, kZoom, 0);
        // The line's colour (the test rows' connectors give a dark one) over the body.
        EXPECT_NE(canvas.At(24, int(c.y * kZoom)), CGOStdPrimitiveBackground::kColour) << c.index;
        const float other = c.index ? 4.0f : 5.0f;
        EXPECT_EQ(canvas.At(24, int(other * kZoom)), CGOStdPrimitiveBackground::kColour) << c.index;
        // The body is 2 x max(2 inputs, 3 outputs) + 3 = 9 units high.
        EXPECT_EQ(canvas.At(24, int(8.5f * kZoom)), CGOStdPrimitiveBackground::kColour);
        EXPECT_EQ(canvas.At(24, int(9.6f * kZoom)), 0xFFFFFFFFu);
    }
}

TEST_F(RoutingDrawTest, TheBodyCastsItsShadowOnlyWhileShadowsAreDrawn)
{
    constexpr float kZoom = 8;
    LogicBench bench;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    bench.Feed(mux, 0, ctInt);
    bench.Feed(mux, 1, ctFloat);
    bench.Sink(mux, 0, ctFloat);
    // Just right of the 6-unit body, low enough to miss every connector: inside the
    // shadow's offset of 0.4 units.
    const int px = int(6.2f * kZoom), py = int(4.8f * kZoom);
    {
        Canvas canvas(80, 120);
        mux->Draw(&canvas.graphics, 0, 0, kZoom, 0);
        EXPECT_NE(canvas.At(px, py), 0xFFFFFFFFu);
    }
    {
        const ShadowsOffScope off;
        Canvas canvas(80, 120);
        mux->Draw(&canvas.graphics, 0, 0, kZoom, 0);
        EXPECT_EQ(canvas.At(px, py), 0xFFFFFFFFu);
    }
    EXPECT_TRUE(AreShadowsDrawn());
}

} // namespace
