/*
 * Checks the table of connector types, the rules that group and order them, and the colour
 * arithmetic behind their highlights. A type is an index into a table of symbols; some slots are
 * empty, and lookups answer for those and for indexes out of range without failing. The family
 * test and the sort order work on the bare index, while names, colours and glyphs are read from
 * the symbol in the slot. Highlighting takes a symbol's colour and passes it through the same
 * interpolation that the last test checks on its own.
 */
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/InterpolateColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Indexes whose slot is empty. The later types keep their numbers, so an index can be used as the
// type without translation.
const std::set<int> kRemoved = {10, 11, 19, 22, 26, 40};

TEST(ConnectorTypeCatalogue, SlotsHoldTheBuiltTypesAtTheirIndex)
{
    for (int index = 0; index < kConnectorTypeCount; ++index) {
        CInOutSymbol* symbol = GetInOutSymbol(index);
        if (kRemoved.count(index)) {
            EXPECT_EQ(symbol, nullptr) << index;
            EXPECT_EQ(GetConnectorTypeName(index), "") << index;
        } else {
            ASSERT_NE(symbol, nullptr) << index;
            EXPECT_EQ(symbol->GetIndex(), index);
            EXPECT_EQ(GetInOutSymbols()[index], symbol);
        }
    }
    EXPECT_EQ(GetInOutSymbol(-1), nullptr);
    EXPECT_EQ(GetInOutSymbol(52), nullptr);
    EXPECT_EQ(GetConnectorTypeName(52), "");
    // These two types have a symbol but nothing to draw, unlike the empty slots, which have no
    // symbol at all.
    EXPECT_TRUE(GetInOutSymbol(ctNone)->GetGlyphs().empty());
    EXPECT_TRUE(GetInOutSymbol(ctInvisible)->GetGlyphs().empty());
}

// The grey types carry the plain names "Float" and "Boolean", so a name does not identify a type;
// the index does.
TEST(ConnectorTypeCatalogue, NamesAndColours)
{
    struct Case {
        int type;
        const char* name;
        Gdiplus::ARGB colour;
    };
    const Case cases[] = {
        {ctNone, "", 0x00000000},          {ctString, "String", 0x8000C000},
        {ctMidi, "Midi", 0x80FF0000},      {ctPoly, "Poly", 0x80FFFFFF},
        {ctMono, "Mono", 0x800000FF},      {ctView, "View", 0x80FFFF80},
        {ctTemplate, "Template", 0xFF404040}, {ctBus, "Bus", 0x80000000},
        {ctRule, "Rule", 0x80400000},      {ctMemArray, "MemArray", 0x80000000},
        {ctStream, "Stream", 0x80000000},  {ctColourMatrix, "ColourMatrix", 0x80FFFF80},
        {ctGreyFloat, "Float", 0x8000C000}, {ctGreyBoolean, "Boolean", 0x8000C000},
        {ctValue, "Value", 0x80400000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetConnectorTypeName(c.type), c.name) << c.type;
        EXPECT_EQ(GetInOutSymbol(c.type)->GetColour(), c.colour) << c.type;
    }
}

