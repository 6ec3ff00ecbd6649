// The modifier's link rules and offers: which connector types may be linked (every pair
// of types against the table below), Shift, the "Template" lists, poly sections that would
// feed end points of both kinds, links asked for at two points, auto-link beside a
// component and "Link Selected" over columns of components.
#include "base/COptions.h"
#include "catalogue/types/CInOutSymbol.h"
#include "editor/CSchematicModifier.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/KeyState.h"
#include "tests/editor/NoSchematicView.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestPolyEndPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// CanLinkConnectors, SetConnectorType and the link candidates number a component's connectors with
// the inputs first: kAny has input 0 and output 1, kPart inputs 0 and 1 and outputs 2 and 3,
// kPolySource just output 0. Connect and GetOutputConnector count the outputs alone from 0, so
// Connect from output 0 of L to input 0 of X makes the link written as L2>X0.
constexpr int kAny = 970;      // in: Float; out: Float; the test sets their types
constexpr int kListed = 971;   // in: Template taking String; out: Template taking Float, Int
constexpr int kPart = 972;     // in: Float at (0, 1) and (0, 3); out: Float at (5, 1) and (5, 3)
constexpr int kOneOut = 973;   // in: Float at (0, 1); out: Float at (5, 1)
constexpr int kVoicesEnd = 974;
constexpr int kAnalysisEnd = 975;
constexpr int kPolySource = 976; // out: Poly
constexpr float kZoom = 8;

// Both lists ignore the connector index, so they hold for every connector of the component. They
// narrow what a Template end takes, which by the table is any type.
class CListedInst : public CInst {
public:
    using CInst::CInst;
    std::vector<int> GetAllowedInputTypes(int16_t) override { return {ctString}; }
    std::vector<int> GetAllowedOutputTypes(int16_t) override { return {ctFloat, ctInt}; }
};

class SchematicLinkingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::StartGdiplusForProcess();
        TestCatalogue& c = bench.Catalogue();
        c.Define(kAny, {ctFloat}, {ctFloat});
        c.Define(kListed, {ctTemplate}, {ctTemplate});
        c.Register<CListedInst>(kListed);
        // Inputs sit on the left edge and outputs on the right, in the same rows 1 and 3, so two
        // kParts at the same y have level connectors. The bounds give the width 5 from which the
        // gaps between components follow.
        c.Define(kPart, {{ctFloat, "", 0, 1}, {ctFloat, "", 0, 3}}, {{ctFloat, "", 5, 1}, {ctFloat, "", 5, 3}})
            .SetBounds(Gdiplus::RectF(0, 0, 5, 4));
        c.Define(kOneOut, {{ctFloat, "", 0, 1}}, {{ctFloat, "", 5, 1}}).SetBounds(Gdiplus::RectF(0, 0, 5, 4));
        // Both ends have the same Poly input and differ just in the template argument of their
        // class, so a different answer for them cannot come from the connector type.
        for (int id : {kVoicesEnd, kAnalysisEnd})
            c.Define(id, {ctPoly}, {});
        c.Register<CEndPointInst<false>>(kVoicesEnd);
        c.Register<CEndPointInst<true>>(kAnalysisEnd);
        c.Define(kPolySource, {}, {ctPoly});
        bench.Top()->SetZoom(kZoom);
        bench.Synth().SetViewedModule(bench.Top());
        // -128 sets the high bit of the SHORT, which is how Windows reports a key held down; other
        // keys read as up. The lambda reads shift at each call, so a test can press and release
        // Shift midway.
        previousKeys = SetKeyStateProvider(
            [this](int vk, KeyStateQuery) { return SHORT(vk == VK_SHIFT && shift ? -128 : 0); });
        modifier.AttachSynth(&bench.Synth());
    }
    // The provider set above captures this, so it must not outlive the fixture.
    void TearDown() override { SetKeyStateProvider(previousKeys); }

    CInstHandle At(int type, int x, int y) { return CInstHandle(bench.Create(type, nullptr, x, y)); }
    // The canvas point just inside the component at grid offset (dx, dy).
    static Gdiplus::PointF Canvas(const CInstHandle& h, float dx, float dy)
    {
        // GetRect is in grid units. For a component at (10, 10) and the offset (4.5, 1) the point
        // is (14.5 * 8, 11 * 8) = (116, 88).
        const Gdiplus::Rect r = h.GetRect();
        return Gdiplus::PointF((float(r.X) + dx) * kZoom, (float(r.Y) + dy) * kZoom);
    }
    // Writes the proposals in their order as "L2>X0": component letter and connector number of the
    // output, then of the input. Order counts in the comparisons, and no proposals give an empty
    // string.
    static std::string Describe(const std::vector<CLinkCandidate>& proposals,
                                const std::vector<std::pair<CInstHandle, char>>& names)
    {
        const auto name = [&](const CInstHandle& h) {
            for (const auto& [handle, letter] : names)
                if (handle == h)
                    return letter;
            return '?';
        };
        std::string out;
        for (const CLinkCandidate& c : proposals)
            out += std::string(out.empty() ? "" : " ") + name(c.GetFrom()) + std::to_string(c.GetFromConnector()) +
                   ">" + name(c.GetTo()) + std::to_string(c.GetToConnector());
        return out;
    }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{kRunModeEditor};
    ModuleBench bench;
    NoView view;
    CSchematicModifier modifier{&view};
    bool shift = false;
    KeyStateProvider previousKeys;
};

