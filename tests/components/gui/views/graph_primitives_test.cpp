// Graphs of values and point arrays on a panel built in code and drawn off-screen at
// zoom 8 in the area (0, 0, 10, 4), i.e. pixels (0, 0, 80, 32): where lines, fills and
// dots land, which inputs are missing or unlinked, and what a point array holds.
#include "components/gui/views/CInstDrawGraphs.h"
#include "components/gui/views/CInstViewShapes.h"
#include "platform/gdiplus/Brush.h"
#include "tests/components/gui/GuiTestSupport.h"

#include <limits>
#include <optional>
#include <vector>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const RectF kArea(0, 0, 10, 4);

struct Pixel {
    int x, y;
    bool lit;
    const char* what;
};

// An unset option leaves its input unlinked, which is not the same as linking false or 0: that way
// the components' own defaults can be tested.
struct LineOptions {
    std::optional<bool> bipolar, logX, curve;
    std::optional<int> fillMode;
};

// One panel of graphs, drawn once with a blue square linked after everything at (10, 0).
class GraphPanel {
public:
    CInstDrawGraphLines* Lines(std::vector<float> values, const LineOptions& options = {},
                               std::unique_ptr<Pen> pen = nullptr)
    {
        auto* graph = bench.Primitive<CInstDrawGraphLines>(
            230, {ctView, ctFloatArray, ctArea, ctPen, ctBoolean, ctBoolean, ctBoolean, ctInt});
        Link(bench.panel, 0, graph, 0);
        bench.Source(graph, 1)->values = std::move(values);
        bench.Source(graph, 2)->area = kArea;
        bench.Source(graph, 3)->pen = pen ? std::move(pen) : std::make_unique<Pen>(Color(kRed), 0.25f);
        const std::optional<bool> flags[] = {options.bipolar, options.logX, options.curve};
        for (int i = 0; i < 3; ++i)
            if (flags[i])
                bench.Source(graph, 4 + i)->number = *flags[i] ? 1.0f : 0.0f;
        if (options.fillMode)
            bench.Source(graph, 7)->number = float(*options.fillMode);
        return graph;
    }
    CInstDrawGraphDots* Dots(std::optional<std::vector<float>> values, float radius, std::optional<bool> bipolar)
    {
        auto* dots =
            bench.Primitive<CInstDrawGraphDots>(618, {ctView, ctFloatArray, ctArea, ctColour, ctFloat, ctBoolean});
        Link(bench.panel, 0, dots, 0);
        // The values are linked even when empty, so the source answers with no array; an unset
        // bipolar leaves its input unlinked.
        bench.Source(dots, 1)->values = std::move(values);
        bench.Source(dots, 2)->area = kArea;
        bench.Source(dots, 3)->colour = kRed;
        bench.Source(dots, 4)->number = radius;
        if (bipolar)
            bench.Source(dots, 5)->number = *bipolar ? 1.0f : 0.0f;
        return dots;
    }
    CInstDrawPALines* PointLines(CInst* pointSource, std::optional<bool> bipolar = {}, bool curve = false)
    {
        auto* lines =
            bench.Primitive<CInstDrawPALines>(241, {ctView, ctArea, ctPointArray, ctPen, ctBoolean, ctBoolean});
        Link(bench.panel, 0, lines, 0);
        bench.Source(lines, 1)->area = kArea;
        if (pointSource)
            Link(pointSource, 0, lines, 2);
        bench.Source(lines, 3)->pen = std::make_unique<Pen>(Color(kRed), 0.25f);
        if (bipolar)
            bench.Source(lines, 4)->number = *bipolar ? 1.0f : 0.0f;
        bench.Source(lines, 5)->number = curve ? 1.0f : 0.0f;
        return lines;
    }
    // Here a missing array means no link at all. The component has no view input, so it is not
    // linked to the panel and is reached through the point lines that read from it.
    CInstGraphToPA* Pairs(std::optional<std::vector<float>> x, std::optional<std::vector<float>> y)
    {
        bench.bench.Catalogue().Define(242, {ctFloatArray, ctFloatArray}, {ctPointArray});
        auto* pairs = bench.bench.Make<CInstGraphToPA>(242);
        if (x)
            bench.Source(pairs, 0)->values = std::move(x);
        if (y)
            bench.Source(pairs, 1)->values = std::move(y);
        return pairs;
    }
    CTestValueSource* Source() { return bench.bench.Make<CTestValueSource>(kTestSource); }

