// The built-in functions of expressions.
#include "codegen/dsp/CDspCodeGen.h"

#include "platform/win/Crt.h"

// Turns a call of a built-in into assembler text: CallFunction picks a generator, which replaces
// the top operand, or the top two for pow, min and max, with the result. The generators written
// out below append their comment line, try to fold a constant operand and stop if that succeeds;
// otherwise they cast where needed and emit instructions. Allocate may spill an operand, so
// operand names are taken after it. exp, sin1 and cos1 pass through memory temporaries lane by
// lane, for the lanes m_target reports as computed, so that selection must be in place before the
// call.
void CDspCodeGen::CallFunction(DspFunction function)
{
    switch (function) {
    case DspFunction::Pow:
        EmitBinaryOperator('^');
        return;
    case DspFunction::Sign:
        SignFunction();
        return;
    case DspFunction::Abs:
        AbsFunction();
        return;
    case DspFunction::Exp:
        ExpFunction();
        return;
    case DspFunction::Sqrt:
        SqrtFunction();
        return;
    // The loader names the x87 instruction for the factor that turns a base-2 logarithm into the
    // wanted base: fldlg2 loads log10(2), fld1 loads 1 and fldln2 loads ln(2). For 8, 0.30103 * 3
    // = 0.90309.
    case DspFunction::Log10:
        Append("\r\n// 'Log10' Function");
        EmitLogarithm("fldlg2", function);
        return;
    case DspFunction::Log2:
        Append("\r\n// 'Log2' Function");
        EmitLogarithm("fld1", function);
        return;
    case DspFunction::Ln:
        Append("\r\n// 'Ln' Function");
        EmitLogarithm("fldln2", function);
        return;
    // Both names share one generator and also fold as RndInt.
    case DspFunction::RndInt:
    case DspFunction::Round:
        RndIntFunction();
        return;
    case DspFunction::Int:
        CastFunction(function, dtInt, "\r\n// 'Int' Function");
        return;
    case DspFunction::Trunc:
        CastFunction(function, dtInt, "\r\n// 'Trunc' Function");
        return;
    case DspFunction::Floor:
        EmitFloorCeil(false);
        return;
    case DspFunction::Ceil:
        EmitFloorCeil(true);
        return;
    case DspFunction::Float:
        CastFunction(function, dtFloat, "\r\n// 'Float' Function");
        return;
    case DspFunction::Double:
        CastFunction(function, dtDouble, "\r\n// 'Double' Function");
        return;
    case DspFunction::Bool:
        CastFunction(function, dtBool, "\r\n// 'Bool' Function");
        return;
    case DspFunction::Sin1:
        PeriodicFunction(false);
        return;
    case DspFunction::Cos1:
        PeriodicFunction(true);
        return;
    case DspFunction::Tan1:
        Tan1Function();
        return;
    case DspFunction::Max:
    case DspFunction::Min:
        EmitMinMax(function);
        return;
    }
}

// Gives the in-place generators a register they may overwrite. An operand already in one is kept;
// any other is copied, so the variable behind it stays unchanged.
void CDspCodeGen::LoadIntoRegister()
{
    const DspOperand v = m_ops.Read(0);
    if (v.kind == SI_XMM)
        return;
    const DspOperand n = m_ops.Allocate(v.type);
    EmitTwoOperand("movaps", n, m_ops.Read(0));
    m_ops.Replace(0, n);
}

