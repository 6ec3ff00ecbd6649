/*
 * Checks the printf-style formatter and the number readers of crt against tables of expected
 * results, such as three-digit exponents, 1.#INF and saturated integers. Each format case carries
 * one tagged argument, which goes once through a real variadic call and once through FormatArgs,
 * so both routes must give the same text. The CrtLocale tests depend on SetUp having switched the
 * C locale of the whole process, and TearDown puts "C" back for whatever runs next. The hex and
 * float-to-int tests stand outside that fixture.
 */
#include "platform/win/Crt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using crt::FormatArg;

const double kInf = std::numeric_limits<double>::infinity();
const double kQuietNan = std::numeric_limits<double>::quiet_NaN();
// The NaN that x86 arithmetic produces (0/0): sign set, quiet, no payload.
const double kIndefinite = std::bit_cast<double>(uint64_t(0xFFF8000000000000));
// An exponent of all ones, a clear quiet bit (bit 51) and a non-zero mantissa make a NaN
// signalling; it is built from bits because arithmetic would turn it into a quiet one.
const double kSignallingNan = std::bit_cast<double>(uint64_t(0x7FF0000000000001));

// Every case runs under "C" and under a locale whose decimal point is a comma.
class CrtLocale : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A fatal check: without the locale the cases would run under the wrong decimal point and
        // prove nothing.
        ASSERT_NE(setlocale(LC_ALL, GetParam()), nullptr) << "locale " << GetParam() << " missing";
        if (std::strcmp(GetParam(), "C") != 0) {
            // Shows that the locale really uses a comma; otherwise this run would only repeat the
            // "C" one.
            ASSERT_STREQ(localeconv()->decimal_point, ",");
        }
    }
    void TearDown() override { setlocale(LC_ALL, "C"); }
};

struct FormatCase {
    const char* fmt;
    // Carries a tag for double, text or integer, which FormatVariadic reads back to choose the C++
    // type to pass.
    FormatArg arg;
    const char* expected;
    bool wide = false; // the argument is passed as a 64-bit integer
};

const FormatCase kFormatCases[] = {
    // exponents of three digits, %g's choice of style
    {"%g", 100000.0, "100000"},
    {"%g", 1e6, "1e+006"},
    {"%.0e", 1e5, "1e+005"},
    {"%e", 0.005, "5.000000e-003"},
    {"%.5e", 0.005, "5.00000e-003"},
    {"%g", 0.0001, "0.0001"},
    {"%g", 0.00001, "1e-005"},
    {"%g", 1234567.0, "1.23457e+006"},
    {"%g", 999999.5, "1e+006"},
    {"%.8g", double(1.0f / 3), "0.33333334"},
    {"%.8g", 123456789.0, "1.2345679e+008"},
    {"%g\r\n", 1.0 / 3, "0.333333\r\n"},
    {"%g", 0.0, "0"},
    {"%e", 0.0, "0.000000e+000"},
    {"%E", 12345.678, "1.234568E+004"},
    {"%G", 1e-10, "1E-010"},
    {"%e", 1e300, "1.000000e+300"},
    {"%g", DBL_MAX, "1.79769e+308"},
    {"%g", 4.9406564584124654e-324, "4.94066e-324"},
    // halves round up on the decimal digits; at most 17 significant digits
    {"%f", 2.5, "2.500000"},
    {"%.0f", 2.5, "3"},
    {"%.0f", 0.5, "1"},
    {"%.2f", 0.125, "0.13"},
    {"%.2f", 1.005, "1.00"},
    {"%.1f", 9.96, "10.0"},
    {"%.3e", 9.9996, "1.000e+001"},
    {"%.20f", 0.1, "0.10000000000000001000"},
    {"%.20g", 0.1, "0.10000000000000001"},
    {"%f", 1e23, "99999999999999992000000.000000"},
    {"%.10f", 1.0 / 3, "0.3333333333"},
    {"%.05f", 0.0123456, "0.01235"},
    {"%.2f", 0.001, "0.00"},
    {"%.2f", 0.006, "0.01"},
    // signs and negative zero
    {"%f", -0.0, "-0.000000"},
    {"%g", -0.0, "-0"},
    {"%.2f", -0.001, "-0.00"},
    {"%+.1f", 1.0, "+1.0"},
    {"% g", 2.0, " 2"},
    // width, precision, flags
    {"%5.2f", 3.14159, " 3.14"},
    {"%08.3f", -3.14159, "-003.142"},
    {"%-8.1f|", 2.0, "2.0     |"},
    {"%0.2f", 1.0, "1.00"},
    {"%.1f%%", 50.0, "50.0%"},
    {"%#.0f", 3.0, "3."},
    {"%#.0e", 1e5, "1.e+005"},
    {"%#g", 1.0, "1.00000"},
    // infinities and NaNs
    {"%f", kInf, "1.#INF00"},
    {"%f", -kInf, "-1.#INF00"},
    {"%e", kInf, "1.#INF00e+000"},
    {"%g", kInf, "1.#INF"},
    {"%.8g", -kInf, "-1.#INF"},
    {"%.2f", kInf, "1.#J"},
    {"%10.3f", kInf, "     1.#IO"},
    {"%f", kQuietNan, "1.#QNAN0"},
    {"%g", kQuietNan, "1.#QNAN"},
    {"%f", kIndefinite, "-1.#IND00"},
    {"%g", kIndefinite, "-1.#IND"},
    {"%e", kIndefinite, "-1.#IND00e+000"},
    {"%g", kSignallingNan, "1.#SNAN"},
    // integers
    {"%d", 0, "0"},
    {"%d", INT32_MIN, "-2147483648"},
    {"%-8d|", 42, "42      |"},
    {"%+d", 5, "+5"},
    {"% d", 5, " 5"},
    {"%05d", -42, "-0042"},
    {"%.3d", 7, "007"},
    {"%08.3d", 7, "     007"},
    {"%.0d", 0, ""},
    {"%u", -1, "4294967295"},
    {"%x", -1, "ffffffff"},
    {"%X", -1, "FFFFFFFF"},
    {"%02X", 10, "0A"},
    {"0x%08x", 0xBEEF, "0x0000beef"},
    {"%#x", 255, "0xff"},
    {"%#X", 0, "0"},
    {"%#o", 8, "010"},
    {"%hd", 70000, "4464"},
    {"%hhd", 300, "44"},
    {"%c", 'A', "A"},
    {"%lld", int64_t(-9000000000), "-9000000000", true},
    {"%I64d", int64_t(-9000000000), "-9000000000", true},
    {"%I64X", int64_t(0x123456789A), "123456789A", true},
    {"%llu", int64_t(-1), "18446744073709551615", true},
    {"%ld", int64_t(5000000000), "705032704", true}, // long is 32 bits there
    {"%zu", int64_t(5000000000), "5000000000", true},
    {"%p", int64_t(0x12AB), "00000000000012AB", true},
    // text
    {"%s", "abc", "abc"},
    {"%s", static_cast<const char*>(nullptr), "(null)"},
    {"%.2s", "abcdef", "ab"},
    {"%5s|%%", "ab", "   ab|%"},
    {"%-5s|", "ab", "ab   |"},
    {"%05s", "ab", "000ab"},
};

