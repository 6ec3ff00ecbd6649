#pragma once
// The code generators of the translator. Each works on the top of the operand stack,
// appends assembler text to the code text and leaves its result on the stack; each
// operation first writes its comment line and lets constant operands fold, in which
// case it writes " -> optimized out" and no code.
//
// Generated text names general registers by their 32-bit names and is the same for
// both targets, except where a built-in writes its "x86_64;" and "x86_32;" variants.
#include "codegen/dsp/CDspOperandStack.h"
#include "codegen/dsp/CDspVariableTable.h"
#include "codegen/dsp/DspCodeText.h"
#include "codegen/dsp/DspFixedNames.h"
#include "codegen/dsp/DspFold.h"
#include "codegen/dsp/DspLaneSelection.h"
#include "codegen/dsp/DspOperand.h"

#include <string>
#include <string_view>

class CDspCodeGen {
public:
    CDspCodeGen() = default;
    CDspCodeGen(const CDspCodeGen&) = delete;
    CDspCodeGen& operator=(const CDspCodeGen&) = delete;

    // Code text, variables and operands emptied; no assignment target. The target's name
    // is read where the text being translated holds it.
    void Reset();

    const DspCodeText& Code() const { return m_code; }
    CDspVariableTable& Vars() { return m_vars; }
    CDspOperandStack& Ops() { return m_ops; }
    const CDspVariableTable& VarsView() const { return m_vars; }
    const CDspOperandStack& OpsView() const { return m_ops; }

    // --- The assignment being translated -------------------------------------------------
    // `type` is the target's type where the caller knows it, else -1.
    void SetTarget(std::string_view name, int type = -1);
    DspLaneSelection& TargetLanes() { return m_target; }
    // Only its first character tells the operation ("=", "+=", "*=" ...).
    void SetAssignOperator(std::string_view text) { m_assignCode = text.empty() ? '\0' : text[0]; }
    // The statement's code is complete: the next expression has no target.
    void EndStatement();

    // --- Shared pieces ---------------------------------------------------------------------
    void Append(std::string_view text) { m_code += text; }
    // The pieces (texts, characters, ints, lanes) one after another.
    template <class... Pieces> [[gnu::always_inline]] void Emit(const Pieces&... pieces)
    {
        m_code.Write(pieces...);
    }
    // In line: nearly every instruction line names two operands at lane 0, one line.
    [[gnu::always_inline]] void EmitTwoOperand(std::string_view mnemonic, const DspOperand& dst,
                                               const DspOperand& src)
    {
        if (dst.type == dtDouble && src.type == dtDouble)
            AppendTwoOperand(m_code, mnemonic, dst, src);
        else
            m_code.Write(mnemonic, ' ', dst, ',', src, ";\r\n");
    }
    void EmitTwoOperand(std::string_view mnemonic, const DspOperand& dst,
                        const DspOperand& src, std::string_view extra, int dstOffset = 0,
                        int srcOffset = 0)
    {
        AppendTwoOperand(m_code, mnemonic, dst, src, extra, dstOffset, srcOffset);
    }
    // The constant variable of that value text and type, as an operand.
    DspOperand Constant(std::string_view valueText, int type);
    // Its name alone, valid until the next variable is made: for the piece of a line.
    std::string_view ConstantName(std::string_view valueText, int type)
    {
        return m_vars.GetConstantVariable(valueText, type);
    }
    // A constant or temporary named by a fixed text; valid for the whole translation.
    std::string_view FixedName(DspFixed which) { return m_fixed.Get(which, m_vars); }
    // The "tmp" temporary of that type, valid until the next variable is made.
    std::string_view TemporaryName(int type)
    {
        const DspFixed which = DspFixedNames::TemporaryOf(type);
        if (which == DspFixed::Count)
            return m_vars.GetNamedTemporary("tmp", type);
        return FixedName(which);
    }
    // In line where nothing is to be done: no constant, and one type that is not bool.
    void UnifyOperandTypes(int a, int b, bool bitwise)
    {
        const DspOperand& first = m_ops.Read(a);
        const DspOperand& second = m_ops.Read(b);
        if (first.kind != SI_CONST && second.kind != SI_CONST && first.type == second.type &&
            first.type != dtBool)
            return;
        UnifyDifferentTypes(a, b, bitwise);
    }
    // In line up to the conversion: nearly every operand has the type it is cast to.
    void EmitCast(int index, int type, bool bitwise)
    {
        const DspOperand& u = m_ops.Read(index);
        if (u.kind == SI_CONST)
            return;
        // Under the bitwise flag bool and int stand for float: only double converts.
        const int from = bitwise && (u.type == dtBool || u.type == dtInt) ? dtFloat : u.type;
        const int to = bitwise && type == dtInt ? dtFloat : type;
        if (from == to)
            m_ops.SetType(index, type);
        else
            EmitCastBetween(index, from, to, type, bitwise);
    }
    // `name` if no variable is named so, else name + "_1" ...
    std::string LabelName(std::string_view name) const;

