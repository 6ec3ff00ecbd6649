/*
 * Builds the geometry of whole families of component symbols: box, caption, connectors and glyphs,
 * in grid units. The simple presets are fixed recipes, with operator signs and edge marks drawn
 * from stroke tables by name. Standard primitives take two stages: BeginStdPrimitive puts down a
 * provisional box with the background and title glyphs, the caller adds rows, and
 * FinishStdPrimitive measures the texts and resizes everything. The second stage finds the
 * background and title by position, so they must stay the first two glyphs.
 */
#include "catalogue/PresetShapes.h"

#include "catalogue/types/ConnectorType.h"
#include "catalogue/types/InterpolateColour.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Gdiplus::ARGB;
using Gdiplus::RectF;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kStreamColour = 0xFF606060;
constexpr ARGB kFunctionBarColour = 0xFF808080;
constexpr ARGB kTagColourDefault = 0xFF000000;

struct TagColour {
    int type;
    ARGB colour;
};

// A connector type without an entry here gets kTagColourDefault, opaque black.
const TagColour kTagColours[] = {
    {ctPoly, 0xFF606060},   {ctString, 0xFF006000}, {ctFloat, 0xFF006000},
    {ctInt, 0xFF006000},    {ctTrigger, 0xFF006000}, {ctView, 0xFF606000},
    {ctArea, 0xFF606000},   {ctColour, 0xFF606000}, {ctBitmap, 0xFF606000},
    {ctMidi, 0xFF600000},   {ctMono, 0xFF404080},   {ctTemplate, 0xFF404040},
    {ctBus, 0xFF404040},
};

ARGB TagColourOf(int connectorType)
{
    for (const TagColour& entry : kTagColours)
        if (entry.type == connectorType)
            return entry.colour;
    return kTagColourDefault;
}

// One stroke of a mark drawn on a shape: the signs of the operators and the edges of
// the boolean-to-trigger functions.
enum class StrokeOp { Line, Dot, Arc };
// Names a role, not a fixed colour: AddStrokes resolves it against the OperatorColours of the
// call, so one sign table serves both value and stream operators.
enum class StrokeColour { Sign, Circle, SignTowardsCircle };

struct Stroke {
    const char* name;
    StrokeOp op;
    // For dots and arcs these four are the bounding rectangle instead.
    float x, y, w, h;  // lines: x, y, dx, dy
    float penWidth;
    StrokeColour colour = StrokeColour::Sign;
    // Read for arcs only; penWidth above is likewise ignored for dots.
    float startAngle = 0, sweepAngle = 0;
};

constexpr StrokeOp L = StrokeOp::Line;
constexpr StrokeOp E = StrokeOp::Dot;
constexpr StrokeOp A = StrokeOp::Arc;
constexpr StrokeColour kCircle = StrokeColour::Circle;
constexpr StrokeColour kBlend = StrokeColour::SignTowardsCircle;

