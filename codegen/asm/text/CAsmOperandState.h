#pragma once
// What the assembler's actions collect while a statement is parsed: the operands of the
// instruction form being tried (reset at the start of every form), and the parts of the
// declaration item being parsed (reset at every declared name).
#include "codegen/asm/text/CAsmOperand.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

struct CAsmOperandState {
    // Everything but the byte mark, which belongs to the address being read.
    void Reset()
    {
        operand.Clear();
        firstReg = secondReg = stackIndex = kNoRegister;
        immediate = 0;
        immediateName.Empty();
        labelName.Empty();
        labelTextOffset = -1;
    }

    CAsmOperand operand;            // the memory operand
    BYTE firstReg = kNoRegister;    // 255: the first operand is the memory operand
    BYTE secondReg = kNoRegister;   // 255: the second operand is the memory operand
    BYTE stackIndex = kNoRegister;  // i of st(i)
    int64_t immediate = 0;
    CString immediateName;          // a constant whose address is added to the immediate
    CString labelName;              // the target of a jump or call
    int labelTextOffset = -1;       // where the label name stands in the outer text
    bool byteMark = false;          // the displacement was marked "byte"
};

// One declaration item, as texts; the declaring action converts them.
struct CAsmDeclaration {
    // In the strings' own room: a declaration's names mostly follow items that left the
    // defaults standing, and those are not written again.
    void Reset(const char* nameFirst, const char* nameLast)
    {
        name.SetString(nameFirst, int(nameLast - nameFirst));
        for (CString& lane : lanes)
            SetDefault(lane, '0');
        SetDefault(size, '1');
        randomMin.Empty();
        randomMax.Empty();
        mode = 0;
    }

    CString name;
    CString keyword;   // the statement's type or connector word
    CString lanes[4];
    CString size;
    CString randomMin;
    CString randomMax;
    int mode = 0;      // 0 none, 1 values, 2 random

private:
    // `text` becomes the one character `c`, unless it is that already.
    static void SetDefault(CString& text, char c)
    {
        if (text.GetLength() != 1 || text.GetString()[0] != c)
            text = c;
    }
};