    // --- Operators ---------------------------------------------------------------------------
    void EmitBinaryOperator(int code);
    void EmitComparison(int predicate);
    void EmitUnaryOperator(int code);
    void EmitMinMax(DspFunction function);
    void EmitFloorCeil(bool ceil);
    void EmitLogarithm(const char* loader, DspFunction function);
    void TranslateConditional();
    void CallFunction(DspFunction function);

    // --- Statements and element access ---------------------------------------------------
    // Assigns the top operand to element `element` of the target.
    void EmitAssignment(int element);
    void AssignArrayElement();
    // The index on top becomes a constant or an int register within the array's range.
    void AddArrayIndexLimiting(int index, std::string_view arrayName);
    // Index on top, array operand below it; the element read replaces both.
    void ReadArrayElement(const DspLaneSelection& read);
    // `type` is the variable's type where the caller knows it, else -1.
    void ReadScalarOperand(std::string_view name, int type, const DspLaneSelection& read,
                           bool compatibility);
    // The loop count on top becomes eax (lane 0, at most 32768) and leaves the stack.
    void EmitLoopCountFromTop();

private:
    // In line up to the test: nearly every operation has an operand that is no constant.
    bool TopTwoAreConstants() const
    {
        return m_ops.Depth() >= 2 && m_ops.Read(0).kind == SI_CONST &&
               m_ops.Read(1).kind == SI_CONST;
    }
    bool FoldSimpleOperation(int code) { return TopTwoAreConstants() && FoldBinary(code); }
    bool FoldBinary(int code);
    bool FoldComparison(int predicate) { return TopTwoAreConstants() && FoldCompare(predicate); }
    bool FoldCompare(int predicate);
    bool FoldUnaryOperation(int code);
    bool FoldTwoOperandFunction(DspFunction function)
    {
        return TopTwoAreConstants() && FoldMinMax(function);
    }
    bool FoldMinMax(DspFunction function);
    bool FoldSingleOperandFunction(DspFunction function);
    bool FoldConditional();
    void MarkFolded() { m_code += " -> optimized out"; }
    // An allocation had to spill the operand at `index`, which the code needs in a register.
    void RequireRegister(int index) const;

    void EmitShift(int code);
    void EmitIntMultiplyDivide(int code);
    void EmitModulo();
    void EmitPower();
    void EmitIntPower(const std::string& base, const std::string& exponent,
                      const std::string& result);
    // The left and right texts of the lane-by-lane int sequences, with `result` the
    // temporary that receives the value.
    void IntOperandTexts(const std::string& result, std::string& left, std::string& right);
    void EmitIntDivideLanes(bool remainder, const std::string& left, const std::string& right,
                            const std::string& result);
    bool ReadConstantIndexElement(const DspLaneSelection& read);
    // A read with a lane selection or a broadcast lane, which takes a register.
    [[gnu::noinline]] void ReadSelectedLanes(std::string_view name, int type,
                                             const DspLaneSelection& read);
    void ReadDoubleLanes(const DspOperand& p, std::string_view name, int first,
                         const DspLaneSelection& read);
    // PI, E, SQRT2 and their D forms; false for any other name.
    [[gnu::noinline]] bool PushNamedConstant(std::string_view name);
    void UnifyDifferentTypes(int a, int b, bool bitwise);
    void EmitCastBetween(int index, int from, int to, int type, bool bitwise);
    void EmitCastConversion(int index, int from, int to, int type, bool bitwise);

    // Built-ins.
    void LoadIntoRegister();
    void AbsFunction();
    void SignFunction();
    void SqrtFunction();
    void ExpFunction();
    void PeriodicFunction(bool cosine);
    void Tan1Function();
    void CastFunction(DspFunction function, int type, const char* comment);
    void RndIntFunction();

    DspCodeText m_code;
    CDspVariableTable m_vars;
    DspFixedNames m_fixed;
    // The array whose index was limited last: its last element, that number's float
    // constant and the array's type.
    struct IndexLimit {
        bool known = false;
        DspName array;
        int last = -1;
        DspName lastName;
        int type = dtFloat;
    };
    IndexLimit m_limit;
    // The type of the array, as GetVariableType gives it.
    int ArrayType(std::string_view array) const
    {
        return m_limit.known && m_limit.array == array ? m_limit.type
                                                       : m_vars.GetVariableType(array);
    }
    CDspOperandStack m_ops{m_code, m_vars};
    std::string_view m_targetName; // in the text being translated
    int m_targetType = -1;         // where SetTarget was given it
    int TargetType() const
    {
        return m_targetType >= 0 ? m_targetType : m_vars.GetVariableType(m_targetName);
    }
    DspLaneSelection m_target;
    char m_assignCode = '=';
    // A compound assignment ("+=" ...) applies its operator to the target first.
    bool CompoundAssignment() const { return m_assignCode != '\0' && m_assignCode != '='; }
};
