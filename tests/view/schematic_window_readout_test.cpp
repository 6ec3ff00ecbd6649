// The hover pictures of links and connectors and their value readouts, drawn by a window
// that shows no engine (zoom 8, view origin 0) in the editor run mode, hover state set here.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "stream/io/CInstFPOut.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "platform/win/KeyState.h"
#include "tests/support/TestComponents.h"
#include "view/CSchematicWnd.h"
#include "view/ReadoutNumber.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Sets the hover state by hand, draws the overlays into a transparent bitmap and judges the result
// by counting pixels of a given alpha, colour or region. The base fixture supplies components,
// hovering, drawing and the counters. One derived fixture adds a hovered link and a held key, the
// other a probe with recorded samples. State has to be set before drawing, and a new drawing
// starts from an empty bitmap, so one test can compare several states.
constexpr int kWidth = 320, kHeight = 200;
// The ids stand for components that differ in the connector type of their single output. They have
// to be distinct within one catalogue.
constexpr int kValueType = 300, kAreaType = 301, kMidiType = 302, kTriggerType = 303, kStringType = 304;
constexpr int kGreenSource = 962;

TEST(ReadoutNumberTest, SmallAndLargeValuesShowThreeExponentDigits)
{
    struct Case {
        double value;
        const char* mantissa;
        const char* exponent;
    };
    const Case cases[] = {
        {0.005, "5.00000", "-003"},   {123.4, "123.40000", "+000"}, {-0.01, "-0.01000", "+000"},
        {10000, "1.00000", "+004"},   {0, "0.00000", "+000"},       {1e-300, "1.00000", "-300"},
        {-2.5e7, "-2.50000", "+007"},
    };
    // 0.005 takes an exponent while -0.01 is still written out, and 10000 takes one while 123.4
    // does not. Zero counts as written out, although it is smaller than 0.01.
    for (const Case& c : cases) {
        const ReadoutNumber n = FormatReadoutNumber(c.value);
        EXPECT_EQ(std::string(n.mantissa), c.mantissa) << c.value;
        EXPECT_EQ(std::string(n.exponent), c.exponent) << c.value;
    }
    // Infinity cannot be scaled down to a mantissa, so the exponent has to stay at zero.
    EXPECT_EQ(std::string(FormatReadoutNumber(std::numeric_limits<double>::infinity()).exponent), "+000");
}

class ReadoutTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kValueType, std::vector<TestConnectorEntry>{}, {{ctFloat, "out", 4, 1}});
        bench.Catalogue().Define(kAreaType, std::vector<TestConnectorEntry>{}, {{ctArea, "out", 4, 1}});
        bench.Catalogue().Define(kMidiType, std::vector<TestConnectorEntry>{}, {{ctMidi, "out", 4, 1}});
        bench.Catalogue().Define(kTriggerType, std::vector<TestConnectorEntry>{}, {{ctTrigger, "out", 4, 1}});
        bench.Catalogue().Define(kStringType, std::vector<TestConnectorEntry>{}, {{ctString, "out", 4, 1}});
    }
    // The connector hovered at the phase; its component at grid (2, 5).
    CConnectorBase* Hover(int type, float phase)
    {
        // A further call makes another component and moves the hover to it; the earlier one stays
        // in the bench.
        CValueInst* c = bench.Make<CValueInst>(type, nullptr, 2, 5);
        c->floatValue = 0.25f;
        c->stringValue = "text";
        SchematicHoverState& h = view.HoverState();
        h.connectorHovering = true;
        // Leaves the ring out, so a test that counts pixels sees the readout alone. Tests that
        // want the ring set this to true afterwards.
        h.connectorUsable = false;
        h.hoveredConnector = c->GetOutputConnector(0);
        h.connectorPhase = phase;
        return h.hoveredConnector;
    }
    std::vector<Gdiplus::ARGB> Draw()
    {
        Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
        {
            // The inner scope ends the Graphics before the bitmap's pixels are read.
            Gdiplus::Graphics g(&bitmap);
            g.Clear(Gdiplus::Color(0));
            view.DrawOverlays(g);
            g.Flush();
        }
        // Drawn premultiplied but read back as plain ARGB, so the colour thresholds below compare
        // channels that are not scaled by alpha.
        return ReadPixels(bitmap, Gdiplus::PixelFormat32bppARGB);
    }
    // The most common alpha among the drawn pixels: the box's fill.
    static int FillAlpha(const std::vector<Gdiplus::ARGB>& pixels)
    {
        std::map<int, int> counts;
        for (Gdiplus::ARGB p : pixels)
            if (p >> 24)
                ++counts[int(p >> 24)];
        int best = 0, most = 0;
        // The map runs from low to high alpha and a tie does not replace the best, so the lower
        // alpha wins. An empty drawing gives 0.
        for (const auto& [alpha, count] : counts)
            if (count > most) {
                most = count;
                best = alpha;
            }
        return best;
    }
    static int Drawn(const std::vector<Gdiplus::ARGB>& pixels)
    {
        int n = 0;
        for (Gdiplus::ARGB p : pixels)
            n += (p >> 24) != 0;
        return n;
    }
    // Bright yellow text pixels: the header's trigger count.
    static int Yellow(const std::vector<Gdiplus::ARGB>& pixels)
    {
        int n = 0;
        for (Gdiplus::ARGB p : pixels) {
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            // The alpha limit drops the faint edges of smoothed text, whose colour is unreliable.
            n += (p >> 24) > 0x80 && r > 200 && g > 200 && b < 90;
        }
        return n;
    }
    static bool DrawnOutside(const std::vector<Gdiplus::ARGB>& pixels, const Gdiplus::RectF& r)
    {
        // A pixel belongs to the rectangle when its centre does, hence the half pixel added to
        // both coordinates.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((pixels[size_t(y) * kWidth + size_t(x)] >> 24) && !r.Contains(float(x) + 0.5f, float(y) + 0.5f))
                    return true;
        return false;
    }

    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    EngineBench bench;
    // Declared last, so the window is destroyed before the bench that owns the connector its hover
    // state points to.
    CSchematicWnd view;
};

