// The array builder and splitter: element connectors that grow with the links, the element
// type inferred from the links or fixed, the values in index order, the firing order, the
// stored bodies of every version and the connector cap.
#include "components/data/arrays/CInstArrayElements.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kBuilder = 1059;
constexpr int kSplit = 1063;

// GoogleTest builds a new fixture for each test, so links, connector counts and fixed types from
// one test never reach the next.
class ArrayElementsTest : public ::testing::Test {
protected:
    ArrayElementsTest()
    {
        // Both components start with one untyped connector per side. The last two numbers agree
        // with the drawing test: 6 is the body's width, and 3 is the height at which the tag of
        // row 0 is probed.
        for (int id : {kBuilder, kSplit})
            bench.Bench().Catalogue().Define(id, {{ctTemplate, "", 0, 3}}, {{ctTemplate, "", 6, 3}});
    }
    CInstAllArrayBuilder* Builder() { return bench.Make<CInstAllArrayBuilder>(kBuilder); }
    CInstAllArraySplit* Split() { return bench.Make<CInstAllArraySplit>(kSplit); }
    // Making the link is what grows the builder; the value is set afterwards and matters only once
    // the array is read.
    CValueInst* FloatInto(CInst* builder, int input, float value)
    {
        CValueInst* source = bench.Feed(builder, input, ctFloat);
        source->floatValue = value;
        return source;
    }
    // The connector must have a link, since link 0 is used without a check.
    static void Unlink(CConnectorBase* connector)
    {
        CLink* link = connector->GetLink(0);
        link->Detach(true);
        delete link; // a detached link belongs to whoever detached it
    }
    DataBench bench;
};

TEST_F(ArrayElementsTest, TheBuilderKeepsOneFreeInputAndReusesParkedOnes)
{
    CInstAllArrayBuilder* builder = Builder();
    ASSERT_EQ(builder->ElementCount(), 1);
    FloatInto(builder, 0, 1.0f);
    ASSERT_EQ(builder->ElementCount(), 2);
    CConnectorIn* second = builder->GetInput(1);
    Unlink(builder->GetInput(0));
    // Input 1 leaves the count but is parked, not destroyed. The pointer taken above shows it:
    // after the next link the same object is back at index 1.
    EXPECT_EQ(builder->ElementCount(), 1);
    EXPECT_EQ(builder->ParkedCount(), 1);
    FloatInto(builder, 0, 1.0f);
    EXPECT_EQ(builder->GetInput(1), second);

    // An unlinked input in the middle stays and gives 0.
    FloatInto(builder, 1, 5.0f);
    ASSERT_EQ(builder->ElementCount(), 3);
    // Inputs are trimmed only from the end. Input 1 is still linked, so input 0 keeps its place,
    // and the value 5 keeps index 1 in the array.
    Unlink(builder->GetInput(0));
    EXPECT_EQ(builder->ElementCount(), 3);
    // Two values come from three inputs: the unlinked input 0 gives 0, while the free input 2 adds
    // nothing.
    EXPECT_EQ(*builder->R2L_GetFloatArray(bench.NewId(), 0), (std::vector<float>{0.0f, 5.0f}));
    // Unlinking the last linked one trims back to one free input after input 0.
    Unlink(builder->GetInput(1));
    EXPECT_EQ(builder->ElementCount(), 1);
}

