/*
 * Unpacks both colours into four bytes, blends each in float and repacks them, dropping fractions:
 * 0 to 255 at 0.5 gives 127.
 */
#include "catalogue/types/InterpolateColour.h"

Gdiplus::ARGB InterpolateColour(Gdiplus::ARGB a, Gdiplus::ARGB b, float t)
{
    Gdiplus::ARGB result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float from = float((a >> shift) & 0xFF);
        float to = float((b >> shift) & 0xFF);
        float v = from + (to - from) * t;
        DWORD channel = v > 255.0f ? 255 : (v > 0.0f ? DWORD(v) : 0);
        result |= channel << shift;
    }
    return result;
}
