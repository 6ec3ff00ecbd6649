// Operand records, register names and numbers, and the literal rules of the code
// languages.
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/asm/text/AsmRegisters.h"
#include "codegen/asm/text/CAsmOperand.h"
#include "platform/mfc/CException.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

TEST(AsmOperand, ToTextAndMemoryTest)
{
    CAsmOperand op;
    EXPECT_FALSE(op.IsMemory());
    EXPECT_STREQ(op.ToText(), "");
    op.symbol = "gain";
    EXPECT_FALSE(op.IsMemory()); // a symbol alone is no memory operand
    EXPECT_STREQ(op.ToText(), "gain");
    op.disp = -4;
    EXPECT_STREQ(op.ToText(), "gain[-4byte]");
    op.ClearAddress();
    EXPECT_STREQ(op.ToText(), "gain");

    op.Clear();
    op.baseReg = 0;
    op.indexReg = 1;
    op.scale = '4';
    op.disp = 16;
    EXPECT_STREQ(op.ToText(), "[eax+ecx*4+16]");
    op.Clear();
    op.tableName = "sine";
    EXPECT_TRUE(op.IsMemory());
    EXPECT_STREQ(op.ToText(), "[sine]");
    op.Clear();
    op.disp = 1024;
    EXPECT_STREQ(op.ToText(), "[1024]");

    const char expected[] = {'1', '2', '4', '8', '1'};
    for (int bits = 0; bits < 5; ++bits) {
        op.SetScaleFromSib(bits);
        EXPECT_EQ(op.scale, expected[bits]);
    }
}

// A name keeps exactly its text at every length, on either side of the room it holds in
// place, and whatever length it held before; a copy is a name of its own.
TEST(AsmOperand, NamesKeepTheirTextAtEveryLength)
{
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string text = letters + letters + letters;
    CAsmName name;
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_STREQ(name.GetString(), "");
    for (const size_t length : {1, 38, 39, 40, 41, 150, 39, 0, 2, 150, 3}) {
        SCOPED_TRACE(length);
        const std::string expected = text.substr(text.size() - length);
        name.Set(expected.data(), int(length));
        EXPECT_EQ(name.GetLength(), int(length));
        EXPECT_EQ(name.IsEmpty(), length == 0);
        EXPECT_EQ(std::string(name.GetString()), expected); // ends with its NUL
        EXPECT_EQ(name.View(), expected);
        EXPECT_STREQ(name.ToString(), expected.c_str());
        const CAsmName copy = name;
        name.Set("zz", 2);
        EXPECT_EQ(copy.View(), expected);
    }
    name = "gain";
    EXPECT_EQ(name.View(), "gain");
    name.Empty();
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_STREQ(name.GetString(), "");
}

TEST(AsmRegisters, NamesAndNumbers)
{
    EXPECT_STREQ(GetRegisterName(4, arkByte), "ah");
    EXPECT_STREQ(GetRegisterName(6, arkDword), "esi");
    EXPECT_STREQ(GetRegisterName(7, arkQword), "rdi");
    EXPECT_STREQ(GetRegisterName(5, arkXmm), "xmm5");
    EXPECT_STREQ(GetRegisterName(2, arkStack), "st(2)");
    EXPECT_STREQ(GetRegisterName(8, arkDword), "");
    EXPECT_STREQ(GetRegisterName(0, 5), "");

    const char* const dwords[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
    const char* const qwords[] = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi"};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(GetRegisterNumber(dwords[n]), n) << dwords[n];
        EXPECT_EQ(GetRegisterNumber(qwords[n]), n) << qwords[n];
        EXPECT_EQ(GetRegisterNumber(GetRegisterName(BYTE(n), arkXmm)), n);
    }
    EXPECT_EQ(GetRegisterNumber("cl"), 1);
    EXPECT_EQ(GetRegisterNumber("al"), 0);
    EXPECT_THROW(GetRegisterNumber(""), CInvalidArgException);
    EXPECT_THROW(GetRegisterNumber("xm"), CInvalidArgException);
}

