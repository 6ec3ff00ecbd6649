// What a module's contents draw in which run mode and order, how links are styled and
// kept clear of their ends, and the parts of a module's own drawing that its state
// switches on and off.
#include "engine/protocol/CConnectorOut.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/CLink.h"
#include "engine/modules/LinkDraw.h"
#include "engine/modules/ModuleDraw.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Gdiplus::ARGB;
using Gdiplus::RectF;

// The id SetUp defines in the bench's catalogue. One input and one output are enough for Link(a,
// 0, b, 0) to join any two of these parts.
constexpr int kPart = 9101; // in: Float; out: Float
// White is the canvas background, so a pixel that is not white was drawn on. Magenta is opaque and
// marks the blocker's area.
constexpr ARGB kWhite = 0xFFFFFFFF, kMagenta = 0xFFFF00FF;

// Points at the running test's log. Parts and module labels append to the same vector, so one
// comparison checks the drawing order across both. It is null outside a test, and both writers
// check for that.
std::vector<std::string>* g_log = nullptr;

// Logs its drawing; a blocker also covers three by two grid units from its position.
class LoggedPart : public CInst {
public:
    using CInst::CInst;
    // The position comes in grid units and the zoom turns it into pixels: a blocker at (10, 1) and
    // zoom 8 fills (80, 8) to (104, 24).
    void Draw(Gdiplus::Graphics* g, float x, float y, float zoom, int) override
    {
        if (g_log)
            g_log->push_back(GetName().GetString());
        if (blocker) {
            Gdiplus::SolidBrush brush{Gdiplus::Color(kMagenta)};
            g->FillRectangle(&brush, x * zoom, y * zoom, 3 * zoom, 2 * zoom);
        }
    }
    bool blocker = false;
};

// Logs the module labels drawn.
class LabelLog : public ModuleDrawServices {
public:
    // The prefix tells a module's entry from a part's entry in the shared log.
    void DrawComponentLabel(Gdiplus::Graphics*, const CString& name, float, float, float, float) override
    {
        if (g_log)
            g_log->push_back(std::string("module ") + name.GetString());
    }
};

// A bitmap cleared to opaque white with a graphics object drawing into it. Each check makes its
// own, so pixels from an earlier drawing cannot satisfy a later one.
class Canvas {
public:
    Canvas(int w, int h) : bitmap(w, h, Gdiplus::PixelFormat32bppPARGB), graphics(&bitmap)
    {
        graphics.Clear(Gdiplus::Color(kWhite));
    }
    ARGB At(int x, int y)
    {
        // GDI+ may still hold drawing back; the synchronous flush completes it before the pixel is
        // read.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        Gdiplus::Color c;
        bitmap.GetPixel(x, y, &c);
        return c.GetValue();
    }
    // Must stay declared before the graphics, which is constructed on its address and has to be
    // destroyed first.
    Gdiplus::Bitmap bitmap;
    Gdiplus::Graphics graphics;
};

// Gives each test a bench with the logging part registered and the label service replaced by one
// that logs. Tests build a module, draw it on a Canvas at a known zoom, then compare the log or
// single pixels computed from grid positions.
class DrawTest : public ::testing::Test {
protected:
    // Runs once for the suite, because GDI+ has to be started before any Bitmap or Graphics is
    // created.
    static void SetUpTestSuite() { ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); }
    void SetUp() override
    {
        g_log = &log;
        // The replaced service is kept so that TearDown can reinstall it; the label log is a
        // member and does not outlive the fixture.
        previous = SetModuleDrawServices(&labels);
        bench.Catalogue().Define(kPart, {ctFloat}, {ctFloat});
        bench.Catalogue().Register<LoggedPart>(kPart);
    }
    void TearDown() override
    {
        // Both globals point into this fixture, so they are reset here, before its members are
        // destroyed.
        SetModuleDrawServices(previous);
        g_log = nullptr;
    }
    // Without a module the part goes into the top module, the one whose contents the tests draw.
    // The name is what the part later logs.
    LoggedPart* Part(const char* name, int x, int y, CInstCustom* module = nullptr)
    {
        auto* part = bench.Create<LoggedPart>(kPart, module, x, y);
        part->SetName(name);
        return part;
    }

    // Declared ahead of the bench, so the settings are in place before it is built and are
    // released after it is gone.
    ScopedEngineSettings settings;
    ModuleBench bench;
    std::vector<std::string> log;
    LabelLog labels;
    ModuleDrawServices* previous = nullptr;
};