    // Links the blue square last and then draws, so graphs have to be added before it is called,
    // once per panel.
    Canvas& Drawn()
    {
        auto* fill = bench.Primitive<CInstViewFillRect>(218, {ctView, ctArea, ctColour});
        Link(bench.panel, 0, fill, 0);
        bench.Source(fill, 1)->area = RectF(10, 0, 1, 1);
        bench.Source(fill, 2)->colour = kBlue;
        bench.Draw(canvas, 8);
        EXPECT_EQ(canvas.At(84, 4), kBlue) << "the component linked after the graphs";
        return canvas;
    }
    void Expect(std::initializer_list<Pixel> pixels, ARGB ink = kRed)
    {
        Canvas& drawn = Drawn();
        for (const Pixel& p : pixels)
            EXPECT_EQ(drawn.At(p.x, p.y), p.lit ? ink : kWhite) << p.what << " (" << p.x << ", " << p.y << ")";
    }

    PanelBench bench;
    Canvas canvas{96, 40};
};

class GraphPrimitivesTest : public GdiplusTest {};

TEST_F(GraphPrimitivesTest, LineRunsFromTheFirstValueToTheLastUnipolarUnlessSet)
{
    {
        GraphPanel unipolar;
        // Unipolar maps 0 to the bottom of the area and 1 to its top, so the line rises 32 pixels
        // over 80; at x = 20 it stands at 32 - 8 = 24.
        unipolar.Lines({0, 1});
        unipolar.Expect({{40, 16, true, "middle of (0, 32)-(80, 0)"},
                         {20, 24, true, "a quarter along"},
                         {40, 4, false, "above the line"},
                         {40, 28, false, "below: no fill without a fill mode"}});
    }

    GraphPanel bipolar;
    // Bipolar puts 0 on the middle line, y = 16, so the line rises from there by half the height
    // and passes y = 8 at x = 40.
    bipolar.Lines({0, 1}, {.bipolar = true});
    bipolar.Expect({{40, 8, true, "middle of (0, 16)-(80, 0)"}, {40, 16, false, "the unipolar middle"}});
}

TEST_F(GraphPrimitivesTest, LogXPutsTheMiddleOfThreeValuesOneTenthFromTheRightEdge)
{
    const struct {
        std::optional<bool> logX;
        // The peak is the middle one of three values: 80 / 2 = 40 on the linear axis, 80 * 0.9 =
        // 72 on the logarithmic one. Each case also checks the other column, so a peak in the
        // wrong place fails twice.
        int peakX, elsewhereX;
    } cases[] = {{std::nullopt, 40, 72}, {false, 40, 72}, {true, 72, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logX ? (*c.logX ? "log x" : "linear x") : "log x unlinked");
        GraphPanel panel;
        panel.Lines({0, 1, 0}, {.logX = c.logX});
        panel.Expect({{c.peakX, 0, true, "the peak"}, {c.elsewhereX, 0, false, "no peak"}});
    }
}

TEST_F(GraphPrimitivesTest, CurvePassesThroughEveryValueAndBulgesBetween)
{
    // Through (0, 32), (40, 0), (80, 32): the spline runs above the straight segments.
    for (bool curve : {false, true}) {
        SCOPED_TRACE(curve ? "curve" : "straight");
        GraphPanel panel;
        panel.Lines({0, 1, 0}, {.curve = curve});
        // At x = 17 the straight segment stands at 32 - 17 * 0.8 = 18.4, so pixel y = 14 is above
        // it and takes ink from the curve alone.
        panel.Expect({{40, 0, true, "the middle value"}, {17, 14, curve, "above the straight segment"}});
    }
}

TEST_F(GraphPrimitivesTest, FillModeOneFillsDownToTheBaselineInThePensColour)
{
    {
        GraphPanel panel;
        // The line runs from (0, 0) to (80, 32) and crosses the baseline y = 16 at x = 40. The
        // filled region is two triangles: at x = 8 it reaches from 3.2 to 16, at x = 72 from 16 to
        // 28.8.
        panel.Lines({1, -1}, {.bipolar = true, .fillMode = 1});
        panel.Expect({{8, 8, true, "left, above the middle line"},
                      {72, 24, true, "right, below the middle line"},
                      {8, 24, false, "left, below the middle line"},
                      {72, 8, false, "right, above the middle line"}});
    }

    GraphPanel hatched;
    // Both hatch colours are red, yet the fill comes out black: what counts is the kind of brush
    // in the pen, not the colours it shows.
    HatchBrush hatch(HatchStyleCross, Color(kRed), Color(kRed));
    hatched.Lines({1, -1}, {.bipolar = true, .fillMode = 1}, std::make_unique<Pen>(&hatch, 0.25f));
    EXPECT_EQ(hatched.Drawn().At(8, 8), kBlack) << "a pen that is no plain colour fills black";
}