// The sets hold their eight names and no word near them: the last two letters are
// looked up in a table, so letters just outside a-z must fall outside it.
TEST(AsmRegisters, RegisterSetsHoldTheirNamesOnly)
{
    for (const std::string_view name : kAsmDwordRegisters) {
        EXPECT_TRUE(kAsmDwordRegisterSet.Holds(name)) << name;
        EXPECT_FALSE(kAsmQwordRegisterSet.Holds(name)) << name;
    }
    for (const std::string_view name : kAsmQwordRegisters) {
        EXPECT_TRUE(kAsmQwordRegisterSet.Holds(name)) << name;
        EXPECT_FALSE(kAsmDwordRegisterSet.Holds(name)) << name;
    }
    for (const char* word : {"", "e", "ea", "eaxx", "Eax", "eAx", "eaX", "exa", "eix", "esx", "ebq",
                             "e`x", "e{x", "ea`", "ea{", "e\0x", "xax", "_ax", "ecl"})
        EXPECT_FALSE(kAsmDwordRegisterSet.Holds(word)) << word;
    EXPECT_FALSE(kAsmDwordRegisterSet.Holds(std::string_view("ea\0", 3)));
}

uint32_t FloatBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

uint64_t DoubleBits(double d)
{
    return std::bit_cast<uint64_t>(d);
}

TEST(AsmLiterals, ParseRules)
{
    const struct {
        const char* text;
        int32_t asInt;
        uint32_t floatBits;
        uint64_t doubleBits;
    } cases[] = {
        {"true", -1, 0xFFFFFFFFu, ~uint64_t(0)},
        {"false", 0, 0, 0},
        {"TRUE", 0, 0, 0},
        {"0x", 0, 0, 0},
        {"0x10", 16, 16, 16},
        {"1x10", 16, 16, 16},
        {"0x3f800000", 0x3F800000, 0x3F800000, 0x3F800000},
        {"0x123456789", -1, 0xFFFFFFFFu, 0x123456789ull},
        {"0x12345678123456789", -1, 0xFFFFFFFFu, ~uint64_t(0)},
        {"1.5", 1, FloatBits(1.5f), DoubleBits(1.5)},
        {"-2147483649", std::numeric_limits<int32_t>::min(), FloatBits(-2147483649.0f),
         DoubleBits(-2147483649.0)},
        {"99999999999", std::numeric_limits<int32_t>::max(), FloatBits(99999999999.0f),
         DoubleBits(99999999999.0)},
        {"abc", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseIntLiteral(c.text), c.asInt);
        EXPECT_EQ(FloatBits(ParseFloatLiteral(c.text)), c.floatBits);
        EXPECT_EQ(DoubleBits(ParseDoubleLiteral(c.text)), c.doubleBits);
    }
    EXPECT_EQ(ScanCHex(" -5", 32), 0xFFFFFFFBu);
    EXPECT_EQ(ScanCDecimal64("-9223372036854775809"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ScanCDecimal64(" +42x"), 42);
}

TEST(AsmLiterals, FormatRoundTripsThroughParse)
{
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {-0.0f, "0x80000000"},
        {std::numeric_limits<float>::infinity(), "0x7f800000"},
        {1.0f, "1"},
        {3.14159265f, "3.14159"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-005"},
        {2.5f, "2.5"},
        {100.0f, "100"},
    };
    for (const auto& c : floats) {
        EXPECT_STREQ(FormatFloatLiteral(c.value), c.text);
    }
    EXPECT_EQ(FloatBits(ParseFloatLiteral(FormatFloatLiteral(-0.0f))), 0x80000000u);
    EXPECT_STREQ(FormatDoubleLiteral(1.0), "1");
    EXPECT_STREQ(FormatDoubleLiteral(-0.0), "0x8000000000000000");
    EXPECT_EQ(DoubleBits(ParseDoubleLiteral(FormatDoubleLiteral(std::nan("")))),
              DoubleBits(std::nan("")));
    EXPECT_STREQ(FormatIntLiteral(-7), "-7");
}

TEST(AsmLiterals, TheHostLocaleChangesNothing)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(ParseFloatLiteral("1.5"), 1.5f);
    EXPECT_STREQ(FormatFloatLiteral(2.5f), "2.5");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
