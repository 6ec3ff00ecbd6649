/*
 * Holds the connector types: their names, colours and glyphs, and the rules that classify and
 * order them. Each constant row is turned into a CInOutSymbol by adding the frame first and then
 * the inner strokes, which ShapeReader parses from a short text notation. The first call that
 * needs a symbol builds the whole table, and later calls share it. Drawing goes through one
 * installed function, so without it the symbols still give names and colours but paint nothing.
 */
#include "catalogue/types/CInOutSymbol.h"

#include "catalogue/types/InterpolateColour.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>

using Gdiplus::ARGB;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Selects what AddFrame puts behind the strokes. Memory is the exception: its frame comes from the
// row's shapes text instead of from fixed geometry.
enum class Frame { None, Circle, FourCircles, DShape, Memory };

// One row of the catalogue. Shapes are written as in the type table of the design:
// L(x1,y1)-(x2,y2), A(x,y,w,h;start,sweep), E(x,y,w,h) filled ellipse, R(x,y,w,h) filled
// rectangle; each optionally followed by #AARRGGBB (else white) and wN (pen width, else 0.2).
struct TypeRow {
    // The slot in SymbolTable, which is indexed without a check: it must be unique and below
    // kConnectorTypeCount.
    int index;
    const char* name;
    ARGB colour;
    Frame frame;
    ARGB outline;
    ARGB fill;
    const char* shapes; // the frame's own shapes for Frame::Memory, else the inner strokes
};

// The black body comes first so that the four grey edges are added over it.
constexpr const char* kMemFrame = "R(-0.9,-0.5,1.8,1) #FF000000 "
                                  "L(-0.9,-0.5)-(0.9,-0.5) #FF808080 w0.3 "
                                  "L(-0.9,0.5)-(0.9,0.5) #FF808080 w0.3 "
                                  "L(-0.9,-0.5)-(-0.9,0.5) #FF808080 w0.3 "
                                  "L(0.9,-0.5)-(0.9,0.5) #FF808080 w0.3";
// Two overlapping boxes, the second shifted by 0.4 both ways. Both bodies precede the edges, and
// the first box has only its top and left edge, since its other two run partly behind the second
// box.
constexpr const char* kMemArrayFrame = "R(-0.9,-0.5,1.4,0.8) #FF000000 "
                                       "R(-0.5,-0.1,1.4,0.8) #FF000000 "
                                       "L(-0.9,-0.5)-(0.5,-0.5) #FF808080 w0.3 "
                                       "L(-0.9,-0.5)-(-0.9,0.3) #FF808080 w0.3 "
                                       "L(-0.5,-0.1)-(0.9,-0.1) #FF808080 w0.3 "
                                       "L(-0.5,0.7)-(0.9,0.7) #FF808080 w0.3 "
                                       "L(-0.5,-0.1)-(-0.5,0.7) #FF808080 w0.3 "
                                       "L(0.9,-0.1)-(0.9,0.7) #FF808080 w0.3";

// Two stacked arcs that meet at (0,0). Angles run clockwise from the x axis, so the upper arc
// starts at its bottom (90) and the lower one at its top (-90).
constexpr const char* kLetterS = "A(-0.2,-0.4,0.4,0.4;90,240) A(-0.2,0,0.4,0.4;-90,240)";
constexpr const char* kLetterF = "L(-0.1,-0.5)-(-0.1,0.5) L(-0.1,-0.5)-(0.3,-0.5) L(-0.1,0)-(0.2,0)";
constexpr const char* kLetterI = "L(0,-0.5)-(0,0.5) L(-0.2,-0.5)-(0.2,-0.5) L(-0.2,0.5)-(0.2,0.5)";
constexpr const char* kWave = "A(-0.6,-0.3,0.6,0.6;180,180) A(0,-0.3,0.5,0.5;0,180)";
// The colour is repeated because an option applies only to the shape it follows.
constexpr const char* kGreyWave =
    "A(-0.6,-0.3,0.6,0.6;180,180) #FF747474 A(0,-0.3,0.5,0.5;0,180) #FF747474";
