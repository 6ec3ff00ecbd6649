// Casts, unary operators, the int multiply, divide and modulo, the float modulo, the
// power, min and max, the logarithms, floor and ceil, and the array index range check.
#include "codegen/dsp/CDspCodeGen.h"

#include "platform/win/Crt.h"

#include <cmath>

namespace {

using namespace std::string_view_literals;

// Every type except double gets the single precision suffix, so a caller must have excluded other
// types where that matters.
const char* Suffix(int type)
{
    return type == dtDouble ? "pd" : "ps";
}

} // namespace

// --- Casts -------------------------------------------------------------------------------

void CDspCodeGen::EmitCastBetween(int index, int from, int to, int type, bool bitwise)
{
    static constexpr std::string_view kComments[] = {
        "\r\n// -> Cast operand to float \r\n", "\r\n// -> Cast operand to double \r\n",
        "\r\n// -> Cast operand to bool \r\n", "\r\n// -> Cast operand to int \r\n"};
    // The type number is the index into the table, so the order of the texts must match the
    // numbering of the types. A number outside 0 to 3 takes the first text.
    Append(type >= 0 && type < 4 ? kComments[type] : kComments[0]);
    EmitCastConversion(index, from, to, type, bitwise);
}

// Replaces the operand at index by a converted copy in a newly allocated register, leaving the
// source unchanged. Equal types are not filtered out: float to float would reach the final mask
// branch, so callers must not ask for that.
void CDspCodeGen::EmitCastConversion(int index, int from, int to, int type, bool bitwise)
{
    if (from < 0 || from > 3 || to < 0 || to > 3)
        throw DspTranslateError("Unsupported Value Type");
    // A bool has 32 bits per lane in one register and a double 64 in two, so this pair goes
    // through float, in two casts that each replace the operand.
    if ((from == dtBool && to == dtDouble) || (from == dtDouble && to == dtBool)) {
        EmitCast(index, dtFloat, bitwise);
        EmitCast(index, to == dtDouble ? dtDouble : dtBool, bitwise);
        return;
    }
    if ((from == dtInt && to == dtFloat) || (from == dtFloat && to == dtInt)) {
        // Nearly every conversion, one line: written with nothing made for the others.
        const DspOperand n = m_ops.Allocate(type);
        Emit(from == dtInt ? "cvtdq2ps "sv : "cvttps2dq "sv, n, ',', m_ops.Read(index), ";\r\n");
        m_ops.Replace(index, n);
        return;
    }
    const DspOperand n = m_ops.Allocate(type);
    // Read after the allocation, which may have moved the operand from a register to memory.
    const DspOperand u = m_ops.Read(index);
    // Both named at lane 0 (the register, or the variable's name).
    const DspOperand& src = u;
    const DspOperand& dst = n;
    // Converts four doubles in two registers to four 32-bit lanes. Each conversion fills only the
    // low half of its target, and shufps with 68 (binary 01 00 01 00) joins lanes 0 and 1 of both:
    // d0 d1 and d2 d3 become d0 d1 d2 d3.
    const auto narrowPair = [&](std::string_view mnemonic) {
        const DspOperand n2 = m_ops.Allocate(type);
        // The second allocation may spill the operand in turn, so u can be out of date here and
        // the operand is read once more.
        const DspOperand v = m_ops.Read(index);
        Emit(mnemonic, ' ', dst, ',');
        AppendName(m_code, v, 0);
        Emit(";\r\n", mnemonic, ' ');
        AppendName(m_code, n2);
        m_code += ',';
        AppendName(m_code, v, 2);
        Emit(";\r\nshufps ", dst, ',');
        AppendName(m_code, n2);
        Append(",68;\r\n");
        m_ops.Release(n2);
    };
    // The conversion reads only the two low lanes of its source. For the upper two, movhlps first
    // brings them down inside a register; from memory the load simply starts at lane 2.
    const auto widen = [&](std::string_view mnemonic) {
        const std::string high = GetName(n, 2);
        if (u.kind == SI_XMM) {
            Emit(mnemonic, ' ', dst, ',', src, ";\r\n");
            Emit("movhlps ", high, ',', src, ";\r\n");
            Emit(mnemonic, ' ', high, ',', high, ";\r\n");
        } else {
            Emit(mnemonic, ' ', dst, ',', src, ";\r\n");
            Emit(mnemonic, ' ', high, ',', src, "[2];\r\n");
        }
    };
    // Predicate 4 is "not equal", which also holds for unordered values. That is what lets it read
    // a bool: a true lane, all ones, is a NaN as a float, compares unequal to 0 and stays all
    // ones.
    const auto toMask = [&]() {
        Emit("xorps ", dst, ',', dst, ";\r\ncmpps ", dst, ',', src, ",4;\r\n");
    };
    if (from == dtDouble && to == dtFloat) {
        narrowPair("cvtpd2ps");
    } else if (from == dtBool && to == dtFloat) {
        toMask();
        // The bits of 1.0 survive only under the all-ones lanes, so true gives 1.0 and false 0.0.
        Emit("andps ", dst, ',', FixedName(DspFixed::FloatOne), ";\r\n");
    } else if (from == dtFloat && to == dtDouble) {
        widen("cvtps2pd");
    } else if (from == dtInt && to == dtDouble) {
        widen("cvtdq2pd");
    } else if (from == dtDouble && to == dtInt) {
        narrowPair("cvttpd2dq");
    } else if (from == dtBool && to == dtInt) {
        toMask();
        Emit("pand ", dst, ',', FixedName(DspFixed::IntOne), ";\r\n");
    } else {
        toMask(); // float or int to bool
    }
    m_ops.Replace(index, n);
}

