#pragma once
// One coloured stretch of text: in a text-wide list, offsets from the start of the text; in
// a line's run list, columns of the line. Both ends are inclusive. The colour is a Windows
// colour reference: red in bits 0-7, green in 8-15, blue in 16-23, the top byte zero.
#include <cstdint>

struct ColourSpan {
    int32_t First = -1;
    int32_t Last = -1;
    uint32_t Colour = 0xFFFFFF;

    friend bool operator==(const ColourSpan&, const ColourSpan&) = default;
};

// The colour reference of r, g, b.
constexpr uint32_t ColourOf(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}
