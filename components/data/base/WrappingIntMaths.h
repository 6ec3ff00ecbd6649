#pragma once
// Integer maths of the green road in 32-bit two's complement: every operation is defined
// for every pair of operands, so no schematic can overflow a signed int or trap.
#include <cstdint>
#include <limits>

namespace wrapping {

inline int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t Subtract(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t Multiply(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Division by 0 gives 0; the one quotient out of range, INT_MIN / -1, wraps to INT_MIN.
inline int32_t Divide(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return int32_t(0u - uint32_t(a));
    return a / b;
}

// The remainder of the truncated division (sign of a); 0 for b = 0 and for b = -1.
inline int32_t Remainder(int32_t a, int32_t b)
{
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

// INT_MIN has no positive counterpart and stays INT_MIN.
inline int32_t Abs(int32_t a) { return a < 0 ? int32_t(0u - uint32_t(a)) : a; }

} // namespace wrapping
