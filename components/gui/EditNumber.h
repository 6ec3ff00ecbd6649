#pragma once
// How an edit box reads its text as a number: the one place that turns a typed text into a
// value. For now a plain number in the C locale (leading and trailing blanks allowed); a
// text that is not a number reads as 0.
#include "platform/mfc/CString.h"

double ReadEditNumber(const CString& text);
