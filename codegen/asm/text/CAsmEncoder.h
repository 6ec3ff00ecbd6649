#pragma once
// The encoders of the assembler: one function per encoding family of the instruction
// table, run for every instruction the grammar has matched, writing its bytes from the
// operand state into the image being assembled. Memory operands always take a 32-bit
// displacement and immediates are never shortened, so an instruction's length follows
// from its form alone.
//
// An instruction that cannot be encoded for the code it stands in throws
// CAsmEncodingError, which fails the image being assembled: a 64-bit form (REX.W) in
// 32-bit code, where the prefix byte would run as another instruction, and a 32-bit
// external address that x86-64 code could not reach.
#include "codegen/asm/text/CAsmCompiler.h"

#include <stdexcept>

class CAsmEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CAsmEncoder final : public IAsmInstructionSink {
public:
    // Encodes from compiler.Operands().
    void OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row) override;
};

// What CAsmEncoder does, from the operands given: the compiler calls it directly while
// the encoder is its sink.
void EncodeAsmInstruction(CAsmCompiler& compiler, const AsmInstruction& row, const CAsmOperandState& ops);

// The encoder that assemblies use unless another sink is installed.
IAsmInstructionSink& GetAsmEncoder();