void CDspCodeGen::AbsFunction()
{
    Append("\r\n// 'Abs' Function");
    if (FoldSingleOperandFunction(DspFunction::Abs))
        return;
    Append("\r\n");
    LoadIntoRegister();
    const int type = m_ops.Read(0).type;
    if (type == dtInt) {
        // q becomes a mask of the sign, 0 or -1, and (a xor q) - q negates only negative lanes: -5
        // xor -1 = 4, and 4 + 1 = 5. The lowest int has no positive counterpart and stays as it
        // is.
        const DspOperand q = m_ops.Allocate(dtInt);
        // The allocation just above may have pushed the operand out of its register, and pxor and
        // psubd need it there as destination.
        RequireRegister(0);
        const std::string a = GetName(m_ops.Read(0));
        const std::string qn = GetName(q);
        Append("movaps " + qn + "," + a + ";\r\n");
        // A psrad count above 31 fills the lane with its sign bit, just as 31 does.
        Append("psrad " + qn + ",32;\r\n");
        Append("pxor " + a + "," + qn + ";\r\n");
        Append("psubd " + a + "," + qn + ";\r\n");
        m_ops.Release(q);
    } else if (type == dtDouble) {
        EmitTwoOperand("andpd", m_ops.Read(0), Constant("0x7fffffffffffffff", dtDouble));
    } else {
        // Clears the sign bit alone. A bool operand takes this branch too.
        EmitTwoOperand("andps", m_ops.Read(0), Constant("0x7fffffff", dtFloat));
    }
}

// Never yields 0: an int zero and +0.0 give 1, while -0.0 gives -1 because only the sign bit is
// looked at.
void CDspCodeGen::SignFunction()
{
    Append("\r\n// 'Sign' Function");
    if (FoldSingleOperandFunction(DspFunction::Sign))
        return;
    Append("\r\n");
    LoadIntoRegister();
    const DspOperand a = m_ops.Read(0);
    if (a.type == dtInt) {
        // The shift leaves 0 or -1; or-ing 1 makes that 1 or -1.
        Append("psrad " + GetName(a) + ",31;\r\n");
        Append("por " + GetName(a) + "," + GetName(Constant("1", dtInt)) + ";\r\n");
    } else if (a.type == dtDouble) {
        EmitTwoOperand("andpd", a, Constant("0x8000000000000000", dtDouble));
        EmitTwoOperand("orpd", a, Constant("1", dtDouble));
    } else {
        // Keeps the sign bit and merges in the bits of 1.0, which gives 1.0 or -1.0 without a
        // compare.
        Append("andps " + GetName(a) + "," + GetName(Constant("0x80000000", dtFloat)) + ";\r\n");
        Append("orps " + GetName(a) + "," + GetName(Constant("1", dtFloat)) + ";\r\n");
    }
}

void CDspCodeGen::SqrtFunction()
{
    Append("\r\n// 'Sqrt' Function");
    if (FoldSingleOperandFunction(DspFunction::Sqrt))
        return;
    if (m_ops.Read(0).type == dtInt)
        EmitCast(0, dtFloat, false);
    Append("\r\n");
    const DspOperand v = m_ops.Read(0);
    const std::string_view mnemonic = v.type == dtDouble ? "sqrtpd" : "sqrtps";
    if (v.kind == SI_XMM) {
        EmitTwoOperand(mnemonic, v, v);
        return;
    }
    // sqrt can read its source from memory, so no separate load is written; the result goes to a
    // new register and the variable is not altered.
    const DspOperand d = m_ops.Allocate(v.type);
    EmitTwoOperand(mnemonic, d, m_ops.Read(0));
    m_ops.Replace(0, d);
}

