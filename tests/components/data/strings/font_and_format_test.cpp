// Fonts, string formats and text measuring through the engine bench: how a family is
// resolved and a style read, that an unchanged request answers the same object, what the
// three format texts name, and the measured rectangle against the bitmap graphics' own
// measurement.
#include "components/data/strings/CInstFontAndFormat.h"
#include "components/data/strings/CInstMeasureText.h"
#include "engine/protocol/TextMeasuringGraphics.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/FontFamily.h"
#include "tests/components/data/strings/TextBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Gdiplus;

namespace {

// Answers a readable marker for a null font or a failed lookup, so that a comparison fails with a
// text instead of reading through null.
std::u16string FamilyOf(const Font* font)
{
    FontFamily family;
    WCHAR name[FamilyNameLength] = {};
    if (!font || font->GetFamily(&family) != Ok || family.GetFamilyName(name) != Ok)
        return u"(none)";
    return name;
}

// Passes the expected name through the library as well, so the test compares two names given by
// the same source and does not depend on how the library spells or substitutes a family. A failed
// lookup leaves the zeroed buffer, an empty text.
std::u16string InstalledFamily(const char* name)
{
    FontFamily family{CString(name)};
    WCHAR installed[FamilyNameLength] = {};
    family.GetFamilyName(installed);
    return installed;
}

// Inputs 0 to 3 are the name, size, style and fallbacks. Members are initialised in the order of
// their declaration, so font has to stay first: the feeds after it link to it.
struct FontRig {
    explicit FontRig(TextBench& bench)
        : font(bench.Make<CInstFont>(215)), name(bench.FeedText(font, 0, "")),
          size(bench.Feed(font, 1, ctFloat)), style(bench.FeedText(font, 2, "")),
          fallbacks(bench.FeedText(font, 3, ""))
    {
    }
    // Each pull has a new call id, so an equal answer on two pulls comes from the unchanged
    // request and not from a repeated id.
    Font* Pull(TextBench& bench, float scale = 1.0f) { return font->R2L_GetFont(bench.NewId(), scale, 0); }

