#pragma once
// The type ids whose classes this build does not have yet, each with the id its component
// will carry (0: the requested one). An id leaves the list in the change that registers
// its class; the tests fail while it is in both.
#include "engine/protocol/InstClassEntry.h"

// clang-format off
inline constexpr InstClassEntry kUnbuiltClasses[] = {
    {16, 0, nullptr}, {400, 0, nullptr},   // the superseded module panel
    {18, 0, nullptr},                      // message box
    {105, 0, nullptr}, {226, 0, nullptr}, {269, 0, nullptr}, {270, 0, nullptr},
    {274, 0, nullptr}, {275, 0, nullptr}, {278, 0, nullptr}, {280, 0, nullptr},
    {281, 0, nullptr}, {282, 0, nullptr},  // the bitmap components
    {167, 0, nullptr},                     // settings
    {194, 0, nullptr}, {237, 0, nullptr},  // pop-up and drop lists
    {375, 0, nullptr},                     // get pixel
    {408, 0, nullptr},                     // index selector
};
// clang-format on
