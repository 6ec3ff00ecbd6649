// Colour matrices read from texts and changed on their way: which texts are valid, what
// the matrix holds after a text that ends early or runs on, that components never see
// each other's numbers (also parsing at once on two threads), and one element set so
// that a bitmap draws at half its alpha.
#include "components/gui/colour/CInstColourMatrix.h"
#include "components/gui/views/CInstDrawBitmap.h"
#include "tests/components/gui/GuiTestSupport.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

using namespace Gdiplus;

namespace {

// Texts are parsed both directly, into a number array the test has filled beforehand, and through
// components that read a linked text when attached or triggered. Prefilling matters because
// parsing overwrites only the entries it reaches and leaves the others, also in a component from
// one text to the next. Further tests pull the matrix through an element setter that writes into
// the upstream matrix, and end with a bitmap drawn through the whole chain.
const char* const kIdentity = "1,0,0,0,0, 0,1,0,0,0, 0,0,1,0,0, 0,0,0,1,0, 0,0,0,0,1";

// Every number gets a comma, the last one too, so Numbers(2) is "7,7,".
std::string Numbers(int count, const char* each = "7")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(each) + ",";
    return text;
}

CInstColourMatrix::Numbers Filled(float value)
{
    CInstColourMatrix::Numbers numbers;
    numbers.fill(value);
    return numbers;
}

