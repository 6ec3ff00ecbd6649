// The conversions of controller values, and the name-based GUIDs of instance texts.
#include "base/StringUtils.h"
#include "components/hardware/gamepad/GamepadValues.h"
#include "components/hardware/gamepad/NameGuid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The value is the SDL reading plus 32767, not below 0, and the output is value / 32767 - 1. So
// 16384 gives 49151 and about 0.5, while -32768 would give -1 and is raised to 0. Without that
// shift by 32767 the centre would not read as exactly 0.
TEST(GamepadValuesTest, JoystickAxesCentreAtZeroAndReachBothEnds)
{
    struct Case {
        int16_t sdl;
        int32_t value;
        float output;
    } const cases[] = {
        {0, 32767, 0.0f}, {-32768, 0, -1.0f}, {-32767, 0, -1.0f}, {32767, 65534, 1.0f}, {16384, 49151, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(JoystickAxisValue(c.sdl), c.value);
        EXPECT_NEAR(JoystickAxisOutput(c.value), c.output, 1e-4f);
    }
    EXPECT_EQ(JoystickAxisOutput(65535), 1.0f); // limited
}

// Bits are 1 up, 2 right, 4 down and 8 left; neighbours add up to a diagonal, as 3 gives 45
// degrees. Opposite bits together (5, 10, 15) count as centred, which reads -1. Bits above the low
// four are ignored: 0xF2 is read as 2, 90 degrees.
TEST(GamepadValuesTest, HatBitsBecomeDegreesAndImpossiblePairsCentre)
{
    struct Case {
        uint8_t bits;
        float degrees;
    } const cases[] = {
        {0, -1.0f}, {1, 0.0f},     {3, 45.0f},    {2, 90.0f},  {6, 135.0f},
        {4, 180.0f},                        {12, 225.0f},  {8, 270.0f},   {9, 315.0f}, {5, -1.0f},
        {10, -1.0f},                        {15, -1.0f},   {0xF2, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bits));
        EXPECT_EQ(HatOutput(HatHundredths(c.bits)), c.degrees);
    }
    // Hundredths run from 0 to 35999; from a full turn on the hat counts as centred.
    EXPECT_EQ(HatOutput(35999), 359.99f);
    EXPECT_EQ(HatOutput(36000), -1.0f);
}

// Y changes sign, and -(-32768) is 32768, one more than int16_t holds, so it stops at 32767
// instead of wrapping back to -32768.
TEST(GamepadValuesTest, PadSticksPointUpAndSaturate)
{
    struct Case {
        int16_t sdlY;
        int16_t padY;
    } const cases[] = {{-32768, 32767}, {32767, -32767}, {0, 0}, {100, -100}};
    for (const Case& c : cases)
        EXPECT_EQ(PadStickY(c.sdlY), c.padY) << c.sdlY;
    EXPECT_EQ(PadStickOutput(-32768), -1.0f);
    EXPECT_EQ(PadStickOutput(32767), 1.0f);
    EXPECT_EQ(PadTrigger(32767), 255);
    EXPECT_EQ(PadTrigger(0), 0);
    // Triggers have no negative half, so readings below 0 count as released.
    EXPECT_EQ(PadTrigger(-5), 0);
    EXPECT_EQ(PadTriggerOutput(255), 1.0f);
}

// The limit must come first because converting NaN, infinity or an oversized float to an integer
// is undefined in C++. NaN becomes 0.
TEST(GamepadValuesTest, MotorSpeedsAreLimitedBeforeScaling)
{
    struct Case {
        float input;
        uint16_t speed;
    } const cases[] = {
        {1.5f, 65535}, {1.0f, 65535}, {0.5f, 32767}, {-0.2f, 0}, {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MotorSpeed(c.input), c.speed) << c.input;
}

// The hash runs over the name space in network byte order, while the first three GUID fields are
// integers in the machine's order; a missed swap changes every digit here. Letter case carries no
// meaning.
TEST(NameGuidTest, MatchesTheVersionFiveGuidsOfOtherTools)
{
    // The DNS name space of RFC 4122 and names whose version 5 GUIDs are published.
    const GUID dns = {0x6ba7b810, 0x9dad, 0x11d1, {0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8}};
    struct Case {
        const char* name;
        const char* guid;
    } const cases[] = {
        {"python.org", "{886313E1-3B8A-5372-9B90-0C9AEE199E5D}"},
        {"www.example.com", "{2ED6657D-E927-568B-95E1-2665A8AEA6A2}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuidToString(NameBasedGuid(dns, c.name)).CompareNoCase(c.guid), 0) << c.name;
    EXPECT_FALSE(NameBasedGuid(dns, "/dev/input/event3") == NameBasedGuid(dns, "/dev/input/event4"));
}

} // namespace
