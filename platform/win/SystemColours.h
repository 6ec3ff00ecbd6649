#pragma once
// The system colours the drawing asks for by index, with the classic light scheme's
// values (there is no desktop scheme to follow); an index without a row is black.
#include "platform/win/WinTypes.h"

constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DLIGHT = 22;

COLORREF GetSysColor(int index);
