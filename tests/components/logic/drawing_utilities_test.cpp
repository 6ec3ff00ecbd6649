// The drawing and conversion utilities: note names to note numbers, pens from colour,
// width and style, pixels to grid units, one pixel of a bitmap, and the smoothing switch
// of a view chain as the primitives after it see it.
#include "components/logic/CInstDrawingUtilities.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test builds a fresh DrawingBench, makes one component under its id here, links value
// sources into its inputs and, where an answer travels onward, a probe onto output 0. It then
// either pulls a value with an R2L call or pushes a trigger or draw with an L2R call, and checks
// the answer and what the probe recorded. The bench's constructor defines these ids, so a new
// component needs an entry both here and there.
enum : int {
    kNoteName = 267,
    kPen = 214,
    kPixelToGrid = 424,
    kPixelToGridArea = 425,
    kSetPixel = 376,
    kSmooth = 224,
    // A source's id is this base plus its connector type, so the types must stay below 100 or a
    // source would share an id with the probes at 9100 and 9101.
    kSourceBase = 9000, // + connector type
    kProbe = 9100,
    kViewProbe = 9101,
};

// What the primitives after a view component see of the graphics.
class CViewProbe : public CInst {
public:
    using CInst::CInst;
    // The modes are noted during the call because the smoothing component puts the old ones back
    // before its own draw returns. Reading the graphics afterwards would only show the restored
    // state.
    void L2R_Draw(CallId, Gdiplus::Graphics* graphics, float, int, int, int16_t, void*) override
    {
        modes.push_back(graphics->GetSmoothingMode());
        hints.push_back(graphics->GetTextRenderingHint());
    }
    std::vector<Gdiplus::SmoothingMode> modes;
    std::vector<Gdiplus::TextRenderingHint> hints;
};

class DrawingBench : public EngineBench {
public:
    DrawingBench()
    {
        Catalogue().Define(kNoteName, {ctString}, {ctInt});
        Catalogue().Define(kPen, {ctColour, ctFloat, ctString}, {ctPen});
        Catalogue().Define(kPixelToGrid, {ctFloat}, {ctFloat});
        Catalogue().Define(kPixelToGridArea, {ctArea}, {ctArea});
        Catalogue().Define(kSetPixel, {ctBitmap, ctInt, ctInt, ctColour, ctTrigger}, {});
        Catalogue().Define(kSmooth, {ctView, ctBoolean, ctBoolean}, {ctView});
        // Feed can only make sources of the types in this list. A test that feeds another type has
        // to add it here first.
        for (int type : {ctString, ctFloat, ctInt, ctArea, ctColour, ctBoolean, ctBitmap})
            Catalogue().Define(kSourceBase + type, {}, {type});
        Catalogue().Define(kProbe, {ctTrigger}, {});
        Catalogue().Define(kViewProbe, {ctView}, {});
    }
    // Returns the source after linking it, so a caller can set the value on the spot and change it
    // again later. The component sees a new value only when it next reads its input.
    CValueInst* Feed(CInst* component, int input, int type)
    {
        auto* source = Make<CValueInst>(kSourceBase + type);
        Link(source, 0, component, input);
        return source;
    }
    // The probe's input is a trigger, yet it is linked to integer, float and area outputs alike:
    // it counts the events that pass along the link, not the values.
    CProbeInst* Probe(CInst* component)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, 0, probe, 0);
        return probe;
    }
};

// For plain names the number is 12 * (octave + 1) + semitone: A4 is 12 * 5 + 9 = 69 and Bb3 is 12
// * 4 + 10 = 58. Case, leading spaces and trailing words do not matter.
TEST(NoteNameToInt, NamesGiveTheirNoteNumbers)
{
    const struct {
        const char* name;
        int note;
    } cases[] = {
        {"A4", 69}, {"a4", 69}, {"Bb3", 58}, {"E#4", 65}, {"C", 0},   {"C44", 120},
        {"H4", 60}, {"C-1", 24}, {"C9", 0},  {"C4", 60},  {"Db4", 61}, {"C0", 12},
        {"  G2 ", 43}, {"C4 and more", 60}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInstNoteNameToInt::NoteNumber(c.name), c.note) << c.name;
}

