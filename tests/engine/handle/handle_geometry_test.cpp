// The handle's geometry, hit tests, mouse forwarding, module options, lifecycle steps
// and wireless partners, on components built in code.
#include "engine/handle/CInstHandle.h"
#include "engine/handle/LabelMeasurer.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/TextMeasuringGraphics.h"
#include "engine/synth/CSynth.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/wireless/WirelessSearch.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kSized = 940;     // resizable, 4 x 3 until sized
constexpr int kRecorder = 941;  // records the mouse events it hears
constexpr int kInvisible = 942; // an Invisible input over a Float one, and a third apart
constexpr int kPlain = 943;     // in: Float; out: Float
constexpr int kDrawn = 944;     // records how it is drawn
constexpr int kNamedPorts = 945; // in: Float; out: Float, named by the user


// Records the world offset and zoom it is drawn at, and changes the smoothing.
class CDrawRecorder : public CSizedInst {
public:
    using CSizedInst::CSizedInst;
    void DrawAtPosition(Gdiplus::Graphics* graphics, float zoom, int flags) override
    {
        Gdiplus::Matrix world;
        graphics->GetTransform(&world);
        // Keeps the translation part of the world matrix, which already includes the offset the
        // handle applied before drawing.
        offset = {world.OffsetX(), world.OffsetY()};
        drawnZoom = zoom;
        drawFlags = flags;
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    }
    // The starting values differ from what the drawing test expects, an offset of (-7, -16), zoom
    // 6 and flags 0, so a draw that never arrives cannot pass as a correct one.
    Gdiplus::PointF offset{-1, -1};
    float drawnZoom = 0;
    int drawFlags = -1;
};

// Keeps a copy of every event and answers through the event's claimed field, which is how a
// component reports back to the sender.
class CMouseRecorder : public CInst {
public:
    using CInst::CInst;
    void SchematicMouseEvent(CMouseEvent* event) override
    {
        // Stored by value, so the test can read the event after the forwarding call has returned.
        heard.push_back(*event);
        event->claimed = claims;
    }
    std::vector<CMouseEvent> heard;
    // Set by the test before sending; the handle's Send methods are expected to return this same
    // value.
    bool claims = true;
};

// A component whose connectors the user names.
class CNamedPortsInst : public CInst {
public:
    using CInst::CInst;
    bool HasEditableConnectors() override { return true; }
};

// Counts how often its connectors are arranged.
class CArrangeCounter : public CInstCustom {
public:
    using CInstCustom::CInstCustom;
    void ArrangeConnectors() override
    {
        ++arranged;
        CInstCustom::ArrangeConnectors();
    }
    int arranged = 0;
};

// A creation function for RegisterCreate, for classes whose constructor takes the type id, engine,
// parent and position. The position is narrowed to 16 bits, so coordinates must stay within -32768
// to 32767.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

class HandleGeometryTest : public ::testing::Test {
protected:
    // Runs before every test on a fresh fixture, so a type defined or changed by one test does not
    // reach the next.
    void SetUp() override
    {
        Gdiplus::StartGdiplusForProcess(); // the label measures its text
        bench.Catalogue().Define(kSized, {ctFloat}, {ctFloat});
        bench.Catalogue().Register<CSizedInst>(kSized);
        bench.Catalogue().Define(kDrawn, {}, {});
        bench.Catalogue().Register<CDrawRecorder>(kDrawn);
        bench.Catalogue().Define(kRecorder, {}, {});
        bench.Catalogue().Register<CMouseRecorder>(kRecorder);
        // Inputs 0 and 1 share one position, 2 units below the component's top, and input 2 lies 4
        // units further down. A point on the first pair therefore hits both, which the hit test
        // case needs.
        bench.Catalogue().Define(kInvisible, {{ctInvisible, "", 0, 2}, {ctFloat, "", 0, 2}, {ctFloat, "", 0, 6}}, {});
        // Fixed bounds of 4 x 4 units give the rectangle and position tests known numbers.
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        bench.Catalogue().Define(kNamedPorts, {ctFloat}, {ctFloat});
        bench.Catalogue().Register<CNamedPortsInst>(kNamedPorts);
        // The wireless output has a template input and no outputs, the wireless input the reverse:
        // what enters one by a link leaves the other without one.
        bench.Catalogue().Define(401, {ctTemplate}, {});
        bench.Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    }

    // Declared before the bench, so the settings are in force while the bench is built and are put
    // back only after it is destroyed.
    ScopedEngineSettings settings;
    ModuleBench bench;
};