// Row: the output's type, column: the input's type, both 0 to 51; 1 links, . does not.
const char* const kTypePairs[kConnectorTypeCount] = {
        "1........1..........1...............................", // 0 None
        ".111....11...111.11.1..11........1..................", // 1 String: Area, Colour, Pen, Font, arrays
        ".111.11..1.....1....1....1..1..1..1....1....11111...", // 2 Float: Float feeds every stream type (Stream at 39)
        ".111.11..1.....1....1....1..1..1..1....1....11111...", // 3 Int
        ".1..1....1..........1...............................", // 4 Midi: Midi: String only; Area (8) refused
        ".1...1..............1....1.............1....111.....", // 5 Poly
        "......1.............1.......1..1..1....1....11.11...", // 6 Mono: no Poly (5); mono and plain streams
        ".......1.1..........1...............................", // 7 View
        "........11..........1...............................", // 8 Area
        "11111..111111111111111111.11.11.11......1111.....111", // 9 Trigger: all but the stream and memory kinds
        ".........11.........1...............................", // 10
        ".........1.1........1...............................", // 11
        ".........1..1.......1...............................", // 12 Mouse
        ".........1...1......1...............................", // 13 Colour
        ".........1....1.....1...............................", // 14 Pen
        ".111.11..1.....1....1....1..1..1..1....1....11111...", // 15 Boolean
        ".........1......1...1...............................", // 16 Bitmap
        ".........1.......1..1...............................", // 17 Font
        ".........1........1.1...............................", // 18 StringFormat
        ".........1.........11...............................", // 19
        "1111111111111111111111111111111111111111111111111111", // 20 Template: Template: every pair
        ".........1..........11..............................", // 21 Bus
        ".........1..........1.1.............................", // 22
        ".111.....1.....1....1..1............................", // 23 FloatArray
        ".111.....1.....1....1...1...........................", // 24 IntArray
        ".....1..............1....1.............1....111.....", // 25 PolyBoolean
        ".........1..........1.....1.........................", // 26
        ".1.......1..........1......1........................", // 27 Preset
        "......1.............1.......1..1..1....1....11.11...", // 28 Mono4
        ".........1..........1........1......................", // 29 PointArray
        ".........1..........1.........1.....................", // 30 Rule
        "......1.............1.......1..1..1....1....11.11...", // 31 MonoBoolean
        ".........1..........1...........1...................", // 32 BitmapArray
        ".111.....1.....1....1............1..................", // 33 StringArray: StringArray feeds String and Int
        "......1.............1.......1..1..1....1....11.11...", // 34 MonoInt
        ".........1..........1..............1.11.............", // 35 Mem
        "....................1...............1...............", // 36 MemArray
        ".........1..........1..............1.11.............", // 37 MemStereo
        ".........1..........1..............1.11.............", // 38 MemMono
        ".....11.............1....1..1..1..1....1....11111...", // 39 Stream: Stream feeds Mono (6) but no Trigger (9)
        ".........1..........1...................1...........", // 40
        ".........1..........1....................1..........", // 41 Invisible
        ".........1..........1.....................1.........", // 42 Voices
        ".........1..........1......................1........", // 43 ColourMatrix
        ".....11.............1....1..1..1..1....1....11111...", // 44 StreamBoolean
        ".....11.............1....1..1..1..1....1....11111...", // 45 StreamDouble
        ".....1..............1....1.............1....111.....", // 46 PolyDouble
        "......1.............1.......1..1..1....1....11.11...", // 47 MonoDouble
        "......1.............1.......1..1..1....1....11.11...", // 48 Mono4Double
        ".........1..........1............................1..", // 49 grey Float
        ".........1..........1.............................1.", // 50 grey Boolean
        ".....11..1..........1....1..1..1..1....1....11111..1", // 51 Value
};

