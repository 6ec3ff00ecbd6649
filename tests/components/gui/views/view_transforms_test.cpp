// The view components in a view chain built in code under a panel stand-in of 20 x 8
// grid squares: the size they report, how a scaled or moved sub-view maps points, areas
// and repaint requests both ways, what it draws where, and the nested panels the editor
// collects through them.
#include "components/gui/views/CInstViewArea.h"
#include "components/gui/views/CInstViewShapes.h"
#include "components/gui/views/CInstViewTransforms.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/PanelHitInfo.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/components/gui/GuiTestSupport.h"

#include <optional>
#include <vector>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;
constexpr int kViewPanel = 9140; // View out
constexpr int kProbe = 9141;     // View in, View out

// The panel end: answers its view area and records repaint requests.
class ViewPanel : public CInst {
public:
    using CInst::CInst;
    // Hands out the address of the member itself, so a component that adjusted the rectangle in
    // place would change the panel.
    RectF* R2L_GetViewArea(CallId, int16_t) override { return &area; }
    void R2L_RedrawArea(CallId, RectF* rect, int16_t) override { repaints.push_back(*rect); }
    // The origin is not zero, so tests can tell this rectangle passed through unchanged from a
    // sub-view's own area, which starts at (0, 0).
    RectF area{3, 1, 20, 8};
    std::vector<RectF> repaints;
};

// The far end of a chain. It answers a hover with the address of its own hit, so a test can check
// by identity that the answer came back from here.
class Probe : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId, PointF* point, int16_t) override
    {
        hovers.push_back(*point);
        return &hit;
    }
    // Takes the coordinates during the call, because a component in between puts the event's own
    // point back afterwards.
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override { clicks.push_back(PointF(event->x, event->y)); }
    // A repaint request from here, up the chain.
    void Repaint(const RectF& rect)
    {
        // The request takes a rectangle that may be changed on its way up, so the caller's
        // constant one is copied.
        RectF copy = rect;
        GetInputConnector(0)->R2L_RedrawArea(NextTriggerId(), &copy);
    }
    std::vector<PointF> hovers, clicks;
    PanelHitInfo hit;
};

// Compares with a small tolerance, since mapped values come from float arithmetic.
void ExpectRect(const RectF& actual, const RectF& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-4);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-4);
}

