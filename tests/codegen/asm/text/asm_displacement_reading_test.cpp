// The operand actions read a displacement's decimal number in line and leave long ones
// to crt::atol; whichever way, the value is the one atol gives for the number's text.
#include "AsmTestSupport.h"

#include "platform/win/Crt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Numbers of every length up to twelve digits (with leading zeros), of which the grammar
// takes those that a 32-bit field holds.
std::vector<std::string> Numbers()
{
    std::vector<std::string> numbers = {"0", "00", "007", "000000000012", "2147483647", "2147483648",
                                        "4294967295", "4294967296", "99999999999", "999999999999"};
    std::string digits;
    for (int length = 1; length <= 12; ++length) {
        digits += char('0' + (length * 7) % 10);
        numbers.push_back(digits);
        numbers.push_back(std::string(size_t(length), '9'));
        numbers.push_back("1" + std::string(size_t(length - 1), '0'));
    }
    return numbers;
}

TEST(AsmDisplacementReading, EveryNumberReadsAsAtolReadsIt)
{
    for (const std::string& number : Numbers()) {
        for (const char* sign : {"+", "-"}) {
            const std::string value = sign + number;
            const long long exact = std::stoll(value);
            if (exact < INT32_MIN || exact > INT32_MAX)
                continue;
            SCOPED_TRACE(value);
            RecordingSink sink;
            ASSERT_FALSE(AssembleCode(("mov eax, [eax" + value + "];").c_str(), 2)->IsFailed());
            ASSERT_FALSE(sink.records.empty());
            EXPECT_EQ(sink.records.back().ops.operand.disp, crt::atol(value.c_str()));
            // After a variable the number counts its elements.
            RecordingSink elements;
            ASSERT_FALSE(AssembleCode(("double d[4]; movsd xmm0, d[" + value + "];").c_str(), 2)->IsFailed());
            ASSERT_FALSE(elements.records.empty());
            EXPECT_EQ(elements.records.back().ops.operand.disp,
                      int32_t(uint32_t(crt::atol(value.c_str())) * 8u));
        }
    }
}

} // namespace
