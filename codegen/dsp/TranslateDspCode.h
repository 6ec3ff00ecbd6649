#pragma once
// The DSP code translator's entry: DSP code text in, assembler text out. Translations
// may run on several threads at once; each uses a translator instance of its own, taken
// from a pool that keeps the instances (and their grammars) for reuse.
#include "platform/mfc/CString.h"

struct DspTranslation {
    CString text;           // the assembler text; on failure the prologue alone
    bool ok = false;
    int errorPosition = -1; // on failure: where the failed directive, declaration or
                            // statement begins (the offset at which colouring stops)
    CString message;        // on a failure that is not a syntax error: what went wrong
    bool carriesNothing = false; // the code computes each sample from its own inputs alone
};

DspTranslation TranslateDspCode(const CString& code);
