// The conditional, reads of scalars and array elements with their lane selections,
// assignment to array elements and loop counts computed at run time.
#include "codegen/dsp/CDspCodeGen.h"

#include "platform/win/Crt.h"

namespace {

using namespace std::string_view_literals;

// Lane i of element index[i]: "[eax]" or "[eax+i]" with the element's byte offset in eax.
struct GatherLane {
    // A number from 0 to 3: the lane's own position, or the one lane that a broadcast reads for
    // all.
    int lane;
};

constexpr size_t PieceRoom(GatherLane gather)
{
    // Room for the longer form: five characters of "[eax+" and one of "]", besides the digits.
    // PutPiece checks no bound, so this figure must grow with any longer text.
    return 6 + ::PieceRoom(gather.lane);
}

char* PutPiece(char* out, GatherLane gather)
{
    if (gather.lane == 0)
        return ::PutPiece(out, "[eax]");
    out = ::PutPiece(out, "[eax+");
    out = ::PutPiece(out, gather.lane);
    return ::PutPiece(out, ']');
}

} // namespace

// Expects the condition at 2, the value for true at 1 and the value for false at 0, and leaves one
// operand. There is no jump: both values are already computed, and each lane is picked by bits as
// (condition and a) or (not condition and b). This works only because a condition lane is all ones
// or all zeros.
void CDspCodeGen::TranslateConditional()
{
    Append("\r\n// Conditional");
    if (FoldConditional())
        return;
    // With two constants neither operand settles the type, so one is given the target's type first
    // and the unification then works from that.
    if (m_ops.Read(1).kind == SI_CONST && m_ops.Read(0).kind == SI_CONST)
        m_ops.Materialize(0, TargetType());
    UnifyOperandTypes(0, 1, false);
    const int type = m_ops.Read(1).type;
    // Looked at, not copied: only the test that picks a branch reads it.
    const DspOperand& condition = m_ops.Read(2);
    if (condition.kind == SI_CONST) {
        // A constant condition selects by its bits like any other.
        m_ops.Materialize(2, type);
    } else if (type == dtDouble && condition.type != dtDouble) {
        // A 32-bit mask widens lane by lane into a 64-bit mask; converting it as a number
        // would keep only the upper bits of each lane.
        Append("\r\n// -> Widen condition to double \r\n");
        // The register pair is taken before the condition is named, because an allocation may
        // spill an operand to memory and so change its name.
        const DspOperand n = m_ops.Allocate(dtDouble);
        const std::string c = GetName(m_ops.Read(2));
        Append("movaps " + GetName(n, 0) + "," + c + ";\r\n");
        Append("movaps " + GetName(n, 2) + "," + c + ";\r\n");
        // Unpacking a register with itself doubles its lanes: a mask m0 m1 m2 m3 becomes m0 m0 m1
        // m1 in the first register and m2 m2 m3 m3 in the second. Each pair of equal halves is one
        // 64-bit mask.
        Append("unpcklps " + GetName(n, 0) + "," + GetName(n, 0) + ";\r\n");
        Append("unpckhps " + GetName(n, 2) + "," + GetName(n, 2) + ";\r\n");
        m_ops.Replace(2, n);
    } else {
        EmitCast(2, type, true);
    }
    const std::string_view move = type == dtDouble ? "movapd"sv : "movaps"sv;
    const std::string_view andOp = type == dtDouble ? "andpd"sv : type == dtFloat ? "andps"sv : "pand"sv;
    const std::string_view orOp = type == dtDouble ? "orpd"sv : type == dtFloat ? "orps"sv : "por"sv;
    const std::string_view xorOp = type == dtDouble ? "xorpd"sv : type == dtFloat ? "xorps"sv : "pxor"sv;
    const DspFixed fixedOnes = DspFixedNames::OnesOf(type);
    const DspOperand ones =
        fixedOnes != DspFixed::Count
            ? DspOperand::Var(type, FixedName(fixedOnes))
            : Constant(type == dtDouble ? "0xffffffffffffffff"sv : "0xffffffff"sv, type);
    Append("\r\n");
    const DspOperand d = m_ops.Allocate(type);
    // These three steps build the false side in d: all ones, xor the condition gives its inverse,
    // and the false value masks that. They must come before the selection below, which may
    // overwrite the condition's own register.
    EmitTwoOperand(move, d, ones);
    EmitTwoOperand(xorOp, d, m_ops.Read(2));
    EmitTwoOperand(andOp, d, m_ops.Read(0));
    // Looked at, not copied: neither is read after the stack has changed.
    const DspOperand& c = m_ops.Read(2);
    const DspOperand& a = m_ops.Read(1);
    // SSE writes its result over the left operand, so that one must be a register. The condition's
    // or the true value's register is reused when there is one; a new one is taken only when both
    // are in memory.
    if (c.kind == SI_XMM) {
        EmitTwoOperand(andOp, c, a);
        EmitTwoOperand(orOp, c, d);
        m_ops.Pop(0);
        m_ops.Pop(0);
    } else if (a.kind == SI_XMM) {
        EmitTwoOperand(andOp, a, c);
        EmitTwoOperand(orOp, a, d);
        m_ops.Pop(0);
        // The first pop has moved the true value to 0 and the condition to 1, so this removes the
        // condition and leaves the result on top.
        m_ops.Pop(1);
    } else {
        const DspOperand r = m_ops.Allocate(type);
        // Read afresh instead of through c and a, since the allocation has just changed the state
        // those references look at.
        EmitTwoOperand(move, r, m_ops.Read(2));
        EmitTwoOperand(andOp, r, m_ops.Read(1));
        EmitTwoOperand(orOp, r, d);
        m_ops.Pop(0);
        m_ops.Pop(0);
        m_ops.Replace(0, r);
    }
    m_ops.Release(d);
}

