#pragma once
// Colour mixing shared by the catalogue's highlight colours and the drawing code.
#include "platform/gdiplus/GdiplusTypes.h"

// The ARGB colour t of the way from a to b, channel by channel (alpha included). t is
// not clamped: values outside 0..1 extrapolate, and each channel saturates at 0 and 255.
Gdiplus::ARGB InterpolateColour(Gdiplus::ARGB a, Gdiplus::ARGB b, float t);
