#pragma once
// The schematic body of a component that grows by rows (the external library component):
// a rounded grey body 2 units per input plus 4 high, a named tag on each row, and the row
// handle below it. Positions in grid units, zoom in pixels per unit.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Graphics.h"

struct RowBodyLayout {
    int firstRow = 0;      // the index of the first input that is a row
    bool dragging = false; // the handle is being dragged
};

void DrawRowBody(CInst& component, const RowBodyLayout& layout, Gdiplus::Graphics* graphics, float x, float y,
                 float zoom);
// From 1 unit left of the component, the catalogue symbol's width, 2 x max(inputs + 1,
// outputs + 1) + 2 units high; scaled by zoom.
Gdiplus::RectF* RowBodyBounds(CInst& component, Gdiplus::RectF* out, float zoom);

// The part of a row's name that its tag shows: up to the first backslash-n pair.
CString RowTagText(const CString& name);
// The tag's width in units: 8, and 0.4 more per decimal digit of the index after the first.
float RowTagWidth(int connectorIndex);