// Pushes a variable by name without emitting code, unless lanes are selected; then the lanes are
// loaded into a register first. A knownType of 0 or more saves the lookup. In compatibility mode
// the constant names are not tried, so a name such as PI is read as a variable.
void CDspCodeGen::ReadScalarOperand(std::string_view name, int knownType,
                                    const DspLaneSelection& read, bool compatibility)
{
    const int type = knownType >= 0 ? knownType : m_vars.GetVariableType(name);
    if (read.Restricted()) {
        ReadSelectedLanes(name, type, read);
        return;
    }
    // Only a name beginning as one of them does can be a named constant.
    const char lead = name.empty() ? '\0' : name[0];
    if (!compatibility && (lead == 'P' || lead == 'E' || lead == 'S' || lead == 'D') &&
        PushNamedConstant(name))
        return;
    m_ops.PushVar(type, name);
}

bool CDspCodeGen::PushNamedConstant(std::string_view name)
{
    // The named constants, as the nearest doubles.
    struct Named {
        std::string_view single;
        std::string_view twice;
        double value;
    };
    static constexpr Named kNamed[] = {{"PI", "DPI", 3.141592653589793},
                                       {"E", "DE", 2.718281828459045},
                                       {"SQRT2", "DSQRT2", 1.4142135623730951}};
    for (const Named& named : kNamed) {
        if (name == named.single || name == named.twice) {
            // Both spellings push the same double constant; the type it is finally used in is
            // settled by later conversions.
            m_ops.Push(DspOperand::Const(dtDouble, named.value));
            return true;
        }
    }
    return false;
}

// A selection's lanes of the double variable `name` from lane `first` on, into the two
// registers of `p`: a lane left out reads 0, a broadcast lane fills every lane.
void CDspCodeGen::ReadDoubleLanes(const DspOperand& p, std::string_view name, int first,
                                  const DspLaneSelection& read)
{
    // Each register of the pair holds two lanes: half 0 has lanes 0 and 1, half 1 has lanes 2 and
    // 3.
    for (int half = 0; half < 2; ++half) {
        const std::string reg = GetName(p, 2 * half);
        const int low = 2 * half;
        const int high = low + 1;
        // movlpd and movhpd write one half of the register and keep the other, so a half that is
        // not loaded must be cleared beforehand or it would keep stale data.
        if (read.inForce && (!read.listed[low] || !read.listed[high]))
            Emit("xorps ", reg, ',', reg, ";\r\n");
        // With first = 8 and single = 1 each listed lane loads lane 9 of the variable; without a
        // broadcast, lane 2 loads lane 10.
        if (!(read.inForce && !read.listed[low]))
            Emit("movlpd ", reg, ',', DspLane{name, first + (read.single >= 0 ? read.single : low)},
                 ";\r\n");
        if (!(read.inForce && !read.listed[high]))
            Emit("movhpd ", reg, ',', DspLane{name, first + (read.single >= 0 ? read.single : high)},
                 ";\r\n");
    }
}

