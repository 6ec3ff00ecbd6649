/*
 * Checks how a primitive symbol gets its size, connectors and glyphs, from the standard titled box
 * down to the small preset shapes. A standard box is begun, given its rows and then finished; only
 * finishing measures the texts, fits the body and moves the outputs to its right edge. The run
 * mode in force decides whether glyphs are made: mode 0 makes them, mode 3 leaves just connectors,
 * areas and labels. A fake measurer with fixed text widths keeps the expected numbers exact. The
 * last test draws a shape through a recording painter to tell the shadow pass from the normal one.
 */
#include "CatalogueTestSupport.h"

#include "catalogue/PresetShapes.h"
#include "catalogue/types/ConnectorType.h"
#include "catalogue/types/InterpolateColour.h"

#include <gtest/gtest.h>

namespace {

using Gdiplus::RectF;

// A standard primitive titled "T" with the given rows, laid out in run mode 0.
struct StdCase {
    // Becomes the last part of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    float title;                 // measured title width
    std::vector<const char*> inputLabels;   // "" for a row without label
    std::vector<const char*> outputLabels;
    float extra;                 // extra label width of every input row
    float body;                  // expected background width
    // Follows the side with more rows: one row gives 5, three rows give 9, two units for each
    // further row. Without rows the height is 4.
    float height;                // expected bounds height
};

class StdPrimitiveLayout : public testing::TestWithParam<StdCase> {};

TEST_P(StdPrimitiveLayout, FitsTitleAndLabels)
{
    const StdCase& c = GetParam();
    ScopedRunMode mode(0);
    FakeMeasurer measurer;
    measurer.widths = {{"T", c.title}, {"a", 3}, {"b", 4}, {"c", 2.5f}};
    CPrimitiveSymbol s(7);
    BeginStdPrimitive(s, "T", true);
    // The first argument is the row, counted from 1, so inputs and outputs with the same number
    // share a row and their label widths add up.
    for (size_t i = 0; i < c.inputLabels.size(); ++i)
        s.AddStdInput(int(i) + 1, ctFloat, c.inputLabels[i], "name", c.extra);
    for (size_t i = 0; i < c.outputLabels.size(); ++i)
        s.AddStdOutput(int(i) + 1, ctFloat, c.outputLabels[i], "name", 0);
    // Has to come after the last row, since the body width depends on the labels of both sides.
    FinishStdPrimitive(&measurer, s);

    EXPECT_EQ(s.GetGlyphs()[0].rect.Width, c.body);
    EXPECT_EQ(s.GetGlyphs()[0].rect.Height, c.height);
    EXPECT_EQ(s.GetGlyphs()[1].rect.Width, c.body);
    EXPECT_EQ(s.GetGlyphs()[1].rect.Height, 1.5f);
    // The bounds reach one unit past the body on either side, where the connectors sit: a body of
    // 9 gives bounds from -1 with a width of 11.
    EXPECT_TRUE(s.GetRect().Equals(RectF(-1, 0, c.body + 2, c.height)));
    for (const SymbolConnector& out : s.GetOutputs())
        EXPECT_EQ(out.x, c.body);
    for (const SymbolConnector& in : s.GetInputs())
        EXPECT_EQ(in.x, 0);
}

// GoogleTest would number the cases by default; the function at the end names each one after its
// first field instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, StdPrimitiveLayout,
    testing::Values(
        // The title alone, raised to a whole number.
        StdCase{"TitleOnly", 5.2f, {}, {}, 0, 6, 4},
        // One row with labels of 3 and 4: 3 + 4 + 2.
        StdCase{"OneRow", 5.2f, {"a"}, {"b"}, 0, 9, 5},
        // A wide title wins over the rows.
        StdCase{"WideTitle", 12.5f, {"a"}, {"b"}, 0, 13, 5},
        // Rows without labels add nothing.
        StdCase{"UnlabelledRows", 3, {"", "", ""}, {""}, 0, 3, 9},
        // An extra width counts each side twice: 3 * 2 + 2 + 2, truncated.
        StdCase{"ExtraWidth", 1, {"a"}, {"c"}, 2, 10, 5},
        // Fractions of a candidate are cut off: 2.5 + 3 + 2.
        StdCase{"Truncated", 1, {"a"}, {"c"}, 0, 7, 5}),
    [](const testing::TestParamInfo<StdCase>& param) { return param.param.name; });

