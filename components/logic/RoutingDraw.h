#pragma once
// The schematic body the routing components share: the standard primitive body, six grid
// units wide and 2 x max(inputs, outputs) + 3 high, with the standard title (the catalogue
// label), the connectors, one straight path line per route from an input row to an output
// row, and the component's caption above it.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Graphics.h"

#include <span>

struct RoutingLine {
    int inputRow;  // the line starts at y + 3 + 2 x inputRow on the left edge
    int outputRow; // and ends at y + 3 + 2 x outputRow on the right edge
};

void DrawRoutingBody(CInst& component, unsigned labelId, Gdiplus::Graphics* graphics, float x, float y,
                     float zoom, Gdiplus::ARGB lineColour, std::span<const RoutingLine> lines);
// x - 1, y, 8 wide, 2 x max(inputs + 1, outputs + 1, 3) + 1 high, scaled by zoom.
Gdiplus::RectF* RoutingBounds(CInst& component, Gdiplus::RectF* out, float zoom);