void CDspCodeGen::ReadSelectedLanes(std::string_view name, int type, const DspLaneSelection& read)
{
    if (type == dtDouble) {
        Emit("\r\n// Deal with channel selection/broadcast of double operand '", name, "'\r\n");
        const DspOperand p = m_ops.Allocate(dtDouble);
        ReadDoubleLanes(p, name, 0, read);
        m_ops.Push(p);
        return;
    }
    Emit("\r\n// Deal with channel selection/broadcast of float/int operand '", name, "'\r\n");
    const DspOperand r = m_ops.Allocate(type);
    const std::string reg = GetName(r);
    Emit("movaps ", reg, ',', name, ";\r\n");
    // 85 is 01 01 01 01 in binary, so 85 times the lane number repeats that number in all four
    // selector fields: lane 2 gives 170, or 10 10 10 10.
    if (read.single >= 0)
        Append(crt::Format("shufps %s,%s,%d; \r\n", reg.c_str(), reg.c_str(), 85 * read.single));
    // Masking follows the shuffle, because the list names lanes of the result and not of the
    // variable. Done earlier, it could clear the very lane being broadcast.
    if (read.inForce)
        Append("andps " + reg + "," + m_vars.MakeLaneMaskConstant(read.listed) + "; \r\n");
    m_ops.Push(r);
}

// Expects the index at 0 and the array at 1, and leaves the element in their place. Each lane has
// its own index, so four lanes can come from four different elements; SSE2 has no such load, and
// the lanes are fetched one by one through eax into a stack temporary.
void CDspCodeGen::ReadArrayElement(const DspLaneSelection& read)
{
    const std::string array(m_ops.Read(1).name);
    AddArrayIndexLimiting(0, array);
    // This must follow the range check, which has already clamped a constant index and so keeps
    // the element inside the array.
    if (ReadConstantIndexElement(read))
        return;
    const DspOperand x = m_ops.Read(0);
    if (x.kind != SI_XMM)
        throw DspTranslateError("AddArrayIndexLimiting pushed wrong type to stack");
    const int type = ArrayType(array);
    Append("\r\n// Move array index to var\r\n");
    const std::string_view t = FixedName(DspFixed::IntTemporary);
    // Turns the element number into a byte offset: an element has four lanes, so it takes 32 bytes
    // (shift by 5) for doubles and 16 (shift by 4) otherwise. Index 3 of a float array becomes 48.
    Emit("pslld ", GetName(x), type == dtDouble ? ",5;\r\n" : ",4;\r\n");
    Emit("movaps ", t, ',', GetName(x), ";\r\n");
    Emit("\r\n// Read from Array '", array, "'\r\npush eax;\r\n");
    const DspOperand e = DspOperand::Var(type, m_ops.GetStackTemporary(type));
    for (int i = 0; i < 4; ++i) {
        // A lane that the target does not compute gets no code, so its slot in the temporary holds
        // nothing meaningful.
        if (!m_target.Computes(i))
            continue;
        if (read.Listed(i)) {
            // The index still comes from lane i; a broadcast changes only which lane of the chosen
            // element is read.
            const GatherLane q{read.single >= 0 ? read.single : i};
            if (type == dtDouble)
                Emit("mov eax,", DspLane{t, i}, "; dfld ", array, q, "; dfstp ",
                     DspLane{e.name, i}, ";\r\n");
            else
                Emit("mov eax,", DspLane{t, i}, "; mov eax,", array, q, "; mov ",
                     DspLane{e.name, i}, ",eax;\r\n");
        } else if (type == dtDouble) {
            Emit("fldz; dfstp ", DspLane{e.name, i}, ";\r\n");
        } else {
            Emit("mov ", DspLane{e.name, i}, ",0;\r\n");
        }
    }
    Append("pop eax;\r\n");
    // The index goes first, so that the array's entry is on top and can be replaced by the value
    // read.
    m_ops.Pop(0);
    m_ops.Replace(0, e);
}

