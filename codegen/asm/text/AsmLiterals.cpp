/*
 * Turns literal text into numbers and numbers into text, keeping no state between calls. The float
 * and double readers try an exact decimal shortcut first, then the words "true" and "false", then
 * a hexadecimal bit pattern, and leave the rest to the C runtime's conversion. Their range
 * overloads copy the text only when the shortcut refuses it. The writers choose between "%g" and
 * the raw bits, and those bits come back through the hexadecimal reading.
 */
#include "codegen/asm/text/AsmLiterals.h"

#include "platform/win/Crt.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips blanks and reads an optional sign.
const char* SkipBlanksAndSign(const char* p, bool& negative)
{
    while (IsBlank(*p))
        ++p;
    negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

// The end of the run of digits and points from `text` on.
const char* DigitsAndPointsEnd(const char* text)
{
    while ((*text >= '0' && *text <= '9') || *text == '.')
        ++text;
    return text;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Every integer up to 2^53 is exact in a double.
constexpr uint64_t kExactMantissaLimit = uint64_t(1) << 53;

// The plain decimal reading of a text that ends at its null, where it has one.
bool ReadPlainDecimalText(const char* text, double& value)
{
    const char* end = DigitsAndPointsEnd(text);
    // Stopping before the null means some other character is present, as in "1e5" or "-1". An
    // empty text gets through here and is refused for having no digits.
    return *end == '\0' && ReadPlainDecimal(text, end, value);
}

} // namespace

bool ReadPlainDecimal(const char* first, const char* last, double& value)
{
    const auto isDigit = [](char c) { return unsigned(c - '0') < 10; };
    uint64_t mantissa = 0;
    const char* p = first;
    while (p != last && isDigit(*p))
        mantissa = mantissa * 10 + uint64_t(*p++ - '0');
    const ptrdiff_t wholeDigits = p - first;
    ptrdiff_t fractionDigits = 0;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p))
            mantissa = mantissa * 10 + uint64_t(*p++ - '0');
        fractionDigits = p - fraction;
    }
    // Up to 19 digits, leading zeros counted, the mantissa cannot have wrapped.
    const ptrdiff_t digits = wholeDigits + fractionDigits;
    // The largest 19-digit number is below 2^64, so the digit count must pass before the mantissa
    // can be believed. A second point, as in "1.2.3", leaves p short of last. "0.25" gives
    // mantissa 25 with two fraction digits, hence 25 / 100.
    if (p != last || digits == 0 || digits > 19 || mantissa > kExactMantissaLimit ||
        fractionDigits >= ptrdiff_t(std::size(kExactPowersOfTen)))
        return false;
    // Both operands are exact, so the quotient is the decimal value rounded once.
    value = double(mantissa) / kExactPowersOfTen[fractionDigits];
    return true;
}

bool IsHexLiteralText(const char* text)
{
    return std::strlen(text) >= 3 && text[1] == 'x';
}

uint64_t ScanCHex(const char* text, int bits)
{
    // Shifting a 64-bit value by 64 is undefined, so the full width has its own case.
    const uint64_t max = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    bool negative = false;
    const char* p = SkipBlanksAndSign(text, negative);
    // The prefix goes only when a hexadecimal digit follows; otherwise the "0" is read as a digit
    // and the scan stops at the "x".
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && crt::HexDigitValue(p[2]) >= 0)
        p += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (int d; (d = crt::HexDigitValue(*p)) >= 0; ++p) {
        // A value above max >> 4 would lose its top digit in the shift. At 32 bits, "100000000"
        // reaches 0x10000000 after eight digits, and the ninth sets the flag.
        if (value > (max >> 4))
            overflow = true;
        value = (value << 4 | uint64_t(d)) & max;
    }
    // Overflow outranks the sign: a negative text that is too large also gives all bits set.
    if (overflow)
        return max;
    return negative ? (~value + 1) & max : value;
}