// Glyphs keep the order of the calls: background, title, input group, two input labels, output
// group, output label. The indexes used below rest on that order.
TEST(StdPrimitiveLayout, PlacesLabelsAndGroups)
{
    ScopedRunMode mode(0);
    FakeMeasurer measurer;
    measurer.widths = {{"T", 2}, {"in", 3}, {"out", 4}, {"grp", 5}};
    CPrimitiveSymbol s(7);
    BeginStdPrimitive(s, "T", true);
    s.AddInputGroupLabel(1, 2, "grp");
    s.AddStdInput(1, ctInt, "in", "x", 0);
    s.AddStdInput(2, ctInt, "in", "y", 0);
    s.AddOutputGroupLabel(1, 2, "");
    s.AddStdOutput(1, ctInt, "out", "z", 0);
    FinishStdPrimitive(&measurer, s);

    // Row widths: left 3 + 5 per row, right 4: 8 + 4 + 2.
    ASSERT_EQ(s.GetGlyphs().size(), 7u);
    EXPECT_EQ(s.GetGlyphs()[0].rect.Width, 14);
    const SymbolGlyph& inGroup = s.GetGlyphs()[2];
    EXPECT_EQ(inGroup.kind, sgkStdInputGroup);
    // The group covers its own text and the labels beside it, 5 + 3, not its text alone.
    EXPECT_EQ(inGroup.rect.Width, 8);
    EXPECT_EQ(inGroup.rect.X, 0);
    // Rows start at 2 and are 2 high, and glyphs are inset by 0.2 at top and bottom. Two rows
    // therefore give a top of 2.2 and a height of 2 * 2 - 0.4 = 3.6; a label in the second row
    // starts at 4.2.
    EXPECT_FLOAT_EQ(inGroup.rect.Y, 2.2f);
    EXPECT_FLOAT_EQ(inGroup.rect.Height, 3.6f);
    const SymbolGlyph& outGroup = s.GetGlyphs()[5];
    EXPECT_EQ(outGroup.kind, sgkStdOutputGroup);
    EXPECT_EQ(outGroup.rect.Width, 14);  // an empty group text spans the body
    EXPECT_EQ(outGroup.rect.X, 0);
    const SymbolGlyph& outLabel = s.GetGlyphs()[6];
    EXPECT_EQ(outLabel.kind, sgkStdOutputLabel);
    // Output labels are aligned to the right edge of the fitted body, so their place is known only
    // once the width is.
    EXPECT_EQ(outLabel.rect.X, 14 - outLabel.rect.Width);
    EXPECT_FLOAT_EQ(s.GetGlyphs()[4].rect.Y, 4.2f);  // the second input row's label
}

TEST(StdPrimitiveLayout, NothingWithoutMeasurerOrOutsideGlyphModes)
{
    FakeMeasurer measurer;
    {
        ScopedRunMode mode(0);
        CPrimitiveSymbol s(7);
        BeginStdPrimitive(s, "T", true);
        s.AddStdOutput(1, ctInt, 0, 0, 0);
        // A null measurer is accepted: the primitive keeps the standard box, a body of 9 with one
        // unit on either side, whatever its title and rows.
        FinishStdPrimitive(nullptr, s);
        EXPECT_TRUE(s.GetRect().Equals(RectF(-1, 0, 11, 11)));
    }
    {
        ScopedRunMode mode(3);
        CPrimitiveSymbol s(7);
        BeginStdPrimitive(s, "T", true);
        s.AddStdInput(1, ctInt, 0, 0, 0);
        s.AddStdInput(2, ctInt, 0, 0, 0);
        s.AddStdInput(3, ctInt, 0, 0, 0);
        s.AddStdOutput(1, ctInt, 0, 0, 0);
        FinishStdPrimitive(&measurer, s);
        // In a mode without glyphs the measurer is not asked at all, even when one is given.
        EXPECT_EQ(measurer.calls, 0);
        EXPECT_TRUE(s.GetGlyphs().empty());
        // Each entry reads type@x,y. Row n lies at y = 2n + 1, so rows 1 to 3 give 3, 5 and 7; the
        // output stays on the standard right edge, x = 9.
        EXPECT_EQ(DescribeConnectors(s.GetInputs()), "3@0,3 3@0,5 3@0,7");
        EXPECT_EQ(DescribeConnectors(s.GetOutputs()), "3@9,3");
    }
}

