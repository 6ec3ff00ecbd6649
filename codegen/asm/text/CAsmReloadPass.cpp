#include "codegen/asm/text/CAsmReloadPass.h"

#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <bit>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Effect = AsmReloadEffect;

constexpr BYTE kDataBlockRegister = 5;

bool IsAny(std::string_view mnemonic, std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names) {
        if (mnemonic == name)
            return true;
    }
    return false;
}

// Other for anything that is no 16-byte move.
Effect FullMoveEffect(std::string_view mnemonic)
{
    if (IsAny(mnemonic, {"movaps", "movapd"}))
        return Effect::AlignedMove;
    return IsAny(mnemonic, {"movups", "movupd"}) ? Effect::UnalignedMove : Effect::Other;
}

} // namespace

AsmReloadEffect CAsmReloadPass::EffectOf(const AsmInstruction& row)
{
    const std::string_view mnemonic = row.mnemonic;
    if (IsAny(mnemonic, {"jmp", "call", "ret", "xchg", "push", "pop"}))
        return Effect::Barrier;
    switch (row.form) {
    case AsmForm::ops_none:
    case AsmForm::ops_imm:
    case AsmForm::ops_label:
    case AsmForm::ops_rm32_64:
        return Effect::Barrier;
    case AsmForm::ops_st0_sti:
    case AsmForm::ops_sti_st0:
    case AsmForm::ops_sti:
        return Effect::Fpu;
    case AsmForm::ops_xmm_xmmm:
        if (const Effect move = FullMoveEffect(mnemonic); move != Effect::Other)
            return move;
        // The memory forms of the scalar moves clear the upper lanes, the register forms
        // keep them.
        return IsAny(mnemonic, {"movss", "movsd"}) ? Effect::XmmOnly : Effect::XmmWrite;
    case AsmForm::ops_xmm_xmmm_pred:
    case AsmForm::ops_xmm_xmmm_imm8:
        return Effect::XmmWrite;
    case AsmForm::ops_xmm_xmm:
    case AsmForm::ops_xmm_m:
    case AsmForm::ops_xmm_rm32:
    case AsmForm::ops_xmm_imm8:
        return Effect::XmmOnly;
    case AsmForm::ops_xmmm_xmm:
        return FullMoveEffect(mnemonic);
    default:
        return Effect::Other;
    }
}

namespace {

// The effect of each row of the instruction table, worked out once: the pass asks for it
// at every instruction.
struct RowEffects {
    std::span<const AsmInstruction> table = GetAsmInstructionTable();
    std::vector<Effect> effects;
    RowEffects()
    {
        for (const AsmInstruction& r : table)
            effects.push_back(CAsmReloadPass::EffectOf(r));
    }
};

} // namespace

CAsmReloadPass::CAsmReloadPass()
{
    static const RowEffects rows;
    m_tableStart = uintptr_t(rows.table.data());
    m_tableBytes = rows.table.size_bytes();
    m_rowEffects = rows.effects.data();
}

namespace {

// A slot is followed only when its address depends on nothing but the data block (or is
// absolute): an index or another base register could change between two uses.
bool IsFollowable(const CAsmOperand& m)
{
    if (m.indexReg != kNoRegister)
        return false;
    return !m.symbol.IsEmpty() || m.baseReg == kNoRegister || m.baseReg == kDataBlockRegister;
}

BYTE EffectiveBase(const CAsmOperand& m)
{
    // A variable lives in the data block, whatever base the text wrote.
    return m.symbol.IsEmpty() ? m.baseReg : kDataBlockRegister;
}

std::string_view NameView(const CString& name)
{
    return std::string_view(name.GetString(), size_t(name.GetLength()));
}

// Names as the grammar reads them: words, compared byte by byte in line.
bool SameName(const CString& a, const CString& b)
{
    return SameShortWord(NameView(a), NameView(b));
}

// Copies only what is not empty on both sides: most operands name no table.
[[gnu::always_inline]] inline void CopyName(CString& to, const CString& from)
{
    if (!to.IsEmpty() || !from.IsEmpty())
        to = from;
}

} // namespace

bool CAsmReloadPass::Holds(const Slot& slot, const CAsmOperand& operand)
{
    if (slot.disp != operand.disp || slot.base != EffectiveBase(operand))
        return false;
    // A variable found for a name is the image's first of that name: two found ones are
    // the same name exactly when they are the same variable.
    if (slot.variable && operand.variable) {
        if (slot.variable != operand.variable)
            return false;
    } else if (!SameShortWord(slot.variable ? NameView(slot.variable->GetName()) : slot.symbol.View(),
                              operand.symbol.View())) {
        return false;
    }
    // Most operands name no table.
    return (slot.tableName.IsEmpty() && operand.tableName.IsEmpty()) || SameName(slot.tableName, operand.tableName);
}

int CAsmReloadPass::RegisterHolding(const CAsmOperand& operand) const
{
    if (!IsFollowable(operand))
        return kNoRegister;
    // Only the registers known to hold a slot, lowest first.
    for (uint32_t known = m_known; known != 0; known &= known - 1) {
        const int reg = std::countr_zero(known);
        if (Holds(m_slots[size_t(reg)], operand))
            return reg;
    }
    return kNoRegister;
}