constexpr const char* kPulse = "L(-0.5,0.3)-(-0.2,0.3) L(-0.2,0.3)-(-0.2,-0.3) "
                               "L(-0.2,-0.3)-(0.2,-0.3) L(0.2,-0.3)-(0.2,0.3) L(0.2,0.3)-(0.5,0.3)";
constexpr const char* kGreyPulse =
    "L(-0.5,0.3)-(-0.2,0.3) #FF747474 L(-0.2,0.3)-(-0.2,-0.3) #FF747474 "
    "L(-0.2,-0.3)-(0.2,-0.3) #FF747474 L(0.2,-0.3)-(0.2,0.3) #FF747474 "
    "L(0.2,0.3)-(0.5,0.3) #FF747474";
constexpr const char* kDot = "E(-0.2,-0.2,0.4,0.4)";
constexpr const char* kFourDots =
    "E(-0.45,-0.45,0.4,0.4) E(0.05,-0.45,0.4,0.4) E(-0.45,0.05,0.4,0.4) E(0.05,0.05,0.4,0.4)";
constexpr const char* kSquare = "L(-0.4,-0.4)-(0.4,-0.4) L(-0.4,-0.4)-(-0.4,0.4) "
                                "L(0.4,0.4)-(0.4,-0.4) L(0.4,0.4)-(-0.4,0.4)";

// Each family has three colours: the plain name is the connector colour, O the outline and F the
// fill of the frame.
constexpr ARGB kPlain = 0x8000C000, kPlainO = 0xFF80C080, kPlainF = 0xFF004000;
constexpr ARGB kGui = 0x80FFFF80, kGuiO = 0xFFFFFF00, kGuiF = 0xFF004000;
constexpr ARGB kMidi = 0x80FF0000, kMidiO = 0xFFFF8080, kMidiF = 0xFF600000;
constexpr ARGB kMono = 0x800000FF, kMonoO = 0xFF8080FF, kMonoF = 0xFF000080;
constexpr ARGB kPoly = 0x80FFFFFF, kPolyO = 0xFFFFFFFF, kPolyF = 0xFF606060;
constexpr ARGB kDark = 0x80000000, kGreyO = 0xFF787878, kGreyF = 0xFF404040;