// --- Unary operators ---------------------------------------------------------------------

void CDspCodeGen::EmitUnaryOperator(int code)
{
    Emit("\r\n// '", char(code), "' Unary Operator");
    if (FoldUnaryOperation(code))
        return;
    Append("\r\n");
    const DspOperand u = m_ops.Read(0);
    if (u.type == dtBool) {
        const DspOperand n = m_ops.Allocate(dtBool);
        EmitTwoOperand("xorps", n, n);
        // Predicate 0 is "equal": a false lane equals zero and becomes all ones, while a true lane
        // is a NaN by its bits, equals nothing and becomes zero.
        EmitTwoOperand("cmpps", n, m_ops.Read(0), "0");
        m_ops.Replace(0, n);
        return;
    }
    if (u.type != dtFloat && u.type != dtDouble && u.type != dtInt)
        throw DspTranslateError("Unsupported Value type");
    if (code == '~' || code == '!') {
        const std::string_view ones = u.type == dtDouble ? "0xffffffffffffffff"sv : "0xffffffff"sv;
        const std::string_view op = u.type == dtDouble ? "xorpd"sv : u.type == dtInt ? "pxor"sv : "xorps"sv;
        const std::string_view move = u.type == dtDouble ? "movapd"sv : "movaps"sv;
        // A register is inverted in place. A variable must not be changed, so the ones are loaded
        // into a new register and the variable is only the right operand.
        if (u.kind == SI_XMM) {
            EmitTwoOperand(op, u, Constant(ones, u.type));
        } else {
            const DspOperand n = m_ops.Allocate(u.type);
            EmitTwoOperand(move, n, Constant(ones, u.type));
            EmitTwoOperand(op, n, m_ops.Read(0));
            m_ops.Replace(0, n);
        }
        return;
    }
    // Any code other than the two above and '-' leaves the operand as it is.
    if (code != '-')
        return;
    if (u.type == dtInt) {
        const DspOperand n = m_ops.Allocate(dtInt);
        // SSE has no integer negation, so it is 0 - x. The smallest int wraps around to itself.
        EmitTwoOperand("pxor", n, n);
        EmitTwoOperand("psubd", n, m_ops.Read(0));
        m_ops.Replace(0, n);
        return;
    }
    const bool isDouble = u.type == dtDouble;
    // In a register only the sign bit is flipped, in place; a value in memory is subtracted from
    // zero in a new register.
    if (u.kind == SI_XMM) {
        EmitTwoOperand(isDouble ? "xorpd"sv : "xorps"sv, u,
                       Constant(isDouble ? "0x8000000000000000"sv : "0x80000000"sv, u.type));
    } else {
        const DspOperand n = m_ops.Allocate(u.type);
        EmitTwoOperand(isDouble ? "xorpd"sv : "xorps"sv, n, n);
        EmitTwoOperand(isDouble ? "subpd"sv : "subps"sv, n, m_ops.Read(0));
        m_ops.Replace(0, n);
    }
}

// --- Int multiply, divide and modulo -------------------------------------------------------

