/*
 * Looks a dash style up by digit or name in one table, so "dashdot" and "3" give the same result.
 */
#include "components/gui/draw/DashStyleText.h"

namespace {

struct DashStyleName {
    const char* digit;
    const char* name;
    Gdiplus::DashStyle style;
};

constexpr DashStyleName kDashStyles[] = {
    {"1", "DASH", Gdiplus::DashStyleDash},
    {"2", "DOT", Gdiplus::DashStyleDot},
    {"3", "DASHDOT", Gdiplus::DashStyleDashDot},
    {"4", "DASHDOTDOT", Gdiplus::DashStyleDashDotDot},
};

} // namespace

// The text is a copy, so upper-casing it leaves the caller's string alone.
Gdiplus::DashStyle DashStyleOfText(CString text)
{
    text.MakeUpper();
    for (const DashStyleName& row : kDashStyles)
        if (text == row.digit || text == row.name)
            return row.style;
    return Gdiplus::DashStyleSolid;
}
