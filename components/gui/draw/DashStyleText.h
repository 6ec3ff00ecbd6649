#pragma once
// The dash style a text names, as the pen components and the edits' pen texts read it:
// the text upper-cased, then "1" or "DASH", "2" or "DOT", "3" or "DASHDOT", "4" or
// "DASHDOTDOT"; any other text is solid.
#include "platform/gdiplus/GdiplusEnums.h"
#include "platform/mfc/CString.h"

Gdiplus::DashStyle DashStyleOfText(CString text);