// One panel with its catalogue and the helpers that extend the chain. A null from stands for the
// panel, so leaving the argument out hangs a component directly on it.
class ViewChain {
public:
    ViewChain()
    {
        bench.Catalogue().Define(kViewPanel, {}, {ctView});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        bench.Catalogue().Define(kProbe, {ctView}, {ctView});
        bench.Catalogue().Define(CInstModuleGui::kFrontPanelTypeId, {ctView, ctBoolean, ctBoolean}, {ctView});
        panel = bench.Make<ViewPanel>(kViewPanel);
    }
    // Defines the type, makes the component and links output 0 of from to its input 0. Repeating
    // an id, as ProbeBehind does with kProbe, gives the same connectors again.
    template <class T> T* Hang(int typeId, std::initializer_list<int> inputs, std::initializer_list<int> outputs,
                               CInst* from)
    {
        bench.Catalogue().Define(typeId, inputs, outputs);
        T* component = bench.Make<T>(typeId);
        Link(from ? from : panel, 0, component, 0);
        return component;
    }
    void Source(CInst* to, int input, float number)
    {
        auto* source = bench.Make<CTestValueSource>(kTestSource);
        source->number = number;
        Link(source, 0, to, input);
    }
    // An empty s leaves input 1 unlinked, which is a separate case from linking a 0.
    CInstViewScale* Scale(std::optional<float> s, CInst* from = nullptr)
    {
        auto* scale = Hang<CInstViewScale>(1109, {ctView, ctFloat}, {ctView}, from);
        if (s)
            Source(scale, 1, *s);
        return scale;
    }
    // The position is always linked, the width and height only when given: a missing one falls
    // back to the size of the view in front.
    CInstViewSection* Section(float x, float y, std::optional<float> w, std::optional<float> h, CInst* from = nullptr)
    {
        auto* section = Hang<CInstViewSection>(84, {ctView, ctFloat, ctFloat, ctFloat, ctFloat}, {ctView}, from);
        Source(section, 1, x);
        Source(section, 2, y);
        if (w)
            Source(section, 3, *w);
        if (h)
            Source(section, 4, *h);
        return section;
    }
    Probe* ProbeBehind(CInst* from) { return Hang<Probe>(kProbe, {ctView}, {ctView}, from); }
    // Asks through a newly hung area component. A null answer becomes a rectangle of -1s, so a
    // comparison fails instead of reading through null.
    RectF AreaBehind(CInst* from)
    {
        auto* area = Hang<CInstViewArea>(420, {ctView}, {ctArea}, from);
        const RectF* answer = area->GetOutputConnector(0)->R2L_GetArea(area->NextTriggerId());
        return answer ? *answer : RectF(-1, -1, -1, -1);
    }
    // Returns the event as it is after the whole chain has run, which lets a test see whether its
    // point was restored.
    CMouseEvent Click(float x, float y)
    {
        CMouseEvent event;
        event.x = x, event.y = y;
        panel->GetOutputConnector(0)->L2R_Mouse(panel->NextTriggerId(), &event);
        return event;
    }
    PanelHitInfo* Hover(float x, float y)
    {
        PointF point(x, y);
        return panel->GetOutputConnector(0)->L2R_GetMousePositionInfo(panel->NextTriggerId(), &point);
    }

    // Declared ahead of the bench, so it is constructed first and destroyed last.
    ScopedEngineSettings settings;
    EngineBench bench;
    ViewPanel* panel = nullptr;
};

class ViewTransformsTest : public GdiplusTest {};

TEST_F(ViewTransformsTest, SizeAndAreaOfTheViewTheyHangOn)
{
    ViewChain chain;
    // Only the size is taken over from the panel's (3, 1, 20, 8); the origin becomes (0, 0).
    ExpectRect(chain.AreaBehind(chain.panel), RectF(0, 0, 20, 8));
    auto* size = chain.Hang<CInstViewSize>(421, {ctView}, {ctFloat, ctFloat}, nullptr);
    EXPECT_EQ(size->GetOutputConnector(0)->R2L_GetFloat(1), 20.0f);
    EXPECT_EQ(size->GetOutputConnector(1)->R2L_GetFloat(2), 8.0f);

    chain.bench.Catalogue().Define(kTriggerLog, {ctTrigger, ctTrigger}, {});
    auto* log = chain.bench.Make<CTriggerLog>(kTriggerLog);
    Link(size, 0, log, 0);
    Link(size, 1, log, 1);
    // A change of the view area, sent down from the panel, makes the size component fire both
    // outputs; the log keeps the input numbers in order of arrival.
    chain.panel->GetOutputConnector(0)->L2R_ViewAreaChanged(chain.panel->NextTriggerId());
    EXPECT_EQ(log->inputs, std::vector<int>({0, 1})) << "width first";

    chain.bench.Catalogue().Define(9142, {ctView}, {ctFloat, ctFloat});
    // Made without Hang, so its view input stays unlinked.
    auto* alone = chain.bench.Make<CInstViewSize>(9142);
    EXPECT_EQ(alone->GetOutputConnector(0)->R2L_GetFloat(3), 0.0f) << "without a view";
}

