/*
 * Computes operators and built-ins on constants, each function depending on its arguments alone. A
 * truth value is a bit mask, not 1: Compare and the Bool built-in give all ones or 0.0, the
 * bitwise operators of Binary can combine such masks, and Conditional uses one to pick between two
 * values. All ones read as a double is a NaN, so a truth value must be handled by its bits, not
 * with ==.
 */
#include "codegen/dsp/DspFold.h"

#include "platform/win/Crt.h"

#include <bit>
#include <cmath>

namespace dsp_fold {

namespace {

// Sin1, Cos1 and Tan1 take their argument in whole turns: Sin1(0.25) is the sine of a quarter
// turn, 1.
constexpr double kTwoPi = 6.283185307179586;

uint64_t Bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

double FromBits(uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

double Truth(bool value)
{
    return value ? AllOnes() : 0.0;
}

// The 32-bit shifts use the low five bits of the count.
double Shift(int code, double left, double right)
{
    const int32_t value = crt::FloatToInt(left);
    const unsigned count = unsigned(crt::FloatToInt(right)) & 31u;
    switch (code) {
    case '<':
        return double(int32_t(uint32_t(value) << count));
    case '>':
        // For -8 shifted by 1, the unsigned shift brings in a zero bit and gives 2147483644; the
        // signed one below keeps the sign and gives -4.
        return double(int32_t(uint32_t(value) >> count));
    default:
        return double(value >> count);
    }
}

} // namespace

double AllOnes()
{
    return FromBits(~uint64_t(0));
}

double Binary(int code, double left, double right)
{
    switch (code) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    case '/':
        return left / right;
    case '%':
        return std::fmod(left, right);
    case '^':
        return std::pow(left, right);
    case '&':
        // Works on the doubles' bit patterns, not on integers: 6 & 3 gives 3, not 2.
        return FromBits(Bits(left) & Bits(right));
    case '|':
        return FromBits(Bits(left) | Bits(right));
    case '~':
        return FromBits(Bits(left) ^ Bits(right));
    case '<':
    case '>':
    case '}':
        return Shift(code, left, right);
    default:
        return left;
    }
}

double Compare(int predicate, double left, double right)
{
    switch (predicate) {
    case 0:
        return Truth(left == right);
    case 1:
        return Truth(left < right);
    case 2:
        return Truth(left <= right);
    case 4:
        // True when either side is a NaN, where the other predicates give 0.0.
        return Truth(!(left == right));
    case 5:
        return Truth(left >= right);
    case 6:
        return Truth(left > right);
    default:
        return 0.0;
    }
}

double Unary(int code, double value)
{
    // Flipping the sign bit turns 0 into -0, which subtracting from 0 would not.
    if (code == '-')
        return FromBits(Bits(value) ^ (uint64_t(1) << 63));
    return FromBits(~Bits(value));
}

double MinMax(DspFunction function, double left, double right)
{
    const bool nan = std::isnan(left) || std::isnan(right);
    // Equal operands give the left one, which matters for 0 and -0. A function other than Max is
    // taken as Min.
    if (function == DspFunction::Max)
        return left >= right || nan ? left : right;
    return left <= right || nan ? left : right;
}

double Function(DspFunction function, double value)
{
    switch (function) {
    case DspFunction::Abs:
        return FromBits(Bits(value) & ~(uint64_t(1) << 63));
    case DspFunction::Sign:
        // Zero has a sign too: 0 gives 1 and -0 gives -1, so the result is never 0.
        return std::signbit(value) ? -1.0 : 1.0;
    case DspFunction::Sqrt:
        return std::sqrt(value);
    case DspFunction::Exp:
        return std::exp(value);
    case DspFunction::Ln:
        return std::log(value);
    case DspFunction::Log2:
        return std::log2(value);
    case DspFunction::Log10:
        return std::log10(value);
    case DspFunction::Sin1:
        return std::sin(kTwoPi * value);
    case DspFunction::Cos1:
        return std::cos(kTwoPi * value);
    case DspFunction::Tan1:
        return std::tan(kTwoPi * value);
    case DspFunction::Floor:
        return std::floor(value);
    case DspFunction::Ceil:
        return std::ceil(value);
    case DspFunction::Trunc:
    case DspFunction::Int:
        return std::trunc(value);
    case DspFunction::RndInt:
    case DspFunction::Round:
        return std::round(value);
    case DspFunction::Bool:
        return Truth(value != 0 || std::isnan(value));
    default:
        return value;
    }
}

double Conditional(double condition, double thenValue, double elseValue)
{
    const uint64_t c = Bits(condition);
    // Selects bit by bit: with 3 and 4 as the values, a condition of all ones gives 3 and 0.0
    // gives 4.
    return FromBits((Bits(thenValue) & c) | (Bits(elseValue) & ~c));
}

} // namespace dsp_fold
