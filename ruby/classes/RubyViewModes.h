#pragma once
// The keyword texts of the View's clip and mode methods, as tables of words and values.
#include <string>

// Upper-cased: the combine mode, 0 (replace) for anything else.
int ViewCombineModeOfText(const std::string& upper);
// Upper-cased: smoothing none (3) for the off words, else anti-alias (4).
int ViewSmoothingModeOfText(const std::string& upper);
// Upper-cased: the text rendering hint, anti-alias (4) for anything else.
int ViewTextHintOfText(const std::string& upper);
// Lower-cased: the interpolation mode, default (0) for anything else.
int ViewInterpolationModeOfText(const std::string& lower);
// The name of an interpolation mode; null for a value that has none.
const char* ViewInterpolationModeName(int mode);