// Consecutive strokes of one name form its mark; the first name that matches wins.
const Stroke kOperatorSigns[] = {
    {"Add", L, 1.6f, 2, 0.8f, 0, 0.2f},
    {"Add", L, 2, 1.6f, 0, 0.8f, 0.2f},
    {"Sub", L, 1.6f, 2, 0.8f, 0, 0.2f},
    {"Div", L, 1.6f, 2.4f, 0.8f, -0.8f, 0.2f},
    {"Mult", L, 1.6f, 1.6f, 0.8f, 0.8f, 0.2f},
    {"Mult", L, 1.6f, 2.4f, 0.8f, -0.8f, 0.2f},
    {"Mod", L, 1.6f, 2.4f, 0.8f, -0.8f, 0.2f},
    {"Mod", E, 1.5f, 1.5f, 0.3f, 0.3f, 0},
    {"Mod", E, 2.2f, 2.2f, 0.3f, 0.3f, 0},
    {"Pow", L, 1.6f, 2.4f, 0.4f, -0.8f, 0.2f},
    {"Pow", L, 2.4f, 2.4f, -0.4f, -0.8f, 0.2f},
    {"<", L, 1.8f, 2, 0.4f, -0.3f, 0.1f},
    {"<", L, 1.8f, 2, 0.4f, 0.3f, 0.1f},
    {"<<", L, 1.6f, 2, 0.4f, -0.3f, 0.1f},
    {"<<", L, 2, 2, 0.4f, -0.3f, 0.1f},
    {"<<", L, 1.6f, 2, 0.4f, 0.3f, 0.1f},
    {"<<", L, 2, 2, 0.4f, 0.3f, 0.1f},
    {"<=", L, 1.8f, 2, 0.4f, -0.3f, 0.1f},
    {"<=", L, 1.8f, 2, 0.4f, 0.3f, 0.1f},
    {"<=", L, 1.75f, 2.25f, 0.4f, 0.3f, 0.1f},
    {">", L, 1.8f, 1.7f, 0.4f, 0.3f, 0.1f},
    {">", L, 1.8f, 2.3f, 0.4f, -0.3f, 0.1f},
    {">>", L, 1.6f, 1.7f, 0.4f, 0.3f, 0.1f},
    {">>", L, 2, 1.7f, 0.4f, 0.3f, 0.1f},
    {">>", L, 1.6f, 2.3f, 0.4f, -0.3f, 0.1f},
    {">>", L, 2, 2.3f, 0.4f, -0.3f, 0.1f},
    {">=", L, 1.8f, 1.7f, 0.4f, 0.3f, 0.1f},
    {">=", L, 1.8f, 2.3f, 0.4f, -0.3f, 0.1f},
    {">=", L, 1.85f, 2.55f, 0.4f, -0.3f, 0.1f},
    {"Or", L, 1.8f, 1.6f, 0, 0.8f, 0.2f},
    {"Or", L, 2.2f, 1.6f, 0, 0.8f, 0.2f},
    {"Xor", E, 1.4f, 1.4f, 1.2f, 1.2f, 0},
    {"Xor", E, 1.6f, 1.6f, 0.8f, 0.8f, 0, kCircle},
    {"Xor", L, 1.6f, 2, 0.8f, 0, 0.2f},
    {"Xor", L, 2, 1.6f, 0, 0.8f, 0.2f},
    {"BitOr", L, 2, 1.6f, 0, 0.8f, 0.2f},
    {"Atan2", A, 1.485f, 1.55f, 0.7f, 0.9f, 0.2f, StrokeColour::Sign, 50, 260},
    {"Atan2", L, 2.1f, 1.7f, 0.45f, 0.6f, 0.2f},
    {"Atan2", L, 2.1f, 2.3f, 0.45f, -0.6f, 0.2f},
    {"Hypot", L, 1.55f, 2.3f, 0.8f, 0, 0.1f, kBlend},
    {"Hypot", L, 2.35f, 2.3f, 0, -0.75f, 0.1f, kBlend},
    {"Hypot", L, 1.5f, 2.25f, 0.8f, -0.7f, 0.2f},
};

// The rising and falling edges of the boolean-to-trigger functions, in white.
const Stroke kFunctionEdges[] = {
    {"B2T", L, 1.7f, 2, 0.8f, 0, 0.2f},
    {"B2T", L, 2.5f, 2, 0, -0.6f, 0.2f},
    {"B2T", L, 2.5f, 1.4f, 0.8f, 0, 0.2f},
    {"B2F", L, 1.7f, 1.4f, 0.8f, 0, 0.2f},
    {"B2F", L, 2.5f, 1.4f, 0, 0.6f, 0.2f},
    {"B2F", L, 2.5f, 2, 0.8f, 0, 0.2f},
};

// Passed to InterpolateColour for every SignTowardsCircle stroke; in the tables only the two thin
// legs of "Hypot" use it, which sets them apart from the full-colour diagonal.
constexpr float kHypotBlend = 0.4f;