// One scene drawn under many arguments. Each row checks which components were logged and in what
// order, and what the pixel at the middle of the link shows.
TEST_F(DrawTest, ContentsDrawByRunModeListsAndLinkOrder)
{
    CInstCustom* top = bench.Top();
    LoggedPart* a = Part("A", 2, 2);
    LoggedPart* c = Part("C", 10, 1);
    c->blocker = true; // covers the middle of the link from A to B
    LoggedPart* b = Part("B", 20, 2);
    CInstCustom* m = bench.MakeModule();
    m->SetName("M");
    // Moves the module below the link's row. Rows that draw only the module expect the probed
    // pixel to stay white.
    m->MoveBy(2, 8);
    Link(a, 0, b, 0);
    using V = std::vector<CInst*>;
    using Log = std::vector<std::string>;
    // What the probed pixel shows: the link's colour, the blocker's magenta, or the white
    // background.
    enum Pixel { link, blocker, none };
    const struct {
        const char* name;
        int runMode;
        // The two lists treat a link differently. One listed end keeps it: "only A" draws the link
        // although B is not listed. One excepted end drops it: "except A and C" loses it although
        // B is drawn.
        V only, except;
        // With listedOnly off, the link shows even when neither end is listed, as in "only C,
        // every link". With frames on, the module leaves no label in the log. onTop decides
        // whether the link or the blocker wins the shared pixel, and noLinks overrides it.
        bool listedOnly, frames, onTop, noLinks;
        Log drawn;
        Pixel middle;
    } cases[] = {
        {"all, links below", 0, {}, {}, true, false, false, false, {"A", "C", "B", "module M"}, blocker},
        {"links on top", 0, {}, {}, true, false, true, false, {"A", "C", "B", "module M"}, link},
        {"no links", 0, {}, {}, true, false, true, true, {"A", "C", "B", "module M"}, blocker},
        {"only A with its links", 0, {a}, {}, true, false, false, false, {"A"}, link},
        {"only C: the link touches no listed one", 0, {c}, {}, true, false, true, false, {"C"}, blocker},
        {"only C, every link", 0, {c}, {}, false, false, true, false, {"C"}, link},
        {"except A and C", 0, {}, {a, c}, true, false, true, false, {"B", "module M"}, none},
        {"except C", 0, {}, {c}, true, false, true, false, {"A", "B", "module M"}, link},
        {"frames as connectors", 0, {}, {}, true, true, false, false, {"A", "C", "B"}, blocker},
        {"plug-in: modules only", 3, {}, {}, true, false, true, false, {"module M"}, none},
        {"plug-in: listed modules only", 2, {a, m}, {}, true, false, true, false, {"module M"}, none},
        {"exported executable", 1, {}, {c}, true, false, true, false, {"module M"}, none},
    };
    // The link's translucent colour shows over whatever lies below it.
    const auto classify = [](ARGB pixel) { return pixel == kWhite ? none : pixel == kMagenta ? blocker : link; };
    for (const auto& t : cases) {
        // Lasts for one row, so the run mode is put back before the next row sets its own.
        ScopedRunMode mode(t.runMode);
        log.clear();
        Canvas canvas(200, 120);
        top->GetContents().Draw(&canvas.graphics, 8, t.only, t.except, t.listedOnly, nullptr, t.frames,
                                t.onTop, t.noLinks);
        EXPECT_EQ(log, t.drawn) << t.name;
        // Pixel (88, 16) is grid (11, 2) at zoom 8: on the straight line from A at (2, 2) to B at
        // (20, 2), and inside the blocker.
        EXPECT_EQ(classify(canvas.At(88, 16)), t.middle) << t.name;
    }
}