void CDspCodeGen::EmitIntMultiplyDivide(int code)
{
    const DspOperand result = DspOperand::Var(dtInt, m_ops.GetStackTemporary(dtInt));
    std::string left;
    std::string right;
    IntOperandTexts(std::string(result.name), left, right);
    Append("push eax;\r\n");
    if (code == '*') {
        // Mask 15 means all four lanes, whichever the target computes. imul keeps the low 32 bits,
        // so an overflowing product wraps.
        m_code.WriteLaneLines(15, "mov eax,", DspLaneOf{left}, "; imul eax,", DspLaneOf{right},
                              "; mov ", DspLaneOf{result.name}, ",eax; \r\n");
    } else {
        EmitIntDivideLanes(false, left, right, std::string(result.name));
    }
    Append("pop eax;\r\n");
    m_ops.ReplaceTopTwo(result);
}

// A divisor of 0 gives 0, and -1 negates (INT_MIN / -1 is INT_MIN, every x % -1 is 0):
// both divide by 1 instead, so that no lane raises the divide fault.
void CDspCodeGen::EmitIntDivideLanes(bool remainder, const std::string& left,
                                     const std::string& right, const std::string& result)
{
    if (remainder) {
        Append("push ecx;\r\npush edx;\r\n");
        // cmove takes no immediate, so the 1 waits in edx; cdq overwrites edx only after both
        // replacements. Divisors 0 and -1 become 1, and the remainder by 1 is 0.
        m_code.WriteLaneLines(15, "mov eax,", DspLaneOf{left}, "; mov ecx,", DspLaneOf{right},
                              "; mov edx,1; cmp ecx,0; cmove ecx,edx; cmp ecx,-1; cmove ecx,edx; "
                              "cdq; idiv ecx; mov ",
                              DspLaneOf{result}, ",edx; \r\n");
        Append("pop edx;\r\npop ecx;\r\n");
        return;
    }
    Append("push ebx;\r\npush ecx;\r\npush edx;\r\n");
    // ebx keeps the true divisor for the corrections after the division, ecx holds the one used.
    // For 7 / -1, ecx is 1, the quotient is 7 and edx becomes -7, which is chosen since ebx is -1.
    // For 7 / 0 the quotient is again 7, and the last cmove puts 0 in its place.
    m_code.WriteLaneLines(15, "mov eax,", DspLaneOf{left}, "; mov ebx,", DspLaneOf{right},
                          "; mov ecx,ebx; mov edx,1; cmp ebx,0; cmove ecx,edx; cmp ebx,-1; "
                          "cmove ecx,edx; cdq; idiv ecx; mov edx,0; sub edx,eax; cmp ebx,-1; "
                          "cmove eax,edx; mov edx,0; cmp ebx,0; cmove eax,edx; mov ",
                          DspLaneOf{result}, ",eax; \r\n");
    Append("pop edx;\r\npop ecx;\r\npop ebx;\r\n");
}

// Takes the dividend at 1 and the divisor at 0. Ints use idiv; float and double compute a -
// trunc(a / b) * b, which gives the result the sign of the dividend: -7.5 % 2 has the quotient
// -3.75, cut to -3, and leaves -1.5. The quotient passes through a 32-bit int and has to fit one.
void CDspCodeGen::EmitModulo()
{
    UnifyOperandTypes(0, 1, false);
    const int type = m_ops.Read(1).type;
    if (type == dtInt) {
        const DspOperand result = DspOperand::Var(dtInt, m_ops.GetStackTemporary(dtInt));
        std::string left;
        std::string right;
        IntOperandTexts(std::string(result.name), left, right);
        Append("push eax;\r\n");
        EmitIntDivideLanes(true, left, right, std::string(result.name));
        Append("pop eax;\r\n");
        m_ops.ReplaceTopTwo(result);
        return;
    }
    if (type != dtFloat && type != dtDouble)
        throw DspTranslateError("Unsupported Value Type");
    const std::string x = Suffix(type);
    const std::string mova = "mova" + x, div = "div" + x, toInt = "cvtt" + x + "2dq",
                      fromInt = "cvtdq2" + x, mul = "mul" + x, sub = "sub" + x;
    DspOperand q;
    if (m_ops.Read(1).kind == SI_XMM) {
        q = m_ops.Allocate(type);
        // Asked twice on purpose: allocating q may have spilled the dividend. If so, q is kept and
        // the path below continues with it.
        if (m_ops.Read(1).kind == SI_XMM) {
            EmitTwoOperand(mova, q, m_ops.Read(1));
            EmitTwoOperand(div, q, m_ops.Read(0));
            EmitTwoOperand(toInt, q, q);
            EmitTwoOperand(fromInt, q, q);
            EmitTwoOperand(mul, q, m_ops.Read(0));
            // The dividend's register is overwritten with the remainder, so popping the divisor is
            // enough to leave the result on top.
            EmitTwoOperand(sub, m_ops.Read(1), q);
            m_ops.Release(q);
            m_ops.Pop(0);
            return;
        }
    }
    // The dividend is in memory (or had to be spilled).
    const DspOperand p = m_ops.Allocate(type);
    // q may already be held from the attempt above; a second allocation would lose track of the
    // first.
    if (q.kind != SI_XMM)
        q = m_ops.Allocate(type);
    EmitTwoOperand(mova, q, m_ops.Read(1));
    // The dividend is kept in p, since the division overwrites q.
    EmitTwoOperand(mova, p, q);
    EmitTwoOperand(div, q, m_ops.Read(0));
    EmitTwoOperand(toInt, q, q);
    EmitTwoOperand(fromInt, q, q);
    EmitTwoOperand(mul, q, m_ops.Read(0));
    EmitTwoOperand(sub, p, q);
    m_ops.Release(q);
    m_ops.ReplaceTopTwo(p);
}