// Rows are placed by index, so their order here does not matter. The indices 10, 11, 19, 22, 26
// and 40 have no row and stay null in the table. Two names occur twice, Float (2 and 49) and
// Boolean (15 and 50), so a name alone does not identify a type.
const TypeRow kRows[] = {
    {0, "", 0x00000000, Frame::None, 0, 0, ""},
    {1, "String", kPlain, Frame::Circle, kPlainO, kPlainF, kLetterS},
    {2, "Float", kPlain, Frame::Circle, kPlainO, kPlainF, kLetterF},
    {3, "Int", kPlain, Frame::Circle, kPlainO, kPlainF, kLetterI},
    {4, "Midi", kMidi, Frame::Circle, kMidiO, kMidiF,
     "L(-0.3,-0.3)-(-0.3,0.3) L(-0.3,-0.3)-(0,0) L(0,0)-(0.3,-0.3) L(0.3,-0.3)-(0.3,0.3)"},
    {5, "Poly", kPoly, Frame::Circle, kPolyO, kPolyF, kWave},
    {6, "Mono", kMono, Frame::Circle, kMonoO, kMonoF, kDot},
    {7, "View", kGui, Frame::Circle, kGuiO, kGuiF, "L(-0.4,-0.4)-(0,0.4) L(0.4,-0.4)-(0,0.4)"},
    {8, "Area", kGui, Frame::Circle, kGuiO, kGuiF,
     "L(0,-0.5)-(-0.3,0.2) L(0,-0.5)-(0.3,0.2) L(-0.1,0)-(0.2,0)"},
    {9, "Trigger", kPlain, Frame::Circle, kPlainO, kPlainF, "L(-0.5,0.3)-(0.5,0.3) L(0,0.3)-(0,-0.3)"},
    {12, "Mouse", kGui, Frame::Circle, kGuiO, kGuiF,
     "L(-0.5,0.3)-(0.5,0.3) A(-0.5,-0.5,1,1.5;-180,180)"},
    {13, "Colour", kGui, Frame::Circle, kGuiO, kGuiF, "A(-0.4,-0.4,0.8,0.8;45,270)"},
    {14, "Pen", kGui, Frame::Circle, kGuiO, kGuiF,
     "L(-0.2,-0.5)-(-0.2,0.3) L(0.2,-0.5)-(0.2,0.3) L(-0.2,-0.5)-(0.2,-0.5) "
     "L(-0.2,0.3)-(0,0.5) L(0.2,0.3)-(0,0.5)"},
    {15, "Boolean", kPlain, Frame::Circle, kPlainO, kPlainF, kPulse},
    {16, "Bitmap", kGui, Frame::Circle, kGuiO, kGuiF, kSquare},
    {17, "Font", kGui, Frame::Circle, kGuiO, kGuiF,
     "L(-0.2,0.4)-(0.2,0.4) L(-0.2,-0.1)-(0.2,-0.1) L(0,-0.4)-(0,0.4) A(0,-0.5,0.3,0.3;180,180)"},
    {18, "StringFormat", kGui, Frame::Circle, kGuiO, kGuiF,
     "A(-0.4,-0.4,0.3,0.4;90,240) A(-0.4,0,0.3,0.4;-90,240) L(0.2,-0.4)-(0.2,0.4) "
     "L(0.2,-0.4)-(0.4,-0.4) L(0.2,0)-(0.3,0)"},
    {20, "Template", 0xFF404040, Frame::Circle, kGreyO, kGreyF, ""},
    {21, "Bus", 0x80000000, Frame::Circle, 0xFFFFFFFF, 0xFF000000,
     "L(-0.2,-0.4)-(-0.2,0.4) #FFD2D2D2 A(-0.2,-0.4,0.4,0.4;-90,180) #FFD2D2D2 "
     "A(-0.2,0,0.4,0.4;-90,180) #FFD2D2D2"},
    {23, "FloatArray", kPlain, Frame::FourCircles, kPlainO, kPlainF, kLetterF},
    {24, "IntArray", kPlain, Frame::FourCircles, kPlainO, kPlainF, kLetterI},
    {25, "PolyBoolean", kPoly, Frame::Circle, kPolyO, kPolyF, kPulse},
    {27, "Preset", kPlain, Frame::Circle, kPlainO, kPlainF,
     "L(-0.1,-0.5)-(-0.1,0.5) A(-0.4,-0.5,0.6,0.6;-90,180)"},
    {28, "Mono4", kMono, Frame::Circle, kMonoO, kMonoF, kFourDots},
    {29, "PointArray", kGui, Frame::FourCircles, kGuiO, kGuiF, "E(-0.3,-0.3,0.6,0.6)"},
    {30, "Rule", 0x80400000, Frame::Circle, 0xFF400000, 0xFFFFFFFF, ""},
    {31, "MonoBoolean", kMono, Frame::Circle, kMonoO, kMonoF, kPulse},
    {32, "BitmapArray", kGui, Frame::FourCircles, kGuiO, kGuiF, kSquare},
    {33, "StringArray", kPlain, Frame::FourCircles, kPlainO, kPlainF, kLetterS},
    {34, "MonoInt", kMono, Frame::Circle, kMonoO, kMonoF, kLetterI},
    {35, "Mem", kDark, Frame::Memory, 0, 0, kMemFrame},
    {36, "MemArray", kDark, Frame::Memory, 0, 0, kMemArrayFrame},
    {37, "MemStereo", kDark, Frame::Memory, 0, 0, kMemFrame},
    {38, "MemMono", kDark, Frame::Memory, 0, 0, kMemFrame},
    {39, "Stream", kDark, Frame::Circle, kGreyO, kGreyF, kGreyWave},
    {41, "Invisible", 0x00000000, Frame::None, 0, 0, ""},
    {42, "Voices", kMidi, Frame::Circle, kMidiO, kMidiF, "L(-0.3,-0.3)-(0,0.3) L(0.3,-0.3)-(0,0.3)"},
    {43, "ColourMatrix", kGui, Frame::Circle, kGuiO, kGuiF,
     "L(-0.35,-0.3)-(-0.35,0.3) L(0.35,-0.3)-(0.35,0.3)"},
    {44, "StreamBoolean", kDark, Frame::Circle, kGreyO, kGreyF, kGreyPulse},
    {45, "StreamDouble", kDark, Frame::DShape, kGreyO, kGreyF, kGreyWave},
    {46, "PolyDouble", kPoly, Frame::DShape, kPolyO, kPolyF, kWave},
    {47, "MonoDouble", kMono, Frame::DShape, kMonoO, kMonoF, kDot},
    {48, "Mono4Double", kMono, Frame::DShape, kMonoO, kMonoF, kFourDots},
    {49, "Float", kPlain, Frame::Circle, 0xC8A0A0A0, 0xFF606060, ""},
    {50, "Boolean", kPlain, Frame::Circle, 0xC8A0A0A0, 0xFF606060, ""},
    {51, "Value", 0x80400000, Frame::Circle, 0xFF602020, 0xFFFFFFFF,
     "L(-0.4,-0.4)-(0,0.4) #FF400000 L(0.4,-0.4)-(0,0.4) #FF400000"},
};