TEST(NoteNameToInt, APullBeforeAnyTriggerComputesOnceAndLaterOnlyTriggersDo)
{
    DrawingBench bench;
    auto* note = bench.Make<CInstNoteNameToInt>(kNoteName);
    CValueInst* name = bench.Feed(note, 0, ctString);
    CProbeInst* probe = bench.Probe(note);
    name->stringValue = "A4";
    EXPECT_EQ(note->R2L_GetInt(note->NextTriggerId(), 0), 69);
    name->stringValue = "C4";
    // Still 69 although the text now says C4: after the first pull the component answers from its
    // stored note until a trigger arrives.
    EXPECT_EQ(note->R2L_GetInt(note->NextTriggerId(), 0), 69);
    // Computing on a pull is silent; nothing is sent down the output link.
    EXPECT_TRUE(probe->triggers.empty());

    const CallId id = note->NextTriggerId();
    note->L2R_TriggerId(id, 0);
    EXPECT_EQ(note->R2L_GetInt(note->NextTriggerId(), 0), 60);
    ASSERT_EQ(probe->triggers.size(), 1u);
    // The id it sent on, coming back round a loop, changes nothing and stops there.
    name->stringValue = "D4";
    // The id comes from the probe's record and not from the variable above, so the test holds
    // whether or not the component passes on the id it was given.
    note->L2R_TriggerId(probe->triggers[0].id, 0);
    EXPECT_EQ(note->R2L_GetInt(note->NextTriggerId(), 0), 60);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

// Tests that create pens, bitmaps or canvases run on this fixture. The others use at most plain
// RectF values and need no GDI+ objects.
class DrawingUtilities : public GdiplusTest {};

// The pen's width is the input width, at least 0.2, times the zoom: 1.5 * 2 = 3, while 0 and -1
// both give 0.2 * 2 = 0.4. The style may be a name in either case or a GDI+ dash number, 3 being
// dash-dot, and an unknown or empty text gives a solid line.
TEST_F(DrawingUtilities, PensTakeColourWidthAndStyle)
{
    constexpr float kZoom = 2.0f;
    const struct {
        const char* style;
        float width;
        bool colour;
        Gdiplus::DashStyle dash;
        float penWidth;
        Gdiplus::ARGB argb;
    } cases[] = {
        {"dash", 1.5f, true, Gdiplus::DashStyleDash, 3.0f, 0xFF336699},
        {"DOT", 1.0f, true, Gdiplus::DashStyleDot, 2.0f, 0xFF336699},
        {"3", 1.0f, true, Gdiplus::DashStyleDashDot, 2.0f, 0xFF336699},
        {"dashdotdot", 1.0f, true, Gdiplus::DashStyleDashDotDot, 2.0f, 0xFF336699},
        {"wavy", 0.0f, true, Gdiplus::DashStyleSolid, 0.2f * kZoom, 0xFF336699},
        {"", -1.0f, false, Gdiplus::DashStyleSolid, 0.2f * kZoom, 0xFF000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        DrawingBench bench;
        CInst* pen = bench.Make<CInstPen>(kPen);
        // The last case leaves input 0 unlinked, which must give opaque black.
        if (c.colour)
            bench.Feed(pen, 0, ctColour)->colour = 0xFF336699;
        bench.Feed(pen, 1, ctFloat)->floatValue = c.width;
        bench.Feed(pen, 2, ctString)->stringValue = c.style;
        Gdiplus::Pen* made = pen->R2L_GetPen(pen->NextTriggerId(), kZoom, 0);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetDashStyle(), c.dash);
        EXPECT_FLOAT_EQ(made->GetWidth(), c.penWidth);
        Gdiplus::Color colour;
        made->GetColor(&colour);
        EXPECT_EQ(colour.GetValue(), c.argb);
    }
}

// A grid unit is 8 pixels: 16 becomes 2, and the area (8, 16, 80, 40) becomes (1, 2, 10, 5),
// position and size alike.
TEST(PixelToGrid, PixelsAndAreasInGridUnitsPassedOnOncePerEvent)
{
    DrawingBench bench;
    CInst* toGrid = bench.Make<CInstPixelToGrid>(kPixelToGrid);
    bench.Feed(toGrid, 0, ctFloat)->floatValue = 16.0f;
    EXPECT_FLOAT_EQ(toGrid->R2L_GetFloat(toGrid->NextTriggerId(), 0), 2.0f);

    CInst* toGridArea = bench.Make<CInstPixelToGridArea>(kPixelToGridArea);
    // Pulled before anything is linked: the answer is an empty rectangle, not a null pointer.
    EXPECT_TRUE(toGridArea->R2L_GetArea(toGridArea->NextTriggerId(), 0)->Equals(Gdiplus::RectF()));
    bench.Feed(toGridArea, 0, ctArea)->area = Gdiplus::RectF(8, 16, 80, 40);
    EXPECT_TRUE(toGridArea->R2L_GetArea(toGridArea->NextTriggerId(), 0)->Equals(Gdiplus::RectF(1, 2, 10, 5)));

    for (CInst* converter : {toGrid, toGridArea}) {
        CProbeInst* probe = bench.Probe(converter);
        // One id is sent twice, as when an event reaches a component by two paths. Only the first
        // is passed on, under the same id.
        const CallId id = converter->NextTriggerId();
        converter->L2R_TriggerId(id, 0);
        converter->L2R_TriggerId(id, 0);
        ASSERT_EQ(probe->triggers.size(), 1u);
        EXPECT_EQ(probe->triggers[0].id, id);
    }
}

// On a bitmap 4 wide and 2 high, x = 3 is the last valid column, and x = 4 and y = 2 are the first
// positions outside. The last case has a valid position but triggers input 1, which must not
// paint.
TEST_F(DrawingUtilities, SetPixelChangesOnlyAPixelInsideTheBitmap)
{
    constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
    constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
    const struct {
        int x, y;
        int input;
        bool changes;
    } cases[] = {
        {0, 0, 4, true}, {3, 1, 4, true}, {4, 0, 4, false}, {0, 2, 4, false},
        {-1, 0, 4, false}, {0, -1, 4, false}, {0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " input " << c.input);
        DrawingBench bench;
        Gdiplus::Bitmap bitmap(4, 2, Gdiplus::PixelFormat32bppARGB);
        // A known white background lets the check below count any pixel that differs as changed.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                bitmap.SetPixel(x, y, Gdiplus::Color(kWhite));
        CInst* set = bench.Make<CInstSetPixel>(kSetPixel);
        bench.Feed(set, 0, ctBitmap)->bitmap = &bitmap;
        bench.Feed(set, 1, ctInt)->intValue = c.x;
        bench.Feed(set, 2, ctInt)->intValue = c.y;
        bench.Feed(set, 3, ctColour)->colour = kRed;
        set->L2R_TriggerId(set->NextTriggerId(), int16_t(c.input));
        // The whole bitmap is scanned, so a write to a wrong pixel shows as well as a missing one.
        int changed = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                Gdiplus::Color pixel;
                bitmap.GetPixel(x, y, &pixel);
                if (pixel.GetValue() != kWhite) {
                    ++changed;
                    EXPECT_EQ(pixel.GetValue(), kRed);
                    EXPECT_EQ(x, c.x);
                    EXPECT_EQ(y, c.y);
                }
            }
        EXPECT_EQ(changed, c.changes ? 1 : 0);
    }
}

