/*
 * Holds the operands of the expression in translation and hands out xmm registers to them. When
 * all eight are taken, AllocateOne appends a movaps that stores the deepest register operand, so
 * the store stands ahead of whatever the caller emits next. Pop, used by DropTo, gives registers
 * back through the same m_free map.
 */
#include "codegen/dsp/CDspOperandStack.h"

#include <utility>

void CDspOperandStack::ThrowOutOfRange()
{
    throw DspTranslateError("operand stack index out of range");
}

void CDspOperandStack::Insert(int index, const DspOperand& op)
{
    if (index < 0 || index > Depth())
        ThrowOutOfRange();
    // Index 0 puts the operand on top; Depth() is allowed too and puts it below all the others.
    m_stack.insert(m_stack.end() - index, op);
}

int CDspOperandStack::AllocateOne()
{
    for (int r = 0; r < 8; ++r) {
        if (m_free[r]) {
            m_free[r] = false;
            return r;
        }
    }
    // The deepest register operand is the one needed last.
    for (size_t slot = 0; slot < m_stack.size(); ++slot) {
        if (m_stack[slot].kind != SI_XMM)
            continue;
        const DspOperand old = m_stack[slot];
        const DspOperand spilled = DspOperand::Var(old.type, GetStackTemporary(old.type));
        m_stack[slot] = spilled;
        AppendTwoOperand(m_code, "movaps", spilled, old);
        // A spilled double's second register holds nothing any more.
        if (old.type == dtDouble)
            m_free[old.reg[1] & 7] = true;
        // Its mark in m_free stays false, because the register passes straight from the spilled
        // operand to the caller.
        return old.reg[0];
    }
    throw DspTranslateError("no free xmm register for the expression");
}

DspOperand CDspOperandStack::AllocateWithSpill(int type)
{
    if (type == dtDouble) {
        // With all registers taken, spilling one double serves both calls: the first gets its
        // reg[0], the second finds its reg[1] freed.
        const int first = AllocateOne();
        const int second = AllocateOne();
        return DspOperand::Xmm(dtDouble, first, second);
    }
    const int r = AllocateOne();
    return DspOperand::Xmm(type, r, r);
}

void CDspOperandStack::MaterializeConstant(int index, int type)
{
    const DspOperand& op = Read(index);
    // `op` refers to the slot itself, so its value has to be read before the fields below are
    // overwritten.
    const std::string& name = m_vars.GetConstantOfValue(op.value, type);
    // Made where it stands: the same operand as DspOperand::Var gives.
    DspOperand& slot = m_stack[Slot(index)];
    slot.kind = SI_VAR;
    slot.type = type;
    slot.name.assign(name);
    slot.value = 0;
    slot.reg[0] = 0;
    slot.reg[1] = 0;
}

void CDspOperandStack::Reset()
{
    m_stack.clear();
    for (bool& f : m_free)
        f = true;
}

void CDspOperandStack::DropTo(int depth)
{
    // A negative depth empties the stack instead of making Pop throw.
    while (Depth() > depth && Depth() > 0)
        Pop(0);
}