TEST(ColourMatrixText, ValidExactlyWithTwentyFiveNumbersEachWithItsComma)
{
    // Parsing stops at the first thing that is not a number followed by its comma, and what was
    // read until then stays stored. After three good numbers "1..2" still yields a fourth, 1.,
    // before the second point ends it. A 26th number makes the text invalid but is not stored, and
    // a number too large for a float still counts as read.
    const struct {
        const char* what;
        std::string text;
        bool valid;
        int read; // numbers taken from the text; the rest keep the previous 9
    } cases[] = {
        {"identity", kIdentity, true, 25},
        {"with a final comma", std::string(kIdentity) + ",", true, 25},
        {"rows on lines of their own", "1,0,0,0,0,\n0,1,0,0,0,\r\n0,0,1,0,0,\n\t0,0,0,1,0,\n0,0,0,0,1\n", true, 25},
        {"24 numbers", Numbers(24), false, 24},
        {"26 numbers", Numbers(26), false, 25},
        {".5", Numbers(25, ".5"), true, 25},
        {"5.", Numbers(25, "5."), true, 25},
        {"-1e-2", Numbers(25, "-1e-2"), true, 25},
        {"+3", Numbers(25, "+3"), true, 25},
        {"e5 in place of a number", Numbers(3) + "e5," + Numbers(21), false, 3},
        {"1..2 in place of a number: its 1. is read", Numbers(3) + "1..2," + Numbers(21), false, 4},
        {"two commas in a row", Numbers(3) + "," + Numbers(22), false, 3},
        {"empty", "", false, 0},
        {"white space only", " \t\n ", false, 0},
        {"a word", "red", false, 0},
        {"numbers far out of range", Numbers(25, "1e999"), true, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 9 marks entries that parsing left alone.
        CInstColourMatrix::Numbers numbers = Filled(9);
        EXPECT_EQ(CInstColourMatrix::ParseMatrixText(c.text.c_str(), numbers), c.valid);
        for (int k = c.read; k < CInstColourMatrix::kNumbers; ++k)
            EXPECT_EQ(numbers[size_t(k)], 9.0f) << "entry " << k << " keeps its previous value";
    }

    CInstColourMatrix::Numbers numbers{};
    ASSERT_TRUE(CInstColourMatrix::ParseMatrixText(Numbers(25, "-1e-2").c_str(), numbers));
    EXPECT_EQ(numbers[24], -0.01f);
    ASSERT_TRUE(CInstColourMatrix::ParseMatrixText(kIdentity, numbers));
    // The numbers run row by row, so entry 6 is row 1, column 1, and 24 is the last on the
    // diagonal.
    EXPECT_EQ(numbers[0], 1.0f);
    EXPECT_EQ(numbers[1], 0.0f);
    EXPECT_EQ(numbers[6], 1.0f);
    EXPECT_EQ(numbers[24], 1.0f);
}

class ColourMatrixTest : public GdiplusTest {
protected:
    // The text is linked to input 1, the trigger input, since that is the one the component reads.
    CInstColourMatrix* Matrix(const std::string& text)
    {
        auto* matrix = b.Make<CInstColourMatrix>(373, {ctString, ctTrigger}, {ctColourMatrix, ctBoolean});
        b.Source(matrix, 1)->text = text.c_str();
        return matrix;
    }
    // Each pull takes a new call id from the component.
    static ColorMatrix* Pulled(CInst* component)
    {
        return component->GetOutputConnector(0)->R2L_GetColorMatrix(component->NextTriggerId());
    }

    MouseBench b;
};

TEST_F(ColourMatrixTest, ATriggerOnTheSecondInputReadsItsTextAndFiresValid)
{
    CInstColourMatrix* matrix = Matrix(kIdentity);
    CTriggerLog* log = b.Log(matrix, 2);
    matrix->L2R_TriggerId(matrix->NextTriggerId(), 0);
    EXPECT_TRUE(log->inputs.empty()) << "the first input is not read";
    EXPECT_EQ(Pulled(matrix)->m[0][0], 1.0f) << "an identity before any text";
    matrix->L2R_TriggerId(matrix->NextTriggerId(), 1);
    EXPECT_EQ(log->inputs, std::vector<int>({1}));
    EXPECT_TRUE(matrix->GetOutputConnector(1)->R2L_GetBoolean(1));
    EXPECT_FALSE(matrix->R2L_GetBoolean(1, 0));

    CInstColourMatrix* attached = Matrix(Numbers(24, "2"));
    // Attaching reads the text without any trigger.
    attached->OnAttach();
    EXPECT_FALSE(attached->GetOutputConnector(1)->R2L_GetBoolean(2));
    const ColorMatrix* m = Pulled(attached);
    // Row 4, column 3 is entry 4 * 5 + 3 = 23, the last of the 24 numbers.
    EXPECT_EQ(m->m[4][3], 2.0f);
    // It is 0 and not the identity's 1: the identity handed out before any text is not what a
    // short text is laid over.
    EXPECT_EQ(m->m[4][4], 0.0f) << "the 25th entry: this component's previous number, 0";
}

TEST_F(ColourMatrixTest, ComponentsNeverSeeEachOthersNumbers)
{
    auto* a = b.Make<CInstColourMatrix>(373, {ctString, ctTrigger}, {ctColourMatrix, ctBoolean});
    CTestValueSource* text = b.Source(a, 1);
    text->text = Numbers(25, "3").c_str();
    CInstColourMatrix* second = Matrix(Numbers(24, "4"));
    // The first component is attached first, so that its 3s would already be there if the two
    // shared a buffer.
    a->OnAttach();
    second->OnAttach();
    EXPECT_EQ(Pulled(second)->m[4][4], 0.0f) << "not A's 3";
    EXPECT_EQ(Pulled(second)->m[0][0], 4.0f);

    // Its own previous numbers stay where a later text ends early.
    text->text = Numbers(1, "5").c_str();
    // One number replaces entry 0 only, and the other 24 keep the 3s of the earlier text.
    a->L2R_TriggerId(a->NextTriggerId(), 1);
    EXPECT_EQ(Pulled(a)->m[0][0], 5.0f);
    EXPECT_EQ(Pulled(a)->m[4][4], 3.0f);
}

TEST_F(ColourMatrixTest, TwoComponentsParseAtOnceOnTwoThreads)
{
    CInstColourMatrix* first = Matrix(Numbers(25, "1"));
    CInstColourMatrix* second = Matrix(Numbers(25, "2"));
    // Each thread triggers only its own component, so any mixing of numbers could come only from
    // state the two share.
    const auto parse = [](CInstColourMatrix* m) {
        for (int i = 0; i < 200; ++i)
            m->L2R_TriggerId(m->NextTriggerId(), 1);
    };
    std::thread other(parse, second);
    parse(first);
    // Both matrices are read only after the join, when no parse is running.
    other.join();
    for (int k = 0; k < 25; ++k) {
        // k counts through the rows: 7 is row 1, column 2.
        EXPECT_EQ(Pulled(first)->m[k / 5][k % 5], 1.0f);
        EXPECT_EQ(Pulled(second)->m[k / 5][k % 5], 2.0f);
    }
}

TEST_F(ColourMatrixTest, OneElementSetOnTheWayDownstream)
{
    const struct {
        // Rows and columns run from 0 to 4; anything outside must leave the matrix as it was.
        int row, column;
        bool changed;
    } cases[] = {{3, 3, true}, {0, 4, true}, {5, 3, false}, {-1, 3, false}, {3, 5, false}, {3, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        MouseBench bench;
        auto* set = bench.Make<CInstColourMatrixSet>(374, {ctColourMatrix, ctInt, ctInt, ctFloat}, {ctColourMatrix});
        EXPECT_EQ(Pulled(set), nullptr) << "nothing upstream";
        CTestValueSource* upstream = bench.Source(set, 0);
        // All zeros, so the 0.5 stands out where it is written.
        upstream->matrix = ColorMatrix{};
        bench.Source(set, 1, float(c.row));
        bench.Source(set, 2, float(c.column));
        bench.Source(set, 3, 0.5f);
        ColorMatrix* m = Pulled(set);
        // The setter hands on the same pointer it pulled, so its change is also seen by whoever
        // else holds that matrix.
        ASSERT_EQ(m, &*upstream->matrix) << "the upstream matrix itself";
        const int row = c.changed ? c.row : 0, column = c.changed ? c.column : 0;
        EXPECT_EQ(m->m[row][column], c.changed ? 0.5f : 0.0f);
    }
}

TEST(ColourMatrixDrawing, TheIdentityWithHalfAtThreeThreeHalvesABitmapsAlpha)
{
    ASSERT_EQ(StartGdiplusForProcess(), Ok);
    PanelBench panel;
    panel.bench.Catalogue().Define(373, {ctString, ctTrigger}, {ctColourMatrix, ctBoolean});
    auto* identity = panel.bench.Make<CInstColourMatrix>(373);
    panel.Source(identity, 1)->text = kIdentity;
    // Without this the text would not have been read by the time the panel draws.
    identity->OnAttach();
    auto* set = panel.Primitive<CInstColourMatrixSet>(374, {ctColourMatrix, ctInt, ctInt, ctFloat});
    Link(identity, 0, set, 0);
    panel.Source(set, 1)->number = 3;
    panel.Source(set, 2)->number = 3;
    // Row 3, column 3 scales alpha, so opaque pixels are drawn at 0.5.
    panel.Source(set, 3)->number = 0.5f;
    auto* image = panel.Primitive<CInstDrawBitmapRC>(372, {ctView, ctArea, ctBitmap, ctColourMatrix});
    Link(panel.panel, 0, image, 0);
    // Two grid squares at zoom 8 are 16 pixels, which puts the probed pixel (8, 8) well inside the
    // image.
    panel.Source(image, 1)->area = RectF(0, 0, 2, 2);
    panel.Source(image, 2)->bitmap = SolidBitmap(4, 4, 0xFF000000);
    Link(set, 0, image, 3);
    Canvas canvas(24, 24);
    panel.Draw(canvas, 8);
    const Color drawn(canvas.At(8, 8));
    // Half of black plus half of white is 127.5; the tolerance of 2 allows for rounding in the
    // blend.
    EXPECT_NEAR(drawn.GetR(), 128, 2) << "black at half alpha over white";
}

} // namespace