// Connectors of every type code, those the catalogue leaves unused too.
class AnyTypeConnectors {
public:
    AnyTypeConnectors()
    {
        for (int t = 0; t < kConnectorTypeCount; ++t)
            m_types.push_back(std::make_unique<CInOutSymbol>(t, CString("T"), &m_colour));
    }
    void Set(CConnectorBase* connector, int type) const { connector->SetTypeDescriptor(m_types[size_t(type)].get()); }

private:
    Gdiplus::ARGB m_colour = 0xFF808080;
    std::vector<std::unique_ptr<CInOutSymbol>> m_types;
};

TEST_F(SchematicLinkingTest, EveryPairOfTypesLinksAsTheTableSays)
{
    const CInstHandle out = At(kAny, 0, 0), in = At(kAny, 20, 0);
    const AnyTypeConnectors types;
    // 52 output types by 52 input types, 2704 pairs. A whole row is compared at once, so a failure
    // shows the output type with its full pattern; for output 4 (Midi) the character at input 8
    // (Area) is '.', at 9 (Trigger) '1'.
    for (int o = 0; o < kConnectorTypeCount; ++o) {
        types.Set(out.Get()->GetOutputConnector(0), o);
        ASSERT_EQ(out.GetOutputType(1), o);
        std::string row;
        for (int i = 0; i < kConnectorTypeCount; ++i) {
            types.Set(in.Get()->GetInputConnector(0), i);
            row += modifier.CanLinkConnectors(out, 1, in, 0) ? '1' : '.';
        }
        EXPECT_EQ(row, kTypePairs[o]) << "output type " << o;
    }
}

TEST_F(SchematicLinkingTest, WithShiftEveryOutputFeedsEveryInputButNothingElse)
{
    const CInstHandle out = At(kAny, 0, 0), in = At(kAny, 20, 0);
    const AnyTypeConnectors types;
    shift = true;
    for (int o = 0; o < kConnectorTypeCount; ++o) {
        types.Set(out.Get()->GetOutputConnector(0), o);
        for (int i = 0; i < kConnectorTypeCount; ++i) {
            types.Set(in.Get()->GetInputConnector(0), i);
            ASSERT_TRUE(modifier.CanLinkConnectors(out, 1, in, 0)) << o << " to " << i;
        }
    }
    // An input is no output, an output no input, whatever the keys.
    EXPECT_FALSE(modifier.CanLinkConnectors(out, 0, in, 0));
    EXPECT_FALSE(modifier.CanLinkConnectors(out, 1, in, 1));
    EXPECT_FALSE(modifier.CanLinkConnectors(CInstHandle(), 1, in, 0));
    shift = false;
    out.SetConnectorType(1, ctNone);
    in.SetConnectorType(0, ctNone);
    EXPECT_TRUE(modifier.CanLinkConnectors(out, 1, in, 0)) << "two None connectors";
    // Both connectors are still Float, a pair the table allows, so only their direction can refuse
    // it.
    EXPECT_FALSE(modifier.CanLinkConnectors(out, 0, in, 1)) << "an input to an output";
}

TEST_F(SchematicLinkingTest, AListingTemplateEndTakesOnlyItsTypes)
{
    const CInstHandle listed = At(kListed, 0, 0), other = At(kAny, 20, 0);
    struct Case {
        bool fromListed; // the listed component's output feeds other's input, else the reverse
        int otherType;
        bool links;
    };
    // The list belongs to the listed component's side of the link: its output gives Float or Int,
    // its input takes String. String is refused going out and Float coming in, though the table
    // lets Template link with either; a Template at the other end passes both ways.
    const Case cases[] = {{true, ctFloat, true}, {true, ctInt, true}, {true, ctString, false},
                          {true, ctTemplate, true}, {false, ctString, true}, {false, ctFloat, false},
                          {false, ctTemplate, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fromListed ? "from" : "into") << " the listed end, type " << c.otherType);
        other.SetConnectorType(c.fromListed ? 0 : 1, c.otherType);
        EXPECT_EQ(c.fromListed ? modifier.CanLinkConnectors(listed, 1, other, 0)
                               : modifier.CanLinkConnectors(other, 1, listed, 0),
                  c.links);
    }
    // Without a list a template end takes every type.
    const CInstHandle open = At(kAny, 40, 0);
    open.SetConnectorType(1, ctTemplate);
    other.SetConnectorType(0, ctBitmap);
    EXPECT_TRUE(modifier.CanLinkConnectors(open, 1, other, 0));
}

