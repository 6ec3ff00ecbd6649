#pragma once
// How an edit box reads its text as a number and prints a number back: the one place that
// turns a typed text into a value. The text is an expression (2*sin(pi/4)+1k, numbers in
// the C locale); a text that does not parse, or whose value is not finite, reads as 0.
// Numbers print as the connectors print them, so an edit and a connector's tip agree.
#include "platform/mfc/CString.h"

#include <cstdint>

double ReadEditNumber(const CString& text);

// A number as an Int edit keeps it: truncated toward zero, and anything outside the int32
// range (or NaN) is 0x80000000, as the run-time's conversion gives.
int32_t EditNumberToInt(double value);

// "%g", or "%.8g" while "Display exact floats" is on.
CString PrintEditFloat(float value);
CString PrintEditInt(int32_t value);
