#pragma once
// The glyphs of a component type descriptor: the shapes its components are drawn with
// in a schematic, as plain data in grid units relative to the component's position.
// The drawing layer turns them into pixels; the catalogue only makes them and, for
// standard primitives, measures them through ISymbolGlyphMeasurer to fit the box.
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <memory>

// Kind bits of a glyph entry. Bit 1 marks a foreground glyph, which the shadow pass
// draws normally instead of as a shadow.
enum SymbolGlyphKind : int32_t {
    sgkShape = 0,                  // filled rectangle, rounded rectangle or ellipse
    sgkForeground = 1,             // line, arc or text
    sgkStdBackground = 2,          // body of a standard primitive
    sgkStdTitle = 4 | 1,           // title of a standard primitive
    sgkStdInputLabel = 8 | 1,      // label of one input row
    sgkStdOutputLabel = 16 | 1,    // label of one output row
    sgkStdInputGroup = 32 | 1,     // label over a group of input rows
    sgkStdOutputGroup = 64 | 1,    // label over a group of output rows
};

// Bit values tested by the standard-primitive layout.
constexpr int32_t kGlyphBitBackground = 2;
constexpr int32_t kGlyphBitTitle = 4;
constexpr int32_t kGlyphBitInputLabel = 8;
constexpr int32_t kGlyphBitOutputLabel = 16;
constexpr int32_t kGlyphBitInputGroup = 32;
constexpr int32_t kGlyphBitOutputGroup = 64;

enum class SymbolGlyphShape {
    RectFilled,
    RoundRectFilled,
    EllipseFilled,
    Line,                  // from (rect.X, rect.Y) by (rect.Width, rect.Height)
    Arc,                   // part of the ellipse inscribed in rect
    Text,                  // one line of text in the UI font (style code 13)
    StdBackground,         // the rounded body, 0xFF606060
    StdTitle,              // the header with the caption (and the "32" badge)
    StdInputLabel,         // one row's label, left-aligned
    StdOutputLabel,        // one row's label, right-aligned
    StdInputGroupLabel,    // a label over rows row .. row + rowCount - 1
    StdOutputGroupLabel,
};

// The UI font style code of the catalogue's texts.
constexpr int kSymbolTextFontStyle = 13;

struct SymbolGlyph {
    int32_t kind = sgkShape;
    SymbolGlyphShape shape = SymbolGlyphShape::RectFilled;
    Gdiplus::RectF rect;
    Gdiplus::ARGB colour = 0xFF000000;
    float penWidth = 0;        // lines and arcs
    float startAngle = 0;      // arcs, degrees
    float sweepAngle = 0;
    CString text;              // texts, titles and labels
    float fontSize = 0;        // texts
    int alignment = 0;         // texts: 1 centred
    int fontStyle = 0;         // texts
    int row = 0;               // row labels and group labels: row index (row number - 1)
    int rowCount = 0;          // group labels
    float extraWidth = 0;      // row labels
    bool allBuilds = true;     // titles: false draws the badge of the 32-bit-only types
};

struct SymbolGlyphExtent {
    float width = 0;
    float height = 0;
};

// What the catalogue needs of the drawing layer while it builds: the extent of a glyph
// as it will be drawn, in grid units (texts measure their text; a title measures its
// caption plus its margin, which is wider with the badge).
class ISymbolGlyphMeasurer {
public:
    virtual ~ISymbolGlyphMeasurer() = default;
    virtual SymbolGlyphExtent GetExtent(const SymbolGlyph& glyph) = 0;
};

// How the drawing layer paints one glyph at zoom, offset by a point in grid units.
class ISymbolGlyphPainter {
public:
    virtual ~ISymbolGlyphPainter() = default;
    virtual void DrawIfVisible(const SymbolGlyph& glyph, float zoom, Gdiplus::PointF offset) = 0;
    virtual void DrawShadow(const SymbolGlyph& glyph, float zoom, Gdiplus::PointF offset) = 0;
};

// The drawing layer's painter for a Graphics, installed once it has started; without one
// CPrimitiveSymbol::DrawGlyphs (Graphics) draws nothing. Answers the previous factory.
using SymbolGlyphPainterFactory = std::unique_ptr<ISymbolGlyphPainter> (*)(Gdiplus::Graphics* graphics);
SymbolGlyphPainterFactory SetSymbolGlyphPainterFactory(SymbolGlyphPainterFactory factory);
