// Clip, rotation, scale and loop in a view chain built in code and drawn off-screen:
// where what lies behind them lands, which points and repaint areas reach it, that
// components linked after them are drawn as before, and the values that would spoil
// the rest of the paint.
#include "components/gui/views/CInstDrawInvalidate.h"
#include "components/gui/views/CInstDrawModifiers.h"
#include "components/gui/views/CInstViewShapes.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/PanelHitInfo.h"
#include "tests/components/gui/GuiTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kRecordingPanel = 9130; // View out
constexpr int kProbe = 9131;          // View in, View out
constexpr int kTriggerCounter = 9132; // Trigger in

// The panel end of the chain: records the repaint requests that reach it.
class RecordingPanel : public CInst {
public:
    using CInst::CInst;
    void R2L_Redraw(CallId, int16_t) override { ++redraws; }
    void R2L_RedrawArea(CallId, RectF* area, int16_t) override { areas.push_back(*area); }
    int redraws = 0;
    std::vector<RectF> areas;
};

// Draws nothing; records the points that reach it and what `watch` reads at each draw.
class Probe : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId, Graphics*, float, int, int, int16_t, void*) override
    {
        // One entry is added per draw even without a watch, so the size of the list is the number
        // of draws.
        drawn.push_back(watch ? watch() : 0.0f);
    }
    PanelHitInfo* L2R_GetMousePositionInfo(CallId, PointF* point, int16_t) override
    {
        hovers.push_back(*point);
        // Handing out the address of its own member lets a test tell, by comparing pointers, that
        // the answer came from this probe.
        return &hit;
    }
    // Copies the coordinates at arrival, because the modifiers in front put the event's original
    // point back once the call returns.
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override { clicks.push_back(PointF(event->x, event->y)); }

    std::vector<float> drawn;
    std::vector<PointF> hovers, clicks;
    std::function<float()> watch;
    PanelHitInfo hit;
};

class TriggerCounter : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override { ++count; }
    int count = 0;
};

void ExpectNear(const PointF& actual, float x, float y, const char* what)
{
    EXPECT_NEAR(actual.X, x, 1e-4) << what;
    EXPECT_NEAR(actual.Y, y, 1e-4) << what;
}

// Chains hang from the panel's output connector: draw and mouse calls go down from there, repaint
// requests come back up to it. Components linked to the same output are drawn in link order, so
// whatever a test links later shows whether a modifier put the drawing state back.
class DrawModifiersTest : public GdiplusTest {
public: // the cases of a table build with these too
    DrawModifiersTest()
    {
        bench.Catalogue().Define(kRecordingPanel, {}, {ctView});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        bench.Catalogue().Define(kProbe, {ctView}, {ctView});
        bench.Catalogue().Define(kTriggerCounter, {ctTrigger}, {});
        panel = bench.Make<RecordingPanel>(kRecordingPanel);
    }

