#pragma once
// The operands of the expression being translated, top at index 0, and the map of the
// eight xmm registers. Allocation takes the lowest free register; when none is free the
// deepest register operand is stored into a spill temporary and gives up its registers.
#include "codegen/dsp/CDspVariableTable.h"
#include "codegen/dsp/DspCodeText.h"
#include "codegen/dsp/DspOperand.h"

#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

class CDspOperandStack {
public:
    // Spill stores are appended to `code`, spill temporaries declared in `vars`.
    CDspOperandStack(DspCodeText& code, CDspVariableTable& vars) : m_code(code), m_vars(vars) {}
    CDspOperandStack(const CDspOperandStack&) = delete;
    CDspOperandStack& operator=(const CDspOperandStack&) = delete;

    int Depth() const { return int(m_stack.size()); }
    // Read for nearly every operand a generator looks at, so kept in line.
    const DspOperand& Read(int index) const { return m_stack[Slot(index)]; }
    void Push(const DspOperand& op) { m_stack.push_back(op); }
    void Push(DspOperand&& op) { m_stack.push_back(std::move(op)); }
    // A variable operand, made where it stands on the stack.
    void PushVar(int type, std::string_view name) { m_stack.emplace_back(type, name); }
    // Puts `op` at `index`, moving the operands from there on one deeper; registers
    // are not touched (an xmm operand comes with its registers claimed).
    void Insert(int index, const DspOperand& op);
    void Pop(int index)
    {
        const size_t slot = Slot(index);
        Release(m_stack[slot]);
        if (slot + 1 == m_stack.size())
            m_stack.pop_back(); // the top, nearly always
        else
            m_stack.erase(m_stack.begin() + std::ptrdiff_t(slot));
    }
    void Replace(int index, const DspOperand& op)
    {
        const size_t slot = Slot(index);
        Release(m_stack[slot]);
        m_stack[slot] = op;
        Claim(op);
    }
    void Replace(int index, DspOperand&& op)
    {
        const size_t slot = Slot(index);
        Release(m_stack[slot]);
        m_stack[slot] = std::move(op);
        Claim(m_stack[slot]);
    }
    // The top two operands give up their registers and `op` takes their place: the same
    // as Pop(1) and then Replace(0, op), without moving the top down first. `op` is not
    // one of the stack's own operands.
    void ReplaceTopTwo(const DspOperand& op)
    {
        if (Depth() < 2)
            ThrowOutOfRange();
        Release(m_stack.back());
        m_stack.pop_back();
        DspOperand& top = m_stack.back();
        Release(top);
        top = op;
        Claim(top);
    }
    // Changes the type code of the operand at `index` only.
    void SetType(int index, int type) { m_stack[Slot(index)].type = type; }

    // In line: nearly every operation gives up or takes a register.
    void Release(const DspOperand& op) { MarkRegisters(op, true); }
    void Claim(const DspOperand& op) { MarkRegisters(op, false); }
    // In line up to the first free register: nearly every value is no double, and a
    // register is nearly always free.
    DspOperand Allocate(int type)
    {
        if (type != dtDouble) {
            for (int r = 0; r < 8; ++r) {
                if (m_free[r]) {
                    m_free[r] = false;
                    return DspOperand::Xmm(type, r, r);
                }
            }
        }
        return AllocateWithSpill(type);
    }
    // A constant at `index` becomes the constant variable of that type.
    void Materialize(int index, int type)
    {
        if (Read(index).kind == SI_CONST) // nearly every operand is none
            MaterializeConstant(index, type);
    }
    void Reset();
    // Drops operands from the top until `depth` are left (their registers are freed).
    void TruncateTo(int depth)
    {
        if (Depth() > depth) // nearly every abandoned attempt pushed nothing
            DropTo(depth);
    }

    // The operands, deepest first.
    std::span<const DspOperand> Operands() const { return m_stack; }
    std::string GetStackTemporary(int type) { return m_vars.GetStackTemporary(type, m_stack); }

private:
    size_t Slot(int index) const
    {
        if (index < 0 || index >= Depth())
            ThrowOutOfRange();
        return m_stack.size() - 1 - size_t(index);
    }
    [[noreturn]] static void ThrowOutOfRange();
    int AllocateOne();
    DspOperand AllocateWithSpill(int type);
    // The registers of an xmm operand become free or taken.
    void MarkRegisters(const DspOperand& op, bool free)
    {
        if (op.kind != SI_XMM)
            return;
        m_free[op.reg[0] & 7] = free;
        if (op.type == dtDouble)
            m_free[op.reg[1] & 7] = free;
    }
    void MaterializeConstant(int index, int type);
    void DropTo(int depth);

    DspCodeText& m_code;
    CDspVariableTable& m_vars;
    std::vector<DspOperand> m_stack; // the top is the last element
    bool m_free[8] = {true, true, true, true, true, true, true, true};
};