TEST_F(ArrayElementsTest, TheBuilderAnswersItsLinkedValuesInIndexOrder)
{
    CInstAllArrayBuilder* builder = Builder();
    FloatInto(builder, 0, 3.0f);
    FloatInto(builder, 1, 5.0f);
    FloatInto(builder, 2, 7.0f);
    EXPECT_EQ(builder->ElementType(), ctFloat);
    EXPECT_EQ(builder->GetOutput(0)->GetType(), ctFloatArray);
    EXPECT_EQ(*builder->R2L_GetFloatArray(bench.NewId(), 0), (std::vector<float>{3, 5, 7}));
    // Saved with three linked and the free one: count 3, and four inputs come back.
    EXPECT_EQ(DataBench::SaveBody(builder), (std::vector<BYTE>{0, 2, 0, 0, 0, 3, 0, 0, 0}));
    // This builder has no links, so its four inputs can come only from the stored count of 3 plus
    // the free one.
    CInstAllArrayBuilder* loaded = Builder();
    EXPECT_EQ(DataBench::LoadBody(loaded, DataBench::SaveBody(builder), kCurrentVersion), 0u);
    EXPECT_EQ(loaded->ElementCount(), 4);
}

TEST_F(ArrayElementsTest, ConflictingLinksLeaveTheTypeAndTheArraySideDecidesFirst)
{
    // Float holds both the lower index and the earlier link here, and the later Int link does not
    // change the type.
    CInstAllArrayBuilder* builder = Builder();
    bench.Feed(builder, 0, ctFloat);
    bench.Feed(builder, 1, ctInt);
    EXPECT_EQ(builder->ElementType(), ctFloat);

    CInstAllArrayBuilder* led = Builder();
    bench.Sink(led, 0, ctIntArray);
    bench.Feed(led, 0, ctFloat);
    EXPECT_EQ(led->ElementType(), ctInt) << "the output's link decides, the Float link conflicts";
}

TEST_F(ArrayElementsTest, TypeTwentyClearsTheFixedFlagAndInfersAgain)
{
    CInstAllArrayBuilder* builder = Builder();
    // The String link stays in place throughout. It has no effect while the type is fixed to Int,
    // and it is what the builder infers from once ctTemplate clears the flag.
    bench.Feed(builder, 0, ctString);
    builder->SetInputType(0, ctInt);
    EXPECT_TRUE(builder->IsTypeFixed());
    EXPECT_EQ(builder->ElementType(), ctInt);
    builder->SetInputType(0, ctFloatArray); // not an element type: ignored
    EXPECT_EQ(builder->ElementType(), ctInt);
    builder->SetInputType(0, ctTemplate);
    EXPECT_FALSE(builder->IsTypeFixed());
    EXPECT_EQ(builder->ElementType(), ctString);
}

TEST_F(ArrayElementsTest, LegacyBuilderIdsSaveAsTheBuilderWithTheirTypeFixed)
{
    struct Case {
        int legacyId;
        int elementType;
    };
    // Each old id implies an element type, which must survive the change to the common id. It does
    // so in the body: flag 1 for fixed, the type as four bytes, then a count of 0 because nothing
    // is linked.
    for (const Case& c : {Case{1007, ctString}, Case{1008, ctInt}, Case{1009, ctFloat}}) {
        CInst* builder = bench.Make(&CreateInstOf<CInstAllArrayBuilder>, c.legacyId);
        EXPECT_EQ(builder->GetTypeId(), kBuilder) << c.legacyId;
        EXPECT_EQ(DataBench::SaveBody(builder),
                  (std::vector<BYTE>{1, BYTE(c.elementType), 0, 0, 0, 0, 0, 0, 0}))
            << c.legacyId;
    }
}

