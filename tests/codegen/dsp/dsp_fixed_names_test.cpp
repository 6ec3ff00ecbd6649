// The names the generators keep for a translation (the constants and temporaries named
// by a fixed text, the range of the array indexed last) belong to that translation: the
// next text, on the same translator, declares and names its own.
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Translated(const char* text)
{
    const DspTranslation t = TranslateDspCode(text);
    EXPECT_TRUE(t.ok) << text << ": " << t.message.GetString();
    return t.text.GetString();
}

// The last operand of every line that begins with `mnemonic`, in order.
std::vector<std::string> LastOperands(const std::string& code, const std::string& mnemonic)
{
    std::vector<std::string> operands;
    for (size_t at = code.find("\n" + mnemonic); at != std::string::npos;
         at = code.find("\n" + mnemonic, at + 1)) {
        const size_t end = code.find(';', at);
        const size_t comma = code.rfind(',', end);
        operands.push_back(code.substr(comma + 1, end - comma - 1));
    }
    return operands;
}

TEST(DspFixedNames, EachTranslationNamesItsOwnTemporariesAndConstants)
{
    // The first text makes "_f_tmp" and "_F_0"; the second declares both names itself,
    // so that its own temporary and constant take a suffix.
    const std::string first = Translated("float a[4]; int i; a[i] = sin1(i);");
    ASSERT_NE(first.find("fstp _f_tmp[0]"), std::string::npos) << first;
    const std::string second =
        Translated("float _f_tmp, _F_0, a[4]; int i; a[i] = sin1(i); _f_tmp = _F_0;");
    EXPECT_NE(second.find("fstp _f_tmp_1[0]"), std::string::npos) << second;
    EXPECT_EQ(second.find("fstp _f_tmp[0]"), std::string::npos) << second;
    EXPECT_EQ(LastOperands(second, "maxps"), std::vector<std::string>{"_F_0_1"}) << second;
    // And the text after it has the plain names again.
    const std::string third = Translated("float a[4]; int i; a[i] = sin1(i);");
    EXPECT_EQ(third, first);
}

TEST(DspFixedNames, EveryIndexIsLimitedToItsOwnArray)
{
    // Arrays of the same name and of different sizes, in one text and in the next, which
    // begins with the array the text before indexed last.
    EXPECT_EQ(LastOperands(Translated("float a[4], b[8]; int i; a[i] = 1; b[i] = 2; a[i] = 3; "
                                      "i = a[i] + b[i + 1];"),
                           "minps"),
              (std::vector<std::string>{"_F_3", "_F_7", "_F_3", "_F_3", "_F_7"}));
    EXPECT_EQ(LastOperands(Translated("float b[16], a[2]; int i; b[i] = 1; a[i] = 2;"), "minps"),
              (std::vector<std::string>{"_F_15", "_F_1"}));
}

} // namespace