TEST_F(GraphPrimitivesTest, OnlyModesOneAndTwoFillAndBothTheSameRegion)
{
    const struct {
        int mode;
        bool filled;
    } cases[] = {{0, false}, {3, false}, {-1, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill mode " << c.mode);
        GraphPanel panel;
        panel.Lines({1, -1}, {.bipolar = true, .fillMode = c.mode});
        Canvas& drawn = panel.Drawn();
        EXPECT_EQ(drawn.At(8, 24), kWhite) << "outside the region";
        EXPECT_EQ(drawn.At(72, 8), kWhite) << "outside the region";
        // Compared with white and not with red, because the two modes need not fill in the same
        // colour. At x = 4 the region reaches from 1.6 to 16, so y = 14 is inside.
        EXPECT_EQ(drawn.At(4, 14) != kWhite, c.filled) << "inside the region";
    }
}

TEST_F(GraphPrimitivesTest, TheGradientFillKeepsItsColoursCentreAndFocusScales)
{
    GraphicsPath region;
    const PointF corners[] = {PointF(0, 16), PointF(0, 0), PointF(80, 32), PointF(80, 16)};
    region.AddLines(corners, 4);
    region.CloseFigure();
    const auto brush = CInstDrawGraphLines::GradientFill(region, Color(0xFF102030), PointF(0, 16));
    Color centre;
    ASSERT_EQ(brush->GetCenterColor(&centre), Ok);
    // The opaque colour keeps its red, green and blue and gets alpha 0x1E, 30 of 255, so the
    // centre is painted at about 12 percent.
    EXPECT_EQ(centre.GetValue(), 0x1E102030u);
    PointF point;
    ASSERT_EQ(brush->GetCenterPoint(&point), Ok);
    EXPECT_EQ(point.X, 0.0f);
    EXPECT_EQ(point.Y, 16.0f);
    REAL x = 0, y = 0;
    ASSERT_EQ(brush->GetFocusScales(&x, &y), Ok);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.2f);
}

