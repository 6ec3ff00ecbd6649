#include "codegen/asm/CAsmEncoder.h"

#include "codegen/asm/WaveTables.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr BYTE kRexW = 0x48;
// The register that holds the data block in compiled code (ebp, rbp).
constexpr BYTE kDataBlockRegister = 5;

// Room for the longest instruction: four opcode bytes, ModRM, SIB, a 32-bit displacement
// and a 32-bit immediate, or an opcode and a 64-bit immediate.
constexpr int kMaxInstructionLength = 16;

// What one instruction's encoder works with. The bytes go straight into the room at the
// end of the image's current section, through a pointer that each encoder keeps in a
// local (a byte written through a member could be the member itself, as far as the
// compiler knows); whatever the image records itself (relocations, uses of names it
// looks up, label uses) is added after the bytes so far are committed.
struct Emit {
    CAsmCompiler& compiler;
    CCodeImage& image;
    const CAsmOperandState& ops;
    BYTE* out;

    // Runs `add`, which writes to the image itself, after the bytes up to `at`; returns
    // where the instruction goes on.
    template <class Add> BYTE* ByImage(BYTE* at, Add add)
    {
        image.CommitCode(at);
        add();
        return image.CodeRoom(kMaxInstructionLength);
    }
};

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

// In line: every instruction emits its opcode. All four bytes of the row are copied at
// once (the room always has them), then the last one in use gets `add`.
[[gnu::always_inline]] inline void EmitOpcode(BYTE*& out, const AsmInstruction& row, int add = 0)
{
    static_assert(sizeof(row.opcode) == 4 && kMaxInstructionLength >= 4);
    std::copy_n(row.opcode, 4, out);
    out += row.opcodeLength - 1;
    Byte(out, BYTE(row.opcode[row.opcodeLength - 1] + add));
}

// A 32-bit field that is to hold the address of an external name plus addend. x86-64
// code sign-extends such a field, so an address beyond its reach would be a wild access.
BYTE* AddRelocation32(Emit& e, BYTE* out, const CString& name, int addend)
{
    if (e.image.GetTargetMask() & 2) {
        const int64_t address = int64_t(uintptr_t(GetWaveTableAddress(name))) + addend;
        if (!IsReachableAbsolute32(address))
            throw CAsmEncodingError(
                ("the address of " + name + " is out of reach of a 32-bit field").GetString());
    }
    return e.ByImage(out, [&] { e.image.AddRelocation(name, addend); });
}

int ScaleBits(char scale)
{
    switch (scale) {
    case '2': return 1;
    case '4': return 2;
    case '8': return 3;
    default: return 0;
    }
}

// The addressing byte with register field `reg` and, as r/m, register `rm` or (rm 255)
// the memory operand with its SIB byte and 32-bit displacement, variable use or
// relocation. In line in each encoder, which knows where its fields come from.
[[gnu::always_inline]] inline void EncodeModRM(Emit& e, BYTE*& out, int reg, int rm)
{
    if (rm != kNoRegister) {
        Byte(out, BYTE(0xC0 | reg << 3 | rm));
        return;
    }
    const CAsmOperand& m = e.ops.operand;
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
        out = e.image.AddVariableUseAt(*m.variable, out, m.disp);
    else if (!m.symbol.IsEmpty())
        out = e.ByImage(out, [&] { e.image.AddSymbolUse(m.symbol.ToString(), m.disp); });
    else if (!m.tableName.IsEmpty())
        out = AddRelocation32(e, out, m.tableName, m.disp);
    else if (m.disp != 0 || needDisp || (base == kNoRegister && index == kNoRegister))
        Dword(out, uint32_t(m.disp));
}

[[gnu::always_inline]] inline void EmitImm8(Emit& e, BYTE*& out)
{
    Byte(out, BYTE(e.ops.immediate));
}

[[gnu::always_inline]] inline void EmitImm32OrReference(Emit& e, BYTE*& out)
{
    if (!e.ops.immediateName.IsEmpty())
        out = AddRelocation32(e, out, e.ops.immediateName, int(e.ops.immediate));
    else
        Dword(out, uint32_t(e.ops.immediate));
}

[[gnu::always_inline]] inline void EmitImm64OrReference(Emit& e, BYTE*& out)
{
    if (!e.ops.immediateName.IsEmpty())
        out = e.ByImage(out, [&] { e.image.AddRelocation64(e.ops.immediateName, int(e.ops.immediate)); });
    else
        Qword(out, uint64_t(e.ops.immediate));
}

