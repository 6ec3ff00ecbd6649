#pragma once
// A register or memory operand of the assembler dialect as the grammar's actions collect
// it, and its text in the dialect's own operand syntax: printing an operand and parsing
// the text again gives the same operand, which is how an instruction is expanded into
// assembler text and how the disassembler shows memory operands.
#include "codegen/asm/text/AsmRegisters.h"
#include "codegen/asm/text/CAsmName.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

class CVar;

class CAsmOperand {
public:
    CAsmOperand() { Clear(); }

    // Everything back to "no operand". In line: every operand form starts with it.
    void Clear()
    {
        ClearAddress();
        symbol.Empty();
        variable = nullptr;
    }
    // The address part only: the variable symbol already read stays.
    void ClearAddress()
    {
        baseReg = kNoRegister;
        indexReg = kNoRegister;
        scale = '1';
        disp = 0;
        tableName.Empty();
    }
    // The two-bit scale field of an addressing byte.
    void SetScaleFromSib(int bits);
    // A base or index register, a displacement or a table name; a symbol alone is not
    // a memory operand.
    bool IsMemory() const;
    // "symbol", "[eax+ecx*4+16]", "__1[8byte]" ...
    CString ToText() const;

    CAsmName symbol;            // a variable of the code image; empty when none
    // The image's variable of that name, where the assembler has already found it
    // (not owned; valid only while the image it belongs to is being assembled); null
    // when the name is to be looked up.
    CVar* variable = nullptr;
    BYTE baseReg = kNoRegister; // 0..7
    BYTE indexReg = kNoRegister;
    char scale = '1';           // '1', '2', '4' or '8'
    int32_t disp = 0;           // in bytes
    CString tableName;          // an external table whose address is added
};