// --- Power -------------------------------------------------------------------------------

void CDspCodeGen::EmitPower()
{
    UnifyOperandTypes(0, 1, false);
    const int type = m_ops.Read(1).type;
    if (type != dtFloat && type != dtDouble && type != dtInt)
        throw DspTranslateError("Unsupported Value Type");
    const DspOperand result = DspOperand::Var(type, m_ops.GetStackTemporary(type));
    std::string base;
    std::string exponent;
    IntOperandTexts(std::string(result.name), base, exponent);
    Append("\r\n");
    if (type == dtInt) {
        EmitIntPower(base, exponent, std::string(result.name));
    } else {
        const std::string_view p = type == dtDouble ? "d"sv : ""sv;
        // The constant has the operands' type because the same load instruction, chosen by the
        // prefix p, reads it too.
        const std::string half = GetName(Constant("0.5", type));
        // Computes 2^L with L = exponent * log2(base). f2xm1 accepts only -1 to 1, so L is split
        // into n = round(L - 0.5) and the rest f; 2^f comes from f2xm1 plus 1, 2^n from fscale.
        // For 3 to the power 2, L is about 3.17, n is 3 and f 0.17, giving 8 * 1.125 = 9.
        m_code.WriteLaneLines(m_target.ComputedLanes(), "\t// SSE Channel ", LaneDigit{1},
                              "\r\n\t", p, "fld ", DspLaneOf{exponent}, ";\r\n\t", p, "fld ",
                              DspLaneOf{base}, "; \r\n\tfyl2x;\r\n\tfld st(0);\r\n\t", p, "fld ",
                              DspLaneOf{half},
                              ";\r\n\tfsub;\r\n\tfrndint;\r\n\tfxch;\r\n\tfld st(1);\r\n\tfsub;"
                              "\r\n\tf2xm1;\r\n\tfld1;\r\n\tfadd;\r\n\tfxch;\r\n\tfld1;\r\n\tfscale;"
                              "\r\n\tfstp st(1);\r\n\tfmul;\r\n\t",
                              p, "fstp ", DspLaneOf{result.name}, ";\r\n\r\n");
    }
    m_ops.ReplaceTopTwo(result);
}

