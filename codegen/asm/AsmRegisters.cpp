#include "codegen/asm/AsmRegisters.h"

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

BYTE GetRegisterNumberOf(std::string_view name)
{
    const size_t length = name.size();
    if (length == 0)
        throw CInvalidArgException();
    // Past the end reads as the terminating zero, as in the whole name's text.
    const auto at = [name](size_t i) { return i < name.size() ? name[i] : '\0'; };
    const char first = name[0];
    if (first == 'x') {
        if (length < 3)
            throw CInvalidArgException();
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