    CInstFont* font;
    CValueInst* name;
    CValueInst* size;
    CValueInst* style;
    CValueInst* fallbacks;
};

// The fallbacks are a comma-separated list tried after the name, and blanks around an entry do not
// count: "Missing2, DejaVu Sans" finds the second entry. When nothing in the list exists, or both
// texts are empty, the result is Arial.
TEST(Font, ResolvesTheFamilyOrAFallback)
{
    const struct {
        const char* name;
        const char* fallbacks;
        const char* expected; // as the family library names it
    } cases[] = {
        {"DejaVu Sans", "", "DejaVu Sans"},
        {"dejavu sans", "", "dejavu sans"},
        {"Missing1", "Missing2, DejaVu Sans", "DejaVu Sans"},
        {"Missing1", "Missing2,  Missing3 ", "Arial"},
        {"Missing1", "", "Arial"},
        {"", "", "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.fallbacks);
        TextBench bench;
        FontRig rig(bench);
        rig.name->stringValue = c.name;
        rig.fallbacks->stringValue = c.fallbacks;
        rig.size->floatValue = 12;
        EXPECT_EQ(FamilyOf(rig.Pull(bench)), InstalledFamily(c.expected));
    }
}

// The em size is the size times the scale, where a size of zero or less counts as 1: -4 at scale 2
// gives 2, and 0 at scale 1.5 gives 1.5. The style is read either as words, in any order and case,
// or as the number of the flags, such as "4" for underline.
TEST(Font, StyleAndEmSize)
{
    const struct {
        const char* style;
        float size;
        float scale;
        int expectedStyle;
        float expectedEm;
    } cases[] = {
        {"bold italic", 10, 2, FontStyleBold | FontStyleItalic, 20},
        {"4", 10, 1, FontStyleUnderline, 10},
        {"Strike Bold", 3, 1, FontStyleStrikeout | FontStyleBold, 3},
        {"", 0, 1.5f, FontStyleRegular, 1.5f},
        {"", -4, 2, FontStyleRegular, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        TextBench bench;
        FontRig rig(bench);
        rig.name->stringValue = "DejaVu Sans";
        rig.style->stringValue = c.style;
        rig.size->floatValue = c.size;
        const Font* font = rig.Pull(bench, c.scale);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetStyle(), c.expectedStyle);
        EXPECT_FLOAT_EQ(font->GetSize(), c.expectedEm);
        EXPECT_EQ(font->GetUnit(), UnitPixel);
    }
}

// The font a painter holds stays the one answered while nothing in the request changes.
TEST(Font, AnUnchangedRequestAnswersTheSameFont)
{
    TextBench bench;
    FontRig rig(bench);
    // The missing name sends the request through the fallbacks, so the same font must come back
    // even when the resolved family differs from the name asked for.
    rig.name->stringValue = "Missing1";
    rig.fallbacks->stringValue = "DejaVu Sans";
    rig.size->floatValue = 8;
    const Font* first = rig.Pull(bench);
    EXPECT_EQ(rig.Pull(bench), first);
    rig.size->floatValue = 9;
    // Checked by its size and not against the first pointer: an address may be used again once its
    // object is released, so two equal addresses would prove nothing.
    const Font* second = rig.Pull(bench);
    EXPECT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->GetSize(), 9);
    EXPECT_EQ(rig.Pull(bench), second);
    CProbeInst* probe = bench.Probe(rig.font);
    ArrayBench::Forget({probe});
    // One id sent to two inputs must reach the probe twice; the font does not filter repeated ids,
    // unlike the text measuring below.
    const CallId id = bench.NewId();
    rig.font->L2R_TriggerId(id, 2);
    rig.font->L2R_TriggerId(id, 0);
    EXPECT_EQ(ArrayBench::Ids(probe), (std::vector<CallId>{id, id})) << "every trigger passes";
}

// Flag words add up: "vertical nowrap" is 2 + 4096 = 4098. A word without a flag, such as "wrap",
// gives 0. For the alignments left and top are 0, center is 1, and right, bottom, down and far are
// 2. Numbers are taken as they are, even 7 or -1, which Parse keeps in the request.
TEST(StringFormat, TheThreeTextsName)
{
    const struct {
        const char* flags;
        const char* alignment;
        const char* lineAlignment;
        CInstStringFormat::Request expected;
    } cases[] = {
        {"4096", "center", "bottom", {StringFormatFlagsNoWrap, 1, 2}},
        {"vertical nowrap", "", "", {4098, 0, 0}},
        {"RightToLeft", "Right", "down", {1, 2, 2}},
        {"", "far", "far", {0, 2, 2}},
        {"wrap", "left", "top", {0, 0, 0}},
        {"3", "2", "1", {3, 2, 1}},
        {"", "7", "-1", {0, 7, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + "/" + c.alignment + "/" + c.lineAlignment);
        TextBench bench;
        CInst* component = bench.Make<CInstStringFormat>(216);
        bench.FeedText(component, 0, c.flags);
        bench.FeedText(component, 1, c.alignment);
        bench.FeedText(component, 2, c.lineAlignment);
        // The parsed request is compared first, with its raw numbers; the format pulled below can
        // only show what the library accepts.
        EXPECT_EQ(CInstStringFormat::Parse(c.flags, c.alignment, c.lineAlignment), c.expected);
        const StringFormat* format = component->R2L_GetStringFormat(bench.NewId(), 0);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->GetFormatFlags(), c.expected.flags);
        // An alignment the library has no meaning for leaves it near.
        const auto shown = [](int value) { return value >= 0 && value <= 2 ? value : 0; };
        EXPECT_EQ(int(format->GetAlignment()), shown(c.expected.alignment));
        EXPECT_EQ(int(format->GetLineAlignment()), shown(c.expected.lineAlignment));
    }
}

TEST(StringFormat, AnUnchangedRequestAnswersTheSameFormat)
{
    TextBench bench;
    CInst* component = bench.Make<CInstStringFormat>(216);
    CValueInst* flags = bench.FeedText(component, 0, "nowrap");
    const StringFormat* first = component->R2L_GetStringFormat(bench.NewId(), 0);
    EXPECT_EQ(component->R2L_GetStringFormat(bench.NewId(), 0), first);
    // The abbreviation is enough for the vertical flag, and the new text replaces the earlier
    // flags: nowrap must be gone from the second format.
    flags->stringValue = "vert";
    const StringFormat* second = component->R2L_GetStringFormat(bench.NewId(), 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetFormatFlags(), StringFormatFlagsDirectionVertical);
}

// Window services that measure on a bitmap graphics whether or not a window is open.
class BitmapMeasuringServices : public SchematicViewServices {
public:
    // Installs itself and keeps the services that were there, which the destructor puts back.
    // Instances therefore have to end in the reverse order of their creation, as scoped locals do.
    BitmapMeasuringServices() : m_replaced(SetSchematicViewServices(this)) {}
    ~BitmapMeasuringServices() override { SetSchematicViewServices(m_replaced); }
    std::unique_ptr<TextMeasuringGraphics> GetTextMeasuringGraphics(CSchematicWnd*) override
    {
        return std::make_unique<TextMeasuringGraphics>();
    }

private:
    SchematicViewServices* m_replaced;
};

// Feeds just the text and the layout rectangle. Inputs 2 and 3, the font and the format, stay
// unlinked so that a test can either measure with the defaults or link its own.
struct MeasureRig {
    explicit MeasureRig(TextBench& bench)
        : measure(bench.Make<CInstMeasureText>(1015)), text(bench.FeedText(measure, 0, "Hello")),
          layout(bench.Feed(measure, 1, ctArea))
    {
        layout->area = RectF(0, 0, 200, 60);
    }
    // Answers a copy, so a rectangle kept by a test does not change with a later pull.
    RectF Pull(CallId id) { return *measure->R2L_GetArea(id, 0); }

