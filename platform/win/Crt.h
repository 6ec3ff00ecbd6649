#pragma once
// The C run-time conversions between numbers and text, as the schematics' original
// run-time library produced them and whatever locale the host process has set:
// exponents with at least three digits ("1e+006"), at most 17 significant digits
// (later digits print as 0), halves rounded away from zero on the decimal digits,
// infinities and NaNs as "1.#INF", "-1.#IND", "1.#QNAN" ...
//
// Length modifiers follow that platform: "l" is 32 bits, "ll", "I64" and "j" 64 bits,
// "I", "z" and "t" pointer-sized, "h" 16 and "hh" 8 bits. "%n" writes nothing.
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>

namespace crt {

std::string FormatV(const char* fmt, va_list args);
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// One argument of a format whose text comes from outside (a schematic, a user):
// each occupies one 64-bit slot as on the x86-64 stack, a conversion reads the slot
// whatever was put in it, and a conversion beyond the last argument reads 0. A
// "%s" reads text only from a text argument (otherwise it prints "(null)"), and a
// text argument reads as 0 in every other conversion.
struct FormatArg {
    enum class Kind { Int, Double, Text };
    Kind kind = Kind::Int;
    uint64_t bits = 0;
    const char* text = nullptr;

    FormatArg() = default;
    FormatArg(int32_t v) : kind(Kind::Int), bits(uint32_t(v)) {}
    FormatArg(uint32_t v) : kind(Kind::Int), bits(v) {}
    FormatArg(int64_t v) : kind(Kind::Int), bits(uint64_t(v)) {}
    FormatArg(uint64_t v) : kind(Kind::Int), bits(v) {}
    FormatArg(double v) : kind(Kind::Double), bits(std::bit_cast<uint64_t>(v)) {}
    FormatArg(const char* v) : kind(Kind::Text), text(v) {}
};
std::string FormatArgs(const char* fmt, std::span<const FormatArg> args);

// Leading white space, an optional sign, digits with an optional '.', an optional
// exponent (e, E, d or D with optional sign); stops at the first other character.
// "inf", "nan" and hexadecimal text read as 0; overflow gives +-infinity.
double atof(const char* text);
// Leading white space, an optional sign, decimal digits; saturates at the 32-bit limits.
int32_t atol(const char* text);
int32_t atoi(const char* text);
// The "%X" scan: leading white space, an optional sign, an optional 0x or 0X, hexadecimal
// digits of either case (wrapping at 32 bits). False, with value untouched, when the text
// holds no digit.
bool ScanHex(const char* text, uint32_t& value);

// The value of one hexadecimal digit of either case, or -1.
int HexDigitValue(char c);

// Float to int32 truncating toward zero as cvttsd2si does: NaN and values outside the
// int32 range give 0x80000000.
int32_t FloatToInt(double value);

// The run-time's random generator: a 32-bit state per thread, 1 when the thread starts;
// each draw advances s = s * 214013 + 2531011 and answers (s >> 16) & 0x7FFF.
int rand();
void srand(uint32_t seed);

} // namespace crt