// An empty handle has no component behind it, yet every query must return a harmless default: 8
// for the zoom, -1 for an index, an empty rectangle, string or handle, false for an unclaimed
// event.
TEST_F(HandleGeometryTest, AnEmptyHandleAnswersNeutrally)
{
    const CInstHandle empty;
    EXPECT_EQ(empty.GetModuleZoom(), 8.0f);
    EXPECT_TRUE(empty.IsEditablePanelModule());
    EXPECT_EQ(empty.HitTestConnectors({0, 0}, 8), -1);
    EXPECT_TRUE(empty.GetRect().IsEmptyArea());
    EXPECT_TRUE(empty.GetLabelRect(nullptr, 8).IsEmptyArea());
    EXPECT_TRUE(empty.GetName().IsEmpty());
    EXPECT_TRUE(empty.GetHelpText().IsEmpty());
    EXPECT_TRUE(empty.GetLastInputLink(0).IsEmpty());
    EXPECT_FALSE(empty.SendMouseLDown({1, 1}, 8));
    EXPECT_FALSE(empty.HitTestResizeHandle({0, 0}, 8));
    EXPECT_EQ(empty.PanelHitTest({0, 0}, 8), nullptr);
    EXPECT_TRUE(empty.GetNextWirelessPartner(empty).IsEmpty());
    EXPECT_TRUE(empty.CloneInto(CInstHandle(bench.Top())).IsEmpty());
    // Given a recognisable value beforehand, so the check below can tell an untouched result from
    // one that was set to 0.
    int count = 5;
    bool isInput = true;
    EXPECT_EQ(empty.FindWirelessPartner(empty, count, isInput), -1);
    EXPECT_EQ(count, 5); // left alone
    empty.TakeOut();     // nothing happens
    empty.Rename("x");
}

// The component stands at (10, 5) and measures 4 x 4 units, so at zoom 2.5 its left edge is 10 *
// 2.5 = 25 and its width 4 * 2.5 = 10.
TEST_F(HandleGeometryTest, RectanglesAreWholeGridUnitsScaledByTheZoom)
{
    const CInstHandle plain(bench.Create(kPlain, nullptr, 10, 5));
    const Gdiplus::Rect r = plain.GetRect();
    EXPECT_EQ(r.X, 10);
    EXPECT_EQ(r.Y, 5);
    EXPECT_EQ(r.Width, 4);
    EXPECT_EQ(r.Height, 4);
    const Gdiplus::RectF scaled = plain.GetScaledRect(2.5f);
    EXPECT_FLOAT_EQ(scaled.X, 25);
    EXPECT_FLOAT_EQ(scaled.Width, 10);
    EXPECT_FLOAT_EQ(plain.GetBodyRect(2.5f).Width, 10); // no module, no frame
    // Positions are compared between zoom 2 and zoom 1 rather than with fixed numbers, which shows
    // they grow in proportion to the zoom wherever the connector lies.
    const Gdiplus::PointF input = plain.GetConnectorPosition(0, 2);
    const Gdiplus::PointF atOne = plain.GetConnectorPosition(0, 1);
    EXPECT_FLOAT_EQ(input.X, 2 * atOne.X);
    EXPECT_FLOAT_EQ(input.Y, 2 * atOne.Y);
    EXPECT_EQ(plain.GetConnectorPosition(2, 2).X, 0); // names nothing
    EXPECT_TRUE(plain.GetConnectorHitRect(-1, 2).IsEmptyArea());
    // A hit rectangle is two units wide, so 4 at zoom 2, and reaches one unit to either side of
    // the connector.
    EXPECT_FLOAT_EQ(plain.GetConnectorHitRect(0, 2).Width, 4);
    // A module insets its panel, by 6 at zoom 3; a component that is no module has no inset.
    EXPECT_EQ(CInstHandle(bench.MakeModule()).GetPanelInset(3).X, 6);
    EXPECT_EQ(plain.GetPanelInset(3).X, 0);
}

// The search stops at the first connector whose rectangle contains the point. If that one is
// Invisible the answer is -1, even when a visible connector lies under the same point.
TEST_F(HandleGeometryTest, AHitOnAnInvisibleConnectorEndsTheSearch)
{
    // At (10, 10) the inputs lie at (10, 12), (10, 12) and (10, 16). Input 2's hit rectangle runs
    // from (9, 15) up to, but not including, (11, 17).
    const CInstHandle handle(bench.Create(kInvisible, nullptr, 10, 10));
    const float zoom = 4;
    struct Case {
        Gdiplus::PointF grid;
        int expected;
    };
    const Case cases[] = {
        {{10, 12}, -1},     // on the Invisible input, which also covers input 1
        {{10, 16}, 2},      // only input 2
        {{9, 15}, 2},       // its hit rectangle's top-left corner is inside
        {{11, 17}, -1},     // its right and bottom edges are not
        {{30, 30}, -1},     // nothing there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid.X << "," << c.grid.Y);
        // The handle expects view coordinates, so grid points are scaled first: (9, 15) becomes
        // (36, 60) at zoom 4.
        const Gdiplus::PointF view(c.grid.X * zoom, c.grid.Y * zoom);
        EXPECT_EQ(handle.HitTestConnectors(view, zoom), c.expected);
        // The pointer form must agree with the index form: it returns a connector exactly when the
        // index is not -1.
        EXPECT_EQ(handle.GetConnectorAt(view, zoom) != nullptr, c.expected >= 0);
    }
}