// Square and multiply. A negative exponent gives 0, exactly 1 or -1 for the bases 1 and
// -1: such a lane squares a base of 0, 1 or -1 by an exponent of the same parity.
void CDspCodeGen::EmitIntPower(const std::string& base, const std::string& exponent,
                               const std::string& result)
{
    Append("push eax;\r\npush ebx;\r\npush ecx;\r\npush edx;\r\n\r\n");
    for (int k = 0; k < 4; ++k) {
        if (!m_target.Computes(k))
            continue;
        // The position in the code makes each label distinct, as the text grows between lanes. The
        // loop below steps aside when a variable already bears the name.
        std::string label = crt::Format("_pow%d", int(m_code.size()));
        for (int n = 1; m_vars.HasName(label + "_begin") || m_vars.HasName(label + "_end"); ++n)
            label = crt::Format("_pow%d_%d", int(m_code.size()), n);
        Append(crt::Format("\t// SSE Channel %d\r\n", k + 1));
        // Per lane, eax collects the result, edx holds the running square of the base, ecx the
        // exponent still to do and ebx is scratch. An exponent of 0 skips the loop and gives 1.
        Append("\tmov eax,1;\r\n");
        Append("\tmov edx," + LaneName(base, k) + ";\r\n");
        Append("\tmov ecx," + LaneName(exponent, k) + ";\r\n");
        Append("\ttest ecx,ecx;\r\n\tjns " + label + "_begin;\r\n");
        // The exponent becomes 2 or 3 with its parity kept, and bases other than 1 and -1 become
        // 0. Setting bit 1 matters: 5 to the power -2 would otherwise run with exponent 0 and give
        // 1, not 0. It also ensures that the loop ends, since sar never brings a negative number
        // to 0.
        Append("\tand ecx,1;\r\n\tor ecx,2;\r\n\tmov ebx,0;\r\n\tcmp edx,1;\r\n"
               "\tcmove ebx,edx;\r\n\tcmp edx,-1;\r\n\tcmove ebx,edx;\r\n\tmov edx,ebx;\r\n");
        Append("\t" + label + "_begin:\r\n");
        Append("\ttest ecx,ecx;\r\n");
        Append("\tje " + label + "_end;\r\n");
        // The product is always formed but taken only when the low exponent bit is set; test
        // follows imul because imul changes the flags. For 3 to the power 5, eax goes 3, 3, 243
        // while edx goes 9, 81. Products wrap at 32 bits.
        Append("\tmov ebx,eax;\r\n\timul ebx,edx;\r\n\ttest ecx,1;\r\n\tcmovne eax,ebx;\r\n"
               "\tsar ecx,1;\r\n\timul edx,edx;\r\n");
        Append("\tjmp " + label + "_begin;\r\n");
        Append("\t" + label + "_end:\r\n");
        Append("\tmov " + LaneName(result, k) + ",eax;\r\n\r\n");
    }
    Append("pop edx;\r\npop ecx;\r\npop ebx;\r\npop eax;\r\n");
}

// --- Min and max -------------------------------------------------------------------------

void CDspCodeGen::EmitMinMax(DspFunction function)
{
    const bool isMax = function == DspFunction::Max;
    Append(isMax ? "\r\n// 'Max' Function" : "\r\n// 'Min' Function");
    if (FoldTwoOperandFunction(function))
        return;
    UnifyOperandTypes(0, 1, false);
    Append("\r\n");
    const int type = m_ops.Read(1).type;
    if (type == dtInt) {
        const DspOperand n = m_ops.Allocate(dtInt);
        const DspOperand p = m_ops.Allocate(dtInt);
        // Both registers are allocated before the operands are named, because either allocation
        // may move an operand to memory.
        const std::string x = GetName(m_ops.Read(1));
        const std::string y = GetName(m_ops.Read(0));
        const std::string nn = GetName(n);
        const std::string pn = GetName(p);
        Append("movaps " + nn + "," + x + ";\r\n");
        Append("psubd " + nn + "," + y + ";\r\n");
        // A count above 31 fills the lane with its sign bit, so the difference turns into a mask:
        // x = 3 and y = 8 give -5 and hence all ones. pn gets the inverse, and the two masks
        // select x or y without a jump.
        Append("psrad " + nn + ",32;\r\n");
        Append("movaps " + pn + "," + GetName(Constant("-1", dtInt)) + ";\r\n");
        Append("pxor " + pn + "," + nn + ";\r\n");
        Append("pand " + nn + "," + (isMax ? y : x) + ";\r\n");
        Append("pand " + pn + "," + (isMax ? x : y) + ";\r\n");
        Append("por " + nn + "," + pn + ";\r\n");
        m_ops.ReplaceTopTwo(n);
        m_ops.Release(p);
        return;
    }
    if (type != dtFloat && type != dtDouble)
        throw DspTranslateError("Unsupported Value Type");
    const std::string_view m = isMax ? (type == dtDouble ? "maxpd"sv : "maxps"sv)
                                     : (type == dtDouble ? "minpd"sv : "minps"sv);
    // Looked at, not copied: neither is read after the stack has changed.
    const DspOperand& x = m_ops.Read(1);
    const DspOperand& y = m_ops.Read(0);
    // The result goes into whichever operand already has a register, and the other one is popped.
    // A variable is never the left operand, as that would overwrite it.
    if (x.kind == SI_XMM) {
        EmitTwoOperand(m, x, y);
        m_ops.Pop(0);
    } else if (y.kind == SI_XMM) {
        EmitTwoOperand(m, y, x);
        m_ops.Pop(1);
    } else {
        const DspOperand n = m_ops.Allocate(type);
        EmitTwoOperand("movaps", n, m_ops.Read(0));
        EmitTwoOperand(m, n, m_ops.Read(1));
        m_ops.ReplaceTopTwo(n);
    }
}

