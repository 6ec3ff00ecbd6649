#include "codegen/asm/text/CAsmOperand.h"

void CAsmOperand::SetScaleFromSib(int bits)
{
    switch (bits) {
    case 1: scale = '2'; break;
    case 2: scale = '4'; break;
    case 3: scale = '8'; break;
    default: scale = '1'; break;
    }
}

bool CAsmOperand::IsMemory() const
{
    return baseReg != kNoRegister || indexReg != kNoRegister || disp != 0 ||
           !tableName.IsEmpty();
}

CString CAsmOperand::ToText() const
{
    CString text = symbol.ToString();
    if (!IsMemory())
        return text;
    // Base and index always print their 32-bit names: the encoder writes no
    // address-size prefix, so in 64-bit code they stand for the full registers.
    CString address;
    if (baseReg != kNoRegister)
        address += GetRegisterName(baseReg, arkDword);
    if (indexReg != kNoRegister) {
        if (!address.IsEmpty())
            address += '+';
        address += GetRegisterName(indexReg, arkDword);
        if (scale != '1')
            address.AppendFormat("*%c", scale);
    }
    if (disp != 0) {
        // After another term a displacement brings its own sign, as the grammar reads it.
        if (!address.IsEmpty() && disp > 0)
            address += '+';
        address.AppendFormat("%d", disp);
        // After a symbol a bare number would count the variable's elements.
        if (!symbol.IsEmpty())
            address += "byte";
    }
    if (!tableName.IsEmpty()) {
        if (!address.IsEmpty())
            address += '+';
        address += tableName;
    }
    return text + "[" + address + "]";
}