TEST_F(DrawTest, ContentsDrawAtTheModulesViewOffset)
{
    Part("C", 10, 1)->blocker = true; // (80, 8) to (104, 24) at zoom 8
    bench.Top()->SetZoom(8);
    // The offset is subtracted from the drawing: the blocker moves from (80, 8) to (104, 24) up
    // and left to (64, 0) to (88, 16).
    bench.Top()->SetViewOffset(Gdiplus::PointF(16, 8));
    Canvas canvas(120, 40);
    bench.Top()->PaintContents(&canvas.graphics);
    // (70, 4) is covered only after the shift and (100, 20) only without it, so the pair fails if
    // the offset is ignored or added.
    EXPECT_EQ(canvas.At(70, 4), kMagenta);
    EXPECT_EQ(canvas.At(100, 20), kWhite);
    // The world transform is put back.
    Gdiplus::Matrix transform;
    canvas.graphics.GetTransform(&transform);
    EXPECT_TRUE(transform.IsIdentity());
}

// RegisterCreate takes a function, not a type, so this template supplies one for each wireless
// class and narrows the position to the int16_t their constructors are given.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// A panel's view goes into a wireless sender, and a receiver sits in a nested module. The same
// queries and the same mark are checked before and after the two are joined.
TEST_F(DrawTest, WirelessMarkAndTheViewsWirelessTargets)
{
    bench.Catalogue().Define(419, {ctTemplate}, {});
    bench.Catalogue().RegisterCreate(419, &CreateAs<CInstWirelessOut>);
    bench.Catalogue().Define(402, {}, {ctTemplate});
    bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    CInstCustom* m = bench.MakeModule();
    auto* panel = bench.Create<CInstModuleGui>(1191, m);
    auto* out = bench.Create<CInstWirelessOut>(419, m);
    // The catalogue declares this connector as a template, so it is given the view type before the
    // panel's view output is linked to it. The receiver's output gets the same type and name,
    // ready for the match below.
    out->SetInputType(0, ctView);
    out->SetName("view");
    Link(panel, 0, out, 0);
    CInstCustom* inner = bench.MakeModule(m);
    auto* in = bench.Create<CInstWirelessIn>(402, inner);
    in->SetOutputType(0, ctView);
    in->SetName("view");

    // The mark's dot at zoom 16 for a 6 x 3 module at (1, 1): grey without a target,
    // green with one.
    const float z = 16;
    // Draws the module afresh on each call, so the result follows its current state. For this
    // module the mark's corner is (64, 32) and the sampled pixel lies near (75, 48).
    const auto dot = [&] {
        Canvas canvas(200, 100);
        DrawModule(m, &canvas.graphics, 1, 1, z, nullptr);
        const float px = (1 + 6 - 3) * z, py = (1 + 3 - 2) * z;
        return canvas.At(int(px + 0.59f * z + 0.135f * z), int(py + 0.865f * z + 0.135f * z));
    };
    std::vector<CInstWirelessIn*> targets;
    CInstWirelessOut* single = nullptr;
    // A sender alone is not enough: without a matching receiver the query reports false and the
    // mark stays grey.
    EXPECT_FALSE(panel->GetViewWirelessTargets(targets, &single));
    EXPECT_EQ(dot(), 0xFFD2D2D2);

    ASSERT_TRUE(out->AddTargetIfMatching(in));
    EXPECT_TRUE(panel->GetViewWirelessTargets(targets, &single));
    // The query also hands back the sender that the view goes through, besides the list of
    // receivers.
    EXPECT_EQ(single, out);
    EXPECT_EQ(targets, std::vector<CInstWirelessIn*>{in});
    EXPECT_EQ(dot(), 0xFF96FF96);
}