// Zooms below 1, negative ones included, are stored as 1 and larger ones are kept as they are.
TEST_F(HandleGeometryTest, ModuleZoomIsAtLeastOne)
{
    const CInstHandle module(bench.MakeModule());
    const CInstHandle plain(bench.Create(kPlain));
    const std::pair<float, float> cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {-3.0f, 1.0f}, {1.5f, 1.5f}, {12.0f, 12.0f}};
    for (auto [asked, stored] : cases) {
        SCOPED_TRACE(asked);
        module.SetModuleZoom(asked);
        EXPECT_EQ(module.GetModuleZoom(), stored);
        // A component that is no module ignores the call and keeps answering the neutral 8.
        plain.SetModuleZoom(asked);
        EXPECT_EQ(plain.GetModuleZoom(), 8.0f);
    }
    module.SetModuleOrigin({16, 24});
    EXPECT_EQ(module.GetModuleOrigin().X, 16);
    EXPECT_EQ(plain.GetModuleOrigin().Y, 0);
}

// The new size is rounded to whole units and then held at 2 or more, for width and height
// separately.
TEST_F(HandleGeometryTest, SizesRoundAndStayAtLeastTwo)
{
    auto* sized = bench.Create<CSizedInst>(kSized);
    const CInstHandle handle(sized);
    struct Case {
        float dx, dy;
        float width, height;
    };
    // Starting from 4 x 3: 4 + 1.6 = 5.6 gives 6, 4 + 0.5 = 4.5 rounds up to 5, 4 - 2.5 = 1.5
    // gives 2, and 4 - 10 = -6 is raised to 2.
    const Case byCases[] = {{-10, 0.4f, 2, 3}, {1.6f, -0.4f, 6, 3}, {0.5f, 2.5f, 5, 6}, {-2.5f, -1.0f, 2, 2}};
    for (const Case& c : byCases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // ResizeBy works from the current size, so the size is put back before each case;
        // otherwise the changes would add up.
        sized->width = 4;
        sized->height = 3;
        handle.ResizeBy(c.dx, c.dy);
        EXPECT_EQ(sized->width, c.width);
        EXPECT_EQ(sized->height, c.height);
    }
    const std::pair<int, int> sizeCases[] = {{2, 2}, {1, 2}, {-4, 2}, {7, 7}};
    for (auto [asked, set] : sizeCases) {
        SCOPED_TRACE(asked);
        Gdiplus::Rect size(0, 0, asked, 5);
        handle.Resize(size);
        // Resize also corrects the caller's rectangle: a width of 1 or -4 comes back as 2, the
        // width the component really took.
        EXPECT_EQ(size.Width, set);
        EXPECT_EQ(sized->width, float(set));
        EXPECT_EQ(sized->height, 5);
    }
}

TEST_F(HandleGeometryTest, ResizeHandleAndPropertiesButtonAreasAreHalfOpen)
{
    const CInstHandle sized(bench.Create(kSized, nullptr, 2, 3)); // 4 x 3 at (2, 3)
    const CInstHandle plain(bench.Create(kPlain, nullptr, 2, 3));
    const float z = 10; // scaled: x 20 .. 60, y 30 .. 60
    // The resize area at this zoom starts at 50 on both axes, one unit inside the corner at (60,
    // 60), and ends just before 61. So 60.9 is a hit while 61 and 49.9 are not.
    const std::pair<Gdiplus::PointF, bool> cases[] = {
        {{50, 50}, true}, {{60.9f, 60.9f}, true}, {{61, 55}, false}, {{49.9f, 55}, false}, {{55, 49.9f}, false},
    };
    for (auto [point, hit] : cases) {
        SCOPED_TRACE(testing::Message() << point.X << "," << point.Y);
        EXPECT_EQ(sized.HitTestResizeHandle(point, z), hit);
        // The same points on a component of fixed size must miss, since it offers no resize area
        // at all.
        EXPECT_FALSE(plain.HitTestResizeHandle(point, z)); // not resizable
        EXPECT_FALSE(sized.HitTestPropertiesButton(point, z)); // no module
    }
}