// The inner strokes of the memory types, drawn over their frame.
const char* MemoryInnerStrokes(int index)
{
    // A memory row spends its shapes field on the frame, so the dots of the stereo and mono types
    // have to come from here.
    switch (index) {
    case ctMemStereo:
        return "E(-0.5,-0.2,0.4,0.4) E(0.1,-0.2,0.4,0.4)";
    case ctMemMono:
        return kDot;
    default:
        return "";
    }
}

// Reads the shape notation of the rows above. The rows are constants of this file, so a
// malformed row is a programming error.
class ShapeReader {
public:
    explicit ShapeReader(const char* text) : m_p(text) {}

    // Reads one shape with its options and returns false at the end of the text. For example,
    // L(-0.1,0)-(0.2,0) #FF808080 w0.3 gives a grey line from (-0.1,0) to (0.2,0) with pen width
    // 0.3.
    bool Next(GlyphShape& shape)
    {
        SkipSpaces();
        if (!*m_p)
            return false;
        // Resets the shape, so that colour and pen width do not carry over from the previous one.
        shape = GlyphShape();
        char letter = *m_p++;
        // Six values are the most a shape needs: an arc has four for its rectangle and two for its
        // angles.
        float v[6] = {};
        switch (letter) {
        case 'L':
            Numbers(v, 2);
            // This hyphen only joins the two points; minus signs stand inside the brackets and are
            // read by Number.
            Expect('-');
            Numbers(v + 2, 2);
            shape.kind = GlyphShapeKind::Line;
            shape.from = PointF(v[0], v[1]);
            shape.to = PointF(v[2], v[3]);
            break;
        case 'A':
            Numbers(v, 6);
            shape.kind = GlyphShapeKind::Arc;
            shape.rect = RectF(v[0], v[1], v[2], v[3]);
            shape.startAngle = v[4];
            shape.sweepAngle = v[5];
            break;
        case 'E':
        case 'R':
            Numbers(v, 4);
            shape.kind = letter == 'E' ? GlyphShapeKind::EllipseFilled : GlyphShapeKind::RectFilled;
            shape.rect = RectF(v[0], v[1], v[2], v[3]);
            break;
        default:
            Fail();
        }
        Options(shape);
        return true;
    }

private:
    // The exception leaves through the constructor of the static table, which then counts as not
    // built, so the next call tries again and fails in the same way.
    [[noreturn]] void Fail() { throw std::logic_error("malformed connector glyph"); }