// A link without flags keeps the type colour passed in. The flags replace it with translucent red
// and choose the dash. Highlighting takes precedence: the upstream flag alone gives dots, but the
// highlighted row expects dashes, its own colour and a thinner line. The widths hold for zoom 8.
TEST_F(DrawTest, LinkStyles)
{
    const struct {
        uint8_t flags;
        bool highlighted;
        ARGB colour;
        Gdiplus::DashStyle dash;
        float width;
    } cases[] = {
        {0, false, 0xFF123456, Gdiplus::DashStyleSolid, 2.4f},
        {CLink::kDownstreamOver, false, 0x80FF0000, Gdiplus::DashStyleDash, 2.4f},
        {CLink::kUpstreamOver, false, 0x80FF0000, Gdiplus::DashStyleDot, 2.4f},
        {CLink::kDownstreamOver | CLink::kUpstreamOver, false, 0x80FF0000, Gdiplus::DashStyleDashDot, 2.4f},
        {CLink::kUpstreamOver, true, 0x64000000, Gdiplus::DashStyleDash, 2.0f},
    };
    for (const auto& c : cases) {
        const LinkLineStyle style = GetLinkLineStyle(c.flags, c.highlighted, 0xFF123456, 8);
        // The cast prints the flags as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(style.colour, c.colour) << int(c.flags);
        EXPECT_EQ(style.dash, c.dash) << int(c.flags);
        EXPECT_FLOAT_EQ(style.width, c.width) << int(c.flags);
    }
}

