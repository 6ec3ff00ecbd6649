#pragma once
// The listing of compiled code in the assembler dialect's notation, for the crash report
// and for stream components that show their code. It decodes what the assembler emits
// (32-bit displacements, no 16-bit operands, the REX.W forms of the 64-bit moves,
// compares and exchanges with their 64-bit register names) and nothing else: the first
// instruction it cannot decode ends the listing with a block of the raw bytes.
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

// The instructions of code[0, length) one a line ("%-30s\t//" and the bytes), from the
// first one that begins at or after `startOffset`, at most `maxLines` of them, then
// "// there are %d more machine codes" when bytes are left. Decoding always begins at
// code[0], so the listed instructions are the ones the code really holds.
CString DisassembleCode(const BYTE* code, int length, int startOffset, int maxLines);

// The text of the instruction at code[offset] (code has `length` bytes), advancing
// `offset` past it. On a decoding error the text is the error block, or the instruction
// with "<-ERROR->" for a missing operand byte, and `offset` becomes length + 9, past
// everything.
CString DecodeInstruction(const BYTE* code, int length, int& offset);