TEST_F(GraphPrimitivesTest, MissingInputsOrOneValueDrawNothingOfItsOwn)
{
    // There are three ways of having nothing to draw: too few points, an input without data, and
    // numbers that give no usable coordinates. Several cases switch filling on, since the fill
    // must stay away as well as the line.
    const struct {
        const char* what;
        std::function<void(GraphPanel&)> build;
    } cases[] = {
        {"one value", [](GraphPanel& p) { p.Lines({0.5f}, {.fillMode = 1}); }},
        {"no values", [](GraphPanel& p) { p.Lines({}, {.fillMode = 1}); }},
        {"a value that is not a number, fill mode 0", [](GraphPanel& p) { p.Lines({0.5f, kNaN}); }},
        {"a value that is not a number, fill mode 1", [](GraphPanel& p) { p.Lines({kNaN, 0}, {.fillMode = 1}); }},
        {"a value that is not a number, fill mode 2", [](GraphPanel& p) { p.Lines({kNaN, kNaN}, {.fillMode = 2}); }},
        {"an infinite value, curved and filled",
         [](GraphPanel& p) { p.Lines({0, kInf, 0}, {.curve = true, .fillMode = 1}); }},
        {"dots that are not numbers", [](GraphPanel& p) { p.Dots(std::vector<float>{kNaN, kNaN}, 1, false); }},
        {"dots of a radius that is no number", [](GraphPanel& p) { p.Dots(std::vector<float>{0, 1}, kNaN, false); }},
        {"a point that is not a number", [](GraphPanel& p) {
             // One bad coordinate among good ones spoils the whole polyline: nothing is drawn, not
             // even at the point (0, 0).
             p.PointLines(p.Pairs(std::vector<float>{0, kNaN}, std::vector<float>{0, 1}));
         }},
        {"one dot", [](GraphPanel& p) { p.Dots(std::vector<float>{0.5f}, 1, false); }},
        {"dots without values", [](GraphPanel& p) { p.Dots(std::nullopt, 1, false); }},
        {"point lines without a point array", [](GraphPanel& p) { p.PointLines(nullptr); }},
        {"point lines from pairs of one array", [](GraphPanel& p) {
             p.PointLines(p.Pairs(std::vector<float>{0, 1}, std::nullopt));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GraphPanel panel;
        c.build(panel);
        const Rect ink = panel.Drawn().InkBounds();
        // The graphs' area ends at pixel 80, so ink of theirs would move the left bound below 80
        // or, spilling right, widen it.
        EXPECT_EQ(ink.X, 80) << "only the blue square";
        EXPECT_EQ(ink.Width, 8);
    }
}

TEST_F(GraphPrimitivesTest, DotsAreBipolarWhileUnlinked)
{
    const struct {
        std::optional<bool> bipolar;
        // The value 0 lies on the middle line, 16, when bipolar and on the bottom edge, 32, when
        // unipolar, where 31 is the last row inside. Unlinked counts as bipolar here, the reverse
        // of the line graph.
        int middleY; // of the value 0 at the middle of three
    } cases[] = {{std::nullopt, 16}, {true, 16}, {false, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bipolar ? (*c.bipolar ? "bipolar" : "unipolar") : "unlinked");
        GraphPanel panel;
        panel.Dots(std::vector<float>{1, 0, 1}, 0.5f, c.bipolar);
        panel.Expect({{40, c.middleY, true, "the middle dot"},
                      {0, 0, true, "the first dot, centred on the top-left corner"},
                      {79, 0, true, "the last dot at the right edge"},
                      {20, c.middleY, false, "between the dots"}});
    }
}

TEST_F(GraphPrimitivesTest, PointLinesTakeThePointsBothArraysHold)
{
    const struct {
        const char* what;
        std::optional<bool> bipolar;
        // Pairs are formed up to the shorter array: three x and two y values give (0, 0) and (0.5,
        // 1), pixels (0, 32) and (40, 0), whose middle is (20, 16). In bipolar mode both axes run
        // from -1 to 1, so (-1, -1) is the bottom-left corner and (1, 1) the top-right.
        std::vector<float> x, y;
        std::initializer_list<Pixel> pixels;
    } cases[] = {
        {"unipolar: (0, 0) to (0.5, 1)", std::nullopt, {0, 0.5f, 1}, {0, 1},
         {{20, 16, true, "on the segment"}, {60, 16, false, "no third point"}}},
        {"bipolar: (-1, -1) to (1, 1)", true, {-1, 1}, {-1, 1},
         {{40, 16, true, "the middle"}, {20, 24, true, "a quarter along"}, {20, 8, false, "above"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GraphPanel panel;
        CInstGraphToPA* pairs = panel.Pairs(c.x, c.y);
        panel.PointLines(pairs, c.bipolar);
        panel.Expect(c.pixels);
    }
    SCOPED_TRACE("a count that promises more than the arrays hold");

    // The record holds pointers to these vectors, so they are declared before the panel and
    // outlive it and its source.
    std::vector<float> x{0, 0.5f, 1}, y{0, 1};
    GraphPanel promised;
    CTestValueSource* source = promised.Source();
    // The count of 1000 has to be cut to what both vectors hold, here 2; reading by the count
    // would run past their ends.
    source->points = PointArrayRef{1000, &x, &y};
    promised.PointLines(source);
    promised.Expect({{20, 16, true, "on the one segment"}, {60, 16, false, "nothing past the arrays"}});
}

TEST_F(GraphPrimitivesTest, PairsAreCopiesOfTheShorterLength)
{
    {
        GraphPanel panel;
        CInstGraphToPA* pairs = panel.Pairs(std::vector<float>{1, 2, 3}, std::vector<float>{4, 5});
        PointArrayRef* record = pairs->GetOutputConnector(0)->R2L_GetPointArray(pairs->NextTriggerId());
        ASSERT_NE(record, nullptr);
        // The count is the shorter length while the arrays keep their own, so readers have to go
        // by the count and not by the size of x.
        EXPECT_EQ(record->count, 2);
        EXPECT_EQ(*record->x, std::vector<float>({1, 2, 3}));
        EXPECT_EQ(*record->y, std::vector<float>({4, 5}));
    }

    GraphPanel oneSided;
    CInstGraphToPA* half = oneSided.Pairs(std::vector<float>{1}, std::nullopt);
    // A half-linked pair answers null, not a record with count 0, so a reader has to test the
    // pointer first.
    EXPECT_EQ(half->GetOutputConnector(0)->R2L_GetPointArray(half->NextTriggerId()), nullptr);
}

} // namespace
