#pragma once
// How an edit box reads its text as a number: the one place that turns a typed text into a
// value. The text is an expression (2*sin(pi/4)+1k, numbers in the C locale); a text that
// does not parse, or whose value is not finite, reads as 0.
#include "platform/mfc/CString.h"

double ReadEditNumber(const CString& text);