[[gnu::always_inline]] inline void EmitRegRm(Emit& e, BYTE*& out, const AsmInstruction& row)
{
    EmitOpcode(out, row);
    EncodeModRM(e, out, e.ops.firstReg, e.ops.secondReg);
}

[[gnu::always_inline]] inline void EmitExtRm(Emit& e, BYTE*& out, const AsmInstruction& row)
{
    EmitOpcode(out, row);
    EncodeModRM(e, out, row.ext, e.ops.firstReg);
}

[[gnu::always_inline]] inline void EmitPushPop(Emit& e, BYTE*& out, const AsmInstruction& row)
{
    if (e.ops.firstReg != kNoRegister) {
        Byte(out, BYTE(row.opcode[0] + e.ops.firstReg));
        return;
    }
    Byte(out, row.opcode[1]);
    EncodeModRM(e, out, row.ext, kNoRegister);
}

// Each family's bytes, in one function: nearly every instruction of a text takes one of
// the first few cases, and no call is made on the way to its encoder.
BYTE* EncodeFamily(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    switch (row.encoding) {
    case AsmEncoding::Fixed:
        EmitOpcode(out, row);
        break;
    case AsmEncoding::RegRm:
        EmitRegRm(e, out, row);
        break;
    case AsmEncoding::RmReg:
        EmitOpcode(out, row);
        EncodeModRM(e, out, e.ops.secondReg, e.ops.firstReg);
        break;
    case AsmEncoding::ExtRm:
        EmitExtRm(e, out, row);
        break;
    case AsmEncoding::ExtRmImm8:
        EmitExtRm(e, out, row);
        EmitImm8(e, out);
        break;
    case AsmEncoding::ExtRmImm32:
        EmitExtRm(e, out, row);
        EmitImm32OrReference(e, out);
        break;
    case AsmEncoding::RegRmImm8:
        EmitRegRm(e, out, row);
        EmitImm8(e, out);
        break;
    case AsmEncoding::RegRmImm32:
        EmitRegRm(e, out, row);
        EmitImm32OrReference(e, out);
        break;
    case AsmEncoding::RegRegImm32:
        EmitOpcode(out, row);
        EncodeModRM(e, out, e.ops.firstReg, e.ops.firstReg);
        EmitImm32OrReference(e, out);
        break;
    case AsmEncoding::RegRmPredicate:
        EmitRegRm(e, out, row);
        Byte(out, row.ext);
        break;
    case AsmEncoding::RegInOpcodeImm64:
        EmitOpcode(out, row, e.ops.firstReg);
        EmitImm64OrReference(e, out);
        break;
    case AsmEncoding::PushPop:
        EmitPushPop(e, out, row);
        break;
    case AsmEncoding::OpImm32:
        EmitOpcode(out, row);
        EmitImm32OrReference(e, out);
        break;
    case AsmEncoding::OpLabel:
        EmitOpcode(out, row);
        out = e.ByImage(out, [&] { e.compiler.AddLabelUse(); });
        break;
    case AsmEncoding::FpuStack:
        EmitOpcode(out, row, e.ops.stackIndex);
        break;
    case AsmEncoding::Count:
        throw CAsmEncodingError(std::string(row.mnemonic) + " has no encoding");
    }
    return out;
}

} // namespace

void EncodeAsmInstruction(CAsmCompiler& compiler, const AsmInstruction& row, const CAsmOperandState& ops)
{
    // 32-bit code would run the REX.W byte as an instruction of its own (dec eax).
    if (row.opcode[0] == kRexW && !compiler.Is64BitCode())
        throw CAsmEncodingError(std::string(row.mnemonic) + " with 64-bit operands needs x86-64 code");
    CCodeImage& image = compiler.Image();
    CCodeBytes& code = image.CurrentSectionBytes();
    Emit e{compiler, image, ops, code.Room(kMaxInstructionLength)};
    code.Commit(EncodeFamily(e, row));
}

void CAsmEncoder::OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row)
{
    EncodeAsmInstruction(compiler, row, compiler.Operands());
}

IAsmInstructionSink& GetAsmEncoder()
{
    static CAsmEncoder encoder;
    return encoder;
}