TEST(StdPrimitiveLayout, ThrowsWithoutBackgroundAndTitle)
{
    ScopedRunMode mode(0);
    FakeMeasurer measurer;
    CPrimitiveSymbol s(7);
    // Finishing expects the background and title as the first two glyphs. This rectangle, added
    // before the box is begun, pushes them back by one place, and finishing throws the int 42.
    s.AddRectFilled(RectF(0, 0, 1, 1), 0xFF000000);
    BeginStdPrimitive(s, "T", true);
    try {
        FinishStdPrimitive(&measurer, s);
        ADD_FAILURE() << "no exception";
    } catch (int code) {
        EXPECT_EQ(code, 42);
    }
    // A failing row still lays the primitive out, and its own exception wins.
    CPrimitiveSymbol t(7);
    BeginStdPrimitive(t, "T", true);
    // The width can still be set here because beginning the box measures nothing.
    measurer.widths = {{"T", 4.5f}};
    // Type 52 has no connector symbol, so the row throws a CString. The box is fitted all the
    // same, its title width of 4.5 raised to 5, and the caller sees the row's exception.
    EXPECT_THROW(BuildStdPrimitive(&measurer, t, [&] { t.AddStdInput(1, 52, 0, 0, 0); }), CString);
    EXPECT_EQ(t.GetGlyphs()[0].rect.Width, 5);
}

TEST(StdRows, LabelAndNameTexts)
{
    ScopedRunMode mode(0);
    CPrimitiveSymbol s(7);
    // The return value is the index of the new connector, not its row: the third call uses row 2
    // again and gets index 2.
    EXPECT_EQ(s.AddStdInput(1, ctFloat, "label", "name", 2), 0);
    EXPECT_EQ(s.AddStdInput(2, ctFloat, "only", 0, 0), 1);  // one text names the connector
    EXPECT_EQ(s.AddStdInput(2, ctInt, 0, 0, 0), 2);
    ASSERT_EQ(s.GetInputs().size(), 3u);
    EXPECT_EQ(s.GetInputName(0), "name");
    EXPECT_EQ(s.GetInputName(1), "only");
    EXPECT_EQ(s.GetInputName(2), "");
    // Two connectors may share a row; this one lies at 2 * 2 + 1, like the one before it.
    EXPECT_EQ(s.GetInputOffset(2).Y, 5);
    ASSERT_EQ(s.GetGlyphs().size(), 1u);  // only the row with both texts shows a label
    EXPECT_EQ(s.GetGlyphs()[0].kind, sgkStdInputLabel);
    EXPECT_EQ(s.GetGlyphs()[0].text, "label");
    // Glyphs count rows from 0, while the calls that add rows count from 1.
    EXPECT_EQ(s.GetGlyphs()[0].row, 0);
    EXPECT_EQ(s.GetGlyphs()[0].extraWidth, 2);
}

// Numbers in place of texts are looked up as string resources. The lookup knows only 21135, so
// 21136 yields an empty text.
TEST(StdRows, TextsFromTheStringTable)
{
    auto lookup = [](unsigned id) { return id == 21135 ? CString("Count") : CString(); };
    StringResourceLookup previous = SetStringResourceLookup(lookup);
    CPrimitiveSymbol s(326);
    s.AddStdInput(1, ctTrigger, 21135, 21136, 0);
    s.AddStdInput(2, ctTrigger, 0, 21135, 0);
    // Putting the lookup back before the checks shows that the names were fetched when the rows
    // were added, not when they are read.
    SetStringResourceLookup(previous);
    EXPECT_EQ(s.GetInputName(0), "Count");  // the empty name text gives way to the label
    EXPECT_EQ(s.GetInputName(1), "Count");
    EXPECT_EQ(LoadStringResource(21135), "");
}

TEST(SymbolOperations, Failures)
{
    CPrimitiveSymbol s(7);
    // One emptied slot inside the range, then the first index past the end and the first before
    // the start; all three give the same message.
    for (int type : {10, 52, -1}) {
        SCOPED_TRACE(type);
        try {
            s.AddInput(1, type, CString());
            ADD_FAILURE() << "no exception";
        } catch (const CString& message) {
            CString expected;
            expected.Format("Symbol 7: input symbol %d not found", type);
            EXPECT_EQ(message, expected);
        }
    }
    try {
        s.AddOutput(1, 19, CString());
        ADD_FAILURE() << "no exception";
    } catch (const CString& message) {
        EXPECT_EQ(message, "Symbol 7: output symbol 19 not found");
    }
    // The type is checked before anything is stored, so a failed call leaves no half-made
    // connector behind.
    EXPECT_TRUE(s.GetInputs().empty());

    PrimitiveSymbolTable table;
    try {
        // Slots run from 0 to 1199, so 1200 is the first that does not fit. This failure is thrown
        // as a plain C string, not as a CString, and the table stays usable after it.
        NewPrimitiveSymbol(table, 1200);
        ADD_FAILURE() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Symbols array is too small");
    }
    EXPECT_EQ(NewPrimitiveSymbol(table, 1199)->GetTypeId(), 1199);
    EXPECT_EQ(table[1199]->GetTypeId(), 1199);
}