// Adds the strokes of `name` (compared case-sensitively); false when it has none.
template <size_t N>
bool AddStrokes(CPrimitiveSymbol& symbol, const Stroke (&table)[N], const CString& name,
                OperatorColours colours)
{
    bool found = false;
    for (const Stroke& s : table) {
        // The whole name must match, so "<" does not pick up the strokes of "<<". The walk stops
        // at the first other name after a match, which is why a stroke added apart from its group
        // would never be drawn.
        if (name != s.name) {
            if (found)
                break;
            continue;
        }
        // Strokes are added in table order, and "Xor" relies on it: a disc 1.2 wide in the sign
        // colour, then one 0.8 wide in the circle colour over it, leave a ring 0.2 thick for the
        // cross to sit in.
        found = true;
        ARGB colour = s.colour == StrokeColour::Circle ? colours.circle
                      : s.colour == StrokeColour::Sign
                          ? colours.sign
                          : InterpolateColour(colours.sign, colours.circle, kHypotBlend);
        switch (s.op) {
        case StrokeOp::Line:
            symbol.AddLine(s.x, s.y, s.w, s.h, colour, s.penWidth);
            break;
        case StrokeOp::Dot:
            symbol.AddEllipseFilled(RectF(s.x, s.y, s.w, s.h), colour);
            break;
        case StrokeOp::Arc:
            symbol.AddArc(RectF(s.x, s.y, s.w, s.h), colour, s.penWidth, s.startAngle,
                          s.sweepAngle);
            break;
        }
    }
    return found;
}

}  // namespace

void MakeEditBoxShape(CPrimitiveSymbol& symbol, int inputType, int outputType, ARGB frameColour,
                      TextRef caption, float width)
{
    // With width 10 the box spans x -1 to 9, the frame 0 to 8 and the white field 1 to 7. The
    // width must exceed 4, or the field has no extent.
    symbol.SetRect(-1, -1, width, 4);
    symbol.SetLabel(caption);
    symbol.AddInput(1, inputType, CString());
    symbol.AddOutput(1, outputType, CString());
    symbol.AddRectFilled(RectF(0, -0.4f, width - 2, 2.8f), frameColour);
    RectF field(1, 0, width - 4, 2);
    symbol.AddRectFilled(field, kWhite);
    // The area reuses the field's rectangle, so the editable region and the white box coincide.
    symbol.SetArea(field, "editArea");
}

void MakeInputTagShape(CPrimitiveSymbol& symbol, int connectorType, TextRef caption)
{
    symbol.SetRect(-1, 0, 8, 2);
    symbol.SetLabel(caption);
    symbol.AddInput(1, connectorType, CString());
    // The bar starts at 0 and runs to the box's right edge at 7, leaving the unit on the left free
    // for the input.
    symbol.AddRectFilled(RectF(0, 0, 7, 2), TagColourOf(connectorType));
    // The text is read back from the symbol, so SetLabel has to come first.
    symbol.AddText(RectF(1.5f, 0.1f, 4, 2), symbol.GetLabel(), 1.65f, kWhite, 1);
}

void MakeOutputTagShape(CPrimitiveSymbol& symbol, int connectorType, TextRef caption)
{
    // Set before AddOutput, because an output takes its x from the box width, here 8 - 2 = 6.
    symbol.SetRect(-1, 0, 8, 2);
    symbol.SetLabel(caption);
    symbol.AddOutput(1, connectorType, CString());
    // Mirror of the input tag: the bar covers x -1 to 6 and ends where the output sits.
    symbol.AddRectFilled(RectF(-1, 0, 7, 2), TagColourOf(connectorType));
    symbol.AddText(RectF(0.5f, 0.1f, 4.5f, 2), symbol.GetLabel(), 1.65f, kWhite, 1);
}

void MakeFunctionShape(CPrimitiveSymbol& symbol, int inputType, int outputType, TextRef caption,
                       float width)
{
    symbol.SetRect(-1, 0, width, 4);
    symbol.SetLabel(caption);
    symbol.AddInput(2, inputType, CString());
    symbol.AddOutput(2, outputType, CString());
    symbol.AddRectFilled(RectF(0, 1, width - 2, 1.6f), kFunctionBarColour);
    // The caption itself selects the edge mark; any other caption is written as text. The strokes
    // have fixed positions from x 1.7 to 3.3, centred on 2.5, which is the middle of the bar only
    // at width 7. Both colours are white because the bar is always grey.
    if (!AddStrokes(symbol, kFunctionEdges, symbol.GetLabel(), {kWhite, kWhite}))
        symbol.AddText(RectF(0, 1.1f, width - 2, 1.6f), symbol.GetLabel(), 1.1f, kWhite, 1);
}