// Handles an index known at translation time with whole-register loads. Returns false with the
// stack untouched when the index is not constant; otherwise it consumes index and array and pushes
// the value.
bool CDspCodeGen::ReadConstantIndexElement(const DspLaneSelection& read)
{
    const DspOperand index = m_ops.Read(0);
    if (index.kind != SI_CONST)
        return false;
    const std::string array(m_ops.Read(1).name);
    const int type = m_vars.GetVariableType(array);
    const int k = crt::FloatToInt(index.value);
    // Lanes are numbered through the whole array, four to an element: element 3 starts at lane 12.
    // The element text above serves only the emitted comments.
    const int m = 4 * k;
    const std::string element = LaneName(array, k);
    DspOperand r;
    if (read.Restricted()) {
        const int r0 = read.single;
        if (type == dtDouble) {
            Append("\r\n// Read from '" + element +
                   "' and deal with channel selection/broadcast of double \r\n");
            r = m_ops.Allocate(dtDouble);
            ReadDoubleLanes(r, array, m, read);
        } else {
            Append("\r\n// Read from '" + element +
                   "' and deal with channel selection/broadcast of float/int\r\n");
            r = m_ops.Allocate(type);
            const std::string reg = GetName(r);
            Append("movaps " + reg + "," + LaneName(array, m) + ";\r\n");
            if (r0 >= 0)
                Append(crt::Format("shufps %s,%s,%d; \r\n", reg.c_str(), reg.c_str(), 85 * r0));
            if (read.inForce)
                Append("andps " + reg + "," + m_vars.MakeLaneMaskConstant(read.listed) + "; \r\n");
        }
    } else {
        Append("\r\n// Read from '" + element + "'\r\n");
        r = m_ops.Allocate(type);
        Append("movaps " + GetName(r) + "," + LaneName(array, m) + ";\r\n");
        // A double element fills two registers, and its second half starts two lanes further on.
        if (type == dtDouble)
            Append("movaps " + GetName(r, 2) + "," + LaneName(array, m + 2) + ";\r\n");
    }
    m_ops.Pop(0);
    m_ops.Replace(0, r);
    return true;
}

