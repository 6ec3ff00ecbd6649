/*
 * Checks that key queries answer 0 until a provider is installed and then pass on its answers,
 * keeping the state at the message apart from the state right now.
 */
#include "platform/win/KeyState.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyState, NotHeldWithoutProviderAndAnsweredByOne)
{
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

    // Shift held (as of the message), Caps Lock toggled on, Ctrl physically held now.
    SetKeyStateProvider([](int vk, KeyStateQuery query) -> SHORT {
        // Bit 15 means held and makes the SHORT negative; bit 0 is the toggle.
        if (query == KeyStateQuery::AtMessage)
            return vk == VK_SHIFT ? SHORT(0x8000) : vk == VK_CAPITAL ? SHORT(1) : SHORT(0);
        return vk == VK_CONTROL ? SHORT(0x8000) : SHORT(0);
    });
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);

    EXPECT_TRUE(SetKeyStateProvider(nullptr));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

} // namespace