// --- Logarithms ----------------------------------------------------------------------------

void CDspCodeGen::EmitLogarithm(const char* loader, DspFunction function)
{
    const std::string w(FixedName(DspFixed::FloatTemporary));
    const DspOperand top = m_ops.Read(0);
    if (top.kind == SI_CONST) {
        MarkFolded();
        m_ops.Replace(0, DspOperand::Const(top.type, dsp_fold::Function(function, top.value)));
        return;
    }
    EmitCast(0, dtFloat, false);
    Append("\r\n");
    const DspOperand v = m_ops.Read(0);
    std::string source;
    DspOperand r;
    // x87 loads from memory only. A register is stored in the shared temporary and reused for the
    // result; a variable is read where it lies.
    if (v.kind == SI_XMM) {
        Append("movaps " + w + "," + GetName(v) + ";\r\n");
        source = w;
        r = v;
    } else {
        r = m_ops.Allocate(dtFloat);
        // The source name is taken before Replace, after which the variable is no longer on the
        // stack.
        source = GetName(m_ops.Read(0));
        m_ops.Replace(0, r);
    }
    // The temporary can be source and target at once, because each lane is loaded before its own
    // slot is written.
    m_code.WriteLaneLines(m_target.ComputedLanes(), std::string_view(loader), "; fld ",
                          DspLaneOf{source}, "; fyl2x; fstp ", DspLaneOf{w}, ";\r\n");
    Append("movaps " + GetName(r) + "," + w + ";\r\n");
}

// --- Floor and ceil ------------------------------------------------------------------------

void CDspCodeGen::EmitFloorCeil(bool ceil)
{
    Append(crt::Format("\r\n// '%s' Function", ceil ? "Ceil" : "Floor"));
    if (FoldSingleOperandFunction(ceil ? DspFunction::Ceil : DspFunction::Floor))
        return;
    const int type = m_ops.Read(0).type;
    // An int is its own floor and ceiling, so the operand stays and no instruction is emitted.
    if (type == dtInt) {
        MarkFolded();
        return;
    }
    if (type == dtBool) {
        EmitCast(0, dtInt, false);
        return;
    }
    if (type != dtFloat && type != dtDouble)
        throw DspTranslateError("Unsupported Value Type");
    Append("\r\n");
    // The correction: the comparison mask lets it through in the lanes that need it and turns it
    // into 0 in the others.
    const std::string k = GetName(Constant(ceil ? "1" : "-1", dtInt));
    const DspOperand f = m_ops.Allocate(dtInt);
    const std::string fn = GetName(f);
    if (type == dtFloat) {
        const std::string cmp = ceil ? "cmpltps" : "cmpgtps";
        const DspOperand g = m_ops.Allocate(dtFloat);
        const std::string v = GetName(m_ops.Read(0));
        const std::string gn = GetName(g);
        // Floor of -2.5: truncation gives -2, which is greater than -2.5, so -1 is added and the
        // result is -3. Ceil of 2.5: 2 is less than 2.5, so 1 is added. Whole numbers compare
        // equal and stay.
        Append("cvttps2dq " + fn + "," + v + ";\r\n");
        Append("cvtdq2ps " + gn + "," + fn + ";\r\n");
        Append(cmp + " " + gn + "," + v + ";\r\n");
        Append("pand " + gn + "," + k + ";\r\n");
        Append("paddd " + fn + "," + gn + ";\r\n");
        m_ops.Replace(0, f);
        m_ops.Release(g);
        return;
    }
    const std::string cmp = ceil ? "cmpltpd" : "cmpgtpd";
    const DspOperand f2 = m_ops.Allocate(dtInt);
    DspOperand v = m_ops.Read(0);
    Append("cvttpd2dq " + fn + "," + GetName(v, 0) + ";\r\n");
    Append("cvttpd2dq " + GetName(f2) + "," + GetName(v, 2) + ";\r\n");
    // Each conversion left two ints in the low half; selector 68 joins the halves into four lanes.
    Append("shufps " + fn + "," + GetName(f2) + ",68;\r\n");
    // Given back before the double pair is allocated, so that fewer registers are held at once.
    m_ops.Release(f2);
    const DspOperand g = m_ops.Allocate(dtDouble);
    // Read again, since allocating the pair may have moved the operand to memory.
    v = m_ops.Read(0);
    const std::string g0 = GetName(g, 0);
    const std::string g2 = GetName(g, 2);
    Append("cvtdq2pd " + g0 + "," + fn + ";\r\n");
    Append("movhlps " + g2 + "," + fn + ";\r\n");
    Append("cvtdq2pd " + g2 + "," + g2 + ";\r\n");
    Append(cmp + " " + g0 + "," + GetName(v, 0) + ";\r\n");
    Append(cmp + " " + g2 + "," + GetName(v, 2) + ";\r\n");
    // Selector 136 (binary 10 00 10 00) takes lanes 0 and 2 of each register. A 64-bit mask has
    // two equal halves, so one half of each suffices to make a mask of four 32-bit lanes.
    Append("shufps " + g0 + "," + g2 + ",136;\r\n");
    Append("pand " + g0 + "," + k + ";\r\n");
    Append("paddd " + fn + "," + g0 + ";\r\n");
    m_ops.Replace(0, f);
    m_ops.Release(g);
}