TEST_F(ReadoutTest, AFloatReadoutFadesInFromThreeTenthsAndIsWhollyOpaqueFromFourTenths)
{
    const CConnectorBase* c = Hover(kValueType, 0.25f);
    EXPECT_EQ(Drawn(Draw()), 0) << "not yet shown";
    // The box's full alpha is that of the connector's colour at 0.75, so the expected values
    // follow the colour table.
    const int alpha = int(c->GetColour(0.75f) >> 24);
    view.HoverState().connectorPhase = 0.35f;
    // (0.35 - 0.3) / (0.4 - 0.3) = 0.5, so half the full alpha is expected, with 2 steps of slack
    // for rounding.
    EXPECT_NEAR(FillAlpha(Draw()), alpha / 2, 2);
    view.HoverState().connectorPhase = 0.4f;
    EXPECT_NEAR(FillAlpha(Draw()), alpha, 1);
    // A phase far beyond 1 must not push the alpha past its full value.
    view.HoverState().connectorPhase = 7.0f;
    EXPECT_NEAR(FillAlpha(Draw()), alpha, 1);
}

TEST_F(ReadoutTest, AFloatReadoutHasATriggerCountHeaderAndATriggerReadoutNone)
{
    Hover(kValueType, 1.0f);
    EXPECT_GT(Yellow(Draw()), 0);
    Hover(kTriggerType, 1.0f);
    const std::vector<Gdiplus::ARGB> trigger = Draw();
    // Shows that a readout was drawn at all; without this the missing yellow would prove nothing.
    EXPECT_GT(Drawn(trigger), 0);
    EXPECT_EQ(Yellow(trigger), 0);
}

TEST_F(ReadoutTest, AreaAndMidiConnectorsShowTheRingButNoReadoutAndAStringShowsItsText)
{
    for (int type : {kAreaType, kMidiType}) {
        Hover(type, 1.0f);
        // The ring is drawn for a usable connector, and without it the count of drawn pixels would
        // be zero for these types.
        view.HoverState().connectorUsable = true;
        const std::vector<Gdiplus::ARGB> p = Draw();
        Gdiplus::RectF ring = view.GetConnectorRect();
        ring.Inflate(4, 4); // the pen's width outside the grown circle
        EXPECT_GT(Drawn(p), 0) << type;
        EXPECT_FALSE(DrawnOutside(p, ring)) << type;
    }
    Hover(kStringType, 1.0f);
    view.HoverState().connectorUsable = true;
    // The same ring limit as above, so pixels beyond it can come from the readout alone.
    Gdiplus::RectF ring = view.GetConnectorRect();
    ring.Inflate(4, 4);
    EXPECT_TRUE(DrawnOutside(Draw(), ring)) << "the string's readout";
}

