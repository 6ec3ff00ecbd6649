#include "platform/win/SystemColours.h"

#include <algorithm>
#include <iterator>

namespace {

struct SystemColour {
    int index;
    COLORREF colour; // 0x00BBGGRR
};

constexpr SystemColour kSystemColours[] = {
    {COLOR_BTNFACE, 0x00C8D0D4},
    {COLOR_BTNHIGHLIGHT, 0x00FFFFFF},
    {COLOR_3DDKSHADOW, 0x00404040},
    {COLOR_3DLIGHT, 0x00C8D0D4},
};

} // namespace

COLORREF GetSysColor(int index)
{
    const auto found = std::find_if(std::begin(kSystemColours), std::end(kSystemColours),
                                    [index](const SystemColour& c) { return c.index == index; });
    return found != std::end(kSystemColours) ? found->colour : 0;
}
