#include "codegen/asm/CAsmEncoder.h"

#include "codegen/asm/WaveTables.h"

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
// end of the image's current section; whatever the image records itself (relocations,
// uses of names it looks up, label uses) is added after the bytes so far are committed.
struct Emit {
    CAsmCompiler& compiler;
    CCodeImage& image;
    const CAsmOperandState& ops;
    BYTE* out;

    void Byte(BYTE value) { *out++ = value; }
    void Dword(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = BYTE(value >> (8 * i));
        out += 4;
    }
    void Qword(uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            out[i] = BYTE(value >> (8 * i));
        out += 8;
    }
    // Runs `add`, which writes to the image itself, after the bytes so far.
    template <class Add> void ByImage(Add add)
    {
        image.CommitCode(out);
        add();
        out = image.CodeRoom(kMaxInstructionLength);
    }
};

// In line: every instruction emits its opcode, mostly a byte or two.
[[gnu::always_inline]] inline void EmitOpcode(Emit& e, const AsmInstruction& row, int add = 0)
{
    for (int i = 0; i + 1 < row.opcodeLength; ++i)
        e.Byte(row.opcode[i]);
    e.Byte(BYTE(row.opcode[row.opcodeLength - 1] + add));
}

// A 32-bit field that is to hold the address of an external name plus addend. x86-64
// code sign-extends such a field, so an address beyond its reach would be a wild access.
void AddRelocation32(Emit& e, const CString& name, int addend)
{
    if (e.image.GetTargetMask() & 2) {
        const int64_t address = int64_t(uintptr_t(GetWaveTableAddress(name))) + addend;
        if (!IsReachableAbsolute32(address))
            throw CAsmEncodingError(
                ("the address of " + name + " is out of reach of a 32-bit field").GetString());
    }
    e.ByImage([&] { e.image.AddRelocation(name, addend); });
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
[[gnu::always_inline]] inline void EncodeModRM(Emit& e, int reg, int rm)
{
    if (rm != kNoRegister) {
        e.Byte(BYTE(0xC0 | reg << 3 | rm));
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
    e.Byte(BYTE(mod << 6 | reg << 3 | rmField));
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
        e.Byte(BYTE(scale << 6 | indexField << 3 | baseField));
    }
    if (m.variable)
        e.out = e.image.AddVariableUseAt(*m.variable, e.out, m.disp);
    else if (!m.symbol.IsEmpty())
        e.ByImage([&] { e.image.AddSymbolUse(m.symbol.ToString(), m.disp); });
    else if (!m.tableName.IsEmpty())
        AddRelocation32(e, m.tableName, m.disp);
    else if (m.disp != 0 || needDisp || (base == kNoRegister && index == kNoRegister))
        e.Dword(uint32_t(m.disp));
}

void EmitImm8(Emit& e)
{
    e.Byte(BYTE(e.ops.immediate));
}

void EmitImm32OrReference(Emit& e)
{
    if (!e.ops.immediateName.IsEmpty())
        AddRelocation32(e, e.ops.immediateName, int(e.ops.immediate));
    else
        e.Dword(uint32_t(e.ops.immediate));
}

void EmitImm64OrReference(Emit& e)
{
    if (!e.ops.immediateName.IsEmpty())
        e.ByImage([&] { e.image.AddRelocation64(e.ops.immediateName, int(e.ops.immediate)); });
    else
        e.Qword(uint64_t(e.ops.immediate));
}

// --- One encoder per family -----------------------------------------------------------

void EncodeFixed(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
}

void EncodeRegRm(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
    EncodeModRM(e, e.ops.firstReg, e.ops.secondReg);
}

void EncodeRmReg(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
    EncodeModRM(e, e.ops.secondReg, e.ops.firstReg);
}

void EncodeExtRm(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
    EncodeModRM(e, row.ext, e.ops.firstReg);
}

void EncodeExtRmImm8(Emit& e, const AsmInstruction& row)
{
    EncodeExtRm(e, row);
    EmitImm8(e);
}

void EncodeExtRmImm32(Emit& e, const AsmInstruction& row)
{
    EncodeExtRm(e, row);
    EmitImm32OrReference(e);
}

void EncodeRegRmImm8(Emit& e, const AsmInstruction& row)
{
    EncodeRegRm(e, row);
    EmitImm8(e);
}

void EncodeRegRmImm32(Emit& e, const AsmInstruction& row)
{
    EncodeRegRm(e, row);
    EmitImm32OrReference(e);
}

void EncodeRegRegImm32(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
    EncodeModRM(e, e.ops.firstReg, e.ops.firstReg);
    EmitImm32OrReference(e);
}

void EncodeRegRmPredicate(Emit& e, const AsmInstruction& row)
{
    EncodeRegRm(e, row);
    e.Byte(row.ext);
}

void EncodeRegInOpcodeImm64(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row, e.ops.firstReg);
    EmitImm64OrReference(e);
}

void EncodePushPop(Emit& e, const AsmInstruction& row)
{
    if (e.ops.firstReg != kNoRegister) {
        e.Byte(BYTE(row.opcode[0] + e.ops.firstReg));
        return;
    }
    e.Byte(row.opcode[1]);
    EncodeModRM(e, row.ext, kNoRegister);
}

void EncodeOpImm32(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
    EmitImm32OrReference(e);
}

void EncodeOpLabel(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row);
    e.ByImage([&] { e.compiler.AddLabelUse(); });
}

void EncodeFpuStack(Emit& e, const AsmInstruction& row)
{
    EmitOpcode(e, row, e.ops.stackIndex);
}

using EncodeFn = void (*)(Emit&, const AsmInstruction&);

// Indexed by AsmEncoding.
const EncodeFn kEncoders[] = {
    EncodeFixed,
    EncodeRegRm,
    EncodeRmReg,
    EncodeExtRm,
    EncodeExtRmImm8,
    EncodeExtRmImm32,
    EncodeRegRmImm8,
    EncodeRegRmImm32,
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
    Emit e{compiler, image, compiler.Operands(), image.CodeRoom(kMaxInstructionLength)};
    kEncoders[size_t(row.encoding)](e, row);
    image.CommitCode(e.out);
}

IAsmInstructionSink& GetAsmEncoder()
{
    static CAsmEncoder encoder;
    return encoder;
}
