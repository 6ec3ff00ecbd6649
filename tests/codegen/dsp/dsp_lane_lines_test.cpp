// Lane-by-lane code computes the lanes its target takes, one block a lane in lane order,
// each block naming its own lane throughout.
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The numbers of the "SSE Channel" blocks, then every lane a name of `temporary` is
// read or written at, in order of the text.
std::string LanesOf(const std::string& code, const std::string& temporary)
{
    const DspTranslation t = TranslateDspCode(code.c_str());
    EXPECT_TRUE(t.ok) << code;
    const std::string text = t.text.GetString();
    std::string lanes;
    const std::regex channel("SSE Channel ([0-9])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), channel);
         it != std::sregex_iterator(); ++it)
        lanes += (*it)[1].str();
    lanes += '|';
    const std::regex lane(temporary + "\\[([0-9])\\]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), lane);
         it != std::sregex_iterator(); ++it)
        lanes += (*it)[1].str();
    return lanes;
}

TEST(DspLaneLines, EachComputedLaneGetsItsOwnBlock)
{
    const std::string head = "streamin a, b; streamout o; int k, j, r; float f[8];\n";
    struct Case {
        const char* statement;
        const char* temporary;
        const char* lanes;
    };
    const Case cases[] = {
        {"o = exp(a);", "_f_tmp3", "1234|0123"},
        {"o{0,2} = exp(a);", "_f_tmp3", "13|02"},
        {"o(1) = pow(a, b);", "__f_st1", "2|1"},
        {"r{1,3} = k < j;", "__i_st1", "24|1313"},
        {"o{1,2,3} = log2(a);", "_f_tmp", "|123123"},
        {"o = sin1(a);", "_f_tmp", "|0011223300112233"},
        {"o(2) = cos1(a);", "_f_tmp", "|2222"},
        {"r = k * j;", "__i_st1", "|0123"},
        {"r = k % j;", "__i_st1", "|0123"},
        {"r = k << j;", "__i_st1", "|0123"},
        {"f[k] = a;", "_i_idx", "|0123"},
        {"f[k]{0,3} += a;", "_i_idx", "|012303"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanesOf(head + c.statement, c.temporary), c.lanes) << c.statement;
}

} // namespace
