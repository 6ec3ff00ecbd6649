/*
 * Maps between key symbols and Windows-1252 codes, trying a shared table first and then the range
 * where both have the same number.
 */
#include "platform/window/Cp1252Keysym.h"

#define XK_PUBLISHING // the typographic quotes and marks
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<unsigned long, int>, 8> kUpperHalf{{
    {XK_EuroSign, 0x80},
    {XK_singlelowquotemark, 0x82},
    {XK_doublelowquotemark, 0x84},
    {XK_ellipsis, 0x85},
    {XK_dagger, 0x86},
    {XK_doubledagger, 0x87},
    {XK_leftsinglequotemark, 0x91},
    {XK_rightsinglequotemark, 0x92},
}};

} // namespace

unsigned long KeysymFromCp1252(unsigned char c)
{
    for (const auto& [symbol, code] : kUpperHalf)
        if (code == c)
            return symbol;
    // ASCII codes also give 0 here.
    return c >= 0xA0 ? c : 0;
}

int Cp1252FromKeysym(unsigned long keysym, char typedByte)
{
    for (const auto& [symbol, code] : kUpperHalf)
        if (symbol == keysym)
            return code;
    // The typed byte wins over the symbol when they differ: 'c' typed as byte 0x03 gives 3, while
    // a zero byte gives the symbol's own 0x63.
    if (keysym >= 0x20 && keysym <= 0x7E)
        return int(keysym) == int(static_cast<unsigned char>(typedByte)) || typedByte == 0
                   ? int(keysym)
                   : static_cast<unsigned char>(typedByte);
    if (keysym >= 0xA0 && keysym <= 0xFF)
        return int(keysym);
    // Control keys type their ASCII control code (Return, Tab, BackSpace, Escape, Ctrl+letter).
    const auto byte = static_cast<unsigned char>(typedByte);
    // Reached by symbols outside the table and both direct ranges; a byte of 0, or one that is
    // neither a control code nor 0x7F, gives -1.
    return byte != 0 && byte < 0x20 ? byte : (byte == 0x7F ? 0x7F : -1);
}
