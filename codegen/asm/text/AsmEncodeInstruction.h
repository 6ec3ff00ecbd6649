#pragma once
// The encoders of the assembler's encoding families, in line: the compiler encodes every
// instruction it hands to its own encoder right where it has decided on the operands, in
// one function, and only the rarer parts (names the image records, label uses, errors)
// are calls. See CAsmEncoder.h for the encodings' rules.
#include "codegen/asm/text/CAsmCompiler.h"

#include <algorithm>
#include <cstdint>

namespace asm_encode {

constexpr BYTE kRexW = 0x48;
// The register that holds the data block in compiled code (ebp, rbp).
constexpr BYTE kDataBlockRegister = 5;

// Room for the longest instruction: four opcode bytes, ModRM, SIB, a 32-bit displacement
// and a 32-bit immediate, or an opcode and a 64-bit immediate.
constexpr int kMaxInstructionLength = 16;

// The parts that the image or the compiler record themselves. Each takes the bytes of
// the instruction so far up to `at` into the current section, adds its field there and
// returns where the instruction goes on, in fresh room.
BYTE* AddSymbolUse(CCodeImage& image, BYTE* at, const CAsmOperand& m);
// A 32-bit field that is to hold the address of an external name plus addend; throws
// where x86-64 code could not reach that address.
BYTE* AddRelocation32(CCodeImage& image, BYTE* at, const CString& name, int addend);
BYTE* AddRelocation64(CCodeImage& image, BYTE* at, const CString& name, int addend);
BYTE* AddLabelUse(CAsmCompiler& compiler, BYTE* at);
// The errors: a 64-bit form in 32-bit code, and a row of no encoding family.
[[noreturn]] void ThrowNeeds64BitCode(const AsmInstruction& row);
[[noreturn]] void ThrowNoEncoding(const AsmInstruction& row);

[[gnu::always_inline]] inline void Byte(BYTE*& out, BYTE value)
{
    *out++ = value;
}

[[gnu::always_inline]] inline void Dword(BYTE*& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = BYTE(value >> (8 * i));
    out += 4;
}

[[gnu::always_inline]] inline void Qword(BYTE*& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = BYTE(value >> (8 * i));
    out += 8;
}

// Every instruction emits its opcode. All four bytes of the row are copied at once (the
// room always has them), then the last one in use gets `add`.
[[gnu::always_inline]] inline void EmitOpcode(BYTE*& out, const AsmInstruction& row, int add = 0)
{
    static_assert(sizeof(row.opcode) == 4 && kMaxInstructionLength >= 4);
    std::copy_n(row.opcode, 4, out);
    out += row.opcodeLength - 1;
    Byte(out, BYTE(row.opcode[row.opcodeLength - 1] + add));
}

[[gnu::always_inline]] inline int ScaleBits(char scale)
{
    switch (scale) {
    case '2': return 1;
    case '4': return 2;
    case '8': return 3;
    default: return 0;
    }
}

// The addressing byte with register field `reg` and, as r/m, register `rm` or (rm 255)
// the memory operand `m` with its SIB byte and 32-bit displacement, variable use or
// relocation.
[[gnu::always_inline]] inline void EncodeModRM(CCodeImage& image, const CAsmOperand& m, BYTE*& out, int reg, int rm)
{
    if (rm != kNoRegister) {
        Byte(out, BYTE(0xC0 | reg << 3 | rm));
        return;
    }
    int base = m.baseReg;
    const int index = m.indexReg;
    bool needDisp = !m.symbol.IsEmpty() || m.disp != 0 || !m.tableName.IsEmpty();
    // A variable lives in the data block, whatever base the text wrote.
    if (!m.symbol.IsEmpty())
        base = kDataBlockRegister;
    int mod = 0;
    if (needDisp) {
        mod = base == kNoRegister ? 0 : 2;
    } else if (base == kDataBlockRegister) {
        // [ebp] has no form without a displacement.
        mod = 2;
        needDisp = true;
    }
    const int rmField = index != kNoRegister ? 4 : base == kNoRegister ? 5 : base;
    Byte(out, BYTE(mod << 6 | reg << 3 | rmField));
    if (rmField == 4) {
        int baseField = base;
        if (base == kNoRegister) {
            baseField = 5;
            needDisp = true;
        } else if (base == kDataBlockRegister) {
            needDisp = true;
        }
        // Without an index (4) the scale means nothing: it stays 0.
        const int indexField = index != kNoRegister ? index : 4;
        const int scale = index != kNoRegister ? ScaleBits(m.scale) : 0;
        Byte(out, BYTE(scale << 6 | indexField << 3 | baseField));
    }
    if (m.variable)
        out = image.AddVariableUseAt(*m.variable, out, m.disp);
    else if (!m.symbol.IsEmpty())
        out = AddSymbolUse(image, out, m);
    else if (!m.tableName.IsEmpty())
        out = AddRelocation32(image, out, m.tableName, m.disp);
    else if (m.disp != 0 || needDisp || (base == kNoRegister && index == kNoRegister))
        Dword(out, uint32_t(m.disp));
}

[[gnu::always_inline]] inline void EmitImm32OrReference(CCodeImage& image, const CAsmOperandState& ops, BYTE*& out)
{
    if (!ops.immediateName.IsEmpty())
        out = AddRelocation32(image, out, ops.immediateName, int(ops.immediate));
    else
        Dword(out, uint32_t(ops.immediate));
}

[[gnu::always_inline]] inline void EmitImm64OrReference(CCodeImage& image, const CAsmOperandState& ops, BYTE*& out)
{
    if (!ops.immediateName.IsEmpty())
        out = AddRelocation64(image, out, ops.immediateName, int(ops.immediate));
    else
        Qword(out, uint64_t(ops.immediate));
}

// Each family's bytes from `out` on; returns where the instruction ends.
[[gnu::always_inline]] inline BYTE* EncodeFamily(CAsmCompiler& compiler, CCodeImage& image, const AsmInstruction& row,
                                                 const CAsmOperandState& ops, BYTE* out)
{
    const CAsmOperand& m = ops.operand;
    switch (row.encoding) {
    case AsmEncoding::Fixed:
        EmitOpcode(out, row);
        break;
    case AsmEncoding::RegRm:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, ops.firstReg, ops.secondReg);
        break;
    case AsmEncoding::RmReg:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, ops.secondReg, ops.firstReg);
        break;
    case AsmEncoding::ExtRm:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, row.ext, ops.firstReg);
        break;
    case AsmEncoding::ExtRmImm8:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, row.ext, ops.firstReg);
        Byte(out, BYTE(ops.immediate));
        break;
    case AsmEncoding::ExtRmImm32:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, row.ext, ops.firstReg);
        EmitImm32OrReference(image, ops, out);
        break;
    case AsmEncoding::RegRmImm8:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, ops.firstReg, ops.secondReg);
        Byte(out, BYTE(ops.immediate));
        break;
    case AsmEncoding::RegRmImm32:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, ops.firstReg, ops.secondReg);
        EmitImm32OrReference(image, ops, out);
        break;
    case AsmEncoding::RegRegImm32:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, ops.firstReg, ops.firstReg);
        EmitImm32OrReference(image, ops, out);
        break;
    case AsmEncoding::RegRmPredicate:
        EmitOpcode(out, row);
        EncodeModRM(image, m, out, ops.firstReg, ops.secondReg);
        Byte(out, row.ext);
        break;
    case AsmEncoding::RegInOpcodeImm64:
        EmitOpcode(out, row, ops.firstReg);
        EmitImm64OrReference(image, ops, out);
        break;
    case AsmEncoding::PushPop:
        if (ops.firstReg != kNoRegister) {
            Byte(out, BYTE(row.opcode[0] + ops.firstReg));
            break;
        }
        Byte(out, row.opcode[1]);
        EncodeModRM(image, m, out, row.ext, kNoRegister);
        break;
    case AsmEncoding::OpImm32:
        EmitOpcode(out, row);
        EmitImm32OrReference(image, ops, out);
        break;
    case AsmEncoding::OpLabel:
        EmitOpcode(out, row);
        out = AddLabelUse(compiler, out);
        break;
    case AsmEncoding::FpuStack:
        EmitOpcode(out, row, ops.stackIndex);
        break;
    case AsmEncoding::Count:
        ThrowNoEncoding(row);
    }
    return out;
}

} // namespace asm_encode

// The bytes of instruction `row` with operands `ops`, written into the compiler's image
// at the end of its current section.
[[gnu::always_inline]] inline void EncodeAsmInstructionInLine(CAsmCompiler& compiler, const AsmInstruction& row,
                                                              const CAsmOperandState& ops)
{
    // 32-bit code would run the REX.W byte as an instruction of its own (dec eax).
    if (row.opcode[0] == asm_encode::kRexW && !compiler.Is64BitCode())
        asm_encode::ThrowNeeds64BitCode(row);
    CCodeImage& image = compiler.Image();
    CCodeBytes& code = image.CurrentSectionBytes();
    code.Commit(asm_encode::EncodeFamily(compiler, image, row, ops, code.Room(asm_encode::kMaxInstructionLength)));
}
