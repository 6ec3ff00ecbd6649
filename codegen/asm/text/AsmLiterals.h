#pragma once
// Literals of the code languages: "true" (all bits set), "false" (0), a text whose
// second character is 'x' as a hexadecimal bit pattern from its third character on,
// anything else as a decimal number. Reading never fails: text that is no number gives
// 0. Writing gives text that reads back to the same value (floats and doubles keep six
// significant digits, or their exact bits where "%g" cannot carry them).
#include "platform/mfc/CString.h"

#include <cstdint>

int32_t ParseIntLiteral(const char* text);
float ParseFloatLiteral(const char* text);
double ParseDoubleLiteral(const char* text);
// The same readings of the text from `first` to `last`, as if it were copied out first.
float ParseFloatLiteral(const char* first, const char* last);
double ParseDoubleLiteral(const char* first, const char* last);

CString FormatIntLiteral(int32_t value);
CString FormatFloatLiteral(float value);
CString FormatDoubleLiteral(double value);

// The C library's unsigned conversion in base 16 limited to `bits` (32 or 64) bits:
// leading blanks, an optional sign, an optional "0x", hexadecimal digits up to the first
// other character. A magnitude beyond the width gives all bits set; a minus sign negates
// the value within the width. No digits give 0.
uint64_t ScanCHex(const char* text, int bits);
// The C library's signed decimal conversion to 64 bits: leading blanks, an optional
// sign, digits; saturates at the 64-bit limits; no digits give 0.
int64_t ScanCDecimal64(const char* text);
// Nearly every literal is plain decimal ("0.25", "16"): digits with at most one point,
// nothing else, few enough digits that the value is one exact integer divided by an
// exact power of ten. Such a text's value is that quotient, rounded once as the decimal
// conversion rounds; false, and `value` untouched, for any other text.
bool ReadPlainDecimal(const char* first, const char* last, double& value);
// True when a literal's text is hexadecimal by the rule above.
bool IsHexLiteralText(const char* text);
