// The shared pieces of code generation, the folds, the binary operators, shifts,
// comparisons and assignments.
#include "codegen/dsp/CDspCodeGen.h"

#include "platform/win/Crt.h"

#include <array>
#include <cstdint>

namespace {

using namespace std::string_view_literals;

// The packed instruction of one operator for each operand type.
struct Mnemonics {
    int code;
    std::string_view forFloat;
    std::string_view forDouble;
    std::string_view forInt; // empty: lane by lane on general registers
};

// '~' is the code of exclusive or. Multiply and divide have no integer instruction here, which
// sends them to EmitIntMultiplyDivide.
constexpr Mnemonics kBinaryMnemonics[] = {
    {'+', "addps", "addpd", "paddd"}, {'-', "subps", "subpd", "psubd"},
    {'*', "mulps", "mulpd", {}},      {'/', "divps", "divpd", {}},
    {'&', "andps", "andpd", "pand"},  {'|', "orps", "orpd", "por"},
    {'~', "xorps", "xorpd", "pxor"},
};

// The row of each operator character, -1 for none, made from the table while compiling.
constexpr auto kRowOfCode = [] {
    // Indexed by the character itself. An operator outside 0 to 127 would not compile, as an index
    // out of range is no constant expression.
    std::array<int8_t, 128> rows{};
    rows.fill(-1);
    for (size_t i = 0; i < std::size(kBinaryMnemonics); ++i)
        rows[size_t(kBinaryMnemonics[i].code)] = int8_t(i);
    return rows;
}();

const Mnemonics* BinaryMnemonics(int code)
{
    // The range is tested before the code serves as an index. '^', '%' and the shift codes have no
    // row and give null.
    if (code < 0 || code >= int(kRowOfCode.size()) || kRowOfCode[size_t(code)] < 0)
        return nullptr;
    return &kBinaryMnemonics[size_t(kRowOfCode[size_t(code)])];
}

// "[element]" after the target's name in the comments, for an element other than 0.
struct ElementSuffix {
    int element;
};

constexpr size_t PieceRoom(ElementSuffix)
{
    // Two brackets plus the room of an int. The global overload is named outright because this
    // function hides it.
    return 2 + ::PieceRoom(0);
}

char* PutPiece(char* out, ElementSuffix suffix)
{
    // Element 3 gives "[3]", while element 0 adds nothing to the bare name.
    if (suffix.element == 0)
        return out;
    *out++ = '[';
    out = ::PutPiece(out, suffix.element);
    *out++ = ']';
    return out;
}

// Orders the types for UnifyDifferentTypes, which casts the operand of lower rank to the type of
// the other. Booleans fall under the default and rank lowest.
int Rank(int type)
{
    switch (type) {
    case dtDouble:
        return 3;
    case dtFloat:
        return 2;
    case dtInt:
        return 1;
    default:
        return 0;
    }
}

// The predicate that gives the same answer with the operands swapped.
int MirroredPredicate(int predicate)
{
    // Less (1) pairs with greater (6), and less or equal (2) with greater or equal (5): 2 < 3 is
    // asked as 3 > 2. Equal (0) and not equal (4) are symmetric and pass through.
    switch (predicate) {
    case 1:
        return 6;
    case 2:
        return 5;
    case 5:
        return 2;
    case 6:
        return 1;
    default:
        return predicate;
    }
}

} // namespace

void CDspCodeGen::Reset()
{
    m_code.clear();
    m_vars.Clear();
    m_fixed.Clear();
    m_limit = IndexLimit();
    m_ops.Reset();
    m_targetName = {};
    // Goes with the empty target name, so that no type is left over from an earlier text.
    m_targetType = -1;
    m_target.Clear();
    m_assignCode = '=';
}

void CDspCodeGen::SetTarget(std::string_view name, int type)
{
    m_targetName = name;
    m_targetType = type;
    // Drops the lanes chosen for the previous target, so lanes of the new one have to be added
    // after this call. The assignment operator is not touched here.
    m_target.Clear();
}

void CDspCodeGen::EndStatement()
{
    m_ops.Reset();
    // Lane-by-lane code outside an assignment (a loop count) computes every lane.
    m_target.Clear();
}

DspOperand CDspCodeGen::Constant(std::string_view valueText, int type)
{
    // The operand is a variable holding the value, not an SI_CONST, so the folds below do not take
    // it for a constant.
    return DspOperand::Var(type, m_vars.GetConstantVariable(valueText, type));
}

