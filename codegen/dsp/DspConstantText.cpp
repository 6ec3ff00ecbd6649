/*
 * Chooses a constant's text by its type code, trying cheap forms before costly ones. Whole numbers
 * between -1e6 and 1e6 are written as plain digits at once. Other finite floats and doubles go
 * through a chain of candidate texts, each parsed again with the literal readers and compared with
 * the value bit for bit; the raw bits in hexadecimal are the last resort. Nothing is kept between
 * calls.
 */
#include "codegen/dsp/DspConstantText.h"

#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/dsp/DspOperand.h"
#include "platform/win/Crt.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

template <class T> std::string Shortest(T value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

template <class T> std::string WithDigits(T value, int digits)
{
    char buffer[64];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, r.ptr);
}

// Nearly every constant a translation makes is a small whole number: its "%g" text is
// its digits, which read back as the value.
bool IsSmallWholeNumber(double value)
{
    // The range test must stand before the cast: converting a NaN or a value beyond int32_t is
    // undefined, and && stops there. Negative zero equals 0 and would lose its sign as "0", so it
    // is turned away.
    return value > -1e6 && value < 1e6 && value == double(int32_t(value)) &&
           !(value == 0 && std::signbit(value));
}

std::string WholeNumberText(int32_t value)
{
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

bool NeedsBits(double value)
{
    return !std::isfinite(value) || (value == 0 && std::signbit(value));
}

bool ReadsAsFloat(const std::string& text, float value)
{
    // Bits are compared because == would take -0 for 0.
    return std::bit_cast<uint32_t>(ParseFloatLiteral(text.c_str())) ==
           std::bit_cast<uint32_t>(value);
}

bool ReadsAsDouble(const std::string& text, double value)
{
    return std::bit_cast<uint64_t>(ParseDoubleLiteral(text.c_str())) ==
           std::bit_cast<uint64_t>(value);
}

// The first text that reads back as the value; the later ones are made only when needed,
// since nearly every value reads back from the first.
std::string FloatText(float value, const std::string& general)
{
    if (ReadsAsFloat(general, value))
        return general;
    for (const std::string& text : {Shortest(value), WithDigits(value, 9)}) {
        if (ReadsAsFloat(text, value))
            return text;
    }
    return crt::Format("0x%x", std::bit_cast<uint32_t>(value));
}

std::string DoubleText(double value)
{
    if (IsSmallWholeNumber(value))
        return WholeNumberText(int32_t(value));
    const std::string general = FormatDoubleLiteral(value).GetString();
    if (NeedsBits(value))
        return general;
    const float single = float(value);
    // 16777216.0 is exactly a float and goes on to FloatText; 0.1 is not, since its nearest float
    // is a different number, so its text must read back to all 64 bits.
    if (double(single) == value)
        return FloatText(single, general);
    if (ReadsAsDouble(general, value))
        return general;
    for (const std::string& text : {Shortest(value), WithDigits(value, 17)}) {
        if (ReadsAsDouble(text, value))
            return text;
    }
    return crt::Format("0x%llx", (unsigned long long)std::bit_cast<uint64_t>(value));
}

} // namespace

std::string DspConstantText(double value, int type)
{
    switch (type) {
    case dtFloat: {
        // Narrowing comes first, so the tests below judge the value the float will hold:
        // 2.00000001 becomes 2 and is written "2".
        const float single = float(value);
        if (IsSmallWholeNumber(double(single)))
            return WholeNumberText(int32_t(single));
        const std::string general = FormatFloatLiteral(single).GetString();
        return NeedsBits(single) ? general : FloatText(single, general);
    }
    case dtDouble:
        return DoubleText(value);
    case dtBool:
        return value != 0 || std::isnan(value) ? "true" : "false";
    case dtInt:
        return WholeNumberText(crt::FloatToInt(value));
    default:
        throw DspTranslateError("Unsupported Value Type");
    }
}