    // Declares the type before making the component, then links output 0 of the given component to
    // its input 0, the view input for everything built here.
    template <class T> T* Hang(int typeId, std::initializer_list<int> inputs, std::initializer_list<int> outputs,
                               CInst* from)
    {
        bench.Catalogue().Define(typeId, inputs, outputs);
        T* component = bench.Make<T>(typeId);
        Link(from, 0, component, 0);
        return component;
    }
    // One source type serves numbers, areas, colours and pens: the caller fills the matching field
    // and the linked input reads the one it needs.
    CTestValueSource* Source(CInst* to, int input, float number = 0)
    {
        auto* source = bench.Make<CTestValueSource>(kTestSource);
        source->number = number;
        Link(source, 0, to, input);
        return source;
    }
    CInst* Rotate(float cx, float cy, float degrees, CInst* from = nullptr)
    {
        auto* rotate = Hang<CInstDrawRotate>(107, {ctView, ctFloat, ctFloat, ctFloat}, {ctView}, from ? from : panel);
        Source(rotate, 1, cx), Source(rotate, 2, cy), Source(rotate, 3, degrees);
        return rotate;
    }
    CInst* Scale(float x, float y, CInst* from = nullptr)
    {
        auto* scale = Hang<CInstDrawScale>(162, {ctView, ctFloat, ctFloat}, {ctView}, from ? from : panel);
        Source(scale, 1, x), Source(scale, 2, y);
        return scale;
    }
    CInst* Clip(const RectF& area, int mode, CInst* from = nullptr)
    {
        auto* clip = Hang<CInstDrawClip>(428, {ctView, ctArea, ctInt}, {ctView}, from ? from : panel);
        Source(clip, 1)->area = area;
        Source(clip, 2, float(mode));
        return clip;
    }
    CInstDrawLoop* Loop(float start, float step, float end)
    {
        auto* loop = Hang<CInstDrawLoop>(116, {ctView, ctFloat, ctFloat, ctFloat}, {ctView, ctFloat}, panel);
        Source(loop, 1, start), Source(loop, 2, step), Source(loop, 3, end);
        return loop;
    }
    void Fill(CInst* from, const RectF& area, ARGB colour)
    {
        auto* fill = Hang<CInstViewFillRect>(218, {ctView, ctArea, ctColour}, {ctView}, from);
        Source(fill, 1)->area = area;
        Source(fill, 2)->colour = colour;
    }
    void Line(CInst* from, const RectF& area, float width)
    {
        auto* line = Hang<CInstDrawLine>(62, {ctView, ctArea, ctPen}, {ctView}, from);
        Source(line, 1)->area = area;
        Source(line, 2)->pen = std::make_unique<Pen>(Color(kBlack), width);
    }
    Probe* ProbeBehind(CInst* from) { return Hang<Probe>(kProbe, {ctView}, {ctView}, from); }