void CAsmReloadPass::Remember(int reg, const CAsmOperand& operand)
{
    if (reg >= kRegisters || !IsFollowable(operand)) {
        ForgetRegister(reg);
        return;
    }
    m_known |= 1u << reg;
    Slot& slot = m_slots[size_t(reg)];
    slot.variable = operand.variable;
    if (!slot.variable)
        slot.symbol = operand.symbol;
    CopyName(slot.tableName, operand.tableName);
    slot.disp = operand.disp;
    slot.base = EffectiveBase(operand);
}

void CAsmReloadPass::CopyRegister(int to, int from)
{
    if (to == from)
        return;
    if (!Knows(from) || to >= kRegisters) {
        ForgetRegister(to);
        return;
    }
    m_known |= 1u << to;
    Slot& slot = m_slots[size_t(to)];
    const Slot& source = m_slots[size_t(from)];
    slot.variable = source.variable;
    if (!slot.variable)
        slot.symbol = source.symbol;
    CopyName(slot.tableName, source.tableName);
    slot.disp = source.disp;
    slot.base = source.base;
}

const CAsmOperandState* CAsmReloadPass::ReadFromRegister(const CAsmOperandState& ops, int reg)
{
    // The operands as written, with the memory operand gone and the register read
    // instead: field by field, so that the names most operands lack are not copied.
    m_rewritten.operand.Clear();
    m_rewritten.firstReg = ops.firstReg;
    m_rewritten.secondReg = BYTE(reg);
    m_rewritten.stackIndex = ops.stackIndex;
    m_rewritten.immediate = ops.immediate;
    CopyName(m_rewritten.immediateName, ops.immediateName);
    CopyName(m_rewritten.labelName, ops.labelName);
    m_rewritten.labelTextOffset = ops.labelTextOffset;
    m_rewritten.byteMark = ops.byteMark;
    return &m_rewritten;
}

// A 16-byte load into the first register.
const CAsmOperandState* CAsmReloadPass::ApplyLoad(const CAsmOperandState& ops, bool aligned)
{
    const int dest = ops.firstReg;
    const int holder = RegisterHolding(ops.operand);
    if (holder == dest)
        return nullptr;
    if (holder != kNoRegister) {
        CopyRegister(dest, holder);
        return ReadFromRegister(ops, holder);
    }
    // Only an aligned load proves that a later aligned read of the slot could not fault.
    if (aligned)
        Remember(dest, ops.operand);
    else
        ForgetRegister(dest);
    return &ops;
}

const CAsmOperandState* CAsmReloadPass::ApplyXmmWrite(const CAsmOperandState& ops)
{
    const CAsmOperandState* result = &ops;
    if (ops.secondReg == kNoRegister) {
        const int holder = RegisterHolding(ops.operand);
        if (holder != kNoRegister)
            result = ReadFromRegister(ops, holder);
    }
    ForgetRegister(ops.firstReg);
    return result;
}

// movaps and its kin with a register or memory as the first operand.
void CAsmReloadPass::ApplyStoreForm(bool aligned, const CAsmOperandState& ops)
{
    if (ops.firstReg != kNoRegister) {
        CopyRegister(ops.firstReg, ops.secondReg);
        return;
    }
    // Memory changes: any slot a register held may overlap the one written.
    Forget();
    if (aligned)
        Remember(ops.secondReg, ops.operand);
}

// A 16-byte move: between registers, a load or a store.
const CAsmOperandState* CAsmReloadPass::ApplyMove(const AsmInstruction& row, const CAsmOperandState& ops)
{
    const bool aligned = EffectOfRow(row) == Effect::AlignedMove;
    if (row.form == AsmForm::ops_xmmm_xmm) {
        ApplyStoreForm(aligned, ops);
        return &ops;
    }
    if (ops.secondReg != kNoRegister) {
        CopyRegister(ops.firstReg, ops.secondReg);
        return &ops;
    }
    return ApplyLoad(ops, aligned);
}

bool CAsmReloadPass::EdgeSlotOf(int reg, const CCodeImage& image, CodeEdgeSlot* slot) const
{
    if (reg < 0 || !Knows(reg))
        return false;
    const Slot& held = m_slots[size_t(reg)];
    if (held.base != kDataBlockRegister || !held.tableName.IsEmpty())
        return false;
    if (held.variable) {
        slot->variable = image.IndexOfVariable(held.variable);
        slot->disp = held.disp;
        return slot->variable >= 0;
    }
    if (!held.symbol.View().empty()) {
        // A predefined name (a connector such as in0 or out0) becomes a variable of the
        // image only when the encoder first meets it, after the pass has looked at the
        // operand; once the instruction is encoded the image finds it. A name it does
        // not find stands for no slot of the image's own.
        slot->variable = image.IndexOfVariable(image.FindVariableNamed(held.symbol.View()));
        slot->disp = held.disp;
        return slot->variable >= 0;
    }
    slot->variable = -1;
    slot->disp = held.disp;
    return true;
}