// Draws one link by itself, without its components, so each coloured pixel comes from the link:
// first plain, then with the limit mark, then through a bend, and last with no length.
TEST_F(DrawTest, LinkDrawingKeepsClearOfItsEndsAndShowsTheLimitMark)
{
    LoggedPart* a = Part("A", 2, 2);
    LoggedPart* b = Part("B", 20, 2);
    CLink* link = Link(a, 0, b, 0);
    const ARGB typeColour = a->GetOutputConnector(0)->GetColour(0);
    // The type's colour over white.
    const auto over = [](ARGB colour, int channel) {
        const int alpha = int(colour >> 24), value = int((colour >> channel) & 0xFF);
        return (value * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    // Allows two steps of difference per channel, for rounding in the renderer's own blending.
    const auto near = [](ARGB pixel, int channel, int expected) {
        return std::abs(int((pixel >> channel) & 0xFF) - expected) <= 2;
    };
    {
        Canvas canvas(200, 40);
        link->Draw(&canvas.graphics, 8, false, nullptr, 0);
        // Halfway along the link, far from the circle and the arrowhead, so only the line's colour
        // is read. The loop's shifts 16, 8 and 0 pick red, green and blue.
        const ARGB middle = canvas.At(88, 16);
        for (int channel : {16, 8, 0})
            EXPECT_TRUE(near(middle, channel, over(typeColour, channel))) << std::hex << middle;
        EXPECT_EQ(canvas.At(18, 16), kWhite) << "clear of the start circle";
        EXPECT_EQ(canvas.At(166, 16), kWhite) << "nothing past the end";
        // B lies at x = 160, so 146 falls within the arrowhead in front of it and 166 above lies
        // past the end.
        EXPECT_NE(canvas.At(146, 16), kWhite) << "the arrowhead";
    }
    {
        link->SetTriggerLimitError(true, true);
        Canvas canvas(200, 40);
        link->Draw(&canvas.graphics, 8, false, nullptr, 0);
        int marked = 0, clear = 0;
        // A dotted line must show both line and gap pixels along this stretch; a solid one would
        // leave the clear count at zero.
        for (int x = 40; x < 120; ++x)
            (canvas.At(x, 16) == kWhite ? clear : marked) += 1;
        EXPECT_GT(marked, 0);
        EXPECT_GT(clear, 0) << "dotted";
        // Where the dots fall is not fixed, so this takes the first coloured pixel from 80 on. If
        // there is none, mid stays white and the colour check below fails.
        ARGB mid = kWhite;
        for (int x = 80; x < 100 && mid == kWhite; ++x)
            mid = canvas.At(x, 16);
        for (int channel : {16, 8, 0})
            EXPECT_TRUE(near(mid, channel, over(0x80FF0000, channel))) << std::hex << mid;
        link->SetTriggerLimitError(false, true);
    }
    // Through a bend point, solid and dotted: the curve reaches the point and stays out
    // of the start circle.
    link->CreatePoints().Append(11, 4);
    for (bool dotted : {false, true}) {
        link->SetTriggerLimitError(dotted, true);
        Canvas canvas(200, 60);
        link->Draw(&canvas.graphics, 8, false, nullptr, 0);
        // The bend at grid (11, 4) is pixel (88, 32), and the 8 by 8 block around it has to
        // contain some of the curve.
        int nearBend = 0;
        for (int y = 28; y < 36; ++y)
            for (int x = 84; x < 92; ++x)
                nearBend += canvas.At(x, y) != kWhite;
        EXPECT_GT(nearBend, 0) << dotted;
        // Row 17 across the start circle, which lies around (16, 16), has to stay white in both
        // styles.
        for (int x = 10; x < 24; ++x)
            EXPECT_EQ(canvas.At(x, 17), kWhite) << dotted << " at " << x;
    }
    link->SetTriggerLimitError(false, true);
    {
        // Start and end in one place: nothing at all.
        LoggedPart* c = Part("C", 2, 2);
        // C stands exactly on A, so the link has no length and no direction.
        CLink* same = Link(a, 0, c, 0);
        Canvas canvas(40, 40);
        same->Draw(&canvas.graphics, 8, false, nullptr, 0);
        // Samples each third pixel over the area around the shared point (16, 16). ASSERT stops at
        // the first coloured one instead of reporting them all.
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_EQ(canvas.At(x, y), kWhite);
    }
}

// The same module with an error is drawn in different widths, run modes and selection states. The
// probe recognises the full tab only; a narrow tab and a hidden one both read as not red.
TEST_F(DrawTest, ModuleMarksFollowItsStateAndTheRunMode)
{
    // The error tab: narrow below 15 grid units, shown only in the editor and not while
    // one item is drawn for the selection.
    const ARGB tabRed = 0xFFA01414;
    const struct {
        const char* name;
        int width;
        int runMode;
        bool singleItem;
        bool wideTab;
    } cases[] = {
        {"15 wide: the full tab", 15, 0, false, true},
        {"14 wide: the narrow tab", 14, 0, false, false},
        {"single item", 15, 0, true, false},
        {"plug-in", 15, 3, false, false},
        {"exported executable", 15, 1, false, false},
    };
    for (const auto& c : cases) {
        CInstCustom* m = bench.MakeModule();
        m->SetOwnPanelSize(c.width, 3);
        CInst::MarkError(m);
        // Set after the module is built and marked, so only the drawing runs in the row's mode.
        ScopedRunMode mode(c.runMode);
        bench.Synth().SetSingleItemDrawing(c.singleItem);
        Canvas canvas(200, 60);
        DrawModule(m, &canvas.graphics, 1, 1, 8, nullptr);
        // The synth is shared by all rows, so the switch goes back before anything is checked.
        bench.Synth().SetSingleItemDrawing(false);
        // Six grid units into the tab's row, clear of its text.
        const ARGB probe = canvas.At(int((1 - 1 + 6) * 8), int((1 + 3) * 8 - 4));
        EXPECT_EQ(probe == tabRed, c.wideTab) << c.name << std::hex << " " << probe;
    }
}

// Checks the grey name tags beside the inputs and the name label, which is handed to the draw
// service and so appears in the log, not in the pixels.
TEST_F(DrawTest, FaceTagsAndLabel)
{
    CInstCustom* m = bench.MakeModule();
    m->SetName("Mod");
    // Each call adds another input, so creation order gives the rows: "<0>" is row 0 and "in" is
    // row 1.
    bench.In(m)->SetName("<0>");
    bench.In(m)->SetName("in");
    const float z = 16;
    Canvas canvas(200, 120);
    log.clear();
    DrawModule(m, &canvas.graphics, 1, 1, z, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"module Mod"}));
    // Row i's tag starts at (x - 1) * z + 0.7 z, (2 i + 1.2) z below the top.
    const auto tagPixel = [&](int row) {
        // Samples slightly inside the tag's corner: about (14, 40) for row 0 and (14, 72) for row
        // 1 at zoom 16.
        return canvas.At(int(0.9f * z), int(1 * z + (2 * float(row) + 1.2f) * z + 0.3f * z));
    };
    EXPECT_NE(tagPixel(0), 0xFF8C8C8C) << "an input named <0> has no tag";
    EXPECT_EQ(tagPixel(1), 0xFF8C8C8C);

    SetModuleLabelsShown(false);
    log.clear();
    DrawModule(m, &canvas.graphics, 1, 1, z, nullptr);
    EXPECT_TRUE(log.empty()) << "no label while the toolbox renders images";
    // The switch is global, so it is turned back on for the tests that follow.
    SetModuleLabelsShown(true);
}

