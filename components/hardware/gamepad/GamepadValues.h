#pragma once
// The conversions between SDL's controller values and the values the game-controller
// components keep and output: SDL's signed axes become the unsigned 0..65535 range of
// the joystick state, its hat bits hundredths of degrees, its pad sticks the pad's
// orientation (Y up) and its triggers bytes.
#include <cstdint>

// 0 is the centre, 32767; the ends -32768 and 32767 become 0 and 65535 (-1 as 0).
int32_t JoystickAxisValue(int16_t sdlAxis);
// An axis or slider value (0..65535) as output: -1 to 1, the centre 0.
float JoystickAxisOutput(int32_t value);
// SDL's hat bits as hundredths of degrees clockwise from up; centred (or an impossible
// pair such as up and down together) is 0xFFFFFFFF.
uint32_t HatHundredths(uint8_t sdlHat);
// A hat value as output: degrees, -1 when centred.
float HatOutput(uint32_t hundredths);

// SDL's stick Y grows downward, the pad's upward: negated, -32768 giving 32767.
int16_t PadStickY(int16_t sdlY);
// SDL's triggers 0..32767 as the pad's 0..255 (negative values as 0).
uint8_t PadTrigger(int16_t sdlTrigger);
// A stick value as output: value / 32767, limited below at -1.
float PadStickOutput(int16_t value);
float PadTriggerOutput(uint8_t value);
// A motor input as speed: limited to 0..1, then x 65535 truncated.
uint16_t MotorSpeed(float value);