// Frame shapes must come first so that the inner strokes are painted on top. For ctString, shapes
// 0 and 1 are the frame and 2 and 3 the strokes; the array types have a frame of nine.
TEST(ConnectorTypeCatalogue, GlyphsAreFrameThenInnerStrokes)
{
    struct Case {
        int type;
        size_t frameShapes;
        size_t innerShapes;
    };
    const Case cases[] = {
        {ctString, 2, 2},     {ctFloat, 2, 3},      {ctFloatArray, 9, 3}, {ctPointArray, 9, 1},
        {ctMem, 5, 0},        {ctMemArray, 8, 0},   {ctMemStereo, 5, 2},  {ctMemMono, 5, 1},
        {ctStreamDouble, 2, 2}, {ctTemplate, 2, 0}, {ctBus, 2, 3},        {ctPen, 2, 5},
    };
    for (const Case& c : cases) {
        const std::vector<GlyphShape>& glyphs = GetInOutSymbol(c.type)->GetGlyphs();
        ASSERT_EQ(glyphs.size(), c.frameShapes + c.innerShapes) << c.type;
        for (size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_EQ(glyphs[i].frame, i < c.frameShapes) << c.type << " shape " << i;
    }
}

TEST(ConnectorTypeCatalogue, GlyphShapesCarryTheirGeometryAndColours)
{
    const std::vector<GlyphShape>& s = GetInOutSymbol(ctString)->GetGlyphs();
    EXPECT_EQ(s[0].kind, GlyphShapeKind::EllipseFilled);
    EXPECT_TRUE(s[0].rect.Equals(Gdiplus::RectF(-0.9f, -0.9f, 1.8f, 1.8f)));
    EXPECT_EQ(s[0].colour, 0xFF004000u);
    EXPECT_EQ(s[1].kind, GlyphShapeKind::Ellipse);
    EXPECT_EQ(s[1].colour, 0xFF80C080u);
    EXPECT_FLOAT_EQ(s[1].penWidth, 0.3f);
    EXPECT_EQ(s[3].kind, GlyphShapeKind::Arc);
    EXPECT_TRUE(s[3].rect.Equals(Gdiplus::RectF(-0.2f, 0, 0.4f, 0.4f)));
    // GDI+ measures angles clockwise from the x axis: the arc starts at the top and, after 240
    // degrees, ends at 150, on the lower left.
    EXPECT_FLOAT_EQ(s[3].startAngle, -90);
    EXPECT_FLOAT_EQ(s[3].sweepAngle, 240);
    EXPECT_EQ(s[3].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(s[3].penWidth, 0.2f);

    const GlyphShape& bar = GetInOutSymbol(ctMem)->GetGlyphs()[1];
    EXPECT_EQ(bar.kind, GlyphShapeKind::Line);
    EXPECT_TRUE(bar.from.Equals(Gdiplus::PointF(-0.9f, -0.5f)));
    EXPECT_TRUE(bar.to.Equals(Gdiplus::PointF(0.9f, -0.5f)));
    EXPECT_EQ(bar.colour, 0xFF808080u);

    EXPECT_EQ(GetInOutSymbol(ctBus)->GetGlyphs()[2].colour, 0xFFD2D2D2u);
    EXPECT_EQ(GetInOutSymbol(ctStreamDouble)->GetGlyphs()[0].kind, GlyphShapeKind::DPathFilled);
    EXPECT_EQ(GetInOutSymbol(ctFloatArray)->GetGlyphs()[8].kind, GlyphShapeKind::EllipseFilled);
}

// The stream families nest: six mono and three poly types make the nine of ctkPolyOrMono, and the
// three generic ones bring ctkStream to twelve. A type added to one family has to enter the wider
// ones too.
TEST(ConnectorTypeIs, FamiliesAndTheirAliases)
{
    struct Case {
        int kind;
        std::set<int> types;
    };
    const Case cases[] = {
        {ctkStream, {5, 6, 25, 28, 31, 34, 39, 44, 45, 46, 47, 48}},
        {ctkMono, {6, 28, 31, 34, 47, 48}},
        {ctkPoly, {5, 25, 46}},
        {ctkGenericStream, {39, 44, 45}},
        {ctkPolyOrMono, {5, 6, 25, 28, 31, 34, 46, 47, 48}},
        {ctkMemory, {35, 36, 37, 38}},
        {ctkPlainValue, {1, 2, 3, 9, 15, 23, 24, 33}},
    };
    for (const Case& c : cases) {
        // Starts one below the first index and ends one past the last, so types out of range are
        // shown to belong to no family.
        for (int t = -1; t <= kConnectorTypeCount; ++t)
            EXPECT_EQ(ConnectorTypeIs(t, c.kind), c.types.count(t) == 1) << "kind " << c.kind << " type " << t;
    }
    // Kind 11 answers like 2, and 15 like 14. Kinds outside 0 to 15 match no type.
    for (int t = -1; t <= kConnectorTypeCount; ++t) {
        EXPECT_EQ(ConnectorTypeIs(t, 11), ConnectorTypeIs(t, 2)) << t;
        EXPECT_EQ(ConnectorTypeIs(t, 15), ConnectorTypeIs(t, 14)) << t;
        EXPECT_FALSE(ConnectorTypeIs(t, 16)) << t;
        EXPECT_FALSE(ConnectorTypeIs(t, -1)) << t;
    }
    // The grey types stay out of every family, ctkPlainValue included, although they share their
    // names with plain types.
    for (int kind = 0; kind <= 15; ++kind) {
        EXPECT_FALSE(ConnectorTypeIs(ctGreyFloat, kind));
        EXPECT_FALSE(ConnectorTypeIs(ctGreyBoolean, kind));
    }
}

// Of the indexes 0 to 51, six have an empty slot and seven built types are left out, which leaves
// 39.
TEST(ConnectorTypeOrder, OffersThirtyNineBuiltTypesOnce)
{
    std::vector<int> order = GetConnectorTypeOrder();
    ASSERT_EQ(order.size(), 39u);
    EXPECT_EQ(order.front(), ctTemplate);
    EXPECT_EQ(order.back(), ctRule);
    std::set<int> unique(order.begin(), order.end());
    EXPECT_EQ(unique.size(), order.size());
    for (int absent : {0, 34, 37, 38, 41, 49, 50, 10, 11, 19, 22, 26, 40})
        EXPECT_EQ(unique.count(absent), 0u) << absent;
}

// Types 0 and 20 rank equal and before the rest, so only a stable sort keeps them as they came: 0,
// 20, 0 stay in that order ahead of 2 and 5.
TEST(ConnectorTypeOrder, LessPutsTemplateAndEmptyFirstInInputOrder)
{
    std::vector<int> a = {3, 20, 1};
    std::stable_sort(a.begin(), a.end(), ConnectorTypeLess);
    EXPECT_EQ(a, (std::vector<int>{20, 1, 3}));
    std::vector<int> b = {5, 0, 2, 20, 0};
    std::stable_sort(b.begin(), b.end(), ConnectorTypeLess);
    EXPECT_EQ(b, (std::vector<int>{0, 20, 0, 2, 5}));
    // A type must not come before itself, or the comparison would break the strict ordering that
    // the standard sorts require.
    EXPECT_FALSE(ConnectorTypeLess(20, 20));
}

// The amount is held between 0 and 1. Plain types go at most three quarters of the way to opaque
// black: for ctFloat at 1, green falls from 192 to 48. Poly and view types go the full way to
// white.
TEST(HighlightColour, MovesTowardsWhiteOrBlack)
{
    CInOutSymbol* plain = GetInOutSymbol(ctFloat);
    CInOutSymbol* poly = GetInOutSymbol(ctPoly);
    CInOutSymbol* gui = GetInOutSymbol(ctView);
    EXPECT_EQ(plain->GetHighlightColour(0), plain->GetColour());
    EXPECT_EQ(plain->GetHighlightColour(-1), plain->GetColour());
    EXPECT_EQ(plain->GetHighlightColour(2.0f), plain->GetHighlightColour(1.0f));
    EXPECT_EQ(plain->GetHighlightColour(1.0f), InterpolateColour(0x8000C000, 0xFF000000, 0.75f));
    EXPECT_EQ(poly->GetHighlightColour(0.5f), InterpolateColour(0x80FFFFFF, 0xFFFFFFFF, 0.5f));
    EXPECT_EQ(gui->GetHighlightColour(1.0f), 0xFFFFFFFFu);
}

// The factor itself is not limited; each channel is. At 2, a channel going from 0 to 128 reaches
// 256 and is held at 255; at -1, 64 going to 128 falls to 0. Fractions are cut off, so half of 255
// gives 127.
TEST(InterpolateColour, ExtrapolatesAndSaturatesPerChannel)
{
    EXPECT_EQ(InterpolateColour(0x11223344, 0xFFFFFFFF, 0), 0x11223344u);
    EXPECT_EQ(InterpolateColour(0x11223344, 0x55667788, 1), 0x55667788u);
    EXPECT_EQ(InterpolateColour(0xFF000000, 0xFF808080, 2), 0xFFFFFFFFu);
    EXPECT_EQ(InterpolateColour(0xFF404040, 0xFF808080, -1), 0xFF000000u);
    EXPECT_EQ(InterpolateColour(0x00000000, 0xFFFFFFFF, 0.5f), 0x7F7F7F7Fu);
}

} // namespace
