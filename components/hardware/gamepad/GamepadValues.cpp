/*
 * Stateless conversions in two stages: SDL's readings become stored values when a controller is
 * polled, and stored values become outputs when they are read or sent.
 */
#include "components/hardware/gamepad/GamepadValues.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kCentred = 0xFFFFFFFF;

// Indexed by SDL's hat bits: up 1, right 2, down 4, left 8.
constexpr uint32_t kHatByBits[16] = {
    kCentred, 0,        9000,     4500,     18000,    kCentred, 13500,    kCentred,
    27000,    31500,    kCentred, kCentred, 22500,    kCentred, kCentred, kCentred,
};

} // namespace

int32_t JoystickAxisValue(int16_t sdlAxis)
{
    return std::clamp(int32_t(sdlAxis) + 32767, 0, 65535);
}

float JoystickAxisOutput(int32_t value)
{
    // The upper limit matters: 65535 / 32767 - 1 is slightly above 1.
    return std::clamp(float(value) / 32767.0f - 1.0f, -1.0f, 1.0f);
}

uint32_t HatHundredths(uint8_t sdlHat)
{
    // The mask keeps the index inside the 16 entries. Right and down is 2 | 4 = 6, which gives
    // 13500.
    return kHatByBits[sdlHat & 0x0F];
}

float HatOutput(uint32_t hundredths)
{
    return hundredths > 35999 ? -1.0f : float(hundredths) / 100.0f;
}

int16_t PadStickY(int16_t sdlY)
{
    // Negated in 32 bits, because 32768 does not fit an int16_t.
    return int16_t(std::clamp(-int32_t(sdlY), -32768, 32767));
}

uint8_t PadTrigger(int16_t sdlTrigger)
{
    // Multiplied before dividing, or every value below 32767 would give 0; 16384 gives 127.
    return uint8_t(std::max<int32_t>(sdlTrigger, 0) * 255 / 32767);
}

float PadStickOutput(int16_t value)
{
    return std::max(float(value) / 32767.0f, -1.0f);
}

float PadTriggerOutput(uint8_t value)
{
    return float(value) / 255.0f;
}

uint16_t MotorSpeed(float value)
{
    // Not-a-number stops the motor.
    const float limited = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return uint16_t(limited * 65535.0f);
}