// Expects the value at 0 and the index at 1; the array is not on the stack but named by the
// target. A constant index becomes an ordinary assignment to a known element, any other is
// scattered lane by lane.
void CDspCodeGen::AssignArrayElement()
{
    const std::string_view array = m_targetName;
    AddArrayIndexLimiting(1, array);
    const int type = m_targetType >= 0 ? m_targetType : ArrayType(array);
    const DspOperand index = m_ops.Read(1);
    if (index.kind == SI_CONST) {
        EmitAssignment(crt::FloatToInt(index.value));
        return;
    }
    if (index.kind != SI_XMM)
        throw DspTranslateError("AddArrayIndexLimiting pushed wrong type to stack");
    const std::string_view idx = FixedName(DspFixed::IntIndex);
    // The offsets are kept in memory, because every lane line below reloads eax from there, also
    // after the code of a compound operator. Whatever is emitted up to the closing pop must leave
    // the machine stack balanced.
    Emit("\r\n// Move array index to var\r\npslld ", index,
         type == dtDouble ? std::string_view(",5;\r\nmovaps ") : std::string_view(",4;\r\nmovaps "),
         idx, ',', index, ";\r\npush eax;\r\n");
    const DspLaneOf indexLane{idx};
    if (CompoundAssignment()) {
        const std::string current = m_vars.GetNamedTemporary(array, type);
        const DspLaneOf currentLane{current};
        if (type == dtDouble) {
            // Mask 1 is lane 0 and mask 14 (binary 1110) is lanes 1 to 3; they are split because
            // only the latter write a lane number into the address.
            m_code.WriteLaneLines(1, "mov eax,", indexLane, "; dfld ", array, "[eax]; dfstp ",
                                  currentLane, ";\r\n");
            m_code.WriteLaneLines(14, "mov eax,", indexLane, "; dfld ", array, "[eax+",
                                  LaneDigit{}, "]; dfstp ", currentLane, ";\r\n");
        } else {
            m_code.WriteLaneLines(1, "mov eax,", indexLane, "; mov eax,", array, "[eax]; mov ",
                                  currentLane, ",eax;\r\n");
            m_code.WriteLaneLines(14, "mov eax,", indexLane, "; mov eax,", array, "[eax+",
                                  LaneDigit{}, "]; mov ", currentLane, ",eax;\r\n");
        }
        // Placed under the value, the current element becomes the left operand, so that a -= b
        // yields a - b and not b - a.
        m_ops.Insert(1, DspOperand::Var(type, current));
        EmitBinaryOperator(static_cast<unsigned char>(m_assignCode));
    }
    m_ops.Materialize(0, type);
    EmitCast(0, type, false);
    Emit("\r\n// Assign to Array '", array, "'\r\n");
    const DspOperand value = m_ops.Read(0);
    std::string source(value.name);
    // The lane moves go through eax, ecx or the x87 stack and need a source in memory, so a value
    // held in a register is stored first.
    if (value.kind == SI_XMM) {
        source = TemporaryName(type);
        EmitTwoOperand("movaps", DspOperand::Var(type, source), value);
    }
    // eax holds the offset here, so a 32-bit value travels in ecx, which must be preserved.
    // Doubles pass through the x87 stack and need no second register. The pops at the end mirror
    // this order.
    if (type != dtDouble)
        Append("push ecx;\r\n");
    // Lane 0's element is at [eax], every other lane's at [eax+lane].
    const unsigned lanes = m_target.ListedLanes();
    const auto scatter = [&](const auto& sourceLane) {
        if (type == dtDouble) {
            m_code.WriteLaneLines(lanes & 1, "mov eax,", indexLane, "; dfld ", sourceLane,
                                  "; dfstp ", array, "[eax];\r\n");
            m_code.WriteLaneLines(lanes & 14, "mov eax,", indexLane, "; dfld ", sourceLane,
                                  "; dfstp ", array, "[eax+", LaneDigit{}, "];\r\n");
        } else {
            m_code.WriteLaneLines(lanes & 1, "mov eax,", indexLane, "; mov ecx,", sourceLane,
                                  "; mov ", array, "[eax],ecx;\r\n");
            m_code.WriteLaneLines(lanes & 14, "mov eax,", indexLane, "; mov ecx,", sourceLane,
                                  "; mov ", array, "[eax+", LaneDigit{}, "],ecx;\r\n");
        }
    };
    // A single source lane is written to each listed lane of the target; otherwise each lane takes
    // its own.
    if (m_target.single >= 0)
        scatter(DspLane{source, m_target.single});
    else
        scatter(DspLaneOf{source});
    Append(type != dtDouble ? std::string_view("pop ecx;\r\npop eax;\r\n")
                            : std::string_view("pop eax;\r\n"));
}

// Consumes the top operand and leaves the loop count in eax, which is therefore not saved here.
// Only lane 0 counts.
void CDspCodeGen::EmitLoopCountFromTop()
{
    const std::string t(FixedName(DspFixed::FloatTemporary));
    m_ops.Materialize(0, dtFloat);
    // The count is a number whatever its type, not the bits of one.
    EmitCast(0, dtFloat, false);
    DspOperand s = m_ops.Read(0);
    // minps overwrites its left operand, so a value in memory is copied to a register and the
    // variable itself stays unchanged.
    if (s.kind != SI_XMM) {
        const DspOperand r = m_ops.Allocate(dtFloat);
        Append("movaps " + GetName(r) + "," + GetName(m_ops.Read(0)) + ";\r\n");
        s = r;
    }
    const std::string reg = GetName(s);
    // Caps the count at 32768. When an input is NaN minps returns its second operand, so a NaN
    // count also becomes 32768.
    Append("minps " + reg + "," + GetName(Constant("32768", dtFloat)) + ";\r\n");
    Append("movaps " + t + "," + reg + ";\r\n");
    // fistp rounds by the current x87 mode and does not truncate: in the default mode 2.6 gives 3
    // loops. The slot then holds an integer, which the next line loads as one.
    Append("fld " + t + "[0]; fistp " + t + "[0];\r\n");
    Append("mov eax," + t + "[0];\r\n");
    m_ops.Release(s);
    m_ops.Pop(0);
}
