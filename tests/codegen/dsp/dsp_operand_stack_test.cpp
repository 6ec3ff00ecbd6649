// The operand stack's one-step replacement of its top two operands leaves the stack and
// the register map exactly as popping the second and replacing the top does.
#include "codegen/dsp/CDspOperandStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Kinds {
    int below; // 0: a variable, else a register operand of this type + 1
    int top;
    int result;
};

// The operands as a text, then the registers the next eight allocations get.
std::string StackAndFreeRegisters(CDspOperandStack& ops)
{
    std::string text;
    for (const DspOperand& op : ops.Operands())
        text += GetName(op) + "/" + std::to_string(op.type) + " ";
    text += "|";
    for (int i = 0; i < 8; ++i) {
        try {
            text += " " + std::to_string(ops.Allocate(dtFloat).reg[0]);
        } catch (const DspTranslateError&) {
            text += " none";
        }
    }
    return text;
}

DspOperand Make(CDspOperandStack& ops, int kind, const char* name)
{
    return kind == 0 ? DspOperand::Var(dtFloat, name) : ops.Allocate(kind - 1);
}

TEST(DspOperandStack, ReplacingTheTopTwoMatchesPopAndReplace)
{
    const Kinds table[] = {
        {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1},
        {1, 2, 2}, {2, 2, 0}, {1, 1, 0}, {0, 0, 4},
    };
    for (const Kinds& kinds : table) {
        std::string results[2];
        for (int way = 0; way < 2; ++way) {
            DspCodeText code;
            CDspVariableTable vars;
            CDspOperandStack ops(code, vars);
            ops.Push(ops.Allocate(dtFloat)); // an operand below the two stays as it is
            ops.Push(Make(ops, kinds.below, "below"));
            ops.Push(Make(ops, kinds.top, "top"));
            const DspOperand result = Make(ops, kinds.result, "result");
            if (way == 0) {
                ops.Pop(1);
                ops.Replace(0, result);
            } else {
                ops.ReplaceTopTwo(result);
            }
            results[way] = StackAndFreeRegisters(ops);
        }
        EXPECT_EQ(results[1], results[0])
            << kinds.below << " " << kinds.top << " " << kinds.result;
    }
}

TEST(DspOperandStack, ReplacingTheTopTwoNeedsTwo)
{
    DspCodeText code;
    CDspVariableTable vars;
    CDspOperandStack ops(code, vars);
    ops.Push(DspOperand::Var(dtFloat, "a"));
    EXPECT_THROW(ops.ReplaceTopTwo(DspOperand::Var(dtFloat, "b")), DspTranslateError);
    EXPECT_EQ(ops.Depth(), 1);
}

} // namespace
