#pragma once
// A register or memory operand of the assembler dialect as the grammar's actions collect
// it, and its text in the dialect's own operand syntax: printing an operand and parsing
// the text again gives the same operand, which is how an instruction is expanded into
// assembler text and how the disassembler shows memory operands.
#include "codegen/asm/AsmRegisters.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

class CAsmOperand {
public:
    CAsmOperand() { Clear(); }

    // Everything back to "no operand".
    void Clear();
    // The address part only: the variable symbol already read stays.
    void ClearAddress();
    // The two-bit scale field of an addressing byte.
    void SetScaleFromSib(int bits);
    // A base or index register, a displacement or a table name; a symbol alone is not
    // a memory operand.
    bool IsMemory() const;
    // "symbol", "[eax+ecx*4+16]", "__1[8byte]" ...
    CString ToText() const;

    CString symbol;             // a variable of the code image; empty when none
    BYTE baseReg = kNoRegister; // 0..7
    BYTE indexReg = kNoRegister;
    char scale = '1';           // '1', '2', '4' or '8'
    int32_t disp = 0;           // in bytes
    CString tableName;          // an external table whose address is added
};
