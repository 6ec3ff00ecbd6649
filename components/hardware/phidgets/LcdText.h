#pragma once
// The text LCD's screen sizes and how a text is laid out over its rows.
#include "platform/mfc/CString.h"

#include <array>

struct LcdSize {
    int code; // the library's screen-size value
    int rows;
    int columns;
};

constexpr int kDefaultLcdSizeCode = 7; // 2x20

// The size of a library code; codes outside the table read as 2 rows of 20.
LcdSize LcdSizeOfCode(int code);

// The code a size text names ("4x20", " 2X16 "), or 0 when it names none of the table.
int ParseLcdSize(const CString& text);

// The lines of a text (CR LF already made LF) on a display of that many rows and
// columns; lines past the rows stay empty. Lines are not cut to the columns.
std::array<CString, 4> LayOutLcdText(const CString& text, int rows, int columns);
