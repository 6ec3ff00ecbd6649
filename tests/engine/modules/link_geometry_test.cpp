// A link's geometry through its handle: the neutral answers of the null handle, the
// bounds and hit tests of straight and curved links (the curves checked against a
// cardinal spline evaluated here), and the edits of the bend points.
#include "engine/handle/LinkGeomEnds.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/KeyState.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Gdiplus::PointF;

// Builds links between two small component types and checks the LinkGeom functions on them, from
// queries and hit tests to edits of the bend points. Link ends and stored bend points are in whole
// grid units, while hit tests, bounds and edits take or give pixels, which are grid units times
// the zoom. LinkBetween makes the link and Bends reads its stored points back after an edit.
// Curved links are compared with CardinalPoint, a separate evaluation of the same spline. Held
// keys are simulated through the fixture's shift and ctrl fields.
constexpr int kSource = 960; // in: Int; out: Float, Float (the second at the owner's position)
constexpr int kSink = 961;   // in: Float at the owner's position
constexpr float kZoom = 8;

using XY = std::pair<float, float>;
// Pairs and vectors of floats have an equality operator and are printed by gtest on failure; the
// comparison is exact.
XY Of(const PointF& p) { return {p.X, p.Y}; }
std::vector<XY> Of(const std::vector<PointF>& points)
{
    std::vector<XY> out;
    for (const PointF& p : points)
        out.push_back(Of(p));
    return out;
}
std::vector<float> Of(const Gdiplus::RectF& r) { return {r.X, r.Y, r.Width, r.Height}; }

// Holds the bench, the simulated keys and the helpers that build a link and read its bends.
class LinkGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GDI+ has to be started before any of its objects are used.
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kSource, {{ctInt, "", 0, 3}}, {{ctFloat, "", 0, 2}, {ctFloat, "", 0, 0}});
        bench.Catalogue().Define(kSink, {{ctFloat, "", 0, 0}}, {});
        // The lambda reads the two fields at each call, so a test can change the keys midway. It
        // captures this, so TearDown must put the previous provider back before the fixture goes
        // away. As a SHORT, -128 has its top bit set, which is how Windows reports a key that is
        // down.
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) {
            const bool held = (vk == VK_SHIFT && shift) || (vk == VK_CONTROL && ctrl);
            return SHORT(held ? -128 : 0);
        });
    }
    void TearDown() override { SetKeyStateProvider(previousKeys); }

    // A link from (x0, y0) to (x1, y1), grid units, with the bend points given.
    CLinkHandle LinkBetween(int x0, int y0, int x1, int y1, const std::vector<std::pair<int, int>>& bends = {})
    {
        CInst* from = bench.Create(kSource, nullptr, x0, y0);
        CInst* to = bench.Create(kSink, nullptr, x1, y1);
        // Output 1 and input 0 both lie at their owner's position, so the coordinates passed in
        // are exactly the ends of the link.
        CLink* link = Connect(from, 1, to, 0);
        for (const auto& [x, y] : bends)
            link->CreatePoints().Append(x, y);
        return CLinkHandle(link);
    }
    static std::vector<std::pair<int, int>> Bends(CLinkHandle link)
    {
        std::vector<std::pair<int, int>> out;
        const CLinkPoints* points = link.Get()->GetPoints();
        // A link without bends has no list at all, so the pointer is tested before the count is
        // read.
        for (int i = 0; points && i < points->GetCount(); ++i)
            out.emplace_back(points->GetX(i), points->GetY(i));
        return out;
    }

    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    ModuleBench bench;
    bool shift = false, ctrl = false;
    KeyStateProvider previousKeys;
};

// The point of the cardinal spline through the points at parameter s (0 to 1) of segment
// i, as a Hermite curve whose tangents are the tension times the chord over the
// neighbours, the end points standing in for the missing ones.
PointF CardinalPoint(const std::vector<PointF>& p, float tension, size_t i, float s)
{
    // Clamps the index, so a neighbour before the first or after the last point is that end point
    // itself. For segment 0 the first tangent is therefore p[1] - p[0].
    const auto at = [&](ptrdiff_t k) { return p[size_t(std::clamp<ptrdiff_t>(k, 0, ptrdiff_t(p.size()) - 1))]; };
    const ptrdiff_t k = ptrdiff_t(i);
    const PointF t0 = (at(k + 1) - at(k - 1)), t1 = (at(k + 2) - at(k));
    // The four Hermite weights. At s = 0 only h00 is 1 and the result is a; at s = 1 only h01 is 1
    // and it is b. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    const PointF a = at(k), b = at(k + 1);
    return PointF(h00 * a.X + h10 * tension * t0.X + h01 * b.X + h11 * tension * t1.X,
                  h00 * a.Y + h10 * tension * t0.Y + h01 * b.Y + h11 * tension * t1.Y);
}

