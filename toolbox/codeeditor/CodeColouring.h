#pragma once
// The entries of the code editor's colouring. Each thread colours with formatters of its
// own, built on its first call and kept until it ends, so a colouring on one thread never
// meets another's state. A text is coloured up to its first NUL, as the translator and
// the assembler read it.
#include "codegen/asm/image/CCodeImage.h"
#include "platform/mfc/CString.h"
#include "toolbox/codeeditor/ColourSpanList.h"

// DSP code into `spans`: -1 when the grammar takes the whole text, else the offset of the
// first directive, declaration or statement it does not take.
int ColourDspCode(const CString& text, ColourSpanList& spans);

// Assembler text into `spans` as the build of `architecture` (1 for 32-bit x86, 2 for
// x86-64) assembles it: -1 when the grammar takes the whole text, else the offset of the
// first item it does not take, after an "ASM Code Error near:" line to the debug log.
int ColourAsmCode(const CString& text, ColourSpanList& spans, int architecture = kAsmBuildTarget);