    void SkipSpaces()
    {
        while (*m_p == ' ')
            ++m_p;
    }

    void Expect(char c)
    {
        if (*m_p != c)
            Fail();
        ++m_p;
    }

    float Number()
    {
        float value = 0;
        // std::from_chars ignores the locale, so the decimal point is read the same everywhere. It
        // needs an explicit end, hence the strlen over the rest of the text.
        auto [end, ec] = std::from_chars(m_p, m_p + std::strlen(m_p), value);
        if (ec != std::errc())
            Fail();
        m_p = end;
        return value;
    }

    // "(a,b,...)" with ';' accepted as a separator too.
    void Numbers(float* out, int count)
    {
        Expect('(');
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                if (*m_p != ',' && *m_p != ';')
                    Fail();
                ++m_p;
            }
            out[i] = Number();
        }
        Expect(')');
    }

    void Options(GlyphShape& shape)
    {
        // Options may come in either order, and a repeated one overrides the earlier.
        for (;;) {
            SkipSpaces();
            if (*m_p == '#') {
                ++m_p;
                char* end = nullptr;
                shape.colour = ARGB(std::strtoul(m_p, &end, 16));
                // Exactly eight hex digits are required, alpha included: #FF808080 passes, while
                // #808080 fails.
                if (end != m_p + 8)
                    Fail();
                m_p = end;
            } else if (*m_p == 'w') {
                ++m_p;
                shape.penWidth = Number();
            } else {
                // Any other character is left for Next, which takes it as a shape letter or fails
                // on it.
                return;
            }
        }
    }

    const char* m_p;
};

// Marks every shape read with the given flag, so that frame and inner strokes remain
// distinguishable in the symbol.
void AddShapes(CInOutSymbol& symbol, const char* text, bool frame)
{
    ShapeReader reader(text);
    GlyphShape shape;
    while (reader.Next(shape)) {
        shape.frame = frame;
        symbol.AddGlyph(shape);
    }
}

GlyphShape FrameShape(GlyphShapeKind kind, const RectF& rect, ARGB colour, float width = 0.3f)
{
    GlyphShape shape;
    shape.kind = kind;
    shape.rect = rect;
    shape.colour = colour;
    shape.penWidth = width;
    shape.frame = true;
    return shape;
}

void AddFrame(CInOutSymbol& symbol, const TypeRow& row)
{
    const RectF circle(-0.9f, -0.9f, 1.8f, 1.8f);
    // The four unit circles fill the square from -1 to 1, clockwise from the top left.
    const RectF quarters[4] = {RectF(-1, -1, 1, 1), RectF(0, -1, 1, 1), RectF(0, 0, 1, 1),
                               RectF(-1, 0, 1, 1)};
    switch (row.frame) {
    case Frame::None:
        break;
    case Frame::Circle:
        // The fill goes first, or it would cover the inner half of the outline.
        symbol.AddGlyph(FrameShape(GlyphShapeKind::EllipseFilled, circle, row.fill));
        symbol.AddGlyph(FrameShape(GlyphShapeKind::Ellipse, circle, row.outline));
        break;
    case Frame::FourCircles:
        // All fills come before all outlines, so no circle covers its neighbour's outline. The
        // disc of diameter 1.4 added last hides the outlines near the centre, leaving four bulges
        // around a plain middle for the strokes.
        for (const RectF& r : quarters)
            symbol.AddGlyph(FrameShape(GlyphShapeKind::EllipseFilled, r, row.fill));
        for (const RectF& r : quarters)
            symbol.AddGlyph(FrameShape(GlyphShapeKind::Ellipse, r, row.outline));
        symbol.AddGlyph(
            FrameShape(GlyphShapeKind::EllipseFilled, RectF(-0.7f, -0.7f, 1.4f, 1.4f), row.fill));
        break;
    case Frame::DShape:
        symbol.AddGlyph(FrameShape(GlyphShapeKind::DPathFilled, circle, row.fill));
        symbol.AddGlyph(FrameShape(GlyphShapeKind::DPath, circle, row.outline));
        break;
    case Frame::Memory:
        // The outline and fill columns are not used for this frame; its colours stand in the
        // shapes text.
        AddShapes(symbol, row.shapes, true);
        break;
    }
}

