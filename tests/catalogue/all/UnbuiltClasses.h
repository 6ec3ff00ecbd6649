#pragma once
// The type ids whose classes this build does not have yet, each with the id its component
// will carry (0: the requested one). An id leaves the list in the change that registers
// its class; the tests fail while it is in both.
#include "engine/protocol/InstClassEntry.h"

// clang-format off
inline constexpr InstClassEntry kUnbuiltClasses[] = {
    {557, 0, nullptr}, {1055, 0, nullptr}, // the executable's zoom and background colour
    {662, 0, nullptr},                     // dropped files
    {1189, 0, nullptr},                    // view window
};
// clang-format on
