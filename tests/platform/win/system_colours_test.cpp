// The system colours the drawing asks for, with the classic light scheme's values.
#include "platform/win/SystemColours.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemColoursTest, TheClassicLightValuesAndBlackForAnyOtherIndex)
{
    const struct {
        int index;
        COLORREF colour;
    } cases[] = {{COLOR_BTNFACE, 0xC8D0D4}, {COLOR_BTNHIGHLIGHT, 0xFFFFFF}, {COLOR_3DDKSHADOW, 0x404040}, {COLOR_3DLIGHT, 0xC8D0D4}, {-1, 0}, {999, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.colour) << c.index;
}

} // namespace
