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
#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/text/CAsmOperandState.h"
#include "codegen/asm/image/CVar.h"
#include "codegen/asm/image/CodeEdges.h"

#include <array>
#include <cstdint>

class CCodeImage;

// What an instruction does to the registers and memory that the pass follows.
enum class AsmReloadEffect : uint8_t {
    Barrier,     // control flow, stack or an exchange: everything is forgotten
    Fpu,         // the x87 stack only
    Other,       // writes its first operand, a general register or memory
    XmmWrite,    // writes its first operand, an xmm register; the source may be forwarded
    XmmOnly,     // writes its first operand, an xmm register; the source stays as written
    AlignedMove, // a 16-byte move between xmm registers and memory: movaps, movapd
    UnalignedMove, // the same without the alignment check: movups, movupd
};

class CAsmReloadPass {
public:
    CAsmReloadPass();

    // What the row's instruction does, worked out from its mnemonic and form.
    static AsmReloadEffect EffectOf(const AsmInstruction& row);
    // Nothing is known about any register.
    void Forget() { m_known = 0; }
    // The slot xmm `reg` is known to hold, as the edge records of `image` name it: false
    // where nothing is known or the slot is no variable of the image and no plain offset
    // into the data block.
    bool EdgeSlotOf(int reg, const CCodeImage& image, CodeEdgeSlot* slot) const;
    // Decides how the instruction `row` with operands `ops` is encoded: the operands to
    // encode it with (`ops` itself or a rewritten copy), or null to drop it. Afterwards
    // the pass knows what the registers hold once the instruction has run. In line: it
    // runs for every instruction, and most only make the pass forget.
    const CAsmOperandState* Apply(const AsmInstruction& row, const CAsmOperandState& ops)
    {
        switch (EffectOfRow(row)) {
        case Effect::Barrier:
            Forget();
            return &ops;
        case Effect::Fpu:
            return &ops;
        case Effect::Other:
            // A store to memory, or a write to the register that addresses the data block.
            if (ops.firstReg == kNoRegister || ops.firstReg == kDataBlockRegister)
                Forget();
            return &ops;
        case Effect::XmmOnly:
            ForgetRegister(ops.firstReg);
            return &ops;
        case Effect::XmmWrite:
            // Only a memory source that a register holds is read from the register.
            if (ops.secondReg != kNoRegister || m_known == 0) {
                ForgetRegister(ops.firstReg);
                return &ops;
            }
            return ApplyXmmWrite(ops);
        case Effect::AlignedMove:
        case Effect::UnalignedMove:
            break;
        }
        return ApplyMove(row, ops);
    }

private:
    using Effect = AsmReloadEffect;
    static constexpr int kRegisters = 8;
    static constexpr BYTE kDataBlockRegister = 5;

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

    // The effect of a row of the instruction table from the table worked out once; a row
    // from elsewhere is worked out when asked.
    Effect EffectOfRow(const AsmInstruction& row) const
    {
        // One unsigned comparison of addresses: a row before the table lies "after" it too.
        const uintptr_t offset = uintptr_t(&row) - m_tableStart;
        return offset < m_tableBytes ? m_rowEffects[offset / sizeof(AsmInstruction)] : EffectOf(row);
    }
    bool Knows(int reg) const { return reg < kRegisters && (m_known >> reg & 1u) != 0; }
    void ForgetRegister(int reg)
    {
        if (reg < kRegisters)
            m_known &= ~(1u << reg);
        else
            Forget();
    }
    [[gnu::always_inline]] static inline bool Holds(const Slot& slot, const CAsmOperand& operand);
    [[gnu::always_inline]] inline int RegisterHolding(const CAsmOperand& operand) const;
    [[gnu::always_inline]] inline void Remember(int reg, const CAsmOperand& operand);
    [[gnu::always_inline]] inline void CopyRegister(int to, int from);
    const CAsmOperandState* ReadFromRegister(const CAsmOperandState& ops, int reg);
    [[gnu::always_inline]] inline const CAsmOperandState* ApplyLoad(const CAsmOperandState& ops, bool aligned);
    [[gnu::always_inline]] inline void ApplyStoreForm(bool aligned, const CAsmOperandState& ops);
    [[gnu::noinline]] const CAsmOperandState* ApplyXmmWrite(const CAsmOperandState& ops);
    [[gnu::noinline]] const CAsmOperandState* ApplyMove(const AsmInstruction& row, const CAsmOperandState& ops);

    // The instruction table's rows and their effects (process-wide, built once).
    uintptr_t m_tableStart = 0;
    size_t m_tableBytes = 0;
    const Effect* m_rowEffects = nullptr;
    // The slot each register holds, where its bit in m_known is set.
    std::array<Slot, kRegisters> m_slots;
    uint32_t m_known = 0;
    CAsmOperandState m_rewritten;
};