TEST_F(LinkGeometryTest, TheNullHandleAnswersNeutralValuesAndChangesNothing)
{
    const CLinkHandle none;
    // Starting values that differ from the neutral answers show which outputs are written: nearest
    // and normal are overwritten, while hit must keep (7, 7).
    PointF nearest(5, 5), normal(5, 5), hit(7, 7);
    LinkGeom_NearestPoint(none, PointF(40, 10), kZoom, nearest, normal);
    EXPECT_EQ(Of(nearest), XY(0, 0));
    EXPECT_EQ(Of(normal), XY(0, 1));
    EXPECT_EQ(LinkGeom_GetColour(none, 0.5f), 0x80000000u);
    // The null handle answers 0 here, the same as a hit on the first segment; a miss on a real
    // link gives -1.
    EXPECT_EQ(LinkGeom_HitTestSegment(none, PointF(0, 0), kZoom), 0);
    EXPECT_EQ(LinkGeom_HitTestPoint(none, PointF(0, 0), 4, kZoom, &hit), -1);
    EXPECT_EQ(Of(hit), XY(7, 7));
    EXPECT_EQ(LinkGeom_InsertPoint(none, PointF(0, 0), kZoom), -1);
    EXPECT_EQ(LinkGeom_GetStartLinkIndex(none), -1);
    EXPECT_EQ(LinkGeom_GetEndLinkIndex(none), -1);
    EXPECT_EQ(LinkGeom_GetStartOrdinal(none), 0);
    EXPECT_EQ(LinkGeom_GetEndIndex(none), 0);
    EXPECT_EQ(LinkGeom_GetStartType(none), 0);
    EXPECT_EQ(LinkGeom_GetEndType(none), 0);
    EXPECT_EQ(Of(LinkGeom_GetOutputPosition(none)), XY(0, 0));
    EXPECT_TRUE(LinkGeom_GetStartComponent(none).IsEmpty());
    EXPECT_TRUE(LinkGeom_GetBounds(none, kZoom).IsEmptyArea());
    EXPECT_FALSE(LinkGeom_IsOnPath(none, PointF(0, 0), kZoom));
    EXPECT_FALSE(LinkGeom_HasPoints(none) || LinkGeom_IsStraight(none) || LinkGeom_IsOverLimit(none));
    EXPECT_EQ(LinkGeom_GetTension(none), 0.5f);
    EXPECT_TRUE(LinkGeom_GetScaledPoints(none, kZoom).empty());
    std::vector<PointF> path;
    LinkGeom_GetPathPoints(none, path);
    EXPECT_TRUE(path.empty());
    // These edits return nothing to compare; the test is that they get through a null handle.
    LinkGeom_SetPoints(none, {PointF(1, 1)}, kZoom);
    LinkGeom_MovePoint(none, 0, PointF(1, 1), kZoom);
    LinkGeom_RemovePoint(none, 0);
    LinkGeom_ToggleStraight(none);
    LinkGeom_OffsetPoints(none, 1, 1);
}

TEST_F(LinkGeometryTest, TheQueriesNameBothEndsOfTheLink)
{
    const CLinkHandle link = LinkBetween(10, 5, 4, 9);
    CLink* l = link.Get();
    EXPECT_EQ(LinkGeom_GetStartComponent(link).Get(), l->GetStart()->GetOwner());
    EXPECT_EQ(LinkGeom_GetEndComponent(link).Get(), l->GetEnd()->GetOwner());
    // End positions are in grid units, not scaled by a zoom.
    EXPECT_EQ(Of(LinkGeom_GetOutputPosition(link)), XY(10, 5));
    EXPECT_EQ(Of(LinkGeom_GetInputPosition(link)), XY(4, 9));
    EXPECT_EQ(LinkGeom_GetStartOrdinal(link), 2) << "one input, then the second output";
    EXPECT_EQ(LinkGeom_GetEndIndex(link), 0);
    EXPECT_EQ(LinkGeom_GetStartType(link), ctFloat);
    EXPECT_EQ(LinkGeom_GetEndType(link), ctFloat);
    EXPECT_EQ(LinkGeom_GetStartLinkIndex(link), 0);
    EXPECT_EQ(LinkGeom_GetColour(link, 0), l->GetStart()->GetColour(0));
    EXPECT_FALSE(LinkGeom_Differs(link, CLinkHandle(l)));
    EXPECT_TRUE(LinkGeom_Differs(link, CLinkHandle()));
    // Toggling sets the straight flag on the link itself, and the tension follows from it: 0 when
    // straight.
    LinkGeom_ToggleStraight(link);
    EXPECT_EQ(l->GetFlags() & CLink::kStraightEnd, CLink::kStraightEnd);
    EXPECT_EQ(LinkGeom_GetTension(link), 0.0f);
    l->SetTriggerLimitError(true, true);
    EXPECT_TRUE(LinkGeom_IsOverLimit(link));
}