void CDspCodeGen::RequireRegister(int index) const
{
    // Index 0 is the top of the operand stack. Throwing here keeps code that needs a register from
    // being written with a memory operand.
    if (m_ops.Read(index).kind != SI_XMM)
        throw DspTranslateError("no free xmm register for the expression");
}

std::string CDspCodeGen::LabelName(std::string_view name) const
{
    if (!m_vars.HasName(name)) // nearly every label: no suffix to try
        return std::string(name);
    // The name is already taken, so the label gets a unique variant of it.
    return m_vars.UniqueName(std::string(name));
}

// --- Folds -------------------------------------------------------------------------------

bool CDspCodeGen::FoldBinary(int code)
{
    // Does not test the kinds: the caller must know that both operands are constants. The right
    // operand is on top, so the left one is at index 1; it is copied because its type is needed
    // after the stack has changed.
    const DspOperand left = m_ops.Read(1);
    const double value = dsp_fold::Binary(code, left.value, m_ops.Read(0).value);
    MarkFolded();
    // After the pop the left operand is the top, and the result takes its place: for 6 - 2 the
    // entries 6 and 2 become the single entry 4.
    m_ops.Pop(0);
    m_ops.Replace(0, DspOperand::Const(left.type, value));
    return true;
}

bool CDspCodeGen::FoldCompare(int predicate)
{
    // Expects two constants, like FoldBinary. The answer keeps the type of the left operand
    // instead of becoming a dtBool.
    const DspOperand left = m_ops.Read(1);
    const double value = dsp_fold::Compare(predicate, left.value, m_ops.Read(0).value);
    MarkFolded();
    m_ops.Pop(0);
    m_ops.Replace(0, DspOperand::Const(left.type, value));
    return true;
}

bool CDspCodeGen::FoldUnaryOperation(int code)
{
    const DspOperand& top = m_ops.Read(0);
    // False leaves the stack as it was, so the caller can go on to emit code for the operand.
    if (top.kind != SI_CONST)
        return false;
    MarkFolded();
    // Built in full before the replacement, because `top` refers to the very entry that is
    // overwritten.
    const DspOperand folded = DspOperand::Const(top.type, dsp_fold::Unary(code, top.value));
    m_ops.Replace(0, folded);
    return true;
}

bool CDspCodeGen::FoldMinMax(DspFunction function)
{
    // Expects two constants and replaces them by one, with the type of the left operand.
    const DspOperand left = m_ops.Read(1);
    const double value = dsp_fold::MinMax(function, left.value, m_ops.Read(0).value);
    MarkFolded();
    m_ops.Pop(0);
    m_ops.Replace(0, DspOperand::Const(left.type, value));
    return true;
}

bool CDspCodeGen::FoldSingleOperandFunction(DspFunction function)
{
    const DspOperand& top = m_ops.Read(0);
    if (top.kind != SI_CONST)
        return false;
    MarkFolded();
    // As in the unary fold, the new constant is complete before the entry `top` refers to is
    // overwritten.
    const DspOperand folded = DspOperand::Const(top.type, dsp_fold::Function(function, top.value));
    m_ops.Replace(0, folded);
    return true;
}

bool CDspCodeGen::FoldConditional()
{
    // The condition was pushed first, then the two values, so all three entries must exist before
    // index 2 is read.
    if (m_ops.Depth() < 3)
        return false;
    const DspOperand& elseValue = m_ops.Read(0);
    const DspOperand& thenValue = m_ops.Read(1);
    const DspOperand& condition = m_ops.Read(2);
    // A constant condition alone is not enough; both values have to be constants too.
    if (elseValue.kind != SI_CONST || thenValue.kind != SI_CONST || condition.kind != SI_CONST)
        return false;
    MarkFolded();
    // Computed before the pops, while the three references still point at their entries. The
    // result takes the type of the condition.
    const DspOperand folded = DspOperand::Const(
        condition.type, dsp_fold::Conditional(condition.value, thenValue.value, elseValue.value));
    m_ops.Pop(0);
    m_ops.Pop(0);
    m_ops.Replace(0, folded);
    return true;
}

// --- Typing ------------------------------------------------------------------------------