int64_t ScanCDecimal64(const char* text)
{
    bool negative = false;
    const char* p = SkipBlanksAndSign(text, negative);
    // The magnitude in unsigned arithmetic, so that the smallest value fits.
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t value = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint64_t digit = uint64_t(*p - '0');
        // Dividing the limit instead of multiplying the value keeps the test itself from wrapping.
        // With 922337203685477580 read so far and no minus sign, a 7 still fits and an 8 does not.
        if (value > (limit - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    if (overflow)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    // Negating while unsigned lets the magnitude 2^63 become the smallest int64_t without signed
    // overflow.
    return negative ? int64_t(~value + 1) : int64_t(value);
}

int32_t ParseIntLiteral(const char* text)
{
    if (std::strcmp(text, "true") == 0)
        return -1;
    if (std::strcmp(text, "false") == 0)
        return 0;
    if (IsHexLiteralText(text))
        return int32_t(uint32_t(ScanCHex(text + 2, 32)));
    return crt::atol(text);
}

float ParseFloatLiteral(const char* text)
{
    double plain = 0;
    if (ReadPlainDecimalText(text, plain))
        return float(plain);
    if (std::strcmp(text, "true") == 0)
        return std::bit_cast<float>(~uint32_t(0));
    if (std::strcmp(text, "false") == 0)
        return 0.0f;
    // The digits are the float's bits, not its magnitude: "0x3f800000" is 1.0f.
    if (IsHexLiteralText(text))
        return std::bit_cast<float>(uint32_t(ScanCHex(text + 2, 32)));
    return float(crt::atof(text));
}

double ParseDoubleLiteral(const char* text)
{
    double plain = 0;
    if (ReadPlainDecimalText(text, plain))
        return plain;
    if (std::strcmp(text, "true") == 0)
        return std::bit_cast<double>(~uint64_t(0));
    if (std::strcmp(text, "false") == 0)
        return 0.0;
    // A short pattern fills the low bits, so 1.0 needs all sixteen digits, "0x3ff0000000000000".
    if (IsHexLiteralText(text))
        return std::bit_cast<double>(ScanCHex(text + 2, 64));
    return crt::atof(text);
}

float ParseFloatLiteral(const char* first, const char* last)
{
    double plain = 0;
    if (ReadPlainDecimal(first, last, plain))
        return float(plain);
    // The other overload needs a terminating null, which a range inside a longer text lacks.
    return ParseFloatLiteral(std::string(first, last).c_str());
}

double ParseDoubleLiteral(const char* first, const char* last)
{
    double plain = 0;
    if (ReadPlainDecimal(first, last, plain))
        return plain;
    return ParseDoubleLiteral(std::string(first, last).c_str());
}

CString FormatIntLiteral(int32_t value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

namespace {

// "%g" with a trailing run of zeros after the point removed, then a bare point.
CString FormatGeneral(double value)
{
    CString text(crt::Format("%g", value).c_str());
    // Both tests protect zeros that count: trimming would turn "100" into "1" and "1.5e+20" into
    // "1.5e+2".
    if (!text.IsEmpty() && text.Find('e') < 0 && text.Find('.') >= 0) {
        text.TrimRight('0');
        text.TrimRight('.');
    }
    return text;
}

bool NeedsBits(double value)
{
    // Negative zero compares equal to 0, so only its sign bit tells it apart.
    return !std::isfinite(value) || (value == 0 && std::signbit(value));
}

} // namespace

CString FormatFloatLiteral(float value)
{
    // Widening to double keeps infinities, NaNs and the sign of zero, so one test serves both
    // types. The bits printed are the float's own 32: -0.0f gives "0x80000000".
    if (NeedsBits(value))
        return CString(crt::Format("0x%x", std::bit_cast<uint32_t>(value)).c_str());
    return FormatGeneral(value);
}

CString FormatDoubleLiteral(double value)
{
    if (NeedsBits(value)) {
        return CString(
            crt::Format("0x%llx", (unsigned long long)std::bit_cast<uint64_t>(value)).c_str());
    }
    return FormatGeneral(value);
}