// The same format through a real variadic call, with the argument's own type.
std::string FormatVariadic(const FormatCase& c)
{
    // The double is stored as raw bits, and bit_cast brings it back with its NaN payload and the
    // sign of zero intact.
    switch (c.arg.kind) {
    case FormatArg::Kind::Double: return crt::Format(c.fmt, std::bit_cast<double>(c.arg.bits));
    case FormatArg::Kind::Text: return crt::Format(c.fmt, c.arg.text);
    case FormatArg::Kind::Int: break;
    }
    if (c.wide)
        return crt::Format(c.fmt, static_cast<long long>(c.arg.bits));
    // Keeps the low 32 bits, which give back the int the case was written with, negative ones
    // included.
    return crt::Format(c.fmt, static_cast<int>(c.arg.bits));
}

TEST_P(CrtLocale, FormatsAsTheOriginalRunTime)
{
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(FormatVariadic(c), c.expected) << c.fmt;
        EXPECT_EQ(crt::FormatArgs(c.fmt, {&c.arg, 1}), c.expected) << c.fmt;
    }
    // 1e300 has 301 digits before the point: 17 come from the double, and the other 284 are filled
    // with zeros.
    EXPECT_EQ(crt::Format("%f", 1e300), "10000000000000001" + std::string(284, '0') + ".000000");
}

TEST_P(CrtLocale, TakesWidthAndPrecisionFromArguments)
{
    EXPECT_EQ(crt::Format("%*d|", 5, 42), "   42|");
    // A negative width argument means left alignment in a field of its absolute value.
    EXPECT_EQ(crt::Format("%*d|", -4, 1), "1   |");
    EXPECT_EQ(crt::Format("%.*f", 2, 3.14159), "3.14");
    // A negative precision argument counts as none given, so the default of six digits applies.
    EXPECT_EQ(crt::Format("%.*f", -1, 1.0), "1.000000");
    EXPECT_EQ(crt::Format("%s-%d", "a", 7), "a-7");
}