void CDspCodeGen::UnifyDifferentTypes(int a, int b, bool bitwise)
{
    // Looked at, not copied: nothing below reads them after the stack has changed.
    const DspOperand& first = m_ops.Read(a);
    const DspOperand& second = m_ops.Read(b);
    // A constant adapts to the other operand: it is materialised in that operand's type, which
    // saves a cast at run time.
    if (first.kind == SI_CONST) {
        // Two constants stay as they are; neither type is forced on the other.
        if (second.kind == SI_CONST)
            return;
        // A boolean is made a float first, so that the constant does not become a boolean: a mask
        // plus 1 is added as two floats.
        if (second.type == dtBool)
            EmitCast(b, dtFloat, bitwise);
        // The type is read from the stack again because the cast above may have changed it.
        m_ops.Materialize(a, m_ops.Read(b).type);
    } else if (second.kind == SI_CONST) {
        if (first.type == dtBool)
            EmitCast(a, dtFloat, bitwise);
        m_ops.Materialize(b, m_ops.Read(a).type);
    } else if (first.type == second.type) {
        // Two booleans both become floats; any other pair of equal types needs nothing.
        if (first.type == dtBool) {
            EmitCast(a, dtFloat, bitwise);
            EmitCast(b, dtFloat, bitwise);
        }
    } else if (Rank(first.type) < Rank(second.type)) {
        // With an int at `a` and a double at `b`, ranks 1 and 3, the int is cast to double and `b`
        // is left alone.
        EmitCast(a, second.type, bitwise);
    } else {
        EmitCast(b, first.type, bitwise);
    }
}

// --- Binary operators --------------------------------------------------------------------

void CDspCodeGen::EmitBinaryOperator(int code)
{
    // The three shifts come as single characters, '<', '>' and '}', and are spelled out in the
    // comment written to the code; other operators are their own character.
    switch (code) {
    case '<':
        Append("\r\n// '<<' Operator");
        break;
    case '>':
        Append("\r\n// '>>' Operator");
        break;
    case '}':
        Append("\r\n// '>>>' Operator");
        break;
    default:
        Emit("\r\n// '", char(code), "' Operator");
        break;
    }
    // A folded operation leaves only the comment line above in the code, with the result on the
    // operand stack.
    if (FoldSimpleOperation(code))
        return;
    Append("\r\n");
    // These operators have no row in the mnemonic table and are left to their own methods before
    // the operand types are unified.
    switch (code) {
    case '^':
        EmitPower();
        return;
    case '%':
        EmitModulo();
        return;
    case '<':
    case '>':
    case '}':
        EmitShift(code);
        return;
    default:
        break;
    }
    // From here on both operands have one type, so the type of the left one alone can pick the
    // instruction.
    UnifyOperandTypes(0, 1, code == '&' || code == '|');
    const Mnemonics* row = BinaryMnemonics(code);
    if (!row)
        throw DspTranslateError("Unsupported Simple Operation type");
    // Looked at, not copied: neither is read after the stack has changed.
    const DspOperand& left = m_ops.Read(1);
    std::string_view mnemonic;
    switch (left.type) {
    case dtFloat:
        mnemonic = row->forFloat;
        break;
    case dtDouble:
        mnemonic = row->forDouble;
        break;
    case dtInt:
        mnemonic = row->forInt;
        // An empty integer mnemonic means multiply or divide, which is computed lane by lane and
        // leaves its own result on the stack.
        if (mnemonic.empty()) {
            EmitIntMultiplyDivide(code);
            return;
        }
        break;
    default:
        throw DspTranslateError("Unsupported Value Type");
    }
    const DspOperand& right = m_ops.Read(0);
    // The left operand is already in a register, so the result forms there and only the right one
    // is popped.
    if (left.kind == SI_XMM) {
        EmitTwoOperand(mnemonic, left, right);
        m_ops.Pop(0);
    } else if (code != '-' && code != '/' && right.kind == SI_XMM) {
        // The operands may trade places because subtraction and division are excluded: 5 - 3 is
        // not 3 - 5. The result is in the right operand's register, so the entry below it is the
        // one removed.
        EmitTwoOperand(mnemonic, right, left);
        m_ops.Pop(1);
    } else {
        // Reached when neither operand is in a register, or when only the right one is and the
        // order matters. The left one is copied so that its variable keeps its value.
        const DspOperand n = m_ops.Allocate(left.type);
        // Read from the stack again, since the allocation may have spilled an operand to memory.
        EmitTwoOperand("movaps", n, m_ops.Read(1));
        EmitTwoOperand(mnemonic, n, m_ops.Read(0));
        m_ops.ReplaceTopTwo(n);
    }
}