TEST_F(ArrayElementsTest, TheSplitterAnswersElementsAndFiresInIndexOrder)
{
    CInstAllArraySplit* split = Split();
    CValueInst* source = bench.Feed(split, 0, ctFloatArray);
    source->floats = std::vector<float>{10, 20};
    std::vector<CProbeInst*> probes;
    // Probes on outputs 0 and 1 leave output 2 as the free one, hence the count of 3 below.
    for (int k = 0; k < 2; ++k)
        probes.push_back(bench.Probe(split, k));
    ASSERT_EQ(split->ElementCount(), 3);
    EXPECT_EQ(split->R2L_GetFloat(bench.NewId(), 0), 10.0f);
    EXPECT_EQ(split->R2L_GetFloat(bench.NewId(), 1), 20.0f);
    // Index 5 lies beyond both the two values and the three outputs, and reads as 0 instead of
    // failing.
    EXPECT_EQ(split->R2L_GetFloat(bench.NewId(), 5), 0.0f);
    // Anything the probes received during set-up is dropped, so the sizes below count only the two
    // calls that follow.
    for (CProbeInst* probe : probes)
        probe->triggers.clear();
    split->L2R_TriggerId(77, 0);
    // The repeated id 77 must not fire the outputs again: each probe ends with one trigger, not
    // two.
    split->L2R_TriggerId(77, 0);
    for (CProbeInst* probe : probes)
        EXPECT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(split->GetOutput(2)->GetLinkCount(), 0) << "the free output is never fired";

    CInstAllArraySplit* strings = Split();
    bench.Feed(strings, 0, ctStringArray)->strings = std::vector<CString>{"x"};
    EXPECT_EQ(strings->R2L_GetString(bench.NewId(), 1), CString());
}

