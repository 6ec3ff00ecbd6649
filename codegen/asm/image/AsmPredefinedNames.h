#pragma once
// The names every assembler text knows without declaring them: seven fixed offsets of a
// sound process's data block (the per-voice fields) and six constants. The VST 2
// deliverables spell them differently ("WQ_" for the offsets' leading underscore, no
// underscore on the constants); the shell of those deliverables selects that spelling
// once at start-up.
#include "platform/mfc/CString.h"


enum class AsmNameSpelling { Vst3, Vst2 };

void SetAsmNameSpelling(AsmNameSpelling spelling);
AsmNameSpelling GetAsmNameSpelling();

// The thirteen names in the order the grammar enters them: the seven offsets, then
// the six constants.
constexpr int kPredefinedNameCount = 13;
const char* GetPredefinedName(int index);

// The byte offset of a predefined offset name, -1 for any other name.
int GetPredefinedOffset(const CString& name);

// A predefined constant: a float or double variable whose four lanes hold the value.
struct AsmPredefinedConstant {
    bool isDouble;
    double value; // the float constants round it to single precision
};
// The constant of that name, or null.
const AsmPredefinedConstant* FindPredefinedConstant(const CString& name);
