/*
 * Keeps a colour as one packed number and converts it to and from separate channels and COLORREF,
 * in constant expressions too.
 */
#pragma once
// A 32-bit ARGB colour value: alpha in the top byte, then red, green and blue.
#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

class Color {
public:
    static constexpr int AlphaShift = 24;
    static constexpr int RedShift = 16;
    static constexpr int GreenShift = 8;
    static constexpr int BlueShift = 0;

    // Opaque black, not transparent.
    constexpr Color() : m_argb(0xFF000000) {}
    constexpr Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    constexpr Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Not explicit, so a raw ARGB converts by itself. Its alpha is kept as given: 0x00FF0000 is
    // fully transparent.
    constexpr Color(ARGB argb) : m_argb(argb) {}

    constexpr BYTE GetA() const { return BYTE(m_argb >> AlphaShift); }
    constexpr BYTE GetR() const { return BYTE(m_argb >> RedShift); }
    // The cast keeps the low byte: 0x80FF4020 shifted right by 8 is 0x80FF40, which gives 0x40.
    constexpr BYTE GetG() const { return BYTE(m_argb >> GreenShift); }
    constexpr BYTE GetB() const { return BYTE(m_argb >> BlueShift); }
    constexpr BYTE GetAlpha() const { return GetA(); }
    constexpr BYTE GetRed() const { return GetR(); }
    constexpr BYTE GetGreen() const { return GetG(); }
    constexpr BYTE GetBlue() const { return GetB(); }
    constexpr ARGB GetValue() const { return m_argb; }
    constexpr void SetValue(ARGB argb) { m_argb = argb; }

    // COLORREF is 0x00BBGGRR; a colour made from one is opaque.
    constexpr void SetFromCOLORREF(COLORREF rgb) {
        m_argb = MakeARGB(255, BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16));
    }
    // Alpha is dropped: 0x80FF4020 becomes 0x002040FF.
    constexpr COLORREF ToCOLORREF() const {
        return COLORREF(GetR()) | (COLORREF(GetG()) << 8) | (COLORREF(GetB()) << 16);
    }

    // Channels are widened before the shift, since a BYTE would promote to signed int and an alpha
    // of 128 or more would reach its sign bit.
    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (ARGB(a) << AlphaShift) | (ARGB(r) << RedShift) | (ARGB(g) << GreenShift) |
               (ARGB(b) << BlueShift);
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    ARGB m_argb;
};

static_assert(sizeof(Color) == sizeof(ARGB));

} // namespace Gdiplus
