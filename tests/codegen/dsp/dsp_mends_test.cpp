// Where the translator does better than a literal reading would: made names never
// collide with declared ones, constants keep their value through their text, register
// exhaustion and too deep nesting are reported failures, constant indexes stay inside
// the array, and lane selections leave nothing behind.
#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/dsp/CDspOperandStack.h"
#include "codegen/dsp/DspConstantText.h"
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Runs small texts through the translator and looks for telling pieces of the code that comes out.
// Translated is the common path: it expects the translation to succeed and its output to assemble,
// then returns the text for Contains to search. Texts that must fail go straight to
// TranslateDspCode, and the constant texts and the operand stack are also tested directly, without
// a program around them.
std::string Translated(const std::string& code)
{
    const DspTranslation t = TranslateDspCode(code.c_str());
    EXPECT_TRUE(t.ok) << code << " at " << t.errorPosition << " " << t.message.GetString();
    EXPECT_FALSE(AssembleCode(t.text, 2)->IsFailed()) << t.text.GetString();
    return t.text.GetString();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(DspMends, MadeNamesThatADeclarationTookAreRenamed)
{
    const std::string constant = Translated("float _F_1, x; x = x + 1;");
    // The constant 1 would be called _F_1, which the text has declared, so it takes the suffix _1
    // and joins the float line after the declared names.
    EXPECT_TRUE(Contains(constant, "float _F_1, x, _F_1_1=1;\r\n"));
    EXPECT_TRUE(Contains(constant, "addps xmm0,_F_1_1;"));

    const std::string temporary = Translated("float _f_tmp, __f_st1, x; x = sin1(x);");
    EXPECT_TRUE(Contains(temporary, "movaps _f_tmp_1,xmm0;"));

    // The hop size "2" stands at offset 19, so the label would be the variable's name.
    const std::string label = Translated("float hop19, x;hop(2) { x = 1; }");
    // The jump and its label must take the suffix together, or the jump would name the variable.
    EXPECT_TRUE(Contains(label, "jnz hop19_1;\r\n"));
    EXPECT_TRUE(Contains(label, "hop19_1:\r\n"));
}

TEST(DspMends, EqualLaneMasksShareOneDeclaration)
{
    const std::string text = Translated("float a, b, x; x = a{0,2} + b{0,2};");
    // First and last find meet at one place, so the mask is not declared twice. Its name has a
    // digit for each lane, lane 0 first: {0,2} gives 1010.
    EXPECT_EQ(text.find("_m_1010="), text.rfind("_m_1010="));
}

struct ConstantTextCase {
    double value;
    // 0 is float, 1 double, 2 bool and 3 int.
    int type;
    const char* text;
};

TEST(DspMends, ConstantsAreWrittenWithTheDigitsTheirValueNeeds)
{
    // Six digits would not do for several of these: 0.9999995 would become 1 and 123456.79 would
    // become 123457. A double that is exactly a float takes the float's short text, so double(1.0f
    // / 3) stops at 0.33333334 while 1.0 / 3 needs sixteen digits.
    const ConstantTextCase cases[] = {
        {10, 0, "10"},
        {0.5, 0, "0.5"},
        {double(0.1f), 1, "0.1"},
        {0.1, 1, "0.1"},
        {double(0.9999995f), 0, "0.9999995"},
        {double(0.9999995f), 1, "0.9999995"},
        {double(123456.79f), 0, "123456.79"},
        {double(1e-7f), 0, "1e-007"},
        {1.0 / 3, 1, "0.3333333333333333"},
        {double(1.0f / 3), 1, "0.33333334"},
        {16777217.0, 1, "16777217"},
        {-0.0, 0, "0x80000000"},
        {-0.0, 1, "0x8000000000000000"},
        {INFINITY, 0, "0x7f800000"},
        {2.7, 3, "2"},
        {NAN, 3, "-2147483648"},
        {NAN, 2, "true"},
        {0.0, 2, "false"},
    };
    for (const ConstantTextCase& c : cases)
        EXPECT_EQ(DspConstantText(c.value, c.type), c.text) << c.value << " type " << c.type;
    EXPECT_TRUE(Contains(Translated("float x; x = 0.9999995;"), "_F_0P9999995=0.9999995"));
}

TEST(DspMends, EveryFloatAndDoubleConstantReadsBackBitForBit)
{
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        const float single = std::bit_cast<float>(uint32_t(random()));
        const double wide = std::bit_cast<double>(uint64_t(random()));
        // NaN patterns are left out; infinities, denormals and both zeros stay in, and comparing
        // bits rather than values tells -0 from 0.
        if (!std::isnan(single)) {
            const std::string text = DspConstantText(single, 0);
            EXPECT_EQ(std::bit_cast<uint32_t>(ParseFloatLiteral(text.c_str())),
                      std::bit_cast<uint32_t>(single))
                << text;
        }
        if (!std::isnan(wide)) {
            // Random patterns are practically never exact floats, which would need 29 zero bits at
            // the low end; such doubles take the float's text and read back as the decimal number
            // it shows.
            const std::string text = DspConstantText(wide, 1);
            EXPECT_EQ(std::bit_cast<uint64_t>(ParseDoubleLiteral(text.c_str())),
                      std::bit_cast<uint64_t>(wide))
                << text;
        }
    }
}

