// A name's type is its own declaration's, however the names around it begin: a scalar
// whose name begins another name (an array's, a predefined name's, a longer scalar's)
// lends its type to none of them. Each text is translated beside the same text with that
// scalar renamed to a name that begins nothing, and the two translations are the same
// but for the name.
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RenamedCase {
    const char* text;
    const char* renamed; // the same text, the scalar named "zz" instead
    const char* name;    // the scalar's name
};

const RenamedCase kCases[] = {
    // An array target and an array read whose name a scalar begins.
    {"int bu; float buf[4], x; buf[1] = 2.5; x = buf[1] * 0.5;",
     "int zz; float buf[4], x; buf[1] = 2.5; x = buf[1] * 0.5;", "bu"},
    // A predefined name that a declared scalar begins.
    {"int _P; float x; x = _PI + 1.5; _P = 2;", "int zz; float x; x = _PI + 1.5; zz = 2;", "_P"},
    // A longer scalar, as a target and as an operand, and the shorter one read after it.
    {"int ab; double abc; abc = abc * 1.5; abc = ab; ab = abc;",
     "int zz; double abc; abc = abc * 1.5; abc = zz; zz = abc;", "ab"},
    // Names that share their first eight characters, either side of eight long.
    {"int abcdefgh; double abcdefghi, abcdefgh_x; abcdefghi = abcdefgh * 1.5; "
     "abcdefgh_x = abcdefgh; abcdefgh = abcdefghi;",
     "int zz; double abcdefghi, abcdefgh_x; abcdefghi = zz * 1.5; "
     "abcdefgh_x = zz; zz = abcdefghi;",
     "abcdefgh"},
    // A compound assignment to an array whose name a scalar begins, in a conditional.
    {"bool bu; double buf[2]; buf[0] += bu ? 1.5 : 2.5;",
     "bool zz; double buf[2]; buf[0] += zz ? 1.5 : 2.5;", "bu"},
};

std::string WithName(std::string text, const std::string& name)
{
    for (size_t at = text.find("zz"); at != std::string::npos; at = text.find("zz", at))
        text.replace(at, 2, name);
    return text;
}

TEST(DspOperandTypes, AScalarLendsItsTypeToNoNameItBegins)
{
    for (const RenamedCase& c : kCases) {
        const DspTranslation original = TranslateDspCode(c.text);
        const DspTranslation renamed = TranslateDspCode(c.renamed);
        ASSERT_TRUE(original.ok) << c.text << " at " << original.errorPosition;
        ASSERT_TRUE(renamed.ok) << c.renamed << " at " << renamed.errorPosition;
        EXPECT_EQ(std::string(original.text.GetString()),
                  WithName(renamed.text.GetString(), c.name))
            << c.text;
    }
}

// A name is found by its first eight characters and its length: a scalar of every length
// up to past eight, read where the text goes on for more than eight characters and where
// it ends within them, beside a longer scalar that it begins.
TEST(DspOperandTypes, AScalarOfEveryLengthIsItsOwn)
{
    const std::string letters = "abcdefghi";
    for (size_t length = 1; length <= letters.size(); ++length) {
        const std::string name = letters.substr(0, length);
        const auto text = [&](const std::string& scalar) {
            return "int " + scalar + "; double " + name + "q; " + name + "q = " + scalar +
                   " * 1.5; " + scalar + " = " + name + "q;" + " " + name + "q = " + scalar;
        };
        const DspTranslation original = TranslateDspCode((text(name) + ";").c_str());
        const DspTranslation renamed = TranslateDspCode((text("zz") + ";").c_str());
        ASSERT_TRUE(original.ok) << name << " at " << original.errorPosition;
        ASSERT_TRUE(renamed.ok) << name << " at " << renamed.errorPosition;
        EXPECT_EQ(std::string(original.text.GetString()),
                  WithName(renamed.text.GetString(), name))
            << name;
    }
}

} // namespace
