#pragma once
// The tab a property control wears while its properties flag is on: an ellipse joined to
// the body by a band, with a capital P, and its shadow when shadows are drawn.
namespace Gdiplus {
class Graphics;
}

// The tab 2.8 by 2.5 grid units whose top-left corner is (left, top) in grid units, drawn
// at the zoom.
void DrawPropertiesTab(Gdiplus::Graphics* graphics, float left, float top, float zoom);