// View coordinates are divided by the zoom and nothing else: (40, 20) at zoom 4 arrives as (10,
// 5). Had the component's position (3, 3) been subtracted, it would arrive as (7, 2).
TEST_F(HandleGeometryTest, MouseEventsReachTheComponentDividedByTheZoom)
{
    auto* recorder = bench.Create<CMouseRecorder>(kRecorder, nullptr, 3, 3);
    const CInstHandle handle(recorder);
    const Gdiplus::PointF p(40, 20);
    const std::vector<CString> files{"a.wav", "b.wav"};
    using Send = bool (*)(const CInstHandle&, const Gdiplus::PointF&);
    // One row for each sending method, with the kind it must put in the event. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        int kind;
        Send send;
        float wheel;
        size_t files;
    };
    const Case cases[] = {
        {0, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseLDown(q, 4); }, 0, 0},
        {1, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseLUp(q, 4); }, 0, 0},
        {2, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseLUpCaptured(q, 4); }, 0, 0},
        {3, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseMove(q, 4); }, 0, 0},
        {4, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseMoveCaptured(q, 4); }, 0, 0},
        {5, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseRDown(q, 4); }, 0, 0},
        {6, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseRUp(q, 4); }, 0, 0},
        {7, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseLDouble(q, 4); }, 0, 0},
        {8, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseRDouble(q, 4); }, 0, 0},
        {9, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseWheel(2, q, 4); }, 2, 0},
        {10, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendMouseWheelCaptured(-1, q, 4); }, -1, 0},
        {11, [](const CInstHandle& h, const Gdiplus::PointF& q) {
             return h.SendDragOver({"a.wav", "b.wav"}, q, 4);
         }, 0, 2},
        {12, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendDragLeave({}, q, 4); }, 0, 0},
        {13, [](const CInstHandle& h, const Gdiplus::PointF& q) { return h.SendDrop({"a.wav"}, q, 4); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        recorder->heard.clear();
        // Even kinds are claimed and odd ones refused, so both answers are seen to travel back
        // through the handle.
        recorder->claims = c.kind % 2 == 0;
        EXPECT_EQ(c.send(handle, p), recorder->claims);
        // Exactly one event must arrive per call. This has to stop the test on failure, because
        // the next line reads the first element.
        ASSERT_EQ(recorder->heard.size(), 1u);
        const CMouseEvent& e = recorder->heard[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_FLOAT_EQ(e.x, 10); // not made relative to the component
        EXPECT_FLOAT_EQ(e.y, 5);
        EXPECT_FLOAT_EQ(e.zoom, 4);
        EXPECT_FLOAT_EQ(e.wheel, c.wheel);
        EXPECT_EQ(e.files.size(), c.files);
    }
}

// A name wider than the panel widens the label equally to both sides. The test repeats the
// measurement with its own font and checks the resulting rectangle against it.
TEST_F(HandleGeometryTest, TheLabelOfAWideNamedModuleStandsCentredOverIt)
{
    CInstCustom* module = bench.Make<CInstCustom>(1, nullptr, 10, 4);
    const CString name("A module name far wider than its panel");
    module->SetName(name);
    const float zoom = 8;
    TextMeasuringGraphics measuring;
    // Must match the label's own font, 1.1 units high and so 8.8 pixels at zoom 8; any other size
    // gives different widths and the comparisons below fail.
    const Gdiplus::Font font(CString("Arial"), 1.1f * zoom, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::RectF measured, dummy;
    measuring.Graphics().MeasureString(name, &font, Gdiplus::RectF(0, 0, 1000, 1000), nullptr, &measured);
    // The label's vertical place and height come from this fixed word, not from the name, so they
    // stay the same for an empty name.
    measuring.Graphics().MeasureString(CString("Dummy"), &font, Gdiplus::RectF(0, 0, 1000, 1000), nullptr, &dummy);
    const float panel = float(module->GetPanelWidth()) * zoom;
    // Guards the premise: with a name narrower than the panel, the centring formula below would
    // not be what is tested.
    ASSERT_GT(measured.Width, panel);

    const Gdiplus::RectF label = CInstHandle(module).GetLabelRect(nullptr, zoom);
    // Half of the excess width goes to the left. If the text were 40 pixels wider than the panel,
    // the label would start at 9 * 8 - 20 = 52.
    EXPECT_FLOAT_EQ(label.X, 9 * zoom - 0.5f * (measured.Width - panel));
    // The extra 0.6 of the text height is added to the width after centring, so it does not shift
    // the left edge.
    EXPECT_FLOAT_EQ(label.Width, measured.Width + 0.6f * measured.Height);
    EXPECT_FLOAT_EQ(label.Y, 2.5f * zoom - 0.3f * dummy.Height);
    EXPECT_FLOAT_EQ(label.Height, 1.4f * dummy.Height);

    // The label's hit test is half-open; a point above the name is on it.
    const Gdiplus::PointF onLabel(label.X + 1, label.Y + 1);
    EXPECT_TRUE(CInstHandle(module).IsPointOnLabel(nullptr, onLabel, zoom));
    // The point exactly on the right edge already lies outside.
    EXPECT_FALSE(CInstHandle(module).IsPointOnLabel(nullptr, {label.X + label.Width, label.Y + 1}, zoom));

    // Unnamed: the component's own width less two zoom, not shifted.
    module->SetName(CString());
    const Gdiplus::RectF bare = CInstHandle(module).GetLabelRect(nullptr, zoom);
    EXPECT_FLOAT_EQ(bare.X, 9 * zoom);
    EXPECT_FLOAT_EQ(bare.Width, CInstHandle(module).GetScaledRect(zoom).Width - 2 * zoom);
}

// A measurer is built for one zoom and can be passed to many label queries. Its answers must equal
// those of the form that takes a graphics and a zoom.
TEST_F(HandleGeometryTest, OneMeasurerAnswersAsEachLoneLabelAtItsZoom)
{
    CInstCustom* module = bench.Make<CInstCustom>(1, nullptr, 10, 4);
    CInst* plain = bench.Create(kPlain, nullptr, 30, 20);
    struct Case {
        CInst* component;
        const char* name;
        float zoom;
    };
    // Covers modules and plain components, with and without a name, at several zooms, since name,
    // panel and zoom all enter the label's rectangle.
    const Case cases[] = {
        {module, "A module name far wider than its panel", 8},
        {module, "", 8},
        {plain, "Gain", 5},
        {plain, "", 12},
        {plain, "A plain component with a long name", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.zoom);
        c.component->SetName(CString(c.name));
        const CInstHandle h(c.component);
        // A new measurer for each case, because the zoom is fixed when it is built and the calls
        // taking it have no zoom argument.
        LabelMeasurer measurer(c.zoom);
        const Gdiplus::RectF lone = h.GetLabelRect(nullptr, c.zoom);
        const Gdiplus::RectF shared = h.GetLabelRect(measurer);
        EXPECT_FLOAT_EQ(shared.X, lone.X);
        EXPECT_FLOAT_EQ(shared.Y, lone.Y);
        EXPECT_FLOAT_EQ(shared.Width, lone.Width);
        EXPECT_FLOAT_EQ(shared.Height, lone.Height);
        // Half-open both ways, whichever form asks.
        const float x = lone.X + lone.Width / 2;
        const struct {
            Gdiplus::PointF at;
            bool on;
        } points[] = {
            {{x, lone.Y}, true},
            {{x, lone.Y - 0.01f}, false},
            {{x, lone.Y + lone.Height}, false},
            {{lone.X, lone.Y + 1}, true},
            {{lone.X + lone.Width, lone.Y + 1}, false},
        };
        // The top and left edges belong to the label, the bottom and right ones do not; 0.01 above
        // the top is already a miss.
        for (const auto& p : points) {
            EXPECT_EQ(h.IsPointOnLabel(measurer, p.at), p.on) << p.at.X << ", " << p.at.Y;
            EXPECT_EQ(h.IsPointOnLabel(nullptr, p.at, c.zoom), p.on) << p.at.X << ", " << p.at.Y;
        }
    }
    LabelMeasurer measurer(8);
    EXPECT_FALSE(CInstHandle().IsPointOnLabel(measurer, {0, 0})) << "the empty handle";
}

// A wireless output and its inputs form a ring: the output, then the inputs in stored order, then
// the output again. Any member can ask for its neighbour in either direction.
TEST_F(HandleGeometryTest, PartnersCycleInStoredOrder)
{
    ScopedRunMode mode(kRunModeEditor);
    auto* output = bench.Create<CInstWirelessOut>(401);
    output->SetName("Bus");
    // The inputs sit in two separate modules, so the partners are matched by name and not by being
    // side by side.
    auto* a = bench.Create<CInstWirelessIn>(402, bench.MakeModule());
    auto* b = bench.Create<CInstWirelessIn>(402, bench.MakeModule());
    a->SetName("Bus");
    b->SetName("Bus");
    // Relinking comes after all three components are named, because the name is what pairs them.
    output->Relink();
    std::vector<CInstWirelessIn*> targets;
    output->AppendTargets(targets);
    // The expected neighbours below rest on this order, so the test stops here if it differs.
    ASSERT_EQ(targets, (std::vector<CInstWirelessIn*>{a, b}));

    const CInstHandle out(output), ha(a), hb(b), unrelated(bench.Create(kPlain));
    struct Case {
        CInstHandle from, next, prev;
    };
    // With the ring out, a, b: after b comes the output, and before the output comes b. A
    // component outside the ring gets an empty handle.
    const Case cases[] = {{out, ha, hb}, {ha, hb, out}, {hb, out, ha}, {unrelated, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.GetTypeId());
        EXPECT_EQ(out.GetNextWirelessPartner(c.from), c.next);
        EXPECT_EQ(out.GetPrevWirelessPartner(c.from), c.prev);
    }
    int count = 0;
    bool isInput = true;
    // The result is the partner's place counted from 1, so b, the second input, gives 2. The flag
    // describes the handle that is asked, not the argument: false for the output here, true for
    // the input below.
    EXPECT_EQ(out.FindWirelessPartner(hb, count, isInput), 2);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(isInput);
    EXPECT_EQ(ha.FindWirelessPartner(out, count, isInput), 1);
    EXPECT_TRUE(isInput);
    EXPECT_EQ(unrelated.FindWirelessPartner(out, count, isInput), -1);

    // Without partners the cycle is the component alone.
    auto* lone = bench.Create<CInstWirelessOut>(401);
    lone->SetName("Nobody");
    lone->Relink();
    EXPECT_EQ(CInstHandle(lone).GetNextWirelessPartner(CInstHandle(lone)), CInstHandle(lone));
    EXPECT_EQ(CInstHandle(lone).GetPrevWirelessPartner(CInstHandle(lone)), CInstHandle(lone));
    // A component that is not wireless has no ring, not even one consisting of itself.
    EXPECT_TRUE(unrelated.GetNextWirelessPartner(unrelated).IsEmpty());
}

TEST_F(HandleGeometryTest, ARenamedWirelessInputIsFoundAgainByItsNewName)
{
    ScopedRunMode mode(kRunModeEditor);
    auto* output = bench.Create<CInstWirelessOut>(401);
    output->SetName("Bus");
    auto* input = bench.Create<CInstWirelessIn>(402, bench.MakeModule());
    input->SetName("Bus");
    output->Relink();
    const CInstHandle out(output), in(input);
    ASSERT_EQ(out.GetNextWirelessPartner(out), in);

    in.Rename("Other");
    // Called after the rename and given the former name, so that the output which held the input
    // under that name is updated too.
    in.RelinkWirelessWithName("Bus");
    EXPECT_EQ(out.GetNextWirelessPartner(out), out); // no partner left
    in.Rename("Bus");
    in.RelinkWirelessWithName("Other");
    EXPECT_EQ(out.GetNextWirelessPartner(out), in);
}

// Both answers follow HasEditableConnectors; being a module is not enough to get either.
TEST_F(HandleGeometryTest, ComponentsWithUserNamedConnectorsDrawBeyondTheirBoxAndShowTheLabels)
{
    struct Case {
        const char* what;
        CInstHandle handle;
        bool named;
    };
    const Case cases[] = {
        {"empty", CInstHandle(), false},
        {"plain", CInstHandle(bench.Create(kPlain)), false},
        {"module", CInstHandle(bench.MakeModule()), false},
        {"named connectors", CInstHandle(bench.Create(kNamedPorts)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.handle.HasCustomDraw(), c.named);
        EXPECT_EQ(c.handle.ShowsConnectorLabels(), c.named);
    }
}

TEST_F(HandleGeometryTest, APanelChangeLaysOutAModulesPanelAndRepaintsWhatIsShown)
{
    // Repaints are recorded for what lies in the viewed module, so the top module is made the
    // viewed one and the inner module stays out of view.
    bench.Synth().SetViewedModule(bench.Top());
    CInstCustom* inner = bench.MakeModule();
    auto* withPanel = bench.Make<CArrangeCounter>(1, nullptr, 10, 4);
    // This component gives the module a panel; the other counter has none, so a panel change must
    // not arrange its connectors.
    bench.Create(1191, withPanel);
    auto* bare = bench.Make<CArrangeCounter>(1, nullptr, 30, 4);
    CInst* shown = bench.Create(kPlain);
    CInst* hidden = bench.Create(kPlain, inner);
    struct Case {
        const char* what;
        CInst* component;
        int arranged; // connector arrangements the change adds
        bool repainted;
    };
    const Case cases[] = {
        {"a module with a panel", withPanel, 1, true},
        {"a module without one", bare, 0, true},
        {"a component of the shown module", shown, 0, true},
        {"a component of another module", hidden, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* counter = dynamic_cast<CArrangeCounter*>(c.component);
        // Connectors may already have been arranged during set-up, so the difference is checked
        // and not the total. Components that are not counters count as 0.
        const int before = counter ? counter->arranged : 0;
        CInstHandle(c.component).NotifyPanelChanged();
        EXPECT_EQ((counter ? counter->arranged : 0) - before, c.arranged);
        // The pending repaints are never cleared between cases; this works because each case uses
        // a different component.
        EXPECT_EQ(bench.Synth().GetPendingRepaints().count(c.component), c.repainted ? 1u : 0u);
    }
    CInstHandle().NotifyPanelChanged(); // the empty handle: nothing
}

TEST_F(HandleGeometryTest, APanelLockedModuleIsNotEditable)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle handle(module);
    // The lock is set before there is a panel. It has no effect yet but is remembered, and takes
    // hold once a component with a panel is added below.
    handle.TogglePanelLock();
    EXPECT_TRUE(handle.IsEditablePanelModule()); // no panel shown
    bench.Create(1191, module);
    ASSERT_TRUE(handle.HasCurrentPanelGui());
    EXPECT_FALSE(handle.IsEditablePanelModule());
    handle.TogglePanelLock();
    EXPECT_TRUE(handle.IsEditablePanelModule());
    EXPECT_EQ(handle.GetModuleEditFlag(), 1); // permitted from creation
    EXPECT_EQ(CInstHandle(bench.Create(kPlain)).GetModuleEditFlag(), 0);
}

// Without edit permission a toggle does nothing and a prefab that is on is reported as not shown,
// while the module's own setting stays as it was.
TEST_F(HandleGeometryTest, PrefabsToggleOnlyWithEditPermission)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle handle(module);
    ASSERT_TRUE(handle.CanToggleGuiPrefab());
    EXPECT_FALSE(handle.IsGuiPrefabShown());
    handle.ToggleGuiPrefab();
    EXPECT_TRUE(module->IsGuiPrefabOn());
    EXPECT_TRUE(handle.IsGuiPrefabShown());

    module->SetEditPermission(0);
    EXPECT_FALSE(handle.CanToggleGuiPrefab());
    EXPECT_FALSE(handle.IsGuiPrefabShown()); // on, but not the editor's to show
    // Ignored, so the prefab is still on afterwards; once permission returns, the next toggle
    // therefore switches it off.
    handle.ToggleGuiPrefab();
    EXPECT_TRUE(module->IsGuiPrefabOn());
    handle.TogglePropertiesPrefab();
    EXPECT_FALSE(module->IsPropertiesPrefabOn());

    module->SetEditPermission(1);
    handle.ToggleGuiPrefab();
    EXPECT_FALSE(module->IsGuiPrefabOn());
    handle.TogglePropertiesPrefab();
    EXPECT_TRUE(handle.IsPropertiesPrefabShown());
    EXPECT_FALSE(CInstHandle(bench.Create(kPlain)).CanToggleGuiPrefab());
}

// Taking out removes the component from its module's list but leaves the handle usable, and the
// component remembers its place. With three components, the middle one returns to index 1 and not
// to the end.
TEST_F(HandleGeometryTest, TakeOutAndPutBackKeepTheComponentsPlace)
{
    CInstCustom* module = bench.MakeModule();
    bench.Create(kPlain, module);
    CInst* middle = bench.Create(kPlain, module);
    bench.Create(kPlain, module);
    const CInstHandle handle(middle);
    handle.TakeOut();
    EXPECT_FALSE(middle->IsInModule());
    EXPECT_EQ(module->GetContents().GetComponents().size(), 2u);
    handle.PutBack();
    EXPECT_TRUE(middle->IsInModule());
    EXPECT_EQ(module->GetContents().GetComponents()[1], middle);

    int components = -1, links = -1;
    // The count goes down into inner modules but leaves out the module it is asked of.
    CInstHandle(bench.Top()).CountContents(components, links);
    EXPECT_EQ(components, 4); // the module and its three
    EXPECT_EQ(links, 0);
    Connect(module->GetContents().GetComponents()[0], 0, middle, 0);
    CInstHandle(bench.Top()).CountContents(components, links);
    EXPECT_EQ(links, 1);

    const CInstHandle copy = handle.Duplicate();
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_EQ(copy.GetParent(), CInstHandle(module));
    EXPECT_EQ(copy.GetTypeId(), kPlain);
    // The target must be a module; any other component yields an empty handle instead of a copy.
    EXPECT_TRUE(handle.CloneInto(CInstHandle(middle)).IsEmpty()); // no module
}

// The batch calls must leave the same list order and the same stored indexes as single calls in
// the given order. Two identical worlds are worked on side by side and compared after each half.
TEST_F(HandleGeometryTest, TakingOutAndPuttingBackAtOnceLeaveWhatOneByOneLeaves)
{
    // Seven components in a module and one in another; the picks name them by place, 7 the
    // other module's.
    struct World {
        // Keeps creation order and is not changed by taking out, so a place here names the same
        // component in both worlds although their pointers differ.
        std::vector<CInst*> all;
        CInstCustom* module = nullptr;
        CInstCustom* other = nullptr;
        std::vector<CInstHandle> Handles(const std::vector<int>& picks) const
        {
            std::vector<CInstHandle> handles;
            for (int p : picks)
                handles.emplace_back(all[size_t(p)]);
            return handles;
        }
        // The places of the module's list, then every component's stored index.
        std::vector<int> State() const
        {
            std::vector<int> state;
            for (CInst* c : module->GetContents().GetComponents())
                state.push_back(int(std::find(all.begin(), all.end(), c) - all.begin()));
            // No place is negative, so -1 cleanly separates the list from the indexes, whatever
            // the list's length.
            state.push_back(-1);
            for (CInst* c : all)
                state.push_back(c->GetIndex());
            return state;
        }
    };
    const auto make = [this] {
        World w;
        w.module = bench.MakeModule();
        w.other = bench.MakeModule();
        for (int i = 0; i < 7; ++i)
            w.all.push_back(bench.Create(kPlain, w.module, 2 * i, 0));
        // An extra component comes first in the other module, so pick 7 has index 1 there and a
        // wrong reset to 0 would show.
        bench.Create(kPlain, w.other);
        w.all.push_back(bench.Create(kPlain, w.other));
        return w;
    };
    struct Case {
        const char* what;
        std::vector<int> out, back;
    };
    // Each back list is the out list reversed, with a repeated pick given once. For {2, 4, 2} the
    // module holds 0, 1, 3, 5, 6 after taking out, and the second 2 changes nothing.
    const Case cases[] = {
        {"mixed order", {5, 1, 6, 0, 3}, {3, 0, 6, 1, 5}},
        {"a component named twice", {2, 4, 2}, {4, 2}},
        {"another module's between", {4, 7, 1, 5}, {5, 1, 7, 4}},
        {"all, last first", {6, 5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const World single = make(), batch = make();
        for (const CInstHandle& h : single.Handles(c.out))
            h.TakeOut();
        CInstHandle::TakeOutAll(batch.Handles(c.out));
        EXPECT_EQ(batch.State(), single.State());
        for (const CInstHandle& h : single.Handles(c.back))
            h.PutBack();
        CInstHandle::PutBackAll(batch.Handles(c.back));
        EXPECT_EQ(batch.State(), single.State());
    }

    // One still in place, or named twice, is not listed a second time.
    const World w = make();
    CInstHandle::TakeOutAll(w.Handles({1, 3}));
    // At this point the module holds 0, 2, 4, 5, 6. Pick 5 is still in place and 3 comes twice,
    // yet the list must end with each of the seven once.
    CInstHandle::PutBackAll(w.Handles({3, 5, 1, 3}));
    // Seven places in order, the separator, then eight stored indexes; the last 1 belongs to the
    // component in the other module.
    EXPECT_EQ(w.State(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1, 0, 1, 2, 3, 4, 5, 6, 1}));
    CInstHandle::TakeOutAll({CInstHandle(), CInstHandle(bench.Top())}); // nothing happens
    CInstHandle::PutBackAll({});
}

TEST_F(HandleGeometryTest, DrawingInTheWindowMovesTheWorldByTheOffsetAndBack)
{
    auto* drawn = bench.Create<CDrawRecorder>(kDrawn);
    Gdiplus::Bitmap bitmap(32, 32, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Starts from a translation other than zero, so resetting the matrix afterwards instead of
    // restoring it would be noticed.
    graphics.TranslateTransform(3, 4);
    CInstHandle(drawn).DrawInWindow(&graphics, 6, Gdiplus::PointF(10, 20));
    // The offset is subtracted as it is, not multiplied by the zoom: 3 - 10 = -7, where scaling by
    // 6 would give -57.
    EXPECT_FLOAT_EQ(drawn->offset.X, 3 - 10);
    EXPECT_FLOAT_EQ(drawn->offset.Y, 4 - 20);
    EXPECT_EQ(drawn->drawnZoom, 6);
    EXPECT_EQ(drawn->drawFlags, 0);
    Gdiplus::Matrix after;
    graphics.GetTransform(&after);
    EXPECT_FLOAT_EQ(after.OffsetX(), 3);
    EXPECT_FLOAT_EQ(after.OffsetY(), 4);
    // The recorder switched smoothing off while drawing, so this holds only if the handle restores
    // the mode as well as the matrix.
    EXPECT_EQ(graphics.GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias);
    CInstHandle().DrawInWindow(&graphics, 6, {0, 0}); // nothing to draw
}

// Sees the engine's flags while it is deleted or attached.
class CFlagWatcher : public CInst {
public:
    using CInst::CInst;
    ~CFlagWatcher() override
    {
        // The result goes out through a pointer because the watcher itself is gone when the test
        // looks at it.
        if (loadingWhenDeleted)
            *loadingWhenDeleted = GetSynth()->IsLoading();
    }
    void OnAttach() override { compileSuspendedWhenAttached = GetSynth()->IsCompileSuspended(); }
    // Null unless the test asks for the report, so a watcher deleted at any other time writes
    // nothing. The bool it points to must outlive the watcher.
    bool* loadingWhenDeleted = nullptr;
    bool compileSuspendedWhenAttached = false;
};

// Each flag must be up during the operation, as seen from inside the component, and down again
// once the call returns.
TEST_F(HandleGeometryTest, DeletingAndReattachingRaiseTheEnginesFlagsForTheirLength)
{
    bench.Catalogue().Define(945, {}, {});
    bench.Catalogue().Register<CFlagWatcher>(945);
    auto* watcher = bench.Create<CFlagWatcher>(945);
    CInstHandle(watcher).ReattachWithoutRecompile();
    EXPECT_TRUE(watcher->compileSuspendedWhenAttached);
    EXPECT_FALSE(bench.Synth().IsCompileSuspended());

    const CInstHandle handle(watcher);
    // The component is taken out of its module before it is deleted. After DeleteComponent neither
    // the watcher pointer nor the handle may be used.
    handle.TakeOut();
    bool loading = false;
    watcher->loadingWhenDeleted = &loading;
    handle.DeleteComponent();
    EXPECT_TRUE(loading);
    EXPECT_FALSE(bench.Synth().IsLoading());
}

TEST_F(HandleGeometryTest, OnlyAudioAndMidiPortsMakeAnAudioModule)
{
    struct Case {
        std::vector<int> inputs, outputs;
        bool audio;
    };
    // The rows that fail lack outputs, lack inputs, or have one Float among otherwise fitting
    // connectors; a single foreign type is enough to refuse the module.
    const Case cases[] = {
        {{ctMidi}, {ctMono, ctStream}, true},
        {{ctMono}, {ctMono}, true},
        {{ctMidi}, {}, false},
        {{}, {ctMono}, false},
        {{ctMidi, ctFloat}, {ctMono}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audio);
        CInstCustom* module = bench.MakeModule();
        // A port inside the module faces inwards: the module's input is seen there as an output,
        // hence SetOutputType for the inputs and SetInputType for the outputs.
        for (int type : c.inputs)
            bench.In(module, 138)->SetOutputType(0, type);
        for (int type : c.outputs)
            bench.Out(module, 139)->SetInputType(0, type);
        // Arranging comes first, because the calls below address the module's own connectors by
        // index and these follow from the ports just added.
        module->ArrangeConnectors();
        for (size_t i = 0; i < c.inputs.size(); ++i)
            module->SetInputType(int(i), c.inputs[i]);
        for (size_t j = 0; j < c.outputs.size(); ++j)
            module->SetOutputType(int(j), c.outputs[j]);
        EXPECT_EQ(CInstHandle(module).HasOnlyAudioAndMidiConnectors(), c.audio);
    }
    EXPECT_FALSE(CInstHandle(bench.Create(kPlain)).HasOnlyAudioAndMidiConnectors());
}

// The smaller x goes first whatever the y, so (1, 9) precedes (2, 0); y decides only between equal
// x. A handle is not less than itself, as std::sort requires of its comparison.
TEST_F(HandleGeometryTest, HandlesSortByXThenY)
{
    const CInstHandle a(bench.Create(kPlain, nullptr, 1, 9)), b(bench.Create(kPlain, nullptr, 2, 0)),
        c(bench.Create(kPlain, nullptr, 2, 5));
    EXPECT_TRUE(CInstHandle::LessByPosition(a, b));
    EXPECT_TRUE(CInstHandle::LessByPosition(b, c));
    EXPECT_FALSE(CInstHandle::LessByPosition(c, b));
    EXPECT_FALSE(CInstHandle::LessByPosition(b, b));
}

} // namespace
