#include "codegen/asm/CAsmEncoder.h"

#include "codegen/asm/WaveTables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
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

// --- One encoder per family -----------------------------------------------------------
// Each returns where the instruction ends.

BYTE* EncodeFixed(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    return out;
}

BYTE* EncodeRegRm(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    EncodeModRM(e, out, e.ops.firstReg, e.ops.secondReg);
    return out;
}

BYTE* EncodeRmReg(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    EncodeModRM(e, out, e.ops.secondReg, e.ops.firstReg);
    return out;
}

BYTE* EncodeExtRm(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    EncodeModRM(e, out, row.ext, e.ops.firstReg);
    return out;
}

// An encoder of the families above with the immediate that follows its operands.
template <BYTE* (*kEncode)(Emit&, const AsmInstruction&), void (*kImmediate)(Emit&, BYTE*&)>
BYTE* EncodeWithImmediate(Emit& e, const AsmInstruction& row)
{
    BYTE* out = kEncode(e, row);
    kImmediate(e, out);
    return out;
}

BYTE* EncodeRegRegImm32(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    EncodeModRM(e, out, e.ops.firstReg, e.ops.firstReg);
    EmitImm32OrReference(e, out);
    return out;
}

BYTE* EncodeRegRmPredicate(Emit& e, const AsmInstruction& row)
{
    BYTE* out = EncodeRegRm(e, row);
    Byte(out, row.ext);
    return out;
}

BYTE* EncodeRegInOpcodeImm64(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row, e.ops.firstReg);
    EmitImm64OrReference(e, out);
    return out;
}

BYTE* EncodePushPop(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    if (e.ops.firstReg != kNoRegister) {
        Byte(out, BYTE(row.opcode[0] + e.ops.firstReg));
        return out;
    }
    Byte(out, row.opcode[1]);
    EncodeModRM(e, out, row.ext, kNoRegister);
    return out;
}

BYTE* EncodeOpImm32(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    EmitImm32OrReference(e, out);
    return out;
}

BYTE* EncodeOpLabel(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row);
    return e.ByImage(out, [&] { e.compiler.AddLabelUse(); });
}

BYTE* EncodeFpuStack(Emit& e, const AsmInstruction& row)
{
    BYTE* out = e.out;
    EmitOpcode(out, row, e.ops.stackIndex);
    return out;
}

using EncodeFn = BYTE* (*)(Emit&, const AsmInstruction&);

// Indexed by AsmEncoding.
const EncodeFn kEncoders[] = {
    EncodeFixed,
    EncodeRegRm,
    EncodeRmReg,
    EncodeExtRm,
    EncodeWithImmediate<EncodeExtRm, EmitImm8>,
    EncodeWithImmediate<EncodeExtRm, EmitImm32OrReference>,
    EncodeWithImmediate<EncodeRegRm, EmitImm8>,
    EncodeWithImmediate<EncodeRegRm, EmitImm32OrReference>,
    EncodeRegRegImm32,
    EncodeRegRmPredicate,
    EncodeRegInOpcodeImm64,
    EncodePushPop,
    EncodeOpImm32,
    EncodeOpLabel,
    EncodeFpuStack,
};
static_assert(std::size(kEncoders) == size_t(AsmEncoding::Count));

} // namespace

void CAsmEncoder::OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row)
{
    // 32-bit code would run the REX.W byte as an instruction of its own (dec eax).
    if (row.opcode[0] == kRexW && !compiler.Is64BitCode())
        throw CAsmEncodingError(std::string(row.mnemonic) + " with 64-bit operands needs x86-64 code");
    CCodeImage& image = compiler.Image();
    CCodeBytes& code = image.CurrentSectionBytes();
    Emit e{compiler, image, compiler.Operands(), code.Room(kMaxInstructionLength)};
    code.Commit(kEncoders[size_t(row.encoding)](e, row));
}

IAsmInstructionSink& GetAsmEncoder()
{
    static CAsmEncoder encoder;
    return encoder;
}
