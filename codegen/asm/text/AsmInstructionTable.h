#pragma once
// The instruction vocabulary of the assembler dialect as one table: one row per
// mnemonic and operand form, the rows of a mnemonic together in their order of trial.
// The grammar reads the mnemonics and forms from it, the encoders the encoding family
// and opcode bytes, the colouring the mnemonics, the tests all of it. Two rows share an
// encoder exactly when their family, opcode bytes and extension are equal.
//
// Each row also carries how GNU objdump (Intel syntax) prints the form, so that the
// encoders can be checked against an independent decoder. In that text {a} and {b} stand
// for the first and second operand, written with a kind: r a 32-bit register or a DWORD
// memory operand, q 64-bit or QWORD, b 8-bit or BYTE, w the code's own width (64 bits in
// x86-64 code, else 32), x an xmm register or XMMWORD, l xmm or QWORD, s xmm or DWORD;
// {i} is the immediate, {j} a branch's target address, {st} the st(i) operand and {p}
// the name of a compare predicate.
#include <cstdint>
#include <span>
#include <string_view>

// The operand forms: the operand part of an instruction up to and including its ";".
// "first" and "second" tell which register action a register goes to; "m" is a memory
// operand, tried after the register where both are allowed ("rm").
enum class AsmForm : uint8_t {
    ops_none,
    ops_r32_rm32,
    ops_rm32_r32,
    ops_rm32_cl,
    ops_cl_rm32,
    ops_r32_imm,
    ops_rm32_imm8,
    ops_rm32_imm,
    ops_r32_rm32_imm,
    ops_xmm_xmm,
    ops_xmm_m,
    ops_xmm_xmmm,
    ops_m_xmm,
    ops_rm32_xmm,
    ops_xmm_rm32,
    ops_xmmm_xmm,
    ops_r32_xmmm,
    ops_xmm_imm8,
    ops_xmm_xmmm_pred,
    ops_xmm_xmmm_imm8,
    ops_st0_sti,
    ops_sti_st0,
    ops_sti,
    ops_m,
    ops_rm32,
    ops_imm,
    ops_label,
    ops_rm32_64,
    ops_r64_rm64,
    ops_rm64_r64,
    ops_r64_imm64,
    ops_rm64_imm,
    ops_r64_rm32,
    ops_rmx_imm,
    ops_rx_rmx,
    ops_rmx_rx,
    Count
};

// How a row's bytes are made. A is the first operand's register number, B the second's
// (255 when that operand is the memory operand); ModRM(x, y) is the addressing byte
// with register field x and r/m y, with its SIB byte and displacement.
enum class AsmEncoding : uint8_t {
    Fixed,            // the opcode bytes alone
    RegRm,            // opcode, ModRM(A, B)
    RmReg,            // opcode, ModRM(B, A)
    ExtRm,            // opcode, ModRM(ext, A)
    ExtRmImm8,        // opcode, ModRM(ext, A), low byte of the immediate
    ExtRmImm32,       // opcode, ModRM(ext, A), imm32 or a relocation of its constant
    RegRmImm8,        // opcode, ModRM(A, B), low byte of the immediate
    RegRmImm32,       // opcode, ModRM(A, B), imm32
    RegRegImm32,      // opcode, ModRM(A, A), imm32
    RegRmPredicate,   // opcode, ModRM(A, B), ext as the compare predicate
    RegInOpcodeImm64, // opcode with A added to its last byte, imm64 or a relocation
    PushPop,          // register: opcode[0] + A; memory: opcode[1], ModRM(ext, memory)
    OpImm32,          // opcode, imm32 or a relocation of its constant
    OpLabel,          // opcode, rel32 placeholder of the label, patched after the parse
    FpuStack,         // opcode with the st(i) index added to its last byte
    Count
};

// In which code a form is tried (the grammar's 64-bit-code condition); only "cmp" and
// "mov" have forms of their own for each.
enum class AsmCode : uint8_t { Any, Code64, Code32 };

struct AsmInstruction {
    const char* mnemonic;
    AsmForm form;
    AsmEncoding encoding;
    uint8_t opcodeLength;
    uint8_t opcode[4]; // prefixes (66, F2, F3, 48) and 0F included
    uint8_t ext;       // ModRM extension or compare predicate
    AsmCode code;
    const char* objdump; // how objdump prints the form (see above)
};

std::span<const AsmInstruction> GetAsmInstructionTable();
// The rows of one mnemonic in their order of trial; empty for a word that is none.
std::span<const AsmInstruction> FindAsmMnemonic(std::string_view mnemonic);

const char* GetAsmFormName(AsmForm form);
const char* GetAsmEncodingName(AsmEncoding encoding);
