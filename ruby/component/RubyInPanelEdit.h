#pragma once
// The edit control RubyEdit#createEdit asks for, as the window that shows the panel is to
// make it: placed inside the asked area, its styles, its font and its colours.
#include "engine/modules/InPanelEdit.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GdiplusTypes.h"

struct RubyInPanelEditAsk {
    CString text;
    const Gdiplus::Font* font = nullptr; // size in grid units; none: Arial as high as the control
    Gdiplus::ARGB textColour = 0;
    Gdiplus::ARGB backColour = 0;
    bool multiline = false;
    bool password = false; // wins over multi-line
};

// `pixels`: the asked area in the window's pixels; `pixelsPerUnit`: the pixels a grid unit
// takes there.
InPanelEditRequest MakeInPanelEditRequest(const Gdiplus::RectF& pixels, float pixelsPerUnit,
                                          const RubyInPanelEditAsk& ask);
// The colour as the window's controls take it: no alpha, red in the low byte.
COLORREF ColourRefOf(Gdiplus::ARGB argb);