// --- Array index range check -------------------------------------------------------------

void CDspCodeGen::AddArrayIndexLimiting(int index, std::string_view arrayName)
{
    // Nearly every index is limited to the array the one before was.
    const bool known = m_limit.known && m_limit.array == arrayName;
    const int last = known ? m_limit.last : m_vars.GetVariableSize(arrayName) - 1;
    Append("\r\n// Array index range check");
    // Looked at, not copied: nothing below reads it after the stack has changed.
    const DspOperand& i = m_ops.Read(index);
    if (i.kind == SI_CONST) {
        Append("->optimized out\r\n");
        double value = std::isnan(i.value) ? 0.0 : i.value; // NaN would address anywhere
        // For an array of 10 elements, -3 becomes 0 and 12 becomes 9. A fraction stays in the
        // constant until the reader converts it.
        value = value < 0 ? 0.0 : value > last ? double(last) : value;
        m_ops.Replace(index, DspOperand::Const(dtInt, value));
        return;
    }
    Append("\r\n");
    // The clamp compares floats: an index of another type is converted to the number it
    // stands for, not read by its bits.
    EmitCast(index, dtFloat, false);
    // maxps, minps and the conversion overwrite their operand, so a variable is copied to a
    // register first and keeps its value.
    if (m_ops.Read(index).kind == SI_VAR) {
        const DspOperand r = m_ops.Allocate(dtFloat);
        Emit("movaps ", r, ',', m_ops.Read(index), ";\r\n");
        m_ops.Replace(index, r);
    }
    const DspOperand& reg = m_ops.Read(index);
    // The order of operands matters: maxps returns the second one when the first is NaN, so a NaN
    // index becomes 0, as for constants. The text stops after "minps reg,", and each branch below
    // must finish that line.
    Emit("maxps ", reg, ',', FixedName(DspFixed::FloatZero), ";\r\nminps ", reg, ',');
    if (!known) {
        char lastText[16];
        // PutPiece returns the end of what it wrote and adds no terminator, so the length is the
        // difference of the two pointers.
        const std::string_view lastValue(lastText, size_t(PutPiece(lastText, last) - lastText));
        const std::string_view lastName = ConstantName(lastValue, dtFloat);
        // An array's size is its first record's, which stays; a name with no record
        // (size 0) is looked up again, since a record of it may yet be made.
        if (last >= 0)
            m_limit = {true, DspName(arrayName), last, DspName(lastName),
                       m_vars.GetVariableType(arrayName)};
        Emit(lastName, ";\r\ncvttps2dq ", reg, ',', reg, ";\r\n");
    } else {
        Emit(m_limit.lastName, ";\r\ncvttps2dq ", reg, ',', reg, ";\r\n");
    }
    // The register now holds ints, truncated so that 2.7 addresses element 2. Without the new type
    // later code would take the bits for a float.
    m_ops.SetType(index, dtInt);
}
