#include "CatalogueTestSupport.h"
#include "ExpectedCatalogue.h"

#include "catalogue/types/CInOutSymbol.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::set<int>& ExpectedIds()
{
    static const std::set<int> ids = [] {
        std::set<int> s;
        for (const ExpectedPrimitive& e : kExpectedPrimitives)
            s.insert(e.id);
        return s;
    }();
    return ids;
}

class CatalogueInRunMode : public testing::TestWithParam<int> {};

// Every descriptor: connectors in order with their types and positions, box, flags and
// category; every other slot empty.
TEST_P(CatalogueInRunMode, EveryDescriptorAsListed)
{
    const int mode = GetParam();
    const bool fl = mode == 4 || mode == 5;
    auto table = BuildTableInRunMode(mode);

    ASSERT_EQ(std::size(kExpectedPrimitives), 568u);
    for (const ExpectedPrimitive& e : kExpectedPrimitives) {
        SCOPED_TRACE(testing::Message() << "type " << e.id);
        const CPrimitiveSymbol* s = (*table)[e.id];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetTypeId(), e.id);
        EXPECT_EQ(DescribeConnectors(s->GetInputs()), e.inputs);
        EXPECT_EQ(DescribeConnectors(s->GetOutputs()), fl && e.flOutputs ? e.flOutputs : e.outputs);
        EXPECT_EQ(s->GetFlags(), e.flags);
        EXPECT_EQ(s->GetCategoryId(), fl ? e.flCategory : e.category);
        EXPECT_TRUE(s->GetTags().empty());
        if (mode != 4 && mode != 5) {
            const Gdiplus::RectF& r = s->GetRect();
            EXPECT_EQ(r.X, e.bounds[0]);
            EXPECT_EQ(r.Y, e.bounds[1]);
            EXPECT_EQ(r.Width, e.bounds[2]);
            EXPECT_EQ(r.Height, e.bounds[3]);
            EXPECT_TRUE(s->GetGlyphs().empty());
        }
    }
    for (int id = 0; id < kPrimitiveSymbolSlots; ++id) {
        if (!ExpectedIds().count(id)) {
            EXPECT_EQ((*table)[id], nullptr) << "type " << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RunModes, CatalogueInRunMode, testing::Values(1, 2, 3, 4, 5));

TEST(PrimitiveCatalogue, ExamplesInRunMode3)
{
    auto table = BuildTableInRunMode(3);
    const CPrimitiveSymbol& preset = *(*table)[190];
    ASSERT_EQ(preset.GetInputCount(), 11);
    ASSERT_EQ(preset.GetOutputCount(), 9);
    EXPECT_EQ(preset.GetOutputSymbol(0)->GetName(), "Preset");
    EXPECT_EQ(preset.GetOutputOffset(0).X, 9);
    EXPECT_EQ(preset.GetOutputOffset(0).Y, 3);

    const CPrimitiveSymbol& labJack = *(*table)[1013];
    EXPECT_EQ(labJack.GetInputCount(), 27);
    EXPECT_EQ(labJack.GetOutputCount(), 22);
    EXPECT_EQ(labJack.GetInputOffset(9).Y, 23);  // the tenth input, on row 11

    // Grey Boolean (50) shares its name with Boolean (15).
    EXPECT_EQ(labJack.GetInputSymbol(11)->GetIndex(), 50);
    EXPECT_EQ(labJack.GetInputSymbol(11)->GetName(), "Boolean");

    // Row gaps leave the connector indexes without gaps.
    EXPECT_EQ(DescribeConnectors((*table)[544]->GetInputs()), "3@0,7");
    EXPECT_EQ((*table)[564]->GetOutputOffset(1).Y, 7);

    // The output name the board's peripherals rely on.
    EXPECT_EQ((*table)[1074]->GetOutputName(1).Left(6), "Unique");

    // Text ids given with the entries survive as ids; their texts are empty.
    EXPECT_EQ((*table)[326]->GetLabelId(), 21132);
    EXPECT_EQ((*table)[326]->GetInputName(0), "");
    EXPECT_EQ((*table)[1117]->GetCategoryId(), 0);
    EXPECT_EQ((*table)[1117]->GetCategory(), "");

    // Edit areas exist in every run mode.
    for (int id : {11, 22, 154, 236, 406, 1110}) {
        SCOPED_TRACE(id);
        EXPECT_NE((*table)[id]->FindArea("editArea"), nullptr);
    }
    const Gdiplus::RectF* area = (*table)[1110]->FindArea("editArea");
    EXPECT_TRUE(area->Equals(Gdiplus::RectF(2, 2, 32, 38)));
    EXPECT_EQ((*table)[15]->GetLabel(), "");  // operators have no caption
    EXPECT_EQ((*table)[19]->GetLabel(), "poly");
}

TEST(PrimitiveCatalogue, RunModeVariants)
{
    auto plugin = BuildTableInRunMode(3);
    for (int mode : {4, 5}) {
        SCOPED_TRACE(mode);
        auto fl = BuildTableInRunMode(mode);
        EXPECT_EQ((*plugin)[189]->GetCategoryId(), 19106);
        EXPECT_EQ((*fl)[189]->GetCategoryId(), 19111);
        EXPECT_EQ((*plugin)[467]->GetOutputCount(), 1);
        EXPECT_EQ((*fl)[467]->GetOutputCount(), 2);
        EXPECT_EQ((*plugin)[495]->GetOutputCount(), 2);
        EXPECT_EQ((*fl)[495]->GetOutputCount(), 3);
        EXPECT_EQ((*fl)[495]->GetOutputSymbol(2)->GetIndex(), 3);
        EXPECT_EQ((*plugin)[1153]->GetOutputCount(), 1);
        EXPECT_EQ((*fl)[1153]->GetOutputCount(), 2);
        EXPECT_EQ((*fl)[1117]->GetCategoryId(), 0);
    }
}

TEST(PrimitiveCatalogue, GlyphsOnlyInEditorAndFLStudioModes)
{
    for (int mode : {0, 4, 5}) {
        SCOPED_TRACE(mode);
        auto table = BuildTableInRunMode(mode);
        for (const ExpectedPrimitive& e : kExpectedPrimitives) {
            const CPrimitiveSymbol& s = *(*table)[e.id];
            // The boxes that are drawn without glyphs.
            static const std::set<int> bare = {22, 134, 137, 149, 154, 200, 236, 541,
                                               1059, 1063, 1085, 1110};
            EXPECT_EQ(s.GetGlyphs().empty(), bare.count(e.id) == 1) << "type " << e.id;
        }
        // Without a measurer the standard boxes keep their size.
        EXPECT_EQ((*table)[190]->GetRect().Width, 11);
    }
}

// With texts for every string resource and a measurer, every standard entry is fitted:
// its outputs sit on the right edge of its body, its body is as tall as its rows.
TEST(PrimitiveCatalogue, EveryStandardEntryFitsInEditorMode)
{
    auto everyText = [](unsigned) { return CString("text"); };
    StringResourceLookup previous = SetStringResourceLookup(everyText);
    FakeMeasurer measurer;
    measurer.widths = {{"text", 3.5f}};
    measurer.unknownWidth = 2;
    auto table = BuildTableInRunMode(0, &measurer);
    SetStringResourceLookup(previous);

    for (const ExpectedPrimitive& e : kExpectedPrimitives) {
        const CPrimitiveSymbol& s = *(*table)[e.id];
        if (s.GetGlyphs().empty() || s.GetGlyphs()[0].kind != sgkStdBackground)
            continue;
        SCOPED_TRACE(testing::Message() << "type " << e.id);
        const Gdiplus::RectF& body = s.GetGlyphs()[0].rect;
        EXPECT_EQ(s.GetRect().Width, body.Width + 2);
        EXPECT_EQ(s.GetRect().Height, body.Height);
        for (const SymbolConnector& out : s.GetOutputs())
            EXPECT_EQ(out.x, body.Width);
        for (const SymbolConnector& c : s.GetInputs())
            EXPECT_LE(c.y + 2, body.Height);
    }
    // Texts of 3.5: input labels of the counter, 3.5 + 2; group labels over both sides
    // of the game pad's rows, 3.5 + 3.5 + 2; the title alone, raised to 4.
    EXPECT_EQ((*table)[326]->GetGlyphs()[0].rect.Width, 5);
    EXPECT_EQ((*table)[1093]->GetGlyphs()[0].rect.Width, 9);
    EXPECT_EQ((*table)[469]->GetRect().Width, 6);  // single texts show no label
}

TEST(PrimitiveCatalogue, GlyphsOfBoxesAndStandardPictures)
{
    auto table = BuildTableInRunMode(0);
    const std::vector<SymbolGlyph>& midi = (*table)[6]->GetGlyphs();
    ASSERT_EQ(midi.size(), 2u);
    EXPECT_EQ(midi[0].colour, 0xFF400000u);
    EXPECT_EQ(midi[1].text, "XMIDI");
    EXPECT_EQ(midi[1].kind, sgkForeground);

    const std::vector<SymbolGlyph>& button = (*table)[17]->GetGlyphs();
    ASSERT_EQ(button.size(), 4u);  // background, title, then its two discs
    EXPECT_EQ(button[0].kind, sgkStdBackground);
    EXPECT_EQ(button[1].kind, sgkStdTitle);
    EXPECT_EQ(button[3].colour, 0xFFC8461Eu);

    const std::vector<SymbolGlyph>& rule = (*table)[250]->GetGlyphs();
    ASSERT_EQ(rule.size(), 2u);
    EXPECT_EQ(rule[0].rect.Width, 7);
    EXPECT_EQ(rule[1].text, "Action");

    EXPECT_FALSE((*table)[595]->GetGlyphs()[1].allBuilds);
    EXPECT_TRUE((*table)[594]->GetGlyphs()[1].allBuilds);

    // Group labels with literal texts, over the rows they span.
    int spurs = 0;
    for (const SymbolGlyph& g : (*table)[1074]->GetGlyphs())
        if (g.kind == sgkStdOutputGroup) {
            ++spurs;
            EXPECT_EQ(g.text, "Spurs");
            EXPECT_EQ(g.row, 15);
            EXPECT_EQ(g.rowCount, 4);
        }
    EXPECT_EQ(spurs, 1);
}

int g_measurersMade = 0;

std::unique_ptr<ISymbolGlyphMeasurer> MakeFakeMeasurer()
{
    ++g_measurersMade;
    auto measurer = std::make_unique<FakeMeasurer>();
    measurer->unknownWidth = 2.5f;
    return measurer;
}

// The build asks the drawing layer for a measuring context only where glyphs are made.
TEST(PrimitiveCatalogue, BuildMeasuresOnlyInGlyphModes)
{
    SymbolMeasurerFactory previous = SetSymbolMeasurerFactory(&MakeFakeMeasurer);
    PrimitiveSymbolTable table;
    NewPrimitiveSymbol(table, 2);
    {
        ScopedRunMode mode(3);
        BuildPrimitiveSymbols(table);
    }
    EXPECT_EQ(g_measurersMade, 0);
    EXPECT_EQ(table[2], nullptr);  // the build starts from an empty table
    EXPECT_EQ(table[190]->GetRect().Width, 11);
    {
        ScopedRunMode mode(0);
        BuildPrimitiveSymbols(table);
    }
    EXPECT_EQ(g_measurersMade, 1);
    EXPECT_EQ(table[190]->GetRect().Width, 5);  // an empty caption measured 2.5, raised, + 2
    EXPECT_EQ(table[190]->GetOutputOffset(0).X, 3);
    SetSymbolMeasurerFactory(previous);
}

TEST(PrimitiveCatalogue, ProcessTableLookups)
{
    ScopedRunMode mode(3);
    EXPECT_EQ(GetPrimitiveSymbol(0), nullptr);
    EXPECT_EQ(GetPrimitiveSymbol(-1), nullptr);
    EXPECT_EQ(GetPrimitiveSymbol(1200), nullptr);
    EXPECT_EQ(GetPrimitiveSymbol(2), nullptr);
    EXPECT_EQ(GetPrimitiveSymbol(296), nullptr);
    ASSERT_NE(GetPrimitiveSymbol(1), nullptr);
    EXPECT_TRUE(GetPrimitiveSymbol(1)->GetBounds().Equals(Gdiplus::RectF(-1, -2, 9, 4)));
    EXPECT_EQ(GetPrimitiveSymbol(1199), GetPrimitiveSymbols()[1199]);
}

}  // namespace