TEST_F(LinkGeometryTest, AStraightLinkIsHitWithinHalfTheHitPen)
{
    // The ends are (80, 40) and (32, 72) in pixels. The start lies to the right of the end, so the
    // rectangle has to be put in order: left 32, top 40, width 48, height 32.
    EXPECT_EQ(Of(LinkGeom_GetBounds(LinkBetween(10, 5, 4, 9), kZoom)), (std::vector<float>{32, 40, 48, 32}));
    const CLinkHandle link = LinkBetween(0, 0, 10, 0);
    // A pen 6.4 wide reaches 3.2 to each side, which is why 3.1 hits and 3.3 misses below.
    EXPECT_FLOAT_EQ(LinkGeom_HitPenWidth(kZoom), 6.4f);
    struct Case {
        PointF point;
        bool on;
    };
    // The link runs from x = 0 to x = 80 and the pen does not reach past its ends, so half a pixel
    // beyond either end is already a miss.
    const Case cases[] = {{{40, 3.1f}, true}, {{40, -3.1f}, true}, {{40, 3.3f}, false}, {{-0.5f, 0}, false},
                          {{80.5f, 0}, false}, {{79.5f, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.X << ", " << c.point.Y);
        EXPECT_EQ(LinkGeom_IsOnPath(link, c.point, kZoom), c.on);
        EXPECT_EQ(LinkGeom_HitTestSegment(link, c.point, kZoom), c.on ? 0 : -1);
    }
    PointF nearest, normal;
    LinkGeom_NearestPoint(link, PointF(40, 10), kZoom, nearest, normal);
    EXPECT_NEAR(nearest.X, 40, 1e-3);
    EXPECT_NEAR(nearest.Y, 0, 1e-3);
    EXPECT_NEAR(normal.X, 0, 1e-6);
    // The normal comes from the link's direction, not from the side of the queried point: running
    // towards positive x gives (0, -1), although the point lies at y = 10.
    EXPECT_NEAR(normal.Y, -1, 1e-6);
}

TEST_F(LinkGeometryTest, ALinkDrawnAsOnePointReadsOutAtItsStart)
{
    // Both ends fall on (40, 48) in pixels. With no direction to turn, the normal is the same (0,
    // 1) that the null handle gives.
    const CLinkHandle link = LinkBetween(5, 6, 5, 6);
    PointF nearest, normal;
    LinkGeom_NearestPoint(link, PointF(90, 10), kZoom, nearest, normal);
    EXPECT_EQ(Of(nearest), XY(40, 48));
    EXPECT_EQ(Of(normal), XY(0, 1));
}

TEST_F(LinkGeometryTest, TwoBendPointsInOnePlaceDoNotPullTheReadoutToThem)
{
    // Straight through (5, 0) twice: the flattened path holds a segment of no length.
    const CLinkHandle link = LinkBetween(0, 0, 20, 0, {{5, 0}, {5, 0}});
    link.Get()->SetStraightEnd(true);
    PointF nearest, normal;
    // The queried point is well past the double bend at x = 40, so the readout must come from the
    // last segment and not stick at the empty one.
    LinkGeom_NearestPoint(link, PointF(120, 10), kZoom, nearest, normal);
    EXPECT_NEAR(nearest.X, 120, 1e-3);
    EXPECT_NEAR(nearest.Y, 0, 1e-3);
    EXPECT_NEAR(normal.Y, -1, 1e-6);
}

TEST_F(LinkGeometryTest, ACurvedLinkIsHitAlongTheCardinalSplineAndNotBesideIt)
{
    const CLinkHandle link = LinkBetween(2, 4, 30, 12, {{12, 2}, {20, 14}});
    std::vector<PointF> grid;
    LinkGeom_GetPathPoints(link, grid);
    // The path is the start, the two bends and the end, still in grid units, so it is scaled
    // before use.
    ASSERT_EQ(grid.size(), 4u);
    std::vector<PointF> p;
    for (const PointF& g : grid)
        p.push_back(PointF(g.X * kZoom, g.Y * kZoom));
    // Start values beyond any sample, so the first point replaces all four.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        for (int k = 0; k <= 16; ++k) {
            const float s = float(k) / 16;
            const PointF c = CardinalPoint(p, 0.5f, i, s);
            left = std::min(left, c.X), right = std::max(right, c.X);
            top = std::min(top, c.Y), bottom = std::max(bottom, c.Y);
            SCOPED_TRACE(testing::Message() << "segment " << i << " at " << s);
            EXPECT_TRUE(LinkGeom_IsOnPath(link, c, kZoom));
            // At k = 0 and k = 16 the point may belong to two neighbouring segments, so the index
            // is checked only in between. It counts the segments between bend points, not the
            // pieces a curve is flattened into.
            if (k > 0 && k < 16) {
                EXPECT_EQ(LinkGeom_HitTestSegment(link, c, kZoom), int(i));
            }
            // Five pixels off along the curve's normal.
            const PointF d = CardinalPoint(p, 0.5f, i, std::min(s + 0.01f, 1.0f)) -
                             CardinalPoint(p, 0.5f, i, std::max(s - 0.01f, 0.0f));
            // Only the direction of d matters, since it is divided by its length. At the ends of a
            // segment the difference is one-sided because s is clamped.
            const float length = std::hypot(d.X, d.Y);
            // Five pixels is more than the pen's half width of 3.2, so this point must miss, yet
            // its nearest point must lead back to c.
            const PointF off(c.X + 5 * d.Y / length, c.Y - 5 * d.X / length);
            EXPECT_FALSE(LinkGeom_IsOnPath(link, off, kZoom));
            PointF nearest, normal;
            LinkGeom_NearestPoint(link, off, kZoom, nearest, normal);
            EXPECT_NEAR(std::hypot(nearest.X - c.X, nearest.Y - c.Y), 0, 1.5);
            EXPECT_NEAR(std::hypot(normal.X, normal.Y), 1, 1e-4);
        }
    }
    // The bounds must enclose the curve itself, which can swing out past its bend points. The
    // tolerance of one pixel allows for the sampled extremes.
    const Gdiplus::RectF bounds = LinkGeom_GetBounds(link, kZoom);
    EXPECT_NEAR(bounds.X, left, 1);
    EXPECT_NEAR(bounds.Y, top, 1);
    EXPECT_NEAR(bounds.GetRight(), right, 1);
    EXPECT_NEAR(bounds.GetBottom(), bottom, 1);
}

