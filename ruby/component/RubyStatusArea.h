#pragma once
// The status area of a Ruby component: its error, the switch-off notice, the result of
// the last run or "No Errors Found", then the Quick Watch entries below a separator.
// The texts are copies taken under the component's lock; drawing happens on the UI thread.
#include "platform/gdiplus/Graphics.h"
#include "platform/mfc/CString.h"

#include <map>

struct RubyStatusContent {
    CString status; // the error, empty when none
    bool off = false;
    bool hasResult = false;
    CString result;
    std::map<CString, CString> watches;
};

// The first text of the area and how it is drawn; an empty text draws nothing.
struct RubyStatusHeadline {
    CString text;
    Gdiplus::ARGB colour = 0;
    bool centred = false;
};

inline constexpr Gdiplus::ARGB kRubyErrorColour = 0xFF600000;
inline constexpr Gdiplus::ARGB kRubyResultColour = 0xFF404040;
inline constexpr Gdiplus::ARGB kRubyNoticeColour = 0xFFB4B4B4;
inline constexpr Gdiplus::ARGB kRubyWatchSeparatorColour = 0xFFE0E0E0;

RubyStatusHeadline StatusHeadline(const RubyStatusContent& content);

// Draws the content into `area` (pixels), its first line `top` pixels below the area's top
// (the scroll offset already taken off), `zoom` pixels a grid unit; clipped to the area.
// Answers the laid-out height in grid units.
float DrawRubyStatusContent(Gdiplus::Graphics* graphics, const Gdiplus::RectF& area, float top, float zoom,
                            const RubyStatusContent& content);