TEST(DspMends, ConstantIndexThatIsNoNumberReadsTheFirstElement)
{
    const std::string text = Translated("float buf[4], x; x = buf[0/0]; buf[0/0] = x;");
    EXPECT_TRUE(Contains(text, "// Read from 'buf[0]'\r\nmovaps xmm0,buf[0];"));
    EXPECT_TRUE(Contains(text, "// Assignment to 'buf'\r\n"));
}

TEST(DspMends, ExhaustedRegistersAreAnErrorAndSpilledDoublesFreeBothRegisters)
{
    DspCodeText code;
    CDspVariableTable vars;
    CDspOperandStack ops(code, vars);
    // A double takes two registers, so four of them fill all eight.
    for (int i = 0; i < 4; ++i)
        ops.Push(ops.Allocate(dtDouble));
    // The deepest double goes to memory: the float gets its first register, and its
    // second register is free for the next value.
    EXPECT_EQ(ops.Allocate(dtFloat).reg[0], 0);
    // A register holds two double lanes, so the second half of the spilled value starts at element
    // 2.
    EXPECT_EQ(code.View(), "movaps __d_st1,xmm0;\r\nmovaps __d_st1[2],xmm1;\r\n");
    EXPECT_EQ(ops.Allocate(dtFloat).reg[0], 1);

    ops.Reset();
    for (int i = 0; i < 8; ++i)
        ops.Allocate(dtFloat); // held by no operand, so none can be spilled
    // The eight registers are taken but no pushed operand owns them, so the ninth request finds
    // nothing to move to memory and must throw.
    EXPECT_THROW(ops.Allocate(dtFloat), DspTranslateError);
}

TEST(DspMends, TooDeepNestingIsRefusedAtItsStatement)
{
    const auto nested = [](int depth) {
        return "float x; x = " + std::string(size_t(depth), '(') + "x" +
               std::string(size_t(depth), ')') + ";";
    };
    EXPECT_TRUE(TranslateDspCode(nested(250).c_str()).ok);
    const DspTranslation deep = TranslateDspCode(nested(20000).c_str());
    EXPECT_FALSE(deep.ok);
    // The stop is the start of the statement, right after the nine characters of "float x; ", not
    // the bracket where the limit was reached.
    EXPECT_EQ(deep.errorPosition, 9);
    std::string loops = "float x;";
    for (int i = 0; i < 300; ++i)
        loops += "loop(2) {";
    loops += std::string(300, '}');
    // Nested blocks fail as one item: the stop is the outermost loop at offset 8, however deep the
    // refused one lies.
    EXPECT_EQ(TranslateDspCode(loops.c_str()).errorPosition, 8);
}

TEST(DspMends, ScalarNamedStageKeepsItsAssignmentInTheCurrentStage)
{
    // The word stage also opens a block, but here it is a declared float and (0) picks the lane to
    // broadcast, so no change of stage may be written.
    const std::string text = Translated("float stage, x; stage(0) = x;");
    EXPECT_FALSE(Contains(text, "stage0;"));
    EXPECT_TRUE(Contains(text, "// Broadcast assignment to float/int 'stage'"));
}

TEST(DspMends, LaneSelectionOfAStatementDoesNotReachTheNextLoopCount)
{
    const std::string text = Translated("float x, a, n; x(2) = pow(a, 2); loop(pow(n, 2)) { x = 1; }");
    const size_t statementEnd = text.find("// Broadcast assignment to float/int 'x'");
    const size_t loop = text.find("// Loop (using term)");
    // Both places must be found before the text is cut there, because substr throws when its start
    // is npos.
    ASSERT_NE(statementEnd, std::string::npos);
    ASSERT_NE(loop, std::string::npos);
    // Channels count from 1, so x(2) needs only channel 3 of its pow.
    EXPECT_FALSE(Contains(text.substr(0, statementEnd), "// SSE Channel 1"));
    const std::string count = text.substr(statementEnd, loop - statementEnd);
    // The loop count has no selection and computes its four lanes. With lane 2 still selected from
    // the statement before, channels 1 and 4 would be missing here.
    EXPECT_TRUE(Contains(count, "// SSE Channel 1"));
    EXPECT_TRUE(Contains(count, "// SSE Channel 4"));
}

} // namespace
