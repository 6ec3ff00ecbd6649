// The expression evaluator: values of texts as a table, the texts that fail, folding, the
// nesting limit and the host's locale.
#include "components/logic/evaluator/MathEvaluator.h"
#include "tests/components/logic/GermanLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ValueCase {
    const char* text;
    double value;
};

// Parses and evaluates in one go for the tables below. The odd starting value shows up if Evaluate
// answers true without writing a result. The checks are EXPECTs because ASSERT can only be used in
// functions that return void.
double ValueOf(const char* text, bool noFold = false)
{
    MathEvaluator::Evaluator evaluator;
    double value = -12345.0;
    EXPECT_TRUE(evaluator.Parse(text)) << text;
    EXPECT_TRUE(evaluator.Evaluate(value, noFold)) << text;
    return value;
}

// Some rows fix the grammar. Powers group from the left, so 2^3^2 is 8^2 = 64, and a leading minus
// binds tighter than a power, so -2^2 is 4. A bare E is the suffix for 1e18, but E with digits is
// an exponent. Hex digits beyond 64 bits stop at the largest 64-bit value.
TEST(Evaluator, TextsGiveTheirValues)
{
    const ValueCase cases[] = {
        {"1 + 2 * 3", 7},      {"(1 + 2) * 3", 9},   {"7 % 4", 3},          {"-7 % 4", -3},
        {"0x10", 16},          {"$ff", 255},         {"0b101", 5},          {"0o17", 15},
        {"0x", 0},             {"2.5k", 2500},       {"3 m", 0.003},        {"1E", 1e18},
        {"1E3", 1000},         {"PI", 3.141592653589793}, {"Pi", 3.141592653589793},
        {"pi", 3.141592653589793}, {"SIN(0)", 0},    {"sin (0)", 0},        {"max(1,2)", 2},
        {"2^3^2", 64},         {"-2^2", 4},          {"2^-1", 0.5},         {"0x1F+1", 32},
        {"log(8,2)", 3},       {"atan2(1,0)", std::atan2(1.0, 0.0)},        {"min(3,-1)", -1},
        {"hypot(3,4)", 5},     {"round(-2.5)", -3},  {"int(-2.7)", -2},     {"deg(rad(90))", 90},
        {"e", 2.718281828459045}, {".5", 0.5},       {"1.5e2", 150},        {"4 \xB5", 4e-6},
        {"0xFFFFFFFFFFFFFFFFFF", 18446744073709551615.0}, {"1e999", INFINITY}, {"2*-3", -6},
        {"1e9223372036854775807", INFINITY}, {".1e-9223372036854775808", 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ValueOf(c.text), c.value);
        // The second run keeps the parsed items unfolded; both ways must agree.
        EXPECT_DOUBLE_EQ(ValueOf(c.text, true), c.value);
    }
}

TEST(Evaluator, SignsFollowTheSignBit)
{
    // Comparing with 0.0 would not do here, since -0.0 == 0.0 is true.
    EXPECT_TRUE(std::signbit(ValueOf("-0")));
    EXPECT_EQ(ValueOf("sign(-0)"), 0.0);
    EXPECT_EQ(ValueOf("sign(-5)"), -1.0);
    EXPECT_EQ(ValueOf("sign(0/0)"), 0.0);
}

// Spaces are allowed around plain numbers but not between a hex or suffixed number and an
// operator: 0x1F+1 parses, 0x1F + 1 does not. Tabs and line ends always fail, as do a lower-case
// exponent without digits and a wrong number of arguments.
TEST(Evaluator, TextsThatFailToParse)
{
    for (const char* text : {"", "   ", "0x1F + 1", "1k + 2", "max(1)", "max(1,2,3)", "1\t+2", "1\n",
                             "foo", "foo(1)", "(1", "1)", "1 2", "1e", "0X10", ".", "sin", "2*", "1,5",
                             "\xE4", "a\xE4"}) {
        SCOPED_TRACE(text);
        MathEvaluator::Evaluator evaluator;
        EXPECT_FALSE(evaluator.Parse(text));
    }
}