// Takes a panel's drawing and keeps the part of the panel it was told is visible.
class VisiblePart : public CInst {
public:
    using CInst::CInst;
    // The extra argument is an untyped pointer that carries the visible rectangle; when it is
    // null, the last one is kept.
    void L2R_Draw(CallId, Gdiplus::Graphics*, float, int, int, int16_t, void* extra) override
    {
        ++draws;
        if (extra)
            visible = *static_cast<const RectF*>(extra);
    }
    // Set to zero before each row, so that exactly one call per drawing can be required.
    int draws = 0;
    RectF visible;
};

// The part linked to the panel's view reports which rectangle it was told to draw. The clip is
// given in the parent view's pixels and has to arrive relative to the panel's own corner.
TEST_F(DrawTest, AClipInTheViewsPixelsMovesWithTheViewOffsetToTheModulesPanel)
{
    constexpr int kVisiblePart = 9102;
    bench.Catalogue().Define(kVisiblePart, {ctView}, {});
    bench.Catalogue().Register<VisiblePart>(kVisiblePart);
    CInstCustom* m = bench.MakeModule();
    m->MoveBy(10, 5); // the panel's corner at grid (11, 6): pixels (88, 48) at zoom 8
    auto* panel = bench.Create<CInstModuleGui>(1191, m);
    panel->SetFaceSize(10, 6);
    // 6 by 4 grid units make a panel of 48 by 32 pixels at zoom 8, the largest rectangle that can
    // be visible.
    panel->SetPlacement(RectF(1, 1, 6, 4));
    auto* part = bench.Create<VisiblePart>(kVisiblePart, m);
    Link(panel, 0, part, 0);
    // The rows rest on this panel being the one the module shows on its face, so that is settled
    // first.
    ASSERT_EQ(m->GetCurrentGui(), panel);

    const struct {
        const char* name;
        Gdiplus::PointF offset;
        // The expected part is offset plus clip minus the panel's corner, cut to the panel. In the
        // last row 80 + 32 - 88 = 24 and 40 + 24 - 48 = 16, which leaves 24 by 16 of the 48 by 32.
        RectF clip, visible; // the clip in the view's pixels; the part of the panel it shows
    } cases[] = {
        {"no offset, the whole view", {0, 0}, {0, 0, 200, 120}, {0, 0, 48, 32}},
        {"the view starting at the panel's corner, as large", {88, 48}, {0, 0, 48, 32}, {0, 0, 48, 32}},
        {"the view starting inside the panel", {100, 60}, {0, 0, 200, 120}, {12, 12, 36, 20}},
        {"a clip over the panel's lower right quarter", {80, 40}, {32, 24, 100, 100}, {24, 16, 24, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(200, 120);
        part->draws = 0;
        m->GetParent()->DrawContents(&canvas.graphics, 8, c.offset, {}, {}, true, &c.clip, false, false, false);
        ASSERT_EQ(part->draws, 1);
        // Exact comparison works here because all the values are whole numbers, which a float
        // holds exactly.
        EXPECT_EQ(part->visible.X, c.visible.X);
        EXPECT_EQ(part->visible.Y, c.visible.Y);
        EXPECT_EQ(part->visible.Width, c.visible.Width);
        EXPECT_EQ(part->visible.Height, c.visible.Height);
    }
}

} // namespace
