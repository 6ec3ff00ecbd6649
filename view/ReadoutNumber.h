#pragma once
// A stream readout's number: a mantissa and an exponent of a sign and three digits, shown
// apart so that the exponent can be dimmed when it is "+000".
#include "platform/mfc/CString.h"

struct ReadoutNumber {
    CString mantissa;
    CString exponent; // "+000", "-003", ...
};

// Between 0.01 and 10000 (by magnitude) in fixed notation with exponent "+000"; otherwise
// scientific with five decimals. Not-a-number and infinities show their name with "+000".
ReadoutNumber FormatReadoutNumber(double value);
