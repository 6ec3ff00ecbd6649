#include "codegen/asm/text/CAsmEncoder.h"

#include "codegen/asm/text/AsmEncodeInstruction.h"
#include "codegen/asm/image/WaveTables.h"

#include <cstdint>
#include <string>

namespace asm_encode {

BYTE* AddSymbolUse(CCodeImage& image, BYTE* at, const CAsmOperand& m)
{
    image.CommitCode(at);
    image.AddSymbolUse(m.symbol.ToString(), m.disp);
    return image.CodeRoom(kMaxInstructionLength);
}

// x86-64 code sign-extends a 32-bit field, so an address beyond its reach would be a
// wild access.
BYTE* AddRelocation32(CCodeImage& image, BYTE* at, const CString& name, int addend)
{
    const void* table = GetWaveTableAddress(name);
    if (image.GetTargetMask() & 2) {
        const int64_t address = int64_t(uintptr_t(table)) + addend;
        if (!IsReachableAbsolute32(address))
            throw CAsmEncodingError(
                ("the address of " + name + " is out of reach of a 32-bit field").GetString());
    }
    image.CommitCode(at);
    image.AddRelocation(name, addend, table);
    return image.CodeRoom(kMaxInstructionLength);
}

BYTE* AddRelocation64(CCodeImage& image, BYTE* at, const CString& name, int addend)
{
    image.CommitCode(at);
    image.AddRelocation64(name, addend);
    return image.CodeRoom(kMaxInstructionLength);
}

BYTE* AddLabelUse(CAsmCompiler& compiler, BYTE* at)
{
    CCodeImage& image = compiler.Image();
    image.CommitCode(at);
    compiler.AddLabelUse();
    return image.CodeRoom(kMaxInstructionLength);
}

void ThrowNeeds64BitCode(const AsmInstruction& row)
{
    throw CAsmEncodingError(std::string(row.mnemonic) + " with 64-bit operands needs x86-64 code");
}

void ThrowNoEncoding(const AsmInstruction& row)
{
    throw CAsmEncodingError(std::string(row.mnemonic) + " has no encoding");
}

} // namespace asm_encode

void EncodeAsmInstruction(CAsmCompiler& compiler, const AsmInstruction& row, const CAsmOperandState& ops)
{
    EncodeAsmInstructionInLine(compiler, row, ops);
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