std::unique_ptr<CInOutSymbol> BuildSymbol(const TypeRow& row)
{
    auto symbol = std::make_unique<CInOutSymbol>(row.index, CString(row.name), &row.colour);
    // The frame must come before the strokes, which would otherwise be hidden under its fill.
    AddFrame(*symbol, row);
    AddShapes(*symbol, row.frame == Frame::Memory ? MemoryInnerStrokes(row.index) : row.shapes,
              false);
    return symbol;
}

// The records own the symbols, and slots repeats them as raw pointers so that GetInOutSymbols can
// return a plain array. Types without a row are null in both.
struct SymbolTable {
    std::array<std::unique_ptr<CInOutSymbol>, kConnectorTypeCount> records;
    std::array<CInOutSymbol*, kConnectorTypeCount> slots{};

    SymbolTable()
    {
        for (const TypeRow& row : kRows) {
            records[size_t(row.index)] = BuildSymbol(row);
            slots[size_t(row.index)] = records[size_t(row.index)].get();
        }
    }
};

} // namespace

// The colour is copied, so the pointer need not outlive the call; a null pointer gives 0, which is
// fully transparent.
CInOutSymbol::CInOutSymbol(int index, const CString& name, const ARGB* colour)
    : m_index(index), m_name(name), m_colour(colour ? *colour : 0)
{
}

// Bright types move towards white and the others towards black, but only three quarters as far.
// For String, an amount of 0.5 asks for 0.375 of the way to black; amounts above 1 count as 1, and
// 0 or less returns the colour unchanged.
ARGB CInOutSymbol::GetHighlightColour(float amount) const
{
    if (amount <= 0)
        return m_colour;
    float t = std::min(amount, 1.0f);
    // Alpha is masked off so that the half-transparent white and pale yellow of the table match
    // the two constants below.
    DWORD rgb = m_colour & 0x00FFFFFF;
    if (rgb == 0x00FFFFFF || rgb == 0x00FFFF80)
        return InterpolateColour(m_colour, 0xFFFFFFFF, t);
    return InterpolateColour(m_colour, 0xFF000000, t * 0.75f);
}

namespace {

std::atomic<ConnectorGlyphDrawer> g_glyphDrawer{nullptr};

}  // namespace

// Returns the previous drawer, so a caller can put it back.
ConnectorGlyphDrawer SetConnectorGlyphDrawer(ConnectorGlyphDrawer drawer)
{
    return g_glyphDrawer.exchange(drawer);
}

void CInOutSymbol::DrawGlyphs(Gdiplus::Graphics* graphics, float zoom, float x, float y,
                              bool shadowPass) const
{
    // The pointer is loaded once, so the drawer that was tested is also the one called, even if
    // another thread exchanges it in between.
    if (ConnectorGlyphDrawer drawer = g_glyphDrawer.load(); drawer && graphics)
        drawer(*this, graphics, zoom, x, y, shadowPass);
}