void CDspCodeGen::EmitShift(int code)
{
    EmitCast(0, dtInt, false);
    EmitCast(1, dtInt, false);
    Append("\r\n");
    const DspOperand count = m_ops.Read(0);
    if (count.kind == SI_CONST) {
        // The count becomes the instruction's immediate byte, so only its low eight bits are kept:
        // 257 is written as 1.
        const int n = crt::FloatToInt(count.value) & 0xff;
        // '<' shifts left, '>' shifts right filling with zeros, and '}' shifts right repeating the
        // sign bit.
        const char* mnemonic = code == '<' ? "pslld" : code == '>' ? "psrld" : "psrad";
        const DspOperand value = m_ops.Read(1);
        if (value.kind == SI_XMM) {
            Append(crt::Format("%s %s,%d;\r\n", mnemonic, GetName(value).c_str(), n));
            m_ops.Pop(0);
        } else {
            // The value is in memory and a packed shift overwrites its operand, so a register copy
            // is shifted and the variable is left unchanged.
            const DspOperand r = m_ops.Allocate(dtInt);
            Append("movaps " + GetName(r) + "," + GetName(m_ops.Read(1)) + ";\r\n");
            Append(crt::Format("%s %s,%d;\r\n", mnemonic, GetName(r).c_str(), n));
            m_ops.ReplaceTopTwo(r);
        }
        return;
    }
    // A packed shift applies one count to all lanes. A count known only at run time may differ per
    // lane, so each lane is shifted by itself.
    const char* mnemonic = code == '<' ? "shl" : code == '>' ? "shr" : "sar";
    // The value may still be a constant; this gives it a variable or register to copy from.
    m_ops.Materialize(1, dtInt);
    // The result lives in memory, where the lanes can be shifted one at a time.
    const DspOperand result = DspOperand::Var(dtInt, m_ops.GetStackTemporary(dtInt));
    if (m_ops.Read(1).kind == SI_VAR) {
        // movaps cannot copy from memory to memory, so the value passes through a register that is
        // given back at once.
        const DspOperand a = m_ops.Allocate(dtInt);
        EmitTwoOperand("movaps", a, m_ops.Read(1));
        EmitTwoOperand("movaps", result, a);
        m_ops.Release(a);
    } else {
        EmitTwoOperand("movaps", result, m_ops.Read(1));
    }
    std::string counts;
    const DspOperand right = m_ops.Read(0);
    // Lanes of an xmm register cannot be loaded into cl, so a count held in one is first stored in
    // the integer temporary.
    if (right.kind == SI_XMM) {
        counts = FixedName(DspFixed::IntTemporary);
        EmitTwoOperand("movaps", DspOperand::Var(dtInt, counts), right);
    } else {
        counts = right.name;
    }
    // cl carries the count, so ecx is saved around the lanes for code that may be using it.
    Append("push ecx;\r\n");
    // 15 is binary 1111: all four lanes are shifted.
    m_code.WriteLaneLines(15, "mov cl,", DspLaneOf{counts}, "; ", std::string_view(mnemonic), ' ',
                          DspLaneOf{result.name}, ",cl;\r\n");
    Append("pop ecx;\r\n");
    m_ops.ReplaceTopTwo(result);
}

// --- Comparisons -------------------------------------------------------------------------

