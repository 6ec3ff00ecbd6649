#pragma once
// Register names and numbers of the code languages. Numbers follow the processor's
// encoding order (0 eax, 1 ecx, 2 edx, 3 ebx, 4 esp, 5 ebp, 6 esi, 7 edi); the 64-bit
// names, xmm0 to xmm7 and st(0) to st(7) take the same numbers.
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <string_view>

// The register kinds of GetRegisterName.
enum AsmRegisterKind : int {
    arkByte = 0,   // al cl dl bl ah ch dh bh
    arkDword = 1,  // eax ... edi
    arkQword = 2,  // rax ... rdi
    arkXmm = 3,    // xmm0 ... xmm7
    arkStack = 4,  // st(0) ... st(7)
};

// The number marking "no register" in operand records.
constexpr BYTE kNoRegister = 255;

// The name of a register; the empty text for a number of 8 or more or an unknown kind.
CString GetRegisterName(BYTE number, int kind);

// The number of a register name the grammar accepts ("eax" to "edi", "rax" to "rdi",
// "cl", "xmm" and a digit). Only single characters are looked at, so other names give
// some number without complaint. An empty name, or one starting with 'x' that is
// shorter than three characters, throws CInvalidArgException.
BYTE GetRegisterNumber(const CString& name);
// Throws the CInvalidArgException of a register name that is none.
[[noreturn]] void ThrowBadRegisterName();
// The same for a name that is part of a longer text; in line, as the grammar's register
// actions call it for nearly every operand.
[[gnu::always_inline]] inline BYTE GetRegisterNumberOf(std::string_view name)
{
    const size_t length = name.size();
    if (length == 0)
        ThrowBadRegisterName();
    // Past the end reads as the terminating zero, as in the whole name's text.
    const auto at = [name](size_t i) { return i < name.size() ? name[i] : '\0'; };
    const char first = name[0];
    if (first == 'x') {
        if (length < 3)
            ThrowBadRegisterName();
        // "xmm" and its digit; the grammar guarantees the fourth character is there.
        return BYTE(at(3) - '0');
    }
    const char third = at(2);
    switch (at(1)) {
    case 'b': return third == 'x' ? 3 : 5;
    case 'c': return 1;
    case 'd': return third == 'x' ? 2 : 7;
    case 'l': return first == 'c' ? 1 : 0;
    case 's': return third == 'i' ? 6 : 4;
    default: return 0;
    }
}
