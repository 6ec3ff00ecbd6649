#pragma once
// The assembler entry. Assembling keeps its parse state process-wide, so one assembly
// runs at a time: the outermost parse on a thread takes the assembler's lock, and a
// parse nested inside it on the same thread (an encoder that expands its instruction
// into assembler text) runs under the lock it already holds. The grammar is built once,
// on the first assembly.
#include "codegen/asm/text/CAsmCompiler.h"
#include "codegen/asm/image/CCodeImage.h"
#include "platform/mfc/CString.h"

#include <memory>

// Assembles `text` for `targetMask` (1 = 32-bit x86, 2 = x86-64) into a new image; never
// null. A text that does not parse, or jumps to a label that its section does not
// define, yields an empty image with its failed flag set, after one "ASM Code Error"
// line to the debug log; `errorPosition` (when given) receives the offset in the text
// where the parse stopped or where the undefined label is named, -1 when none.
std::unique_ptr<CCodeImage> AssembleCode(const CString& text, int targetMask,
                                         int* errorPosition = nullptr);

// Parses `text` into the image being assembled. An outer parse resets the parse state
// before and after; a nested parse (from inside an action of a running assembly)
// continues with the state as it is. False, after the "ASM Code Error near:" line, when
// text is left over, and when no assembly is running.
bool ParseAssemblerText(const CString& text, bool nested);

// Clears the per-text parse state: section target mask 3, compatibility off, the name
// tables back to the eight wave-table constants.
void ResetAssemblerParseState();

// Installs the sink that encodes matched instructions (not owned; null for none) and
// returns the one it replaces. Until one is installed, the encoders of CAsmEncoder.h are.
IAsmInstructionSink* SetAsmInstructionSink(IAsmInstructionSink* sink);

// Switches keeping values in registers between instructions (CAsmReloadPass.h) on or off
// for every assembly that follows, and returns the setting it replaces. On unless the
// environment holds CORVANE_ASM_REGISTER_REUSE=0; tests switch it off to compare the code
// with and without it.
bool SetAsmRegisterReuse(bool enabled);
