/*
 * Prints a double in fixed or scientific notation and cuts the scientific text at its 'e' into a
 * mantissa and a rebuilt exponent.
 */
#include "view/ReadoutNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kNoExponent = "+000";

} // namespace

ReadoutNumber FormatReadoutNumber(double value)
{
    char text[64];
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%f", value);
        return {CString(text), CString(kNoExponent)};
    }
    if (magnitude >= 0.01 && magnitude < 10000) {
        std::snprintf(text, sizeof text, "%.05f", value);
        return {CString(text), CString(kNoExponent)};
    }
    // Zero comes here too, being below 0.01, and gives "0.00000" with "+000"; -0.0025 prints as
    // "-2.50000e-03" and is split into "-2.50000" and "-003".
    std::snprintf(text, sizeof text, "%.05e", value);
    const char* e = std::strchr(text, 'e');
    if (!e)
        return {CString(text), CString(kNoExponent)};
    // The run-time library writes at least two exponent digits; the readout shows three.
    const char sign = e[1] == '-' ? '-' : '+';
    const int digits = std::abs(std::atoi(e + 1));
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "%c%03d", sign, digits);
    return {CString(text, int(e - text)), CString(exponent)};
}