TEST_F(ViewTransformsTest, AScaledSubViewMapsEverythingBySAndDrawsSTimesLarger)
{
    // The input and the factor expected from it: a missing or zero scale counts as 1, and a
    // negative one loses its sign.
    const struct {
        const char* what;
        std::optional<float> input;
        float s;
    } cases[] = {{"unlinked", std::nullopt, 1}, {"0", 0.0f, 1}, {"-2", -2.0f, 2}, {"2", 2.0f, 2}, {"0.5", 0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewChain chain;
        CInstViewScale* scale = chain.Scale(c.input);
        // Going away from the panel divides, coming back multiplies. With s = 2 the view is 10 x 4
        // squares, a click at (4, 6) arrives at (2, 3), and the repaint (1, 1, 2, 2) reaches the
        // panel as (2, 2, 4, 4).
        ExpectRect(chain.AreaBehind(scale), RectF(0, 0, 20 / c.s, 8 / c.s));
        Probe* probe = chain.ProbeBehind(scale);
        const CMouseEvent event = chain.Click(4, 6);
        ASSERT_EQ(probe->clicks.size(), 1u);
        EXPECT_NEAR(probe->clicks[0].X, 4 / c.s, 1e-4);
        EXPECT_NEAR(probe->clicks[0].Y, 6 / c.s, 1e-4);
        EXPECT_EQ(event.x, 4.0f) << "the event gets its point back";
        EXPECT_EQ(chain.Hover(4, 6), &probe->hit);
        EXPECT_NEAR(probe->hovers.at(0).X, 4 / c.s, 1e-4);
        probe->Repaint(RectF(1, 1, 2, 2));
        ASSERT_EQ(chain.panel->repaints.size(), 1u);
        ExpectRect(chain.panel->repaints[0], RectF(c.s, c.s, 2 * c.s, 2 * c.s));
    }

    ViewChain chain;
    PanelBuilder shapes(chain.bench, chain.bench.Top());
    // At zoom 8 and scale 2 a square is 16 pixels, so this one covers 16 up to 32; the probes at
    // 17 and 31 are just inside, the one at 33 just outside.
    shapes.FillRect(chain.Scale(2.0f), RectF(1, 1, 1, 1), kRed);
    Canvas canvas(48, 48);
    chain.panel->GetOutputConnector(0)->L2R_Draw(chain.panel->NextTriggerId(), &canvas.graphics, 8, 0, 0, nullptr);
    EXPECT_EQ(canvas.At(17, 17), kRed);
    EXPECT_EQ(canvas.At(31, 31), kRed);
    EXPECT_EQ(canvas.At(33, 20), kWhite);
}

TEST_F(ViewTransformsTest, ASectionMovesTheSubViewAndCutsHoverPointsToItsLinkedSize)
{
    ViewChain chain;
    // The width is linked and the height is not, so one section shows both the limit and the
    // fallback.
    CInstViewSection* section = chain.Section(4, 2, 6.0f, std::nullopt);
    Probe* probe = chain.ProbeBehind(section);
    EXPECT_EQ(chain.Hover(12, 3), nullptr) << "tested as (8, 1): right of the width 6";
    // The point is refused before it goes any further: the probe is not even asked.
    EXPECT_TRUE(probe->hovers.empty());
    // (3, 3) becomes (-1, 1), and a negative coordinate is outside as well.
    EXPECT_EQ(chain.Hover(3, 3), nullptr) << "left of the section";
    EXPECT_EQ(chain.Hover(5, 3), &probe->hit);
    EXPECT_EQ(probe->hovers.at(0).X, 1.0f);
    const CMouseEvent event = chain.Click(12, 3);
    ASSERT_EQ(probe->clicks.size(), 1u) << "mouse events have no bounds test";
    EXPECT_EQ(probe->clicks[0].X, 8.0f);
    EXPECT_EQ(probe->clicks[0].Y, 1.0f);
    EXPECT_EQ(event.x, 12.0f);

    probe->Repaint(RectF(1, 1, 10, 2));
    ASSERT_EQ(chain.panel->repaints.size(), 1u);
    // The origin moves by (4, 2) and the width 10 is limited to the linked 6; the height 2 stays.
    ExpectRect(chain.panel->repaints[0], RectF(5, 3, 6, 2));
    // Reads the panel's rectangle again from the section's input, after the calls above, to show
    // that the section has not written its own position or size into it.
    ExpectRect(*section->GetInputConnector(0)->R2L_GetViewArea(1), RectF(3, 1, 20, 8));
    auto* size = chain.Hang<CInstViewSize>(421, {ctView}, {ctFloat, ctFloat}, section);
    EXPECT_EQ(size->GetOutputConnector(0)->R2L_GetFloat(2), 6.0f) << "the linked width";
    EXPECT_EQ(size->GetOutputConnector(1)->R2L_GetFloat(3), 8.0f) << "the view's height";
}

TEST_F(ViewTransformsTest, AnUnsizedSectionShowsTheWholeViewShiftedAndDrawsThere)
{
    ViewChain chain;
    CInstViewSection* section = chain.Section(4, 2, std::nullopt, std::nullopt);
    ExpectRect(chain.AreaBehind(section), RectF(0, 0, 20, 8));
    PanelBuilder shapes(chain.bench, chain.bench.Top());
    shapes.FillRect(section, RectF(0, 0, 1, 1), kRed);
    Canvas canvas(64, 40);
    chain.panel->GetOutputConnector(0)->L2R_Draw(chain.panel->NextTriggerId(), &canvas.graphics, 8, 0, 0, nullptr);
    // The square moves by (4, 2) squares, to pixels 32 up to 40 across and 16 up to 24 down;
    // unshifted it would cover (4, 4).
    EXPECT_EQ(canvas.At(33, 17), kRed);
    EXPECT_EQ(canvas.At(39, 23), kRed);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
}

TEST_F(ViewTransformsTest, NestedPanelsAreCollectedWithTheirTransformsNearestFirst)
{
    ViewChain chain;
    CInstViewScale* scale = chain.Scale(2.0f);
    CInstViewSection* section = chain.Section(4, 2, std::nullopt, std::nullopt, scale);
    auto* nested = chain.bench.Make<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId);
    Link(section, 0, nested, 0);
    // The collecting call reaches the panel over both links, yet the list must hold it once.
    Link(section, 0, nested, 0); // reached twice by one call id

    GuiItemList items;
    chain.panel->GetOutputConnector(0)->L2R_GetGuiItems(chain.panel->NextTriggerId(), &items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].panel, nested);
    ASSERT_EQ(items[0].transforms.size(), 2u);
    // The casts give both sides the interface type the list stores.
    EXPECT_EQ(items[0].transforms[0], static_cast<IGuiItemTransform*>(section));
    EXPECT_EQ(items[0].transforms[1], static_cast<IGuiItemTransform*>(scale));

    // Going outwards, the section adds (4, 2) for (5, 3, 2, 3), then the scale doubles that to
    // (10, 6, 4, 6). In the other order the position would be (6, 4), so the check depends on
    // nearest first.
    const RectF behind(1, 1, 2, 3);
    RectF inFront = behind;
    // Input and result are the same rectangle, so a mapping has to work in place.
    for (IGuiItemTransform* t : items[0].transforms)
        t->MapToParent(&inFront, inFront);
    ExpectRect(inFront, RectF(10, 6, 4, 6));
    RectF back = inFront;
    // Coming back runs the list in reverse: halving gives (5, 3, 2, 3), then subtracting (4, 2)
    // gives the start again.
    for (auto t = items[0].transforms.rbegin(); t != items[0].transforms.rend(); ++t)
        (*t)->MapFromParent(&back, back);
    ExpectRect(back, behind);

    nested->SetVisible(false);
    // A new list, since the first still holds the panel from when it was visible; the call gets a
    // new id too.
    GuiItemList none;
    chain.panel->GetOutputConnector(0)->L2R_GetGuiItems(chain.panel->NextTriggerId(), &none);
    EXPECT_TRUE(none.empty()) << "a hidden panel";
}

} // namespace
