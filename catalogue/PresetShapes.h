#pragma once
// Preset shapes: whole families of component types get their box, caption, connectors
// and glyphs from one call. Each sets the box and the caption, adds its connectors
// (unnamed) and then its glyphs; outputs take x = box width - 2.
//
// A standard primitive is a titled body with one labelled row per connector:
// BeginStdPrimitive, the rows (CPrimitiveSymbol::AddStdInput / AddStdOutput), then
// FinishStdPrimitive, which fits the box to the measured title and labels.
#include "catalogue/CPrimitiveSymbol.h"

#include <utility>

// The operator circle and sign colours of value and stream components.
struct OperatorColours {
    Gdiplus::ARGB circle;
    Gdiplus::ARGB sign;
};
constexpr OperatorColours kValueColours{0xFF006000, 0xFFFFFFFF};
constexpr OperatorColours kStreamColours{0xFFFFFFFF, 0xFF0000FF};

// The frame colour of edit boxes.
constexpr Gdiplus::ARGB kEditBoxFrameColour = 0xFF006000;

// Bounds (-1, -1, width, 4); input and output at y 1; the area "editArea" in every run mode.
void MakeEditBoxShape(CPrimitiveSymbol& symbol, int inputType, int outputType,
                      Gdiplus::ARGB frameColour, TextRef caption, float width);
// Bounds (-1, 0, 8, 2); one input (or output) at y 1 on a bar in the type's tag colour.
void MakeInputTagShape(CPrimitiveSymbol& symbol, int connectorType, TextRef caption);
void MakeOutputTagShape(CPrimitiveSymbol& symbol, int connectorType, TextRef caption);
// Bounds (-1, 0, width, 4); input and output at y 2; "B2T" and "B2F" draw an edge.
void MakeFunctionShape(CPrimitiveSymbol& symbol, int inputType, int outputType, TextRef caption,
                       float width);
// Bounds (-1, 0, 6, 4); inputs at y 1 and 3, output at y 2; no caption; the operator's
// sign drawn in a circle (its name as text when it has no sign of its own).
void MakeOperatorShape(CPrimitiveSymbol& symbol, int firstInputType, int secondInputType,
                       int outputType, OperatorColours colours, const char* operatorName);
// Bounds (-1, 0, 6, 2); input and output at y 1.
void MakeStreamBarShape(CPrimitiveSymbol& symbol, int inputType, int outputType, TextRef caption);
// Bounds (-1, 0, 6, 4); input and output at y 1 and a String output at y 3.
void MakeStreamTextShape(CPrimitiveSymbol& symbol, int inputType, int outputType,
                         TextRef caption);

// Bounds (-1, 0, 11, 11), the caption, a background and a title glyph. allBuilds false
// marks the types that work only in the 32-bit deliverables.
void BeginStdPrimitive(CPrimitiveSymbol& symbol, TextRef caption, bool allBuilds);
// Fits a standard primitive to its measured title and row labels and moves its outputs
// to the right edge. Does nothing without a measurer or outside run modes 0, 4 and 5.
// Throws the int 42 when the first two glyphs are not the background and the title.
void FinishStdPrimitive(ISymbolGlyphMeasurer* measurer, CPrimitiveSymbol& symbol);

// Runs the rows of a standard primitive and then lays it out, also when a row throws
// (the row's exception then wins over one from the layout).
template <class Rows>
void BuildStdPrimitive(ISymbolGlyphMeasurer* measurer, CPrimitiveSymbol& symbol, Rows&& rows)
{
    try {
        std::forward<Rows>(rows)();
    } catch (...) {
        try {
            FinishStdPrimitive(measurer, symbol);
        } catch (...) {
        }
        throw;
    }
    FinishStdPrimitive(measurer, symbol);
}