TEST(CrtFormatArgs, ReadsMissingArgumentsAsZeroAndNeverTextFromNumbers)
{
    const FormatArg one[] = {FormatArg(2.5)};
    // %f takes the only argument; %d and %g then read zero and %s reads a null text.
    EXPECT_EQ(crt::FormatArgs("%f %d %g|%s", one), "2.500000 0 0|(null)");
    const FormatArg number[] = {FormatArg(65)};
    // %s must not take 65 for an address, and %n writes nothing. By the time %d is reached the
    // argument is used up, so it reads 0.
    EXPECT_EQ(crt::FormatArgs("%s %n%d", number), "(null) 0");
    // A clipped width keeps an absurd field from allocating without bound.
    EXPECT_LE(crt::FormatArgs("%999999999d", number).size(), 65536u);
    // A percent sign at the very end has no conversion letter and is dropped.
    EXPECT_EQ(crt::FormatArgs("50%", {}), "50");
    EXPECT_EQ(crt::FormatArgs(nullptr, {}), "");
}

struct AtofCase {
    const char* text;
    double expected;
};

// Reading stops at the first character that cannot continue the number and keeps what came before:
// "1e+" gives 1, and "3,5" gives 3 even where the locale's decimal point is a comma. The letter d
// marks an exponent as e does, so "1d2" is 100. Exponents too large for an integer saturate to
// infinity or zero, but a zero mantissa stays 0 whatever the exponent.
const AtofCase kAtofCases[] = {
    {"1.5", 1.5},
    {" \t\n-2.5e3x", -2500.0},
    {"+.5", 0.5},
    {"5.", 5.0},
    {"1e", 1.0},
    {"1e+", 1.0},
    {"1.2.3", 1.2},
    {"3,5", 3.0},
    {"1d2", 100.0},
    {"1D-2", 0.01},
    {"00000000000000000000000000001e-5", 1e-5},
    {"123456789012345678901234567890", 1.2345678901234568e29},
    {"", 0.0},
    {".", 0.0},
    {"-", 0.0},
    {"abc", 0.0},
    {"inf", 0.0},
    {"nan", 0.0},
    {"0x1A", 0.0},
    {"1e400", kInf},
    {"-1e400", -kInf},
    {"0.0001e99999999999999999999", kInf},
    {"1e-400", 0.0},
    {"1000e-99999999999999999999", 0.0},
    {"0e99999999", 0.0},
};

struct AtolCase {
    const char* text;
    int32_t expected;
};

// Values beyond int32_t stop at its ends instead of wrapping: 2147483648 gives 2147483647. A space
// after the sign ends the number before a digit is seen, so "- 5" is 0.
const AtolCase kAtolCases[] = {
    {"42", 42},
    {"  -17abc", -17},
    {"+5", 5},
    {"3.9", 3},
    {"1e3", 1},
    {" 0x10", 0},
    {"- 5", 0},
    {"", 0},
    {"2147483647", INT32_MAX},
    {"2147483648", INT32_MAX},
    {"99999999999999999999", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"-99999999999999999999", INT32_MIN},
};

TEST_P(CrtLocale, ReadsNumbersAsTheOriginalRunTime)
{
    for (const AtofCase& c : kAtofCases)
        EXPECT_EQ(crt::atof(c.text), c.expected) << '"' << c.text << '"';
    // -0.0 compares equal to 0.0, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(crt::atof("-0")));
    for (const AtolCase& c : kAtolCases) {
        EXPECT_EQ(crt::atol(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(crt::atoi(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(crt::atof(nullptr), 0.0);
    EXPECT_EQ(crt::atol(nullptr), 0);
}

// A machine without the German locale fails in SetUp; the case is not skipped.
INSTANTIATE_TEST_SUITE_P(Locales, CrtLocale, testing::Values("C", "de_DE.UTF-8"));

TEST(CrtScanHex, ReadsHexDigitsAfterOptionalSignAndPrefix)
{
    // The 7 is the value preset before the call: a failed scan leaves the output alone. Past eight
    // digits the leading ones are pushed out, so 123456789 gives 0x23456789, and "-1" is negated
    // modulo 2^32.
    const struct {
        const char* text;
        bool ok;
        uint32_t expected;
    } cases[] = {
        {"ff", true, 0xFF},
        {"0x1A", true, 0x1A},
        {"  0XaB", true, 0xAB},
        {"-1", true, 0xFFFFFFFF},
        {"4g", true, 4},
        {"123456789", true, 0x23456789},
        {"0x", true, 0},
        {"zz", false, 7},
        {"", false, 7},
    };
    for (const auto& c : cases) {
        uint32_t value = 7;
        EXPECT_EQ(crt::ScanHex(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(CrtFloatToInt, TruncatesAndGivesIndefiniteOutOfRange)
{
    // The range is judged after truncation: 2147483647.9 still fits as 2147483647, while
    // 2147483648.0 does not. Values out of range and NaN give INT32_MIN, which is also what the
    // x86 conversion instructions return for them.
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.9, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e300, INT32_MIN},
        {kInf, INT32_MIN},
        {-kInf, INT32_MIN},
        {kQuietNan, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crt::FloatToInt(c.value), c.expected) << c.value;
}

} // namespace