TEST_F(ReadoutTest, ALinksReadoutSitsOnTheSideItsNormalPointsTo)
{
    SchematicHoverState& h = view.HoverState();
    h.linkPoint = Gdiplus::PointF(160, 100);
    h.linkNormal = Gdiplus::PointF(1, 0);
    // The whole box must clear the link point at x = 160, so its left edge is checked here and its
    // right edge for the opposite normal.
    EXPECT_GT(view.GetLinkReadoutRect().X, 160);
    h.linkNormal = Gdiplus::PointF(-1, 0);
    EXPECT_LT(view.GetLinkReadoutRect().GetRight(), 160);
}

TEST_F(ReadoutTest, AConnectorsReadoutBoxLiesRightOfAnOutputAndLeftOfAnInput)
{
    const CConnectorBase* out = Hover(kValueType, 1.0f);
    const Gdiplus::RectF box = view.GetConnectorReadoutRect();
    // The component at column 2 has its output at column 6, so the box starts at (6 + 4) * 8 = 80.
    // Its 160 by 96 pixels are 20 by 12 squares.
    EXPECT_FLOAT_EQ(box.X, (out->GetPosition().X + 4) * 8);
    EXPECT_FLOAT_EQ(box.Width, 160);
    EXPECT_FLOAT_EQ(box.Height, 96);
    // With nothing hovered the rectangle is empty, so callers can ask without checking first.
    view.HoverState().hoveredConnector = nullptr;
    EXPECT_TRUE(view.GetConnectorReadoutRect().IsEmptyArea());
}

// A Float link from (4, 3) to (12, 3) grid squares, hovered near its end.
class LinkHoverTest : public ReadoutTest {
protected:
    void SetUp() override
    {
        ReadoutTest::SetUp();
        bench.Catalogue().Define(kSinkType, {{ctFloat, "in", 0, 1}}, std::vector<TestConnectorEntry>{});
        CValueInst* source = bench.Make<CValueInst>(kValueType, nullptr, 0, 2);
        CInst* sink = bench.Make<CInst>(kSinkType, nullptr, 12, 2);
        link = Link(source, 0, sink, 0);
        SchematicHoverState& h = view.HoverState();
        h.linkHovering = true;
        h.hoveredLink = link;
        h.linkPhase = 1.0f;
        // In pixels: the link runs from x = 32 to 96 on row 24, so this point is 6 pixels before
        // its end. The normal below points up.
        h.linkPoint = Gdiplus::PointF(90, 24);
        h.linkNormal = Gdiplus::PointF(0, -1);
    }
    // The provider outlives the test, so an empty one replaces the lambda that reports a held key.
    void TearDown() override { SetKeyStateProvider({}); }
    void Hold(int vk)
    {
        // The high bit means down. A second call replaces the first, so one key is held at a time.
        SetKeyStateProvider([vk](int key, KeyStateQuery) { return SHORT(key == vk ? 0x8000 : 0); });
    }
    // Drawn pixels in columns [x0, x1) of rows [y0, y1).
    static int DrawnIn(const std::vector<Gdiplus::ARGB>& p, int x0, int x1, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (p[size_t(y) * kWidth + size_t(x)] >> 24) != 0;
        return n;
    }
    static constexpr int kSinkType = 305;
    CLink* link = nullptr;
};

TEST_F(LinkHoverTest, CtrlShowsTheDeleteDiscInsteadOfTheReadout)
{
    // The link ends at x = 96, so pixels from column 110 on belong to the readout.
    EXPECT_GT(DrawnIn(Draw(), 110, kWidth, 0, kHeight), 0) << "the readout right of the end";
    Hold(VK_CONTROL);
    const std::vector<Gdiplus::ARGB> ctrl = Draw();
    EXPECT_EQ(DrawnIn(ctrl, 110, kWidth, 0, kHeight), 0);
    // The region is 11 by 11 = 121 pixels around (90, 24), so more than 100 drawn means a filled
    // disc rather than an outline.
    EXPECT_GT(DrawnIn(ctrl, 85, 96, 19, 30), 100) << "the disc at the pointer";
}

TEST_F(LinkHoverTest, ShiftOverALinkWithBendPointsShowsOnlyTheStraightPreview)
{
    link->CreatePoints().Append(8, 6); // down to (64, 48) pixels and back up
    const std::vector<Gdiplus::ARGB> plain = Draw();
    // A straight run from (32, 24) to (64, 48) is already at y = 33 in column 44, well below these
    // rows.
    EXPECT_EQ(DrawnIn(plain, 44, 52, 22, 27), 0) << "the bent link runs below the straight line";
    EXPECT_GT(DrawnIn(plain, 110, kWidth, 0, kHeight), 0);
    Hold(VK_SHIFT);
    const std::vector<Gdiplus::ARGB> shift = Draw();
    // The columns are wider than in the check above, so a gap between dashes cannot hide the line.
    EXPECT_GT(DrawnIn(shift, 36, 60, 22, 27), 0) << "the dashed straight line";
    EXPECT_EQ(DrawnIn(shift, 110, kWidth, 0, kHeight), 0) << "no readout";
}

