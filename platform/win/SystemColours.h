#pragma once
// The system colours our windows draw with, as the classic light scheme has them. There is
// no desktop scheme to follow here, so every index answers a fixed colour.
#include "platform/win/WinTypes.h"

constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;

// The colour of the index; black for an index outside the table.
COLORREF GetSysColor(int index);
