#pragma once
// Images drawn with an opacity and a grey amount, and colour maths.
#include "catalogue/types/InterpolateColour.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

// The image with its top-left corner at (x, y): nothing for a missing image or an
// opacity of 0 or less; plainly at its own resolution for opacity 1 or more without
// grey; otherwise through a colour matrix (alpha times min(opacity, 1); grey 1 is a
// full grey).
void DrawImageWithOpacity(Gdiplus::Graphics* graphics, Gdiplus::Image* image, float x, float y,
                          float opacity, float grey);
// (0.3 R + 0.59 G + 0.11 B) / 255, alpha ignored.
float GetColourLuminance(Gdiplus::ARGB colour);