// A stream readout from the probe's history, with the values the test puts through it.
class StreamReadoutTest : public ReadoutTest {
protected:
    CConnectorIn* Probe(float first, float last)
    {
        bench.Catalogue().Define(CInstFPOut::kTypeId, {{ctMono, "in", 0, 1}, {ctMono, "", 0, 3}},
                                 {{ctString, "", 4, 1}});
        bench.Catalogue().Define(kGreenSource, {}, {ctFloat});
        output = bench.Make<CInstFPOut>(CInstFPOut::kTypeId, nullptr, 30, 5);
        value = bench.Make<CValueInst>(kGreenSource);
        value->floatValue = first;
        Link(value, 0, output, 0);
        // Follows the link, so that the value source is connected when the output is compiled.
        output->Recompile();
        CConnectorIn* probed = output->GetInputConnector(0);
        // The call needs somewhere to copy four lanes of 256 floats; the test ignores what arrives
        // there.
        static float lanes[4][256];
        probed->CopyHistoryFloat(lanes, nullptr, nullptr); // starts the recording
        // Samples processed before the recording starts would be missing from the history. The
        // first argument goes on where the previous call ended: 0, then 2, then 3 in the test that
        // adds another sample.
        output->ProcessSamples(0, 2, 2);
        value->floatValue = last;
        // Announces the changed value, so that the next sample carries it.
        Trigger(value);
        output->ProcessSamples(2, 1, 2);
        return probed;
    }
    // Pixels where yellow text stands out over the box: the exponent drawn bright.
    static int BrightYellow(const std::vector<Gdiplus::ARGB>& pixels)
    {
        int n = 0;
        for (Gdiplus::ARGB p : pixels) {
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            // Asks for more alpha than Yellow does but accepts darker yellow, because this text is
            // blended over the box.
            n += (p >> 24) > 0xC0 && r > 150 && g > 150 && b < 120;
        }
        return n;
    }
    CInstFPOut* output = nullptr;
    CValueInst* value = nullptr;
};

TEST_F(StreamReadoutTest, AStreamShowsItsGraphAndTheExponentBrightWhenItIsNotZero)
{
    CConnectorIn* probed = Probe(0.25f, 0.005f);
    // An output that failed to compile would record nothing, and the readout checks would then
    // fail for the wrong reason.
    ASSERT_TRUE(output->IsCompiled());
    SchematicHoverState& h = view.HoverState();
    h.connectorHovering = true;
    h.hoveredConnector = probed;
    h.connectorPhase = 1.0f;
    const std::vector<Gdiplus::ARGB> bright = Draw();
    EXPECT_GT(BrightYellow(bright), 0) << "e-003";

    // 123.4 is written out with the exponent +000, so the same hover should now draw it dim.
    value->floatValue = 123.4f;
    Trigger(value);
    output->ProcessSamples(3, 1, 2);
    const std::vector<Gdiplus::ARGB> dim = Draw();
    EXPECT_EQ(BrightYellow(dim), 0) << "e+000 is dim";
}

TEST_F(StreamReadoutTest, AMono4StreamDrawsFourLanes)
{
    CConnectorIn* probed = Probe(0.25f, 0.5f);
    SchematicHoverState& h = view.HoverState();
    h.connectorHovering = true;
    h.hoveredConnector = probed;
    h.connectorPhase = 1.0f;
    auto orange = [](const std::vector<Gdiplus::ARGB>& pixels) {
        int n = 0;
        for (Gdiplus::ARGB p : pixels)
            n += (p >> 24) > 0xC0 && ((p >> 16) & 0xFF) > 230 && ((p >> 8) & 0xFF) > 140 && ((p >> 8) & 0xFF) < 190 &&
                 (p & 0xFF) < 40;
        return n;
    };
    EXPECT_EQ(orange(Draw()), 0) << "one lane: white only";
    // Changed after the recording, so the same history is drawn first as one lane and then as
    // four, and the new orange comes from the lane count.
    probed->SetType(ctMono4);
    EXPECT_GT(orange(Draw()), 0) << "the fourth lane's orange";
}

} // namespace
