#pragma once
// The initialiser text of a constant that the translator declares as a variable. Floats
// and doubles are written so that the assembler reads back the same value: the "%g"
// text where it does, otherwise the shortest text that does (a double that is exactly a
// float reads back as that float, since every decimal literal of the language is one).
// Negative zero, infinities and NaNs are written as their bits.
#include <string>

// `type` is a type code; any other code throws DspTranslateError.
std::string DspConstantText(double value, int type);
