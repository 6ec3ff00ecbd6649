#pragma once
// The wireless glyph drawn after the body of a Wireless Out (arcs opening to the right)
// or a Wireless In (opening to the left): light green while linked, grey otherwise.
namespace Gdiplus {
class Graphics;
}

// (x, y) is the component's position in grid units; zoom is pixels per grid unit.
void DrawWirelessGlyph(Gdiplus::Graphics* graphics, float x, float y, float zoom, bool isOutput,
                       bool linked);