    CInstMeasureText* measure;
    CValueInst* text;
    CValueInst* layout;
};

// The reference value: the same text measured directly by the library on a graphics of its own,
// without the component.
RectF Measured(const CString& text, const Font& font, const RectF& layout, const StringFormat& format)
{
    TextMeasuringGraphics graphics;
    RectF box;
    graphics.Graphics().MeasureString(text, &font, layout, &format, &box);
    return box;
}

void ExpectSameRect(const RectF& actual, const RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

TEST(MeasureText, UnlinkedFontAndFormatMeasureWithTheDefaults)
{
    BitmapMeasuringServices services;
    TextBench bench;
    MeasureRig rig(bench);
    // The defaults the component has to use by itself: Arial Black at 1 pixel, centred in both
    // directions.
    const Font arialBlack(u"Arial Black", 1.0f, FontStyleRegular, UnitPixel);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    const RectF area = rig.Pull(bench.NewId());
    ExpectSameRect(area, Measured("Hello", arialBlack, *rig.layout->area, centred));
    // Two empty rectangles would also compare equal, so this makes sure that something was
    // measured.
    EXPECT_GT(area.Width, 0);
}

TEST(MeasureText, LinkedFontAndFormat)
{
    BitmapMeasuringServices services;
    TextBench bench;
    MeasureRig rig(bench);
    const Font font(u"DejaVu Sans", 20.0f, FontStyleBold, UnitPixel);
    StringFormat format;
    format.SetAlignment(StringAlignmentFar);
    CValueInst* fontSource = bench.Feed(rig.measure, 2, ctFont);
    // The source's field takes a pointer to a non-const font, while this one is only read for
    // measuring.
    fontSource->font = const_cast<Font*>(&font);
    CValueInst* formatSource = bench.Feed(rig.measure, 3, ctStringFormat);
    formatSource->stringFormat = &format;
    ExpectSameRect(rig.Pull(bench.NewId()), Measured("Hello", font, *rig.layout->area, format));
}

// One measurement per call id; without a window the last rectangle stays; an empty text
// or no layout rectangle measures as empty.
TEST(MeasureText, CachingAndMissingInputs)
{
    // No measuring services are installed at this point, so the first pull has neither a graphics
    // nor an earlier rectangle and answers an empty one.
    TextBench bench;
    MeasureRig rig(bench);
    ExpectSameRect(rig.Pull(bench.NewId()), RectF());
    EXPECT_TRUE(rig.text->pullIds.empty()) << "nothing is pulled without a window";
    RectF measured;
    {
        BitmapMeasuringServices services;
        const CallId id = bench.NewId();
        measured = rig.Pull(id);
        // The text changes between two pulls with the same id. The second must still answer the
        // first rectangle, and the text source must have been pulled just once.
        rig.text->stringValue = "A much longer text";
        ExpectSameRect(rig.Pull(id), measured);
        EXPECT_EQ(rig.text->pullIds, (std::vector<CallId>{id}));
    }
    // The services went with the scope above, so a new id cannot measure and gets the last
    // rectangle, although the text has changed since.
    ExpectSameRect(rig.Pull(bench.NewId()), measured);
    {
        BitmapMeasuringServices services;
        rig.text->stringValue = "";
        ExpectSameRect(rig.Pull(bench.NewId()), RectF());
        rig.text->stringValue = "x";
        // Here the text is "x" again, so the empty result can come only from the absent layout
        // rectangle.
        rig.layout->area.reset();
        ExpectSameRect(rig.Pull(bench.NewId()), RectF());
    }
    CProbeInst* probe = bench.Probe(rig.measure);
    ArrayBench::Forget({probe});
    const CallId id = bench.NewId();
    // Two inputs triggered with one id fire the output once, so a change that reaches the
    // component on two paths is passed on a single time.
    rig.measure->L2R_TriggerId(id, 0);
    rig.measure->L2R_TriggerId(id, 1);
    EXPECT_EQ(ArrayBench::Ids(probe), (std::vector<CallId>{id}));
}

} // namespace
