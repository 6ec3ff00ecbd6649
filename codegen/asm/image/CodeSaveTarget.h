#pragma once
// The processor the code components' saved images are assembled for (1 = 32-bit x86,
// 2 = x86-64): the build's own target, except while a product of the other bitness is
// written. Process-wide; the writer of a product holds a CodeSaveTargetScope.
#include "codegen/asm/image/CCodeImage.h"

int GetCodeSaveTarget();

// Sets the save target for its lifetime and puts the previous one back however the save
// ends.
class CodeSaveTargetScope {
public:
    explicit CodeSaveTargetScope(int target);
    ~CodeSaveTargetScope();
    CodeSaveTargetScope(const CodeSaveTargetScope&) = delete;
    CodeSaveTargetScope& operator=(const CodeSaveTargetScope&) = delete;

private:
    int m_previous;
};
