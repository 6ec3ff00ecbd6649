/*
 * Looks system colours up in a small constant table.
 */
#include "platform/win/SystemColours.h"

namespace {

struct SystemColourRow {
    int index;
    COLORREF colour; // 0x00BBGGRR
};

// The bytes run blue, green, red: 0xC8D0D4 has red 0xD4 = 212, which the comments list first.
constexpr SystemColourRow kSystemColours[] = {
    {COLOR_BTNFACE, 0xC8D0D4},      // (212, 208, 200)
    {COLOR_BTNHIGHLIGHT, 0xFFFFFF}, // white
    {COLOR_3DLIGHT, 0xC8D0D4},      // as the face
};

} // namespace

COLORREF GetSysColor(int index)
{
    for (const SystemColourRow& row : kSystemColours)
        if (row.index == index)
            return row.colour;
    return 0;
}
