#pragma once
// Keeps values in registers between statements. The translator writes every statement's
// result to its slot in the data block and the next statement loads it again; this pass
// sits between the grammar's actions and the encoders and remembers, for each xmm
// register, the 16-byte slot it is known to hold. A full load of such a slot into the
// same register is dropped, into another register it becomes a register move, and an
// instruction that reads the slot as its source reads the register instead. Stores always
// stay: state lives across samples and other code reads the slots.
//
// What a register holds is forgotten at every label, jump, call, section switch and at
// anything the pass cannot see through, so that only straight-line code is changed.
// Every change gives the same bits as the instruction it replaces: the memory forms of
// scalar moves (which clear the upper lanes) are never rewritten, and a slot is known
// only after an aligned full-width store or load, so no rewritten read could have
// faulted on alignment where the register form does not.
#include "codegen/asm/AsmInstructionTable.h"
#include "codegen/asm/CAsmOperandState.h"
#include "codegen/asm/CVar.h"

#include <array>
#include <cstdint>

class CAsmReloadPass {
public:
    // Nothing is known about any register.
    void Forget();
    // Decides how the instruction `row` with operands `ops` is encoded: the operands to
    // encode it with (`ops` itself or a rewritten copy), or null to drop it. Afterwards
    // the pass knows what the registers hold once the instruction has run.
    const CAsmOperandState* Apply(const AsmInstruction& row, const CAsmOperandState& ops);

private:
    static constexpr int kRegisters = 8;

    // A slot of the data block (or an absolute one) that a register holds. Its variable
    // is the image's variable its name stands for, where the operand had found it; the
    // name is kept only where it had not.
    struct Slot {
        CVar* variable = nullptr;
        CAsmName symbol;
        CString tableName;
        int32_t disp = 0;
        BYTE base = kNoRegister;
    };

    bool Knows(int reg) const { return reg < kRegisters && (m_known >> reg & 1u) != 0; }
    [[gnu::always_inline]] static inline bool Holds(const Slot& slot, const CAsmOperand& operand);
    [[gnu::always_inline]] inline int RegisterHolding(const CAsmOperand& operand) const;
    [[gnu::always_inline]] inline void ForgetRegister(int reg);
    [[gnu::always_inline]] inline void Remember(int reg, const CAsmOperand& operand);
    [[gnu::always_inline]] inline void CopyRegister(int to, int from);
    const CAsmOperandState* ReadFromRegister(const CAsmOperandState& ops, int reg);
    [[gnu::always_inline]] inline const CAsmOperandState* ApplyLoad(const CAsmOperandState& ops, bool aligned);
    [[gnu::always_inline]] inline const CAsmOperandState* ApplyXmmWrite(const CAsmOperandState& ops);
    [[gnu::always_inline]] inline void ApplyStoreForm(bool aligned, const CAsmOperandState& ops);

    // The slot each register holds, where its bit in m_known is set.
    std::array<Slot, kRegisters> m_slots;
    uint32_t m_known = 0;
    CAsmOperandState m_rewritten;
};
