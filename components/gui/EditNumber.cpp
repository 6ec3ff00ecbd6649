/*
 * Turns typed text into a finite double; the whole trimmed text must parse, so "12abc" and "inf"
 * both read as 0.
 */
#include "components/gui/EditNumber.h"

#include <charconv>
#include <cmath>

double ReadEditNumber(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    const char* begin = trimmed.GetString();
    const char* end = begin + trimmed.GetLength();
    // from_chars accepts no leading plus, so "+5" is parsed from the 5.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return 0.0;
    return value;
}