void MakeOperatorShape(CPrimitiveSymbol& symbol, int firstInputType, int secondInputType,
                       int outputType, OperatorColours colours, const char* operatorName)
{
    symbol.SetRect(-1, 0, 6, 4);
    symbol.AddInput(1, firstInputType, CString());
    symbol.AddInput(3, secondInputType, CString());
    symbol.AddOutput(2, outputType, CString());
    // The circle is centred on (2, 2) with radius 1, and the coordinates in kOperatorSigns are
    // laid out around that point. Moving it means moving every sign. It is added before the sign
    // so that the sign lies on top.
    symbol.AddEllipseFilled(RectF(1, 1, 2, 2), colours.circle);
    CString name(operatorName);
    if (!AddStrokes(symbol, kOperatorSigns, name, colours))
        symbol.AddText(RectF(1.1f, 1.1f, 2, 2), name, 1.375f, colours.sign, 1);
}

void MakeStreamBarShape(CPrimitiveSymbol& symbol, int inputType, int outputType, TextRef caption)
{
    symbol.SetRect(-1, 0, 6, 2);
    symbol.SetLabel(caption);
    symbol.AddInput(1, inputType, CString());
    symbol.AddOutput(1, outputType, CString());
    // The bar spans y 0.4 to 1.6, centred on the connectors at y 1, and ends at x 4, where the
    // output sits.
    symbol.AddRoundRectFilled(RectF(0, 0.4f, 4, 1.2f), kStreamColour);
}

void MakeStreamTextShape(CPrimitiveSymbol& symbol, int inputType, int outputType,
                         TextRef caption)
{
    symbol.SetRect(-1, 0, 6, 4);
    symbol.SetLabel(caption);
    symbol.AddInput(1, inputType, CString());
    symbol.AddOutput(1, outputType, CString());
    // Placed below the bar, which ends at y 1.6; the box is 4 high to make room for it.
    symbol.AddOutput(3, ctString, CString());
    symbol.AddRectFilled(RectF(0, 0.4f, 4, 1.2f), kStreamColour);
    symbol.AddText(RectF(0.125f, 0.55f, 4, 1.2f), symbol.GetLabel(), 1.1f, kWhite, 1);
}

void BeginStdPrimitive(CPrimitiveSymbol& symbol, TextRef caption, bool allBuilds)
{
    // Provisional size: FinishStdPrimitive replaces it, along with the widths of the two glyphs
    // below. When that function returns early, this 11 by 11 box is what remains, whatever the
    // number of rows.
    symbol.SetRect(-1, 0, 11, 11);
    symbol.SetLabel(caption);
    symbol.AddGlyph({.kind = sgkStdBackground, .shape = SymbolGlyphShape::StdBackground,
                     .rect = RectF(0, 0, 9, 11), .colour = kStreamColour});
    // The title keeps a height of 1.5 whatever rectangle it is given.
    symbol.AddGlyph({.kind = sgkStdTitle, .shape = SymbolGlyphShape::StdTitle,
                     .rect = RectF(0, 0, 9, 1.5f), .text = symbol.GetLabel(),
                     .allBuilds = allBuilds});
}