    void Draw(Canvas& canvas, float zoom = 8, int offsetX = 0, int offsetY = 0)
    {
        panel->GetOutputConnector(0)->L2R_Draw(panel->NextTriggerId(), &canvas.graphics, zoom, offsetX, offsetY,
                                               nullptr);
    }
    // Cases of one table each start at a panel of their own.
    void NewPanel() { panel = bench.Make<RecordingPanel>(kRecordingPanel); }
    CMouseEvent Click(float x, float y)
    {
        CMouseEvent event;
        event.x = x, event.y = y;
        // The event is a local that the chain works on in place, so the returned copy shows what
        // the modifiers left in it.
        panel->GetOutputConnector(0)->L2R_Mouse(panel->NextTriggerId(), &event);
        return event;
    }
    PanelHitInfo* Hover(float x, float y)
    {
        PointF point(x, y);
        return panel->GetOutputConnector(0)->L2R_GetMousePositionInfo(panel->NextTriggerId(), &point);
    }
    // A repaint request for the area from a real area request component behind `from`.
    void RequestRepaint(CInst* from, const RectF& area)
    {
        auto* request = Hang<CInstDrawInvalidateArea>(131, {ctView, ctArea, ctTrigger, ctBoolean}, {ctView}, from);
        Source(request, 1)->area = area;
        request->L2R_TriggerId(request->NextTriggerId(), 2);
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    RecordingPanel* panel = nullptr;
};

TEST_F(DrawModifiersTest, RotationTurnsDrawingPointsAndRepaintsAboutItsCentre)
{
    // With y pointing down, 90 degrees takes an offset (dx, dy) from the centre to (-dy, dx). The
    // line from (2, 2) to (4, 2) therefore ends at (2, 4), which at zoom 8 is the column x = 16
    // from y = 16 to 32.
    CInst* rotate = Rotate(2, 2, 90);
    Line(rotate, RectF(2, 2, 2, 0), 0.25f);
    Probe* probe = ProbeBehind(rotate);
    Fill(panel, RectF(5, 0, 1, 1), kRed); // linked after the rotation

    Canvas canvas(64, 48);
    Draw(canvas);
    for (int y : {16, 24, 31})
        EXPECT_EQ(canvas.At(16, y), kBlack) << "downwards from the centre, y " << y;
    for (int x : {18, 24, 31})
        EXPECT_EQ(canvas.At(x, 16), kWhite) << "not to the right, x " << x;
    EXPECT_EQ(canvas.At(44, 4), kRed) << "a later sibling is not rotated";
    EXPECT_EQ(canvas.At(52, 4), kWhite);

    // Points go the other way, through the inverse turn: (2, 4) is (0, 2) from the centre, which
    // turns back to (2, 0), so the probe gets (4, 2).
    const CMouseEvent event = Click(2, 4);
    ASSERT_EQ(probe->clicks.size(), 1u);
    ExpectNear(probe->clicks[0], 4, 2, "the click behind");
    ExpectNear(PointF(event.x, event.y), 2, 4, "the event gets its point back");
    EXPECT_EQ(Hover(2, 4), &probe->hit);
    ExpectNear(probe->hovers.at(0), 4, 2, "the hover point behind");
    Click(2, 2);
    ExpectNear(probe->clicks.at(1), 2, 2, "the centre stays");

    // The rectangle's corners lie at (1, -0.5) and (3, 0.5) from the centre and turn to (0.5, 1)
    // and (-0.5, 3). Their bounds are x 1.5 to 2.5 and y 3 to 5, so width and height change
    // places.
    RequestRepaint(rotate, RectF(3, 1.5f, 2, 1));
    ASSERT_EQ(panel->areas.size(), 1u);
    ExpectNear(PointF(panel->areas[0].X, panel->areas[0].Y), 1.5f, 3, "repaint corner");
    ExpectNear(PointF(panel->areas[0].Width, panel->areas[0].Height), 1, 2, "repaint size");
}

TEST_F(DrawModifiersTest, RotationTurnsAboutItsCentreWhereverScaleAndOffsetsShowIt)
{
    // Drawn with offsets (8, 8) behind a scale of 2: the rotation's centre (2, 2), the
    // corner of the strip, shows at pixel (16, 16) and stays there.
    CInst* rotate = Rotate(2, 2, 90, Scale(2, 2));
    Fill(rotate, RectF(2, 2, 1, 0.5f), kRed);
    Canvas canvas(48, 48);
    // The offsets come off before the scale applies: (2 * 8 - 8) * 2 = 16. The strip is 16 by 8
    // pixels there, and turned about (16, 16) it covers x 8 to 16 and y 16 to 32, where (12, 20)
    // lies.
    Draw(canvas, 8, 8, 8);
    EXPECT_EQ(canvas.At(12, 20), kRed) << "turned below the centre, to its left";
    EXPECT_EQ(canvas.At(20, 12), kWhite) << "where it lay unturned";
    EXPECT_EQ(canvas.At(28, 20), kWhite) << "turned about another point";
}

TEST_F(DrawModifiersTest, ScaleMapsPointsAndAnAreaRepaintBecomesAWholeOne)
{
    CInst* scale = Scale(2, 2);
    Fill(scale, RectF(1, 1, 1, 1), kRed);
    Probe* probe = ProbeBehind(scale);
    Fill(panel, RectF(5, 0, 1, 1), kBlue);

    // The square from (1, 1) to (2, 2) grows to (2, 2) to (4, 4), pixels 16 to 32 both ways, so 17
    // and 31 are just inside and 33 just outside.
    Canvas canvas(64, 48);
    Draw(canvas);
    EXPECT_EQ(canvas.At(17, 17), kRed);
    EXPECT_EQ(canvas.At(31, 31), kRed);
    EXPECT_EQ(canvas.At(33, 20), kWhite);
    EXPECT_EQ(canvas.At(44, 4), kBlue) << "a later sibling is not scaled";

    const CMouseEvent event = Click(4, 6);
    ASSERT_EQ(probe->clicks.size(), 1u);
    ExpectNear(probe->clicks[0], 2, 3, "the click behind");
    ExpectNear(PointF(event.x, event.y), 4, 6, "the event gets its point back");
    EXPECT_EQ(Hover(4, 6), &probe->hit);
    ExpectNear(probe->hovers.at(0), 2, 3, "the hover point behind");

    // A scale does not translate the area on the way back; it asks for a full redraw, so the
    // change shows at the cost of painting more.
    RequestRepaint(scale, RectF(1, 1, 1, 1));
    EXPECT_TRUE(panel->areas.empty());
    EXPECT_EQ(panel->redraws, 1) << "the control behind still shows its new state";
}

TEST_F(DrawModifiersTest, ClipModesCombineWithTheClipInForce)
{
    // The clip in force: grid (0, 0, 4, 2); the clip area: grid (2, 0, 4, 4).
    struct Region {
        const char* name;
        int x, y; // pixels at zoom 8
    };
    const Region regions[] = {{"clip only", 8, 8}, {"both", 24, 8}, {"area only", 24, 24}, {"neither", 8, 24}};
    const struct {
        // The expected masks read as: 0 keeps the overlap, 1 the union, 2 the area outside the
        // clip in force, 3 that clip outside the area, 4 what lies in exactly one of them. -3
        // behaves as 0 and 9 as 4, so these values beyond the range go to its nearest end.
        int mode;
        bool drawn[4]; // in the regions above
    } cases[] = {
        {-3, {false, true, false, false}}, {0, {false, true, false, false}}, {1, {true, true, true, false}},
        {2, {false, false, true, false}},  {3, {true, false, false, false}}, {4, {true, false, true, false}},
        {9, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        for (bool sibling : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (sibling ? ", the sibling after it" : ""));
            NewPanel();
            Fill(Clip(RectF(2, 0, 4, 4), c.mode), RectF(0, 0, 8, 8), kRed);
            if (sibling)
                Fill(panel, RectF(0, 0, 8, 8), kBlue);
            Canvas canvas(64, 64);
            // Set in pixels before the draw: grid (0, 0, 4, 2) times 8. The modifier has to
            // combine with this clip and restore it, not reset to no clip at all.
            canvas.graphics.SetClip(RectF(0, 0, 32, 16));
            Draw(canvas);
            for (int r = 0; r < 4; ++r) {
                // Regions 0 and 1 lie inside the clip in force. In mode 1 the red of region 2
                // survives the sibling, because the sibling may paint only where that clip allows.
                const bool inForce = r < 2;
                // The sibling, drawn after the clip was put back, covers the clip in force alone.
                const ARGB expected = sibling && inForce ? kBlue : (c.drawn[r] ? kRed : kWhite);
                EXPECT_EQ(canvas.At(regions[r].x, regions[r].y), expected) << regions[r].name;
            }
        }
    }
}

TEST_F(DrawModifiersTest, ClipOutsideThePanelHidesWhatIsBehindOnlyAndAMissingAreaClipsNothing)
{
    // An area far off the canvas leaves an empty overlap, and an empty clip must hide everything
    // behind it, not be taken for no clip.
    Fill(Clip(RectF(20, 20, 2, 2), 0), RectF(0, 0, 2, 2), kRed);
    Fill(panel, RectF(2, 0, 2, 2), kBlue);
    auto* open = Hang<CInstDrawClip>(428, {ctView, ctArea, ctInt}, {ctView}, panel);
    Fill(open, RectF(4, 0, 2, 2), kRed);
    Probe* probe = ProbeBehind(Clip(RectF(20, 20, 2, 2), 0));

    Canvas canvas(64, 32);
    Draw(canvas);
    EXPECT_EQ(canvas.At(8, 8), kWhite) << "clipped away";
    EXPECT_EQ(canvas.At(24, 8), kBlue) << "the sibling after it";
    EXPECT_EQ(canvas.At(40, 8), kRed) << "no area: drawn unclipped";
    Click(1, 1);
    EXPECT_EQ(probe->clicks.size(), 1u) << "mouse events pass the clip";
}

TEST_F(DrawModifiersTest, LoopDrawsWhatIsBehindOncePerValue)
{
    const struct {
        float start, step, end;
        // Empty when no values are compared, which covers both the loops without rounds and the
        // runaway one.
        std::vector<float> values;
        // The end is excluded, so 0, 1, 3 gives three rounds. With step -1 the end 1 is never
        // reached; the loop gives up after 1001 rounds, 0 down to -1000.
        size_t rounds;
        // The value left on the output is that of the last round, or 0 when there was none, even
        // with a start of 3 or 4.
        float afterwards;
    } cases[] = {
        {0, 1, 3, {0, 1, 2}, 3, 2},
        {0.5f, 0.25f, 1, {0.5f, 0.75f}, 2, 0.75f},
        {0, 0, 3, {}, 0, 0},
        {3, 1, 3, {}, 0, 0},
        {4, 1, 3, {}, 0, 0},
        {kNaN, 1, 3, {}, 0, 0},
        {0, -1, 1, {}, 1001, -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.start << ", " << c.step << ", " << c.end);
        NewPanel();
        CInstDrawLoop* loop = Loop(c.start, c.step, c.end);
        Probe* probe = ProbeBehind(loop);
        // Read from inside each draw of the probe, the output gives the value of the round under
        // way; read after the draw it would show the last one.
        probe->watch = [&] { return loop->GetOutputConnector(1)->R2L_GetFloat(loop->NextTriggerId()); };
        auto* log = bench.Make<TriggerCounter>(kTriggerCounter);
        Link(loop, 1, log, 0);

        Canvas canvas(8, 8);
        Draw(canvas);
        EXPECT_EQ(probe->drawn.size(), c.rounds);
        if (!c.values.empty()) {
            EXPECT_EQ(probe->drawn, c.values);
        }
        EXPECT_EQ(log->count, int(c.rounds)) << "the value fires before each round";
        EXPECT_EQ(loop->GetOutputConnector(1)->R2L_GetFloat(loop->NextTriggerId()), c.afterwards);

        probe->clicks.clear();
        Click(1, 1);
        EXPECT_EQ(probe->clicks.size(), 1u) << "mouse events pass once";
    }
}

TEST_F(DrawModifiersTest, ValuesThatWouldSpoilThePaintDrawNothingBehindAndHitNothing)
{
    // A factor of 0 flattens everything to a line and has no inverse, so a mouse point behind it
    // could not be worked out; numbers that are not finite break the mapping both ways.
    const struct {
        const char* what;
        std::function<CInst*(DrawModifiersTest&)> make;
    } cases[] = {
        {"angle not a number", [](DrawModifiersTest& t) { return t.Rotate(2, 2, kNaN); }},
        {"infinite angle", [](DrawModifiersTest& t) { return t.Rotate(2, 2, kInf); }},
        {"centre not a number", [](DrawModifiersTest& t) { return t.Rotate(kNaN, 2, 90); }},
        {"x factor not a number", [](DrawModifiersTest& t) { return t.Scale(kNaN, 1); }},
        {"infinite y factor", [](DrawModifiersTest& t) { return t.Scale(1, kInf); }},
        {"x factor 0", [](DrawModifiersTest& t) { return t.Scale(0, 1); }},
        {"y factor 0", [](DrawModifiersTest& t) { return t.Scale(1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewPanel();
        // Made after the new panel is in place, since the builders hang the modifier from
        // whichever panel is current.
        CInst* modifier = c.make(*this);
        Fill(modifier, RectF(0, 0, 1, 1), kRed);
        Probe* probe = ProbeBehind(modifier);
        Fill(panel, RectF(2, 0, 1, 1), kBlue);
        Fill(panel, RectF(4, 0, 1, 1), kBlue);

        Canvas canvas(48, 16);
        Draw(canvas);
        EXPECT_EQ(canvas.At(4, 4), kWhite) << "nothing behind it";
        EXPECT_EQ(canvas.At(20, 4), kBlue) << "the next sibling";
        EXPECT_EQ(canvas.At(36, 4), kBlue) << "the one after";
        Click(0.5f, 0.5f);
        EXPECT_EQ(Hover(0.5f, 0.5f), nullptr);
        EXPECT_TRUE(probe->clicks.empty() && probe->hovers.empty());
    }
}

} // namespace
