#include "codegen/asm/text/AsmRegisters.h"

#include "platform/mfc/CException.h"

namespace {

const char* const kByteNames[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
const char* const kDwordNames[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
const char* const kQwordNames[8] = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi"};

} // namespace

CString GetRegisterName(BYTE number, int kind)
{
    if (number >= 8)
        return CString();
    CString name;
    switch (kind) {
    case arkByte: return kByteNames[number];
    case arkDword: return kDwordNames[number];
    case arkQword: return kQwordNames[number];
    case arkXmm: name.Format("xmm%d", int(number)); return name;
    case arkStack: name.Format("st(%d)", int(number)); return name;
    default: return CString();
    }
}

BYTE GetRegisterNumber(const CString& name)
{
    return GetRegisterNumberOf(std::string_view(name.GetString(), size_t(name.GetLength())));
}

// Out of line, so that the register actions carry no exception code.
void ThrowBadRegisterName()
{
    throw CInvalidArgException();
}