void FinishStdPrimitive(ISymbolGlyphMeasurer* measurer, CPrimitiveSymbol& symbol)
{
    // The labels, too, then keep the positions they were added with.
    if (!measurer || !SymbolGlyphsAreBuilt())
        return;
    std::vector<SymbolGlyph>& glyphs = symbol.m_glyphs;
    // The size test guards the two index reads. A glyph added before BeginStdPrimitive shifts the
    // pair and ends here.
    if (glyphs.size() < 2 || !(glyphs[0].kind & kGlyphBitBackground) ||
        !(glyphs[1].kind & kGlyphBitTitle))
        throw 42;

    // The lowest connector sets the height. At y 7 it gives 3 rows, indexes 0 to 2, and a body 9
    // high; without connectors the start value 2 gives one row and a height of 4.
    float maxY = 2;
    for (const auto* list : {&symbol.m_inputs, &symbol.m_outputs})
        for (const SymbolConnector& c : *list)
            maxY = std::max(maxY, c.y);
    const int rows = int(maxY) / 2;
    std::vector<float> left(size_t(rows), 0.0f), right(size_t(rows), 0.0f),
        extra(size_t(rows), 0.0f);
    // A label outside the rows belongs to no row; it is measured for nothing.
    auto inRows = [rows](int row) { return row >= 0 && row < rows; };

    constexpr int32_t kLabelBits =
        kGlyphBitInputLabel | kGlyphBitOutputLabel | kGlyphBitInputGroup | kGlyphBitOutputGroup;
    // First pass: sums the text widths for each row and side, since the common width must be known
    // before anything can be aligned to the right. Glyphs that are neither labels nor groups are
    // passed over.
    for (size_t i = 2; i < glyphs.size(); ++i) {
        const SymbolGlyph& g = glyphs[i];
        if (!(g.kind & kLabelBits))
            continue;
        float w = measurer->GetExtent(g).width;
        if (g.kind & (kGlyphBitInputGroup | kGlyphBitOutputGroup)) {
            // A group without text claims no width; the second pass stretches it over the whole
            // body.
            if (g.text.IsEmpty())
                continue;
            std::vector<float>& side = (g.kind & kGlyphBitInputGroup) ? left : right;
            // A group's text adds to every row it spans, on top of that row's own label, so the
            // two fit side by side.
            for (int r = g.row; r < g.row + g.rowCount; ++r)
                if (inRows(r))
                    side[size_t(r)] += w;
        } else if (inRows(g.row)) {
            ((g.kind & kGlyphBitInputLabel) ? left : right)[size_t(g.row)] += w;
            extra[size_t(g.row)] += g.extraWidth;
        }
    }

    // The title sets the minimum, rounded up: 8.2 gives 9.
    float width = std::ceil(measurer->GetExtent(glyphs[1]).width);
    auto widen = [&width](float candidate) {
        // Row widths are rounded down, so 12.6 gives 12; the lost fraction comes out of the 2
        // units of gap that each candidate includes.
        if (candidate > width)
            width = std::trunc(candidate);
    };
    for (int i = 0; i < rows; ++i) {
        size_t r = size_t(i);
        // Extra width needs room between two sides as wide as the wider one. With left 3, right 1
        // and extra 2 the candidates are 10 and 6, so the body becomes at least 10, where the
        // plain sum below would ask for 6.
        if (extra[r] > 0) {
            widen(left[r] * 2 + extra[r] + 2);
            widen(right[r] * 2 + extra[r] + 2);
        }
        widen(left[r] + right[r] + 2);
    }

    // Second pass: width is final now, so groups get their size and output glyphs move to the
    // right edge. Input glyphs keep their x.
    for (size_t i = 2; i < glyphs.size(); ++i) {
        SymbolGlyph& g = glyphs[i];
        if (g.kind & (kGlyphBitInputGroup | kGlyphBitOutputGroup)) {
            const std::vector<float>& side = (g.kind & kGlyphBitInputGroup) ? left : right;
            float groupWidth = 0;
            if (g.text.IsEmpty()) {
                groupWidth = width;
            } else {
                // Takes the widest total among the spanned rows, labels included, so that the
                // group's rectangle covers the labels beside its text as well.
                for (int r = g.row; r < g.row + g.rowCount; ++r)
                    if (inRows(r))
                        groupWidth = std::max(groupWidth, side[size_t(r)]);
            }
            g.rect.Width = groupWidth;
            if (g.kind & kGlyphBitOutputGroup)
                g.rect.X = width - groupWidth;
        } else if (g.kind & kGlyphBitOutputLabel) {
            g.rect.X = width - g.rect.Width;
        }
    }

    glyphs[0].rect.Width = width;
    glyphs[0].rect.Height = maxY + 2;
    glyphs[1].rect.Width = width;
    const RectF& bounds = symbol.m_bounds;
    // Keeps the origin and adds 2 to the body width, one unit on each side for the connectors when
    // x is -1.
    symbol.SetRect(bounds.X, bounds.Y, width + 2, maxY + 2);
    // Outputs took their x from the provisional box when they were added, so they are moved to the
    // new right edge here.
    for (SymbolConnector& output : symbol.m_outputs)
        output.x = width;
}
