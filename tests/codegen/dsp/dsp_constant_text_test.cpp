// The initialiser texts of the constants the translator declares: a whole number below
// a million is written as its digits, the very text the "%g" writing gives it, and
// every text reads back as the value.
#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/dsp/DspConstantText.h"
#include "codegen/dsp/DspOperand.h"
#include "platform/win/Crt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<double> WholeNumbers()
{
    std::vector<double> values;
    for (int v = -1100; v <= 1100; ++v)
        values.push_back(v);
    for (int v : {65535, 65536, 16384, 32768, 99999, 100000, 100001, 999999, -999999, 1000000,
                  -1000000, 1000001, 16777216, 16777217, 2147483647})
        values.push_back(v);
    std::mt19937 random(1228);
    for (int i = 0; i < 4000; ++i)
        values.push_back(double(int32_t(random() % 2400000) - 1200000));
    return values;
}

TEST(DspConstantText, WholeNumbersAreTheirGeneralTextAndReadBack)
{
    for (const double v : WholeNumbers()) {
        const float single = float(v);
        // From a million on "%g" writes an exponent, and another text is found.
        if (std::fabs(v) < 1e6) {
            EXPECT_EQ(DspConstantText(v, dtFloat), FormatFloatLiteral(single).GetString()) << v;
            EXPECT_EQ(DspConstantText(v, dtDouble), FormatDoubleLiteral(v).GetString()) << v;
        }
        EXPECT_EQ(std::bit_cast<uint32_t>(ParseFloatLiteral(DspConstantText(v, dtFloat).c_str())),
                  std::bit_cast<uint32_t>(single))
            << v;
        EXPECT_EQ(ParseDoubleLiteral(DspConstantText(v, dtDouble).c_str()), v) << v;
        EXPECT_EQ(DspConstantText(v, dtInt), FormatIntLiteral(crt::FloatToInt(v)).GetString())
            << v;
    }
}

TEST(DspConstantText, OtherValuesKeepTheirTexts)
{
    // Fractions, zeros of both signs, the edges of the whole numbers written as digits,
    // values no int holds, and values that need their bits.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* asFloat;
        const char* asDouble;
        const char* asInt;
    } cases[] = {
        {0.25, "0.25", "0.25", "0"},
        {-0.0, "0x80000000", "0x8000000000000000", "0"},
        {0.0, "0", "0", "0"},
        {-1.5, "-1.5", "-1.5", "-1"},
        {1e6, "1e+006", "1e+006", "1000000"},
        {-1e6, "-1e+006", "-1e+006", "-1000000"},
        {123456.5, "123456.5", "123456.5", "123456"},
        {4294967296.0, "4294967296", "4294967296", "-2147483648"},
        {-2147483649.0, "-2147483648", "-2147483649", "-2147483648"},
        {inf, "0x7f800000", "0x7ff0000000000000", "-2147483648"},
        {0.1, "0.1", "0.1", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DspConstantText(c.value, dtFloat), c.asFloat) << c.value;
        EXPECT_EQ(DspConstantText(c.value, dtDouble), c.asDouble) << c.value;
        EXPECT_EQ(DspConstantText(c.value, dtInt), c.asInt) << c.value;
    }
}

} // namespace