void CDspCodeGen::EmitComparison(int predicate)
{
    Append("\r\n// Comparison");
    if (FoldComparison(predicate))
        return;
    UnifyOperandTypes(0, 1, false);
    Append("\r\n");
    // Looked at, not copied: an allocation below may spill one of them, which keeps its
    // type, and the code after it reads the stack again.
    const DspOperand& left = m_ops.Read(1);
    const DspOperand& right = m_ops.Read(0);
    // The predicate's text (every predicate is one digit).
    char predicateText[16];
    const std::string_view p(predicateText,
                             size_t(PutPiece(predicateText, predicate) - predicateText));
    if (left.type == dtFloat || left.type == dtDouble) {
        const std::string_view cmp = left.type == dtFloat ? "cmpps"sv : "cmppd"sv;
        // The comparison overwrites its first operand with the mask, so the left register becomes
        // the result.
        if (left.kind == SI_XMM) {
            EmitTwoOperand(cmp, left, right, p);
            m_ops.Pop(0);
        } else if (right.kind == SI_XMM) {
            char mirroredText[16];
            const std::string_view mirrored(
                mirroredText,
                size_t(PutPiece(mirroredText, MirroredPredicate(predicate)) - mirroredText));
            // The right operand comes first here, hence the mirrored predicate: a < b with only b
            // in a register is written as b compared with a, predicate 6.
            EmitTwoOperand(cmp, right, left, mirrored);
            m_ops.Pop(1);
        } else {
            const DspOperand n = m_ops.Allocate(left.type);
            EmitTwoOperand(left.type == dtFloat ? "movaps"sv : "movapd"sv, n, m_ops.Read(1));
            EmitTwoOperand(cmp, n, m_ops.Read(0), p);
            m_ops.ReplaceTopTwo(n);
        }
        return;
    }
    if (left.type != dtInt)
        throw DspTranslateError("Unsupported Value Type");
    const char* move = nullptr;
    // The numbers are those of the SSE compare instructions. 3 and 7 ask whether values are
    // unordered or ordered, which has no integer counterpart, so they throw.
    switch (predicate) {
    case 0:
        move = "cmove";
        break;
    case 1:
        move = "cmovl";
        break;
    case 2:
        move = "cmovle";
        break;
    case 4:
        move = "cmovne";
        break;
    case 5:
        move = "cmovge";
        break;
    case 6:
        move = "cmovg";
        break;
    default:
        throw DspTranslateError("Unsupported Comparison type");
    }
    const DspOperand result = DspOperand::Var(dtInt, m_ops.GetStackTemporary(dtInt));
    std::string leftText;
    std::string rightText;
    // May use the result variable as storage for an operand. That works because each lane below
    // reads both operands before it writes its result.
    IntOperandTexts(std::string(result.name), leftText, rightText);
    // edx holds the mask for true; ecx starts each lane at 0 and takes edx only when the condition
    // holds. For 3 < 5, cmovl moves 0xffffffff into ecx, and that is stored.
    Append("\r\npush eax;\r\npush ecx;\r\npush edx;\r\nmov edx,0xffffffff;\r\n");
    // Only the lanes the current target needs are computed; without an assignment in progress that
    // is every lane.
    m_code.WriteLaneLines(m_target.ComputedLanes(), "\r\n\t// SSE Channel ", LaneDigit{1},
                          "\r\n\tmov eax,", DspLaneOf{leftText}, ";\r\n\tmov ecx,0;\r\n\tcmp eax,",
                          DspLaneOf{rightText}, ";\r\n\t", std::string_view(move),
                          " ecx,edx; \r\n\tmov ", DspLaneOf{result.name}, ",ecx;\r\n");
    // Restored in the reverse order of the pushes, or the registers would swap values.
    Append("\r\npop edx;\r\npop ecx;\r\npop eax;\r\n");
    m_ops.ReplaceTopTwo(result);
}

// Gives both operands names in memory, since the general registers cannot read a lane of an xmm
// register. An operand that is already in memory keeps its own name.
void CDspCodeGen::IntOperandTexts(const std::string& result, std::string& left,
                                  std::string& right)
{
    const DspOperand l = m_ops.Read(1);
    const DspOperand r = m_ops.Read(0);
    const DspOperand resultVar = DspOperand::Var(l.type, result);
    if (l.kind == SI_XMM) {
        EmitTwoOperand("movaps", resultVar, l);
        left = result;
    } else {
        left = GetName(l);
    }
    if (r.kind == SI_XMM) {
        // The result variable is free for the right operand only if the left one did not go there.
        // With both in registers, left goes to the result and right to the type's temporary.
        right = l.kind == SI_VAR ? result : std::string(TemporaryName(l.type));
        EmitTwoOperand("movaps", DspOperand::Var(l.type, right), r);
    } else {
        right = GetName(r);
    }
}

// --- Assignment --------------------------------------------------------------------------