// Holds both before any parse and after a failed one, and the caller's variable keeps its 7.
TEST(Evaluator, NothingToEvaluateAnswersFalse)
{
    MathEvaluator::Evaluator evaluator;
    double value = 7.0;
    EXPECT_FALSE(evaluator.Evaluate(value));
    EXPECT_FALSE(evaluator.Parse(""));
    EXPECT_FALSE(evaluator.Evaluate(value));
    EXPECT_EQ(value, 7.0);
}

TEST(Evaluator, AConstantExpressionFoldsToOneItemOnItsFirstEvaluation)
{
    MathEvaluator::Evaluator evaluator;
    ASSERT_TRUE(evaluator.Parse("2*sin(pi/4)+1k"));
    const size_t parsed = evaluator.ItemCount();
    double noFold = 0.0;
    // The unfolded evaluation has to come first: a folding one replaces the items by their result,
    // and there would be nothing left to compare.
    ASSERT_TRUE(evaluator.Evaluate(noFold, true));
    EXPECT_EQ(evaluator.ItemCount(), parsed);
    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(evaluator.Evaluate(first));
    EXPECT_EQ(evaluator.ItemCount(), 1u);
    ASSERT_TRUE(evaluator.Evaluate(second));
    // Compared exactly, as folding must not change even the last bit.
    EXPECT_EQ(first, noFold);
    EXPECT_EQ(second, noFold);
    EXPECT_DOUBLE_EQ(first, 2 * std::sin(3.141592653589793 / 4) + 1000);
}

std::string Nested(int depth)
{
    return std::string(size_t(depth), '(') + "1" + std::string(size_t(depth), ')');
}

// The limit itself still parses and one more fails, for brackets and for leading minus signs
// alike. The texts of 100000 must be refused in the same orderly way.
TEST(Evaluator, NestingDeeperThanTheLimitFailsToParse)
{
    const int limit = MathEvaluator::Evaluator::kMaxNesting;
    struct Case {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {Nested(limit), true},
        {Nested(limit + 1), false},
        {std::string(size_t(limit), '-') + "1", true},
        {std::string(size_t(limit + 1), '-') + "1", false},
        {Nested(100000), false},
        {std::string(100000, '-') + "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        MathEvaluator::Evaluator evaluator;
        EXPECT_EQ(evaluator.Parse(c.text.c_str()), c.parses);
    }
}

// Long but not nested, so the limit above does not apply: 1 plus 100000 ones gives 100001, folded
// to a single item.
TEST(Evaluator, ALongSumFoldsWithoutRevisitingItsItems)
{
    std::string text = "1";
    for (int k = 0; k < 100000; ++k)
        text += "+1";
    MathEvaluator::Evaluator evaluator;
    ASSERT_TRUE(evaluator.Parse(text.c_str()));
    double value = 0.0;
    ASSERT_TRUE(evaluator.Evaluate(value));
    EXPECT_EQ(value, 100001.0);
    EXPECT_EQ(evaluator.ItemCount(), 1u);
}

TEST(Evaluator, ReadsAsInTheCLocaleWhateverTheHostSet)
{
    GermanLocale german;
    // Without the locale the checks below would pass without testing anything, so the test fails
    // instead.
    ASSERT_TRUE(german.Active()) << "the de_DE locale (locales-all) is missing";
    EXPECT_EQ(ValueOf("2.5k"), 2500.0);
    MathEvaluator::Evaluator evaluator;
    EXPECT_FALSE(evaluator.Parse("\xE4"));
    EXPECT_FALSE(evaluator.Parse("pi\xE4"));
    // The German decimal comma must stay an error, just as the point in 2.5k must still be read.
    EXPECT_FALSE(evaluator.Parse("2,5"));
}

} // namespace