TEST_F(ArrayElementsTest, StoredBodiesOfEveryVersionLoad)
{
    struct Case {
        bool builder;
        int16_t version;
        std::vector<BYTE> body;
        bool fixed;
        int type;
        int elements;
    };
    // Version 148 stores a flag byte, the type and the count: 1, 2, 3 loads as fixed, Float, and 3
    // + 1 free = 4 elements. Version 130 has one more integer, and its place differs between
    // builder and splitter. The 9s match no expected result, so reading one as type or count fails
    // the check. Version 100 has no flag byte: the builder loads as fixed, the splitter as not
    // fixed.
    const Case cases[] = {
        {true, 148, {1, 2, 0, 0, 0, 3, 0, 0, 0}, true, ctFloat, 4},
        {true, 130, {0, 3, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0}, false, ctInt, 3},
        {true, 100, {2, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0}, true, ctString, 4},
        {false, 148, {0, 1, 0, 0, 0, 1, 0, 0, 0}, false, ctString, 2},
        {false, 130, {1, 9, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, true, ctInt, 3},
        {false, 100, {2, 0, 0, 0, 2, 0, 0, 0}, false, ctFloat, 3},
    };
    for (const Case& c : cases) {
        CInst* component = c.builder ? static_cast<CInst*>(Builder()) : Split();
        EXPECT_EQ(DataBench::LoadBody(component, c.body, c.version), 0u) << c.version;
        // A generic lambda lets one set of checks run on both concrete classes.
        auto check = [&](auto* typed) {
            EXPECT_EQ(typed->IsTypeFixed(), c.fixed) << c.builder << " " << c.version;
            EXPECT_EQ(typed->ElementType(), c.type) << c.builder << " " << c.version;
            EXPECT_EQ(typed->ElementCount(), c.elements) << c.builder << " " << c.version;
        };
        if (c.builder)
            check(static_cast<CInstAllArrayBuilder*>(component));
        else
            check(static_cast<CInstAllArraySplit*>(component));
    }
}

TEST_F(ArrayElementsTest, NoElementConnectorBeyondIndex255)
{
    CInstAllArrayBuilder* builder = Builder();
    // The bytes 0x2C, 1 are 44 + 256 = 300. A count that is too large is cut to the limit and the
    // load still succeeds, unlike the negative count below.
    EXPECT_EQ(DataBench::LoadBody(builder, {0, 2, 0, 0, 0, 0x2C, 1, 0, 0}, kCurrentVersion), 0u); // 300
    EXPECT_EQ(builder->ElementCount(), kMaxArrayElementConnectors);
    EXPECT_EQ(builder->GetInputConnector(256), nullptr);
    EXPECT_NE(builder->GetInputConnector(255), nullptr);

    CInstAllArraySplit* split = Split();
    // Asking for output 255 creates the outputs up to it without any link, so the count read
    // afterwards is at the limit. Asking for 256 gives null and adds nothing.
    EXPECT_NE(split->GetOutputConnector(255), nullptr);
    EXPECT_EQ(split->GetOutputConnector(256), nullptr);
    EXPECT_EQ(split->ElementCount(), kMaxArrayElementConnectors);

    CInstAllArraySplit* negative = Split();
    // Four 0xFF bytes are a count of -1. The load throws, and the splitter keeps the single output
    // it began with.
    EXPECT_THROW(DataBench::LoadBody(negative, {0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, kCurrentVersion),
                 CArchiveException);
    EXPECT_EQ(negative->ElementCount(), 1);
}

// One grey tag per element connector but the free one, in the row of its index: the
// builder's from the left edge, the splitter's ending 2 units inside the 6-wide body; a tag
// is 3 units wide for one digit and 0.4 wider for each more. Pixels are probed at zoom 10
// on each tag's middle line, clear of the index text at its centre.
TEST_F(ArrayElementsTest, EachElementButTheFreeOneHasATagOfItsIndexWidth)
{
    // GDI+ has to be running before the bitmap and graphics below are created.
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    constexpr float kZoom = 10;
    // Eleven links are the fewest that give a two-digit index, 10, so both tag widths appear.
    constexpr int kLinked = 11; // indexes 0 to 10, then the free connector 11
    constexpr Gdiplus::ARGB kTagGrey = 0xFF808080;
    struct Probe {
        int row;
        float x;
        bool tag;
    };
    struct Case {
        bool builder;
        std::vector<Probe> probes;
    };
    // Builder tags span 0 to 3 for one digit and 0 to 3.4 for two, so x 3.1 is inside only in row
    // 10. Splitter tags end at 6 - 2 = 4 and start at 1 or 0.6, so 0.8 is inside only in row 10.
    // Row 11 is probed where a tag would lie if the free connector had one.
    const Case cases[] = {
        {true, {{0, 0.2f, true}, {0, 2.6f, true}, {0, 3.3f, false}, {10, 3.1f, true}, {10, 3.6f, false},
                {11, 0.5f, false}}},
        {false, {{0, 1.2f, true}, {0, 3.8f, true}, {0, 0.7f, false}, {10, 0.8f, true}, {10, 0.4f, false},
                 {11, 3.5f, false}}},
    };
    for (const Case& c : cases) {
        CInst* component = c.builder ? static_cast<CInst*>(Builder()) : Split();
        for (int k = 0; k < kLinked; ++k) {
            if (c.builder)
                FloatInto(component, k, 1.0f);
            else
                bench.Sink(component, k, ctFloat);
        }
        // Bounds: x - 1, y, 8 wide, 2 x (the 12 element connectors + 1) + 1 high.
        Gdiplus::RectF bounds;
        component->GetBoundingRect(&bounds, 1);
        EXPECT_EQ(bounds.X, -1.0f);
        EXPECT_EQ(bounds.Width, 8.0f);
        EXPECT_EQ(bounds.Height, 27.0f);
        // At zoom 10 the lowest probe, row 11, is at y = (3 + 22) * 10 = 250, within the 300
        // pixels.
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(100, 300, Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
        component->Draw(&graphics, 0, 0, kZoom, 0);
        // Drawing must be finished before GetPixel reads the bitmap.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        for (const Probe& p : c.probes) {
            Gdiplus::Color pixel;
            bitmap->GetPixel(int(p.x * kZoom), int((3.0f + 2.0f * float(p.row)) * kZoom), &pixel);
            // The colour must match exactly, so a blended edge pixel would not count as tag. Every
            // probe is at least 0.2 units, or 2 pixels, from the edge it tests.
            EXPECT_EQ(pixel.GetValue() == kTagGrey, p.tag)
                << (c.builder ? "builder" : "splitter") << " row " << p.row << " x " << p.x;
        }
    }
}

} // namespace