TEST_F(SchematicLinkingTest, APolySectionFeedsNoEndPointsOfBothKinds)
{
    const CInstHandle source = At(kPolySource, 0, 0), voices = At(kVoicesEnd, 20, 0),
                      analysis = At(kAnalysisEnd, 20, 10);
    // Has to come before the Connect below: the same question about the same connectors gets the
    // opposite answer once a voices end is on the output.
    EXPECT_TRUE(modifier.CanLinkConnectors(source, 0, analysis, 0)) << "alone, the analyser may join";
    Connect(source.Get(), 0, voices.Get(), 0);
    EXPECT_FALSE(modifier.CanLinkConnectors(source, 0, analysis, 0));
    const CInstHandle second = At(kVoicesEnd, 20, 20);
    EXPECT_TRUE(modifier.CanLinkConnectors(source, 0, second, 0)) << "another end of the same kind";
}

TEST_F(SchematicLinkingTest, LinkingAtTwoPointsNeedsAConnectorUnderEach)
{
    const CInstHandle a = At(kPart, 10, 10), b = At(kPart, 30, 10);
    // The output point lies half a grid unit inside the right edge of a, beside connector 2, the
    // input point as far inside the left edge of b, beside connector 0. The third is in the middle
    // of b.
    const Gdiplus::PointF output = Canvas(a, 4.5f, 1), input = Canvas(b, 0.5f, 1), empty = Canvas(b, 2.5f, 2);
    EXPECT_TRUE(modifier.CanLinkAt(output, input, false));
    // The third argument lets a pair through that is linked already, as the checks after Connect
    // show. Passing true here leaves the missing connector or the direction as the cause of the
    // refusal.
    EXPECT_FALSE(modifier.CanLinkAt(output, empty, true));
    EXPECT_FALSE(modifier.CanLinkAt(empty, input, true));
    EXPECT_FALSE(modifier.CanLinkAt(input, output, true)) << "from an input";
    Connect(a.Get(), 0, b.Get(), 0);
    EXPECT_FALSE(modifier.CanLinkAt(output, input, false)) << "linked already";
    EXPECT_TRUE(modifier.CanLinkAt(output, input, true));
    EXPECT_TRUE(modifier.CanLinkAt(output, Canvas(b, 0.5f, 3), false)) << "the other input is free";
}

TEST_F(SchematicLinkingTest, AutoLinkOffersOneLinkOnEachSideBetweenLevelConnectors)
{
    // Each component is 5 wide, so the neighbours have gaps of 5: left ends at 15, x starts at 20
    // and ends at 25, right starts at 30. The one at 60 is 25 away from right.
    const CInstHandle left = At(kPart, 10, 10), x = At(kPart, 20, 10), right = At(kPart, 30, 10);
    At(kPart, 60, 10); // too far
    const std::vector<std::pair<CInstHandle, char>> names = {{left, 'L'}, {x, 'X'}, {right, 'R'}};
    // L3 and X1 are level too, but a side gets one link only, and the first free pair wins.
    EXPECT_EQ(Describe(modifier.ProposeInputLink(x), names), "L2>X0");
    EXPECT_EQ(Describe(modifier.ProposeOutputLink(x), names), "X2>R0");
    // The inputs' offers of both, then the outputs': X to R is offered from either side.
    EXPECT_EQ(Describe(modifier.ProposeAutoLinks({x, right}), names), "L2>X0 X2>R0 X2>R0");
    Connect(left.Get(), 0, x.Get(), 0);
    EXPECT_EQ(Describe(modifier.ProposeInputLink(x), names), "L3>X1") << "the linked pair is passed over";
    // The pair L3 and X1 is still free and level, so the smaller proximity alone explains the
    // empty result: the gap 20 - 15 = 5 has to be less than the setting.
    GetOptions().autoLinkProximity = 5;
    EXPECT_TRUE(modifier.ProposeInputLink(x).empty()) << "a gap of 5 is not within 5";
}