void CInOutSymbol::DrawInRect(Gdiplus::Graphics* graphics, const RectF& rect, bool shadowPass) const
{
    // Glyphs span about -1 to 1, so half the shorter side is the zoom that fits them. The centre
    // is divided by it because the position is given in units of the zoom: the rectangle
    // (10,20,40,30) gives s = 15, x = 30/15 = 2 and y = 35/15, about 2.33. An empty rectangle
    // draws nothing and avoids the division by zero.
    float s = std::min(rect.Width, rect.Height) / 2;
    if (s > 0)
        DrawGlyphs(graphics, s, (rect.X + rect.Width / 2) / s, (rect.Y + rect.Height / 2) / s,
                   shadowPass);
}

CInOutSymbol* const* GetInOutSymbols()
{
    // A function-local table: built once by the first caller, whichever thread that is,
    // and released at process exit.
    static const SymbolTable table;
    return table.slots.data();
}

CInOutSymbol* GetInOutSymbol(int index)
{
    // A negative index becomes a huge unsigned value and is rejected by the same test. An index in
    // range can still give null, where the type has no row.
    if (unsigned(index) >= unsigned(kConnectorTypeCount))
        return nullptr;
    return GetInOutSymbols()[index];
}

CString GetConnectorTypeName(int index)
{
    CInOutSymbol* symbol = GetInOutSymbol(index);
    return symbol ? symbol->GetName() : CString();
}

bool ConnectorTypeIs(int type, int kind)
{
    // One bit per type for each kind; kinds 11 and 15 repeat 2 and 14.
    auto bits = [](std::initializer_list<int> types) {
        // The set needs 64 bits: types go beyond 31, so shifting a plain int would overflow.
        unsigned long long set = 0;
        for (int t : types)
            set |= 1ull << t;
        return set;
    };
    static const unsigned long long kKinds[16] = {
        bits({5, 6, 25, 28, 31, 34, 39, 44, 45, 46, 47, 48}),
        bits({5, 6, 28, 39}),
        bits({45, 46, 47, 48}),
        bits({25, 31, 44}),
        bits({6, 28, 31, 34, 47, 48}),
        bits({5, 25, 46}),
        bits({39, 44, 45}),
        bits({5, 6, 28}),
        bits({46, 47, 48}),
        bits({25, 31}),
        bits({5, 6, 25, 28, 31, 39, 44}),
        bits({45, 46, 47, 48}),
        bits({5, 6, 25, 28, 31, 34, 46, 47, 48}),
        bits({35, 36, 37, 38}),
        bits({1, 2, 3, 9, 15, 23, 24, 33}),
        bits({1, 2, 3, 9, 15, 23, 24, 33}),
    };
    // Must come before the lookup, since it guards both the array index and the shift count. Type
    // 39 with kind 1 then finds bit 39 set and gives true; with kind 5 it gives false.
    if (unsigned(kind) > 15 || unsigned(type) >= unsigned(kConnectorTypeCount))
        return false;
    return (kKinds[kind] >> type) & 1;
}

std::vector<int> GetConnectorTypeOrder()
{
    // A hand-set order with no type listed twice. Types 0, 34, 37, 38, 41, 49 and 50 have symbols
    // but are left out, so this list cannot serve as a list of all types.
    return {20, 9,  15, 2,  3,  1,  23, 24, 33, 51, 35, 36, 39, 5,  6,  44, 25, 31, 45, 46,
            47, 28, 48, 4,  42, 27, 21, 7,  8,  12, 13, 43, 14, 17, 18, 16, 32, 29, 30};
}

bool ConnectorTypeLess(int a, int b)
{
    // Template and the empty type are equivalent to each other, so that a stable sort
    // keeps them in their input order (and the sort sees a strict weak order).
    auto first = [](int t) { return t == ctTemplate || t == ctNone; };
    // Those two types come before all others; when both arguments are among them the result is
    // false either way round. The rest compare by number.
    if (first(a) || first(b))
        return first(a) && !first(b);
    return a < b;
}