void CDspCodeGen::ExpFunction()
{
    Append("\r\n// 'Exp' Function");
    if (FoldSingleOperandFunction(DspFunction::Exp))
        return;
    // A double is narrowed as well, so the result has float type and precision.
    EmitCast(0, dtFloat, false);
    Append("\r\n");
    const std::string t1(FixedName(DspFixed::FloatTemporary));
    const std::string t2 = m_vars.GetNamedTemporary("tmp2", dtFloat);
    const std::string t3 = m_vars.GetNamedTemporary("tmp3", dtFloat);
    const std::string e = GetName(Constant("2.71828183", dtFloat));
    const DspOperand v = m_ops.Read(0);
    DspOperand r;
    if (v.kind == SI_XMM) {
        r = v;
        const std::string c = GetName(v);
        // The argument must be saved in tmp2 first, because its register then carries e to t1;
        // movaps cannot copy from memory to memory.
        Append("movaps " + t2 + "," + c + ";\r\n");
        Append("movaps " + c + "," + e + ";\r\n");
        Append("movaps " + t1 + "," + c + ";\r\n\r\n");
    } else {
        r = m_ops.Allocate(dtFloat);
        const std::string b = GetName(r);
        Append("movaps " + b + "," + e + ";\r\n");
        Append("movaps " + t1 + "," + b + ";\r\n");
        Append("movaps " + b + "," + GetName(m_ops.Read(0)) + ";\r\n");
        Append("movaps " + t2 + "," + b + ";\r\n\r\n");
        m_ops.Replace(0, r);
    }
    // Computes z = x * log2(e), takes n = round(z - 0.5) and multiplies 2^(z - n) by 2^n.
    // Subtracting 0.5 keeps z - n between 0 and 1, inside the range f2xm1 accepts. For x = 2, z =
    // 2.885, n = 2, and 1.847 * 4 = 7.389.
    const std::string half = GetName(Constant("0.5", dtFloat));
    m_code.WriteLaneLines(m_target.ComputedLanes(), "\t// SSE Channel ", LaneDigit{1},
                          "\r\n\tfld ", DspLaneOf{t2}, ";\r\n\tfld ", DspLaneOf{t1},
                          ";\r\n\tfyl2x;\r\n\tfld st(0);\r\n\tfld ", DspLaneOf{half},
                          ";\r\n\tfsub;\r\n\tfrndint;\r\n\tfxch;\r\n\tfld st(1);\r\n\tfsub;\r\n"
                          "\tf2xm1;\r\n\tfld1;\r\n\tfadd;\r\n\tfxch;\r\n\tfld1;\r\n\tfscale;\r\n"
                          "\tfstp st(1);\r\n\tfmul;\r\n\tfstp ",
                          DspLaneOf{t3}, ";\r\n\r\n");
    // Loads the whole of tmp3, so lanes left out of the computation hold whatever was there
    // before.
    Append("movaps " + GetName(r) + "," + t3 + ";\r\n");
}

// sin1 and cos1 read the float wave table "sine" (65536 entries a period) at the phase
// times 65536, truncated, modulo 65536; cos1 a quarter period further.
void CDspCodeGen::PeriodicFunction(bool cosine)
{
    Append(cosine ? "\r\n// 'Cos' Function" : "\r\n// 'Sin' Function");
    if (FoldSingleOperandFunction(cosine ? DspFunction::Cos1 : DspFunction::Sin1))
        return;
    EmitCast(0, dtFloat, false);
    Append("\r\n");
    LoadIntoRegister();
    // Looked at, not copied: the stack does not change below.
    const DspOperand& b = m_ops.Read(0);
    const std::string_view t = FixedName(DspFixed::FloatTemporary);
    Emit("mulps ", b, ',', FixedName(DspFixed::Float65536), ";\r\n");
    if (cosine)
        Emit("addps ", b, ',', FixedName(DspFixed::Float16384), ";\r\n");
    // The mask also wraps negative phases: -0.25 gives -16384, which becomes entry 49152, three
    // quarters into the period. A product too large for an int converts to 0x80000000 and so reads
    // entry 0. The push of ecx stands before the target variants and its pop after them, so each
    // variant must leave the stack balanced.
    Emit("cvttps2dq ", b, ',', b, ";\r\npand ", b, ',', FixedName(DspFixed::Int65535),
         ";\r\nmovaps ", t, ',', b, ";\r\npush ecx;\r\n\r\nx86_64;\r\n\tpush eax;\r\n");
    // Each lane of t holds its table index until the fetched value overwrites it. A lane not
    // computed keeps the integer index, which ends up in the result.
    const unsigned lanes = m_target.ComputedLanes();
    const DspLaneOf lane{t};
    if (cosine)
        m_code.WriteLaneLines(lanes, "\tmov ecx,", lane, "; \tmov rax,sine; fld [ecx*4+rax];\tfstp ",
                              lane, ";\r\n");
    else
        m_code.WriteLaneLines(lanes, "\tmov ecx,", lane, "; mov rax,sine; fld [ecx*4+rax];fstp ",
                              lane, "; \r\n");
    Append("\tpop eax;\r\n\r\nx86_32;\r\n");
    if (cosine)
        m_code.WriteLaneLines(lanes, "\tmov ecx,", lane, "; \tfld [ecx*4+sine]; \tfstp ", lane,
                              ";\r\n");
    else
        m_code.WriteLaneLines(lanes, "\tmov ecx,", lane, "; fld [ecx*4+sine]; fstp ", lane,
                              "; \r\n");
    Emit("\r\nx86;\r\npop ecx;\r\nmovaps ", b, ',', t, ";\r\n");
}

