// Which texts the language accepts, and where a rejected text stops: at the first
// character of the first directive, declaration, statement or block that failed.
#include "codegen/asm/image/AsmPredefinedNames.h"
#include "codegen/dsp/CDspTranslator.h"
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// Checks the translator from the outside, by the text it gives and the offset it stops at. The
// table rows run through one parameterised test, where the sign of stop says whether the text
// translates and the '@' in it says where a rejected one stops. In "float a, b; @float a, a;" the
// stop must be 12, whatever the row's 0 seems to say. The single tests after it pin exact output,
// and what one translation or one global setting may leave for the next.
struct ParseCase {
    const char* text;
    int stop; // -1: the whole text translates
};

// `@` marks where the parse must stop; it is removed before translating.
const ParseCase kParse[] = {
    {"", -1},
    {"  \r\n\t// only a comment", -1},
    {"/* block */ // and a line", -1},
    {"float a; a = 1; // last line without its end", -1},
    {"float a, b; @float a, a;", 0},
    {"float ab; float abc[4]; @float abc;", 0},
    {"float abc[4]; @float ab, abc;", 0},
    {"float ea; @float eax;", 0},
    {"float gain; float gain2, gain2x[2];", -1},
    {"float a; int b[4]; @a[0] = 1;", 0},
    {"float a; int b[4]; @b = 1;", 0},
    {"@memin m;", 0},
    {"memin m[16]; floatarrayin f[0x4];", -1},
    {"@float x = {1,2,3};", 0},
    {"float x = {1,2,3,4}, y = -1.5e3, z = .5, w = 5.;", -1},
    {"float buf[8] = rand(-1, 1); int k[2] = rand(3); double d[2] = rand();", -1},
    {"@float s = rand();", 0},
    {"@bool f[4] = rand();", 0},
    {"bool f[4] = {true, false, true, false}, g = true;", -1},
    {"@int i = 1.5;", 0},
    {"int i = -2147483648, j = 0xffffffff;", -1},
    {"@int i = 2147483648;", 0},
    {"@float a[0];", 0},
    {"float a[0x7fffffff];", -1},
    {"@float sine;", 0},
    {"#COMPATIBILITY_3_0_8\nfloat sine; sine = 1;", -1},
    {"@float eax;", 0},
    {"float eax1, hop, loop, min, float;", -1},
    {"@float _PI;", 0},
    {"#COMPATIBILITY_3_0_8\n@x = _PI;", 0},
    {"float x; x = _PI + _SQRT2;", -1},
    {"float x; x = 1 - 2; x = -2; x = -(1.5); x = -x;", -1},
    {"float x; @x = - 2;", 0},
    {"float x; @x = y;", 0},
    {"float x; x = 1; @float y;", 0},
    {"float x; @x = 1", 0},
    {"float x; x = 1; @/* unterminated", 0},
    {"float x, y; x = y >>> 2; x = y >> 2; x = y << 2;", -1},
    {"float x, y; @x = y > > 2;", 0},
    {"float x, y; x = y != y; x = !y; x = ~y; @x = ! = y;", 0},
    {"float x; loop(1) {} loop(32768) { x = 1; } loop(32769) { x = 1; } loop(0) {}", -1},
    {"float x; hop(16) { x = 1; } hop(8192) {}", -1},
    {"float x; @hop(0x10) { x = 1; }", 0},
    {"float x; @hop(3) { x = 1; }", 0},
    {"float x; stage(2) { x = 1; } stage(0x2) { x = 1; }", -1},
    {"float x; @stage(4) { x = 1; }", 0},
    {"float x; @stage(1) { stage(2) { x = 1; } }", 0},
    {"float x; @stage(1) { float y; }", 0},
    {"float x; stage(1) { x = 1; } @stage(2) { x = ; }", 0},
    {"float x; loop(2) { hop(2) { loop(3) { x = 1; } } }", -1},
    {"float x; @loop(2) { hop(2) { x = 1; }", 0},
    {"float min, a, b, x; x = min; x = min(a, b); x = min(2);", -1},
    {"float x; x = 0x3f800000 + 0x123456789;", -1},
    {"float x; @x = 0x12345678a;", 0},
    {"float x, y; x{0,2} = y; x(3) = y; x{1}(2) = y{0,3}(1);", -1},
    {"float x, y; @x{4} = y;", 0},
    {"float x, y; @x{} = y;", 0},
    {"float x, y; x += y; x - = y; x ^= y; x ~= y; x %= y; x &= y; x |= y; x /= y; x *= y;", -1},
    {"float x, y; @x == y;", 0},
    {"float x, y; x = y ? 1 : 2 ? 3 : 4;", -1},
    {"float buf[4], x; buf[x] = buf[buf[1]]{0}(2);", -1},
    {"float hop, loop; hop(2) = 1; loop = 2; hop(2) { loop(2) = 1; }", -1},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failing row would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.text;
}

// Since only the marker itself is removed, its index in the marked text is also the offset, in the
// clean text, of the character that followed it. Without a marker find gives npos, which becomes
// -1 as an int.
std::string WithoutMarker(const std::string& text, int& marker)
{
    marker = int(text.find('@'));
    std::string clean = text;
    if (marker >= 0)
        clean.erase(size_t(marker), 1);
    return clean;
}

class DspParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DspParse, AcceptsOrStopsAtTheFailedItem)
{
    int marker = -1;
    const std::string text = WithoutMarker(GetParam().text, marker);
    const DspTranslation t = TranslateDspCode(text.c_str());
    EXPECT_EQ(t.ok, GetParam().stop < 0) << text;
    EXPECT_EQ(t.errorPosition, t.ok ? -1 : marker) << text;
    // A text the grammar rejects is reported by its position alone, so the message stays empty for
    // failures as well.
    EXPECT_TRUE(t.message.IsEmpty()) << text << ": " << t.message.GetString();
}

INSTANTIATE_TEST_SUITE_P(Texts, DspParse, ::testing::ValuesIn(kParse));

TEST(DspTranslate, FailureGivesThePrologueAloneAndLeavesNothingForTheNextText)
{
    const DspTranslation failed =
        TranslateDspCode("#COMPATIBILITY_3_0_8\nfloat x, y; x = y + 1; y = x");
    EXPECT_FALSE(failed.ok);
    // The statement x = y + 1 was good, yet nothing of it is kept: only the compatibility line
    // comes out, with its line end written as CR LF.
    EXPECT_EQ(std::string(failed.text.GetString()), "#COMPATIBILITY_3_0_8\r\n");
    // The directive with its line end takes 21 characters, the declaration and its blank 12, the
    // first statement and its blank 11: 21 + 12 + 11 = 44, the start of the statement that lacks
    // its semicolon.
    EXPECT_EQ(failed.errorPosition, 44);

    const DspTranslation next = TranslateDspCode("float z; z = 2;");
    ASSERT_TRUE(next.ok);
    // The whole text is compared, so an x, a y or a constant for 1 left over from the failed text
    // would show here.
    EXPECT_EQ(std::string(next.text.GetString()),
              "float z, _F_2=2;\r\n\r\n// Assignment to 'z'\r\nmovaps xmm0,_F_2;\r\nmovaps z,xmm0;\r\n");
}

// An edited text often lands where the last one stood: where the last text ended in
// blanks, the new one holds a blank and an operator.
TEST(DspTranslate, ATextWhereTheLastOneStoodIsReadAsItStands)
{
    // Both the translator and the buffer must live through both calls: the second text has to
    // stand at the same address and be read by the same object.
    CDspTranslator translator;
    char buffer[64] = {};
    const auto translate = [&](const std::string& text) {
        std::copy(text.begin(), text.end(), buffer);
        return translator.Translate(buffer, buffer + text.size());
    };
    // Offsets 13 and 14 are blanks here, while in the next text 14 holds the '/'. A run of blanks
    // remembered by its address would carry the second parse past the operator.
    EXPECT_FALSE(translate("float a,b;a=b  ").ok);
    const CDspTranslator::Result divided = translate("float a,b;a=b /b;");
    ASSERT_TRUE(divided.ok) << divided.errorPosition;
    EXPECT_NE(divided.text.find("divps xmm0,b;"), std::string::npos) << divided.text;
}

TEST(DspTranslate, DeclarationsLineBreakAtKeywordChangesAndAfterFiveNames)
{
    const DspTranslation t = TranslateDspCode("streamin a, b; float c, d, e, f, g, h; float i;");
    ASSERT_TRUE(t.ok);
    // The line ends after g because it holds five names. The h left over then shares a line with
    // i, although i has a declaration of its own, since the keyword is the same.
    EXPECT_EQ(std::string(t.text.GetString()),
              "streamin a, b;\r\nfloat c, d, e, f, g;\r\nfloat h, i;\r\n");
}

TEST(DspTranslate, NamedConstantsReplaceDeclaredScalarsOutsideCompatibility)
{
    const DspTranslation t = TranslateDspCode("float PI, x; x = PI;");
    ASSERT_TRUE(t.ok);
    // The constant's name is made from its text, with P in place of the point. The declared PI is
    // passed over even though the text declares it.
    EXPECT_NE(std::string(t.text.GetString()).find("_F_3P1415927=3.1415927"), std::string::npos);
    const DspTranslation compatible = TranslateDspCode("#COMPATIBILITY_3_0_8\nfloat PI, x; x = PI;");
    ASSERT_TRUE(compatible.ok);
    EXPECT_NE(std::string(compatible.text.GetString()).find("movaps xmm0,PI;"), std::string::npos);
}

TEST(DspTranslate, Vst2SpellingPredefinesTheConstantsWithoutUnderscore)
{
    SetAsmNameSpelling(AsmNameSpelling::Vst2);
    const DspTranslation vst2 = TranslateDspCode("float x; x = PI + WQ_SAMPLE_POS_OFFSET;");
    const DspTranslation underscore = TranslateDspCode("float x; x = _PI;");
    // The spelling is global and must be set back before the first ASSERT: a failed ASSERT leaves
    // the test at once, and later tests that use _PI would then run under the Vst2 names.
    SetAsmNameSpelling(AsmNameSpelling::Vst3);
    ASSERT_TRUE(vst2.ok);
    EXPECT_NE(std::string(vst2.text.GetString()).find("addps xmm0,WQ_SAMPLE_POS_OFFSET;"),
              std::string::npos);
    EXPECT_FALSE(underscore.ok);
}

} // namespace