TEST(SymbolOperations, AreasTagsAndOutputsBeforeTheBox)
{
    CPrimitiveSymbol s(7);
    s.AddOutput(1, ctInt, CString());
    // An output takes its x from the box as it is at the time of the call. With no box set it
    // lands at -2, so a shape has to set its box before it adds outputs.
    EXPECT_EQ(s.GetOutputOffset(0).X, -2);
    s.SetArea(RectF(1, 2, 3, 4), "editArea");
    // Setting an area under a name already in use replaces the rectangle. Names are compared with
    // case.
    s.SetArea(RectF(5, 6, 7, 8), "editArea");
    ASSERT_NE(s.FindArea("editArea"), nullptr);
    EXPECT_TRUE(s.FindArea("editArea")->Equals(RectF(5, 6, 7, 8)));
    EXPECT_EQ(s.FindArea("EditArea"), nullptr);
    EXPECT_FALSE(s.HasTag(""));
    // Reading past the connectors is allowed: a symbol comes back as null and a name as an empty
    // text.
    EXPECT_EQ(s.GetInputSymbol(0), nullptr);
    EXPECT_EQ(s.GetOutputName(3), "");
}

struct OperatorCase {
    const char* name;
    size_t glyphs;          // in run mode 0, the circle included
    SymbolGlyphShape last;  // the shape of the last glyph
};

class OperatorSigns : public testing::TestWithParam<OperatorCase> {};

// The circle comes first so that the sign is painted over it. The name chooses the sign but is not
// kept as the label.
TEST_P(OperatorSigns, DrawnByName)
{
    const OperatorCase& c = GetParam();
    ScopedRunMode mode(0);
    CPrimitiveSymbol s(15);
    MakeOperatorShape(s, ctStream, ctStream, ctStream, kStreamColours, c.name);
    ASSERT_EQ(s.GetGlyphs().size(), c.glyphs);
    EXPECT_EQ(s.GetGlyphs()[0].shape, SymbolGlyphShape::EllipseFilled);
    EXPECT_EQ(s.GetGlyphs()[0].colour, kStreamColours.circle);
    EXPECT_EQ(s.GetGlyphs().back().shape, c.last);
    EXPECT_EQ(s.GetLabel(), "");
}

// Names are matched with case: "Add" draws two strokes on its circle, while "add", like any name
// without a sign here, is written out as text, which makes two glyphs.
INSTANTIATE_TEST_SUITE_P(Names, OperatorSigns,
                         testing::Values(OperatorCase{"Add", 3, SymbolGlyphShape::Line},
                                         OperatorCase{"Mod", 4, SymbolGlyphShape::EllipseFilled},
                                         OperatorCase{"<<", 5, SymbolGlyphShape::Line},
                                         OperatorCase{"Xor", 5, SymbolGlyphShape::Line},
                                         OperatorCase{"Atan2", 4, SymbolGlyphShape::Line},
                                         OperatorCase{"Hypot", 4, SymbolGlyphShape::Line},
                                         OperatorCase{"M", 2, SymbolGlyphShape::Text},
                                         OperatorCase{"add", 2, SymbolGlyphShape::Text}));