// Divides sin1 by cos1 of the same phase: for 0.125 they read entries 8192 and 24576, whose
// quotient is 1.
void CDspCodeGen::Tan1Function()
{
    Append("\r\n// 'Tan' Function {");
    if (FoldSingleOperandFunction(DspFunction::Tan1))
        return;
    EmitCast(0, dtFloat, false);
    Append("\r\n");
    // PeriodicFunction overwrites a register operand, so the phase is copied beforehand for the
    // cosine. An operand outside a register survives the sine and can be pushed again as it is.
    DspOperand copy = m_ops.Read(0);
    if (copy.kind == SI_XMM) {
        const DspOperand s = m_ops.Allocate(dtFloat);
        RequireRegister(0);
        Append("movaps " + GetName(s) + "," + GetName(m_ops.Read(0)) + ";\r\n");
        copy = s;
    }
    PeriodicFunction(false);
    // The cosine must lie above the sine, since the division takes the top operand as divisor.
    m_ops.Push(copy);
    PeriodicFunction(true);
    EmitBinaryOperator('/');
    Append("// } 'Tan' Function\r\n");
}

void CDspCodeGen::CastFunction(DspFunction function, int type, const char* comment)
{
    Append(comment);
    if (FoldSingleOperandFunction(function))
        return;
    // The value already has the requested type, so the call is marked as optimized out and the
    // operand stays untouched.
    if (m_ops.Read(0).type == type) {
        MarkFolded();
        return;
    }
    EmitCast(0, type, false);
}

void CDspCodeGen::RndIntFunction()
{
    Append("\r\n// 'RndInt' Function");
    if (FoldSingleOperandFunction(DspFunction::RndInt))
        return;
    const int type = m_ops.Read(0).type;
    if (type == dtInt) {
        MarkFolded();
    } else if (type == dtBool) {
        EmitCast(0, dtInt, false);
    } else if (type == dtFloat) {
        Append("\r\n");
        const DspOperand r = m_ops.Allocate(dtInt);
        // Rounds by the current SSE mode, by default to nearest with ties to even: 2.5 gives 2 and
        // 3.5 gives 4.
        Append("cvtps2dq " + GetName(r) + "," + GetName(m_ops.Read(0)) + ";\r\n");
        m_ops.Replace(0, r);
    } else if (type == dtDouble) {
        Append("\r\n");
        const DspOperand r = m_ops.Allocate(dtInt);
        const DspOperand t = m_ops.Allocate(dtInt);
        // Read only after both allocations, as either could have moved the operand.
        const DspOperand v = m_ops.Read(0);
        Append("cvtpd2dq " + GetName(r) + "," + GetName(v, 0) + ";\r\n");
        Append("cvtpd2dq " + GetName(t) + "," + GetName(v, 2) + ";\r\n");
        // Each conversion leaves two ints in the low half of its register. Selector 68 takes lanes
        // 0 and 1 of r, then lanes 0 and 1 of t, restoring the order of the four values.
        Append("shufps " + GetName(r) + "," + GetName(t) + ",68;\r\n");
        m_ops.Replace(0, r);
        m_ops.Release(t);
    } else {
        throw DspTranslateError("Unsupported Value Type");
    }
}
