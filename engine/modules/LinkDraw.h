#pragma once
// How a link looks in the schematic (CLink::Draw): a straight line or a cardinal spline
// through its bend points, kept clear of the connector circles at both ends, with an
// arrowhead, a colour and dash style that show the connector type and the trigger-limit
// marks, and marks of the link's place in each connector's list.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/gdiplus/GdiplusEnums.h"

// Colour, dash style and width of a link's line.
struct LinkLineStyle {
    Gdiplus::ARGB colour;
    Gdiplus::DashStyle dash;
    float width; // pixels
};

// Highlighted links are a grey dash; a link over the trigger limit is red (0x04 dashed,
// 0x10 dotted, both dash-dot); any other link solid in its start connector's colour.
LinkLineStyle GetLinkLineStyle(uint8_t linkFlags, bool highlighted, Gdiplus::ARGB typeColour, float zoom);