void CDspCodeGen::EmitAssignment(int element)
{
    const std::string_view target = m_targetName;
    const int type = TargetType();
    if (element == 0 && type != dtDouble && !CompoundAssignment() && !m_target.Restricted()) {
        // Nearly every assignment: the value goes to the whole target through a register.
        m_ops.Materialize(0, type);
        // The value may be of another type than the target; the store below copies bits and
        // converts nothing.
        EmitCast(0, type, false);
        if (m_ops.Read(0).kind == SI_XMM) {
            Emit("\r\n// Assignment to '", target, "'\r\nmovaps ", target, ',', m_ops.Read(0),
                 ";\r\n");
            return;
        }
        // The value is in memory, and movaps needs a register between two memory operands.
        Emit("\r\n// Assignment to '", target, "'\r\n");
        const DspOperand u = m_ops.Allocate(type);
        Emit("movaps ", u, ',', m_ops.Read(0), ";\r\nmovaps ", target, ',', u, ";\r\n");
        return;
    }
    // Lanes are counted over the whole array, four per element, so element 3 starts at lane 12.
    const int offset = 4 * element;
    const ElementSuffix suffix{element};
    const DspOperand targetVar = DspOperand::Var(type, target);

    if (CompoundAssignment()) {
        if (element == 0) {
            // The target goes below the value and so becomes the left operand: `x -= y` is
            // computed as x - y.
            m_ops.Insert(1, targetVar);
        } else {
            // An operand has no place for an offset, so an element other than 0 is loaded into a
            // register before it joins the stack.
            const DspOperand n = m_ops.Allocate(type);
            EmitTwoOperand("movaps", n, targetVar, {}, 0, offset);
            m_ops.Insert(1, n);
        }
        // Through unsigned char, so that the code cannot turn negative on the way to int.
        EmitBinaryOperator(static_cast<unsigned char>(m_assignCode));
    }
    // Needed after a compound operator as well: an int target with a float value is added as float
    // and has to become int again.
    m_ops.Materialize(0, type);
    EmitCast(0, type, false);

    DspOperand value = m_ops.Read(0);
    if (type == dtDouble && m_target.Restricted()) {
        Emit("\r\n// Broadcast/Selective assignment to double '", target, suffix, "'\r\n");
        // Lanes are addressed by name in memory, so a value held in a register is stored in the
        // double temporary first.
        if (value.kind == SI_XMM) {
            const DspOperand x = DspOperand::Var(dtDouble, FixedName(DspFixed::DoubleTemporary));
            EmitTwoOperand("movaps", x, value);
            value = x;
        }
        for (int i = 0; i < 4; ++i) {
            if (!m_target.Listed(i))
                continue;
            // A single source lane feeds every listed target lane; otherwise each lane takes its
            // own counterpart. With single 2 and lanes 0 and 1 listed, both receive lane 2 of the
            // value.
            const int s = m_target.single >= 0 ? m_target.single : i;
            Emit("dfld ", DspLane{value.name, s}, "; dfstp ", DspLane{target, offset + i},
                 ";\r\n");
        }
        return;
    }
    if (m_target.inForce) {
        Emit("\r\n// Broadcast/Selective assignment to float/int '", target, suffix, "'\r\n");
        if (value.kind == SI_XMM) {
            const DspOperand x = DspOperand::Var(type, TemporaryName(type));
            EmitTwoOperand("movaps", x, value);
            value = x;
        }
        // eax carries each lane and is restored afterwards. Plain moves copy the 32 bits
        // unchanged, which suits float and int alike.
        Append("push eax;\r\n");
        for (int i = 0; i < 4; ++i) {
            if (!m_target.listed[i])
                continue;
            const int s = m_target.single >= 0 ? m_target.single : i;
            Emit("mov eax,", DspLane{value.name, s}, "; mov ", DspLane{target, offset + i},
                 ",eax;\r\n");
        }
        Append("pop eax;\r\n");
        return;
    }
    const bool broadcast = m_target.single >= 0;
    Emit(broadcast ? "\r\n// Broadcast assignment to float/int '"sv : "\r\n// Assignment to '"sv,
         target, suffix, "'\r\n");
    DspOperand u = value;
    if (value.kind != SI_XMM) {
        // A register is needed for the shuffle and for the store into memory; the value is read
        // again because the allocation may have moved it.
        u = m_ops.Allocate(type);
        EmitTwoOperand("movaps", u, m_ops.Read(0));
    }
    if (broadcast) {
        const std::string reg = GetName(u);
        // 85 is binary 01 01 01 01, so the product repeats the lane number in all four selectors:
        // lane 2 gives 170, binary 10 10 10 10.
        Emit("shufps ", reg, ',', reg, ',', 85 * m_target.single, "; \r\n");
        if (offset != 0)
            Emit("movaps ", DspLane{target, offset}, ',', reg, ";\r\n");
        else
            Emit("movaps ", target, ',', reg, ";\r\n");
    } else {
        // The offset belongs to the destination here, the reverse of the load of a compound
        // assignment above.
        EmitTwoOperand("movaps", targetVar, u, {}, offset, 0);
    }
}
