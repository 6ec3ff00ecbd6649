/*
 * Draws images faded or greyed through a colour matrix, with a direct draw when neither is asked
 * for, and weighs a colour's channels into one brightness from 0 to 1.
 */
#include "components/gui/draw/DrawImages.h"

#include "platform/gdiplus/ImageAttributes.h"

#include <algorithm>

using namespace Gdiplus;

void DrawImageWithOpacity(Graphics* graphics, Image* image, float x, float y, float opacity,
                          float grey)
{
    if (!image || opacity <= 0)
        return;
    if (opacity >= 1 && grey <= 0) {
        graphics->DrawImage(image, x, y);
        return;
    }
    const float a = std::min(opacity, 1.0f);
    const float g = std::clamp(grey, 0.0f, 1.0f);
    // The weights for each output channel add up to 1, so neutral greys keep their brightness:
    // grey 0.5 gives 0.5, 0.25 and 0.25.
    const float l = 1.0f / (1.0f + 2.0f * g);
    ColorMatrix matrix{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = row == column ? l : l * g;
    matrix.m[3][3] = a;
    matrix.m[4][4] = 1;
    ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    // The target size here is the pixel count, while the direct draw above follows the image's
    // resolution.
    const REAL w = REAL(image->GetWidth()), h = REAL(image->GetHeight());
    graphics->DrawImage(image, RectF(x, y, w, h), 0, 0, w, h, UnitPixel, &attributes);
}

float GetColourLuminance(ARGB colour)
{
    const Color c(colour);
    return (0.3f * float(c.GetR()) + 0.59f * float(c.GetG()) + 0.11f * float(c.GetB())) / 255.0f;
}