// With input 2 unlinked the text hint follows the smoothing flag: anti-alias when on, ClearType
// when off. Once linked, input 2 alone picks the hint, and true then means ClearType and false the
// system default.
TEST_F(DrawingUtilities, SmoothingHoldsForWhatIsDrawnAfterItAndIsPutBack)
{
    // The library reads the high-quality mode back as anti-alias.
    const struct {
        bool smooth;
        std::optional<bool> text; // none: input 2 unlinked
        Gdiplus::SmoothingMode mode;
        Gdiplus::TextRenderingHint hint;
    } cases[] = {
        {true, std::nullopt, Gdiplus::SmoothingModeAntiAlias, Gdiplus::TextRenderingHintAntiAlias},
        {false, std::nullopt, Gdiplus::SmoothingModeNone, Gdiplus::TextRenderingHintClearTypeGridFit},
        {true, true, Gdiplus::SmoothingModeAntiAlias, Gdiplus::TextRenderingHintClearTypeGridFit},
        {false, false, Gdiplus::SmoothingModeNone, Gdiplus::TextRenderingHintSystemDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smooth << " " << c.text.value_or(-1));
        DrawingBench bench;
        CInst* smooth = bench.Make<CInstSmooth>(kSmooth);
        bench.Feed(smooth, 1, ctBoolean)->boolValue = c.smooth;
        if (c.text)
            bench.Feed(smooth, 2, ctBoolean)->boolValue = *c.text;
        auto* after = bench.Make<CViewProbe>(kViewProbe);
        Link(smooth, 0, after, 0);
        Canvas canvas(8, 8);
        // The mode before is the other one, so that its return shows.
        const Gdiplus::SmoothingMode before =
            c.smooth ? Gdiplus::SmoothingModeNone : Gdiplus::SmoothingModeAntiAlias;
        canvas.graphics.SetSmoothingMode(before);
        // No case asks for this hint, so finding it again after the draw proves that it was put
        // back.
        canvas.graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSingleBitPerPixel);
        smooth->L2R_Draw(smooth->NextTriggerId(), &canvas.graphics, 8.0f, 0, 0, 0, nullptr);
        // The draw must be passed on exactly once. The assertion also guards the reads of element
        // 0 below.
        ASSERT_EQ(after->modes.size(), 1u);
        EXPECT_EQ(after->modes[0], c.mode);
        EXPECT_EQ(after->hints[0], c.hint);
        EXPECT_EQ(canvas.graphics.GetSmoothingMode(), before);
        EXPECT_EQ(canvas.graphics.GetTextRenderingHint(), Gdiplus::TextRenderingHintSingleBitPerPixel);
    }
}

} // namespace