TEST_F(SchematicLinkingTest, ConnectorsOnePixelApartAreNotPaired)
{
    // At zoom 1 a grid unit is one pixel. The output of left is at y 10 + 1 = 11 and the input of
    // x at 11 + 1 = 12, one pixel apart, while the horizontal gap is the 5 accepted in the
    // previous test.
    modifier.SetZoom(1);
    const CInstHandle left = At(kOneOut, 10, 10), x = At(kOneOut, 20, 11);
    EXPECT_TRUE(modifier.ProposeInputLink(x).empty());
    EXPECT_TRUE(modifier.ProposeOutputLink(left).empty());
    // Same gap of 5 but the same row as x, which shows that the height difference, not the zoom or
    // the distance, stopped the pair above.
    const CInstHandle level = At(kOneOut, 30, 11);
    EXPECT_EQ(modifier.ProposeOutputLink(x).size(), 1u);
    EXPECT_TRUE(modifier.ProposeInputLink(level).size() == 1u);
}

TEST_F(SchematicLinkingTest, LinkSelectedFeedsTheNearestColumnOnTheRight)
{
    struct Placed {
        char name;
        int type, x, y;
    };
    struct Case {
        const char* what;
        std::vector<Placed> parts;
        std::string links;
    };
    // Components are taken by position, not in selection order. With two outputs, each component
    // of the next column gets the next free one; a lone output is used again for each. In the
    // stacked row A gives A2>B0 and stops; D then starts at B, whose input 0 is taken, so D2>B1,
    // and goes on to C with D3>C0. In the last row B starts at 3, inside A, which reaches to 5.
    const Case cases[] = {
        {"a row of three, in any selection order", {{'C', kPart, 40, 0}, {'A', kPart, 0, 0}, {'B', kPart, 20, 0}},
         "A2>B0 B2>C0"},
        {"a single output feeds the whole next column",
         {{'A', kOneOut, 0, 0}, {'B', kPart, 20, 0}, {'C', kPart, 20, 10}},
         "A1>B0 A1>C0"},
        {"two outputs feed the column one by one", {{'A', kPart, 0, 0}, {'B', kPart, 20, 0}, {'C', kPart, 20, 10}},
         "A2>B0 A3>C0"},
        // A has D under it: A feeds only B; D, the last of its column, feeds the whole
        // column.
        {"one stacked over another feeds only the first", {{'A', kPart, 0, 0}, {'D', kPart, 0, 10},
          {'B', kPart, 20, 0}, {'C', kPart, 20, 10}}, "A2>B0 D2>B1 D3>C0"},
        {"overlapping components are no column", {{'A', kPart, 0, 0}, {'B', kPart, 3, 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Components of earlier cases stay in the module, so they have to leave the selection
        // before this case selects its own.
        modifier.ClearSelection(false);
        std::vector<std::pair<CInstHandle, char>> names;
        for (const Placed& p : c.parts) {
            // &c - cases is the index of the case, since c refers into the array. Each case gets
            // its own band of 100 grid units: case 2 puts C, given at (20, 10), at (120, 210),
            // clear of the earlier ones.
            const CInstHandle h = At(p.type, p.x + 100, p.y + 100 * int(&c - cases));
            names.emplace_back(h, p.name);
            modifier.SetSelected(h, true);
        }
        EXPECT_EQ(Describe(modifier.ProposeLinkSelected(), names), c.links);
    }
}

TEST_F(SchematicLinkingTest, LinkSelectedSkipsInvisibleAndLinkedConnectors)
{
    const CInstHandle a = At(kPart, 0, 0), b = At(kPart, 20, 0);
    // Hides the first choice on both sides, output 2 of a and input 0 of b, which leaves 3 to 1 as
    // the first visible pair.
    a.SetConnectorType(2, ctInvisible);
    b.SetConnectorType(0, ctInvisible);
    CLinkCandidate found;
    ASSERT_TRUE(CSchematicModifier::FindFreeConnectorPair(a, b, {}, &found));
    EXPECT_EQ(found.GetFromConnector(), 3);
    EXPECT_EQ(found.GetToConnector(), 1);
    // Output 1 is connector 3. It goes to a third component, so b's input 1 stays free and a is
    // the one that has run out: 2 is invisible, 3 is linked.
    Connect(a.Get(), 1, At(kPart, 40, 40).Get(), 0);
    EXPECT_FALSE(CSchematicModifier::FindFreeConnectorPair(a, b, {}, &found)) << "the free output is linked now";
    EXPECT_FALSE(CSchematicModifier::FindFreeConnectorPair(b, CInstHandle(), {}, &found));
}

} // namespace