TEST(PresetShapes, MarksColoursAndConnectors)
{
    ScopedRunMode mode(0);
    CPrimitiveSymbol xorShape(1020);
    MakeOperatorShape(xorShape, ctBoolean, ctBoolean, ctBoolean, kValueColours, "Xor");
    EXPECT_EQ(xorShape.GetGlyphs()[1].colour, kValueColours.sign);
    // Part of the sign is drawn in the circle's own colour, so it cuts into what was painted
    // before it; the order of the glyphs matters.
    EXPECT_EQ(xorShape.GetGlyphs()[2].colour, kValueColours.circle);
    CPrimitiveSymbol hypot(1199);
    MakeOperatorShape(hypot, ctTemplate, ctTemplate, ctTemplate, kValueColours, "Hypot");
    // The two short lines go 0.4 of the way from the sign colour to the circle colour.
    EXPECT_EQ(hypot.GetGlyphs()[1].colour,
              InterpolateColour(kValueColours.sign, kValueColours.circle, 0.4f));
    EXPECT_EQ(hypot.GetGlyphs()[3].colour, kValueColours.sign);
    CPrimitiveSymbol atan(1194);
    MakeOperatorShape(atan, ctTemplate, ctTemplate, ctTemplate, kValueColours, "Atan2");
    EXPECT_EQ(atan.GetGlyphs()[1].shape, SymbolGlyphShape::Arc);
    EXPECT_EQ(atan.GetGlyphs()[1].kind, sgkForeground);
    EXPECT_EQ(atan.GetGlyphs()[1].sweepAngle, 260);

    // "B2T" has a drawn picture of four glyphs, while "b2t" falls back to a background and its
    // text.
    CPrimitiveSymbol rising(197), lower(197);
    MakeFunctionShape(rising, ctBoolean, ctTrigger, "B2T", 7);
    MakeFunctionShape(lower, ctBoolean, ctTrigger, "b2t", 7);
    ASSERT_EQ(rising.GetGlyphs().size(), 4u);
    EXPECT_EQ(rising.GetGlyphs()[3].shape, SymbolGlyphShape::Line);
    ASSERT_EQ(lower.GetGlyphs().size(), 2u);
    EXPECT_EQ(lower.GetGlyphs()[1].text, "b2t");
    EXPECT_EQ(DescribeConnectors(rising.GetOutputs()), "9@5,2");

    // The background of a tag follows its connector type: dark grey for a template, dark red for
    // MIDI, black for a pen.
    CPrimitiveSymbol tag(401);
    MakeInputTagShape(tag, ctTemplate, "Link");
    EXPECT_EQ(tag.GetGlyphs()[0].colour, 0xFF404040u);
    CPrimitiveSymbol midiTag(1);
    MakeOutputTagShape(midiTag, ctMidi, "M");
    EXPECT_EQ(midiTag.GetGlyphs()[0].colour, 0xFF600000u);
    EXPECT_EQ(DescribeConnectors(midiTag.GetOutputs()), "4@6,1");
    CPrimitiveSymbol otherTag(1);
    MakeInputTagShape(otherTag, ctPen, "P");
    EXPECT_EQ(otherTag.GetGlyphs()[0].colour, 0xFF000000u);

    CPrimitiveSymbol box(1112);
    MakeStreamTextShape(box, ctPoly, ctMono, "m");
    // The caller names one output type, here 6; the shape adds a second output of type 1 two units
    // below it.
    EXPECT_EQ(DescribeConnectors(box.GetOutputs()), "6@4,1 1@4,3");
    EXPECT_EQ(box.GetGlyphs()[1].text, "m");
}

// Connectors, edit area and label do not depend on drawing, so they must come out in mode 3 too.
TEST(PresetShapes, PluginModesKeepShapeWithoutGlyphs)
{
    ScopedRunMode mode(3);
    CPrimitiveSymbol add(15);
    MakeOperatorShape(add, ctStream, ctStream, ctStream, kStreamColours, "Add");
    EXPECT_TRUE(add.GetGlyphs().empty());
    EXPECT_EQ(DescribeConnectors(add.GetInputs()), "39@0,1 39@0,3");
    EXPECT_EQ(DescribeConnectors(add.GetOutputs()), "39@4,2");
    CPrimitiveSymbol edit(11);
    MakeEditBoxShape(edit, ctFloat, ctFloat, kEditBoxFrameColour, "Float", 14);
    EXPECT_TRUE(edit.GetGlyphs().empty());
    ASSERT_NE(edit.FindArea("editArea"), nullptr);
    EXPECT_TRUE(edit.FindArea("editArea")->Equals(RectF(1, 0, 10, 2)));
    EXPECT_EQ(edit.GetLabel(), "Float");
}

// Writes one letter per call, "d" for a plain draw and "s" for a shadow, so a whole pass can be
// compared as a string. Scale and position are ignored.
class RecordingPainter : public ISymbolGlyphPainter {
public:
    std::string calls;
    void DrawIfVisible(const SymbolGlyph&, float, Gdiplus::PointF) override { calls += "d"; }
    void DrawShadow(const SymbolGlyph&, float, Gdiplus::PointF) override { calls += "s"; }
};

// "Sub" has two glyphs, the circle and one stroke. In the shadow pass the circle goes to
// DrawShadow and the stroke is still drawn plainly, hence "sd".
TEST(SymbolDrawing, ShadowPassShadowsOnlyBackgroundShapes)
{
    ScopedRunMode mode(0);
    CPrimitiveSymbol s(15);
    MakeOperatorShape(s, ctStream, ctStream, ctStream, kStreamColours, "Sub");
    RecordingPainter shadow, normal;
    s.DrawGlyphs(shadow, 8, 1, 2, true);
    s.DrawGlyphs(normal, 8, 1, 2, false);
    EXPECT_EQ(shadow.calls, "sd");
    EXPECT_EQ(normal.calls, "dd");
}

}  // namespace