TEST_F(LinkGeometryTest, APointInsertedGoesIntoTheSegmentUnderIt)
{
    // Straight, so that the segments run along the chords.
    const CLinkHandle link = LinkBetween(0, 0, 30, 0, {{10, 0}, {20, 0}});
    link.Get()->SetStraightEnd(true);
    struct Case {
        const char* name;
        PointF point;
        int segment;
        std::vector<std::pair<int, int>> after;
    };
    // The cases build on each other, as they share one link. Pixels are divided by the zoom and
    // rounded: 36 / 8 = 4.5 is stored as 5, and 204 / 8 = 25.5 as 26. After the first insertion
    // there are three bends, so the last segment is number 3.
    const Case cases[] = {
        {"segment 0 goes first", {36, 1}, 0, {{5, 0}, {10, 0}, {20, 0}}},
        {"the last segment appends", {204, 0}, 3, {{5, 0}, {10, 0}, {20, 0}, {26, 0}}},
        {"off the link nothing", {100, 40}, -1, {{5, 0}, {10, 0}, {20, 0}, {26, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The segment returned is also the index of the new point in the list.
        EXPECT_EQ(LinkGeom_InsertPoint(link, c.point, kZoom), c.segment);
        EXPECT_EQ(Bends(link), c.after);
    }
}

TEST_F(LinkGeometryTest, OnlyTheFirstPointMadeWithShiftAndCtrlStraightensTheLink)
{
    // The keys must be held before the insertion.
    shift = ctrl = true;
    const CLinkHandle first = LinkBetween(0, 0, 20, 0);
    EXPECT_EQ(LinkGeom_InsertPoint(first, PointF(80, 0), kZoom), 0);
    EXPECT_TRUE(LinkGeom_IsStraight(first));
    // This link already has a bend, so its new point is not the first and the same keys leave the
    // link curved.
    const CLinkHandle second = LinkBetween(0, 10, 20, 10, {{10, 10}});
    EXPECT_EQ(LinkGeom_InsertPoint(second, PointF(40, 80), kZoom), 0);
    EXPECT_FALSE(LinkGeom_IsStraight(second));
    // Ctrl alone is not enough, even for the first point.
    shift = false;
    const CLinkHandle ctrlOnly = LinkBetween(0, 20, 20, 20);
    EXPECT_EQ(LinkGeom_InsertPoint(ctrlOnly, PointF(80, 160), kZoom), 0);
    EXPECT_FALSE(LinkGeom_IsStraight(ctrlOnly));
}

TEST_F(LinkGeometryTest, StoredPointsAreRoundedAndKeptWithinTheGrid)
{
    const CLinkHandle link = LinkBetween(0, 0, 20, 0, {{4, 4}});
    struct Case {
        PointF pixels;
        std::pair<int, int> stored;
    };
    // Worked through with zoom 8: 20 / 8 = 2.5 becomes 3, 12 / 8 = 1.5 becomes 2, and 320000 / 8 =
    // 40000 is cut to 32767, the largest SHORT.
    const Case moves[] = {{{-3, 20}, {0, 3}}, {{20, 8 * 40000.0f}, {3, 32767}}, {{12, 4}, {2, 1}}};
    for (const Case& c : moves) {
        LinkGeom_MovePoint(link, 0, c.pixels, kZoom);
        EXPECT_EQ(Bends(link), (std::vector<std::pair<int, int>>{c.stored}));
    }
    // The list has one point, so 1 and -1 are both outside it and change nothing.
    LinkGeom_MovePoint(link, 1, PointF(8, 8), kZoom);
    LinkGeom_MovePoint(link, -1, PointF(8, 8), kZoom);
    EXPECT_EQ(Bends(link), (std::vector<std::pair<int, int>>{{2, 1}}));

    // Replaces the whole list, here with zoom 2: -5 / 2 is raised to 0 and 70000 / 2 = 35000 is
    // cut to 32767.
    LinkGeom_SetPoints(link, {PointF(5, 7), PointF(-5, 7), PointF(70000, 1)}, 2);
    EXPECT_EQ(Bends(link), (std::vector<std::pair<int, int>>{{3, 4}, {0, 4}, {32767, 1}}));
    // Scaling back shows the rounding: (5, 7) was stored as (3, 4) and returns as (6, 8).
    EXPECT_EQ(Of(LinkGeom_GetScaledPoints(link, 2)), (std::vector<XY>{{6, 8}, {0, 8}, {65534, 2}}));
    // The offset is in grid units, so (3, 4) moves to (4, 6) whatever the zoom.
    LinkGeom_OffsetPoints(link, 1, 2);
    EXPECT_EQ(Bends(link).front(), std::make_pair(4, 6));
    LinkGeom_SetPoints(link, {}, 2);
    EXPECT_FALSE(LinkGeom_HasPoints(link));
}

TEST_F(LinkGeometryTest, RemovingTheOnlyPointLeavesNoList)
{
    const CLinkHandle link = LinkBetween(0, 0, 20, 0, {{4, 4}, {8, 8}});
    // Index 2 is one past the end and is ignored; index 0 then leaves only (8, 8).
    LinkGeom_RemovePoint(link, 2);
    LinkGeom_RemovePoint(link, 0);
    EXPECT_EQ(Bends(link), (std::vector<std::pair<int, int>>{{8, 8}}));
    PointF hit;
    // The bend is at (64, 64) in pixels and its box reaches 4 to each side. The left edge at 60
    // counts as inside, and hit receives the bend's position, not the point asked for.
    EXPECT_EQ(LinkGeom_HitTestPoint(link, PointF(60, 67), 4, kZoom, &hit), 0);
    EXPECT_EQ(Of(hit), XY(64, 64));
    EXPECT_EQ(LinkGeom_HitTestPoint(link, PointF(68, 64), 4, kZoom), -1) << "the right edge is outside";
    LinkGeom_RemovePoint(link, 0);
    EXPECT_FALSE(LinkGeom_HasPoints(link));
}

} // namespace
