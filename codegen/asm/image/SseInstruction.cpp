#include "codegen/asm/image/SseInstruction.h"

#include <cstring>

namespace {

using namespace sse_prefix;

// The SSE instructions (after 0F) whose register operand and other operand are both
// xmm registers or memory, and what each does with memory.
struct OpcodeRow {
    BYTE opcode;
    uint8_t prefixes;
    SseRole role;
    // A scalar prefix reads only the low element of memory.
    bool scalarWithPrefix;
};

constexpr OpcodeRow kOpcodes[] = {
    {0x10, kAny, SseRole::Reads, true},     // movups, movss, movupd, movsd
    {0x11, kAny, SseRole::Stores, true},    // their stores
    {0x14, kPacked, SseRole::Reads, false}, // unpcklps
    {0x15, kPacked, SseRole::Reads, false}, // unpckhps
    {0x28, kPacked, SseRole::Reads, false}, // movaps
    {0x29, kPacked, SseRole::Stores, false}, // movaps store
    {0x51, kAny, SseRole::Reads, true},     // sqrt
    {0x52, kNone | kF3, SseRole::Reads, true}, // rsqrt
    {0x53, kNone | kF3, SseRole::Reads, true}, // rcp
    {0x54, kPacked, SseRole::Reads, false}, // and
    {0x55, kPacked, SseRole::Reads, false}, // andn
    {0x56, kPacked, SseRole::Reads, false}, // or
    {0x57, kPacked, SseRole::Reads, false}, // xor
    {0x58, kAny, SseRole::Reads, true},     // add
    {0x59, kAny, SseRole::Reads, true},     // mul
    {0x5A, kAny, SseRole::Reads, true},     // conversions between single and double
    {0x5B, kPacked | kF3, SseRole::Reads, false}, // conversions with int32
    {0x5C, kAny, SseRole::Reads, true},     // sub
    {0x5D, kAny, SseRole::Reads, true},     // min
    {0x5E, kAny, SseRole::Reads, true},     // div
    {0x5F, kAny, SseRole::Reads, true},     // max
    {0x62, k66, SseRole::Reads, false},     // punpckldq
    {0x66, k66, SseRole::Reads, false},     // pcmpgtd
    {0x6A, k66, SseRole::Reads, false},     // punpckhdq
    {0x6F, k66 | kF3, SseRole::Reads, false}, // movdqa, movdqu
    {0x70, k66, SseRole::ReadsByte, false}, // pshufd
    {0x76, k66, SseRole::Reads, false},     // pcmpeqd
    {0x7F, k66 | kF3, SseRole::Stores, false}, // their stores
    {0xC2, kAny, SseRole::ReadsByte, true}, // cmp
    {0xC6, kPacked, SseRole::ReadsByte, false}, // shufps
    {0xD4, k66, SseRole::Reads, false},     // paddq
    {0xDB, k66, SseRole::Reads, false},     // pand
    {0xDF, k66, SseRole::Reads, false},     // pandn
    {0xEB, k66, SseRole::Reads, false},     // por
    {0xEF, k66, SseRole::Reads, false},     // pxor
    {0xFA, k66, SseRole::Reads, false},     // psubd
    {0xFB, k66, SseRole::Reads, false},     // psubq
    {0xFE, k66, SseRole::Reads, false},     // paddd
};

constexpr BYTE kTwoByteOpcode = 0x0F;
constexpr BYTE kBaseRbp = 5;

const OpcodeRow* FindOpcode(BYTE opcode)
{
    for (const OpcodeRow& row : kOpcodes) {
        if (row.opcode == opcode)
            return &row;
    }
    return nullptr;
}

int MemoryWidth(const OpcodeRow& row, uint8_t prefix)
{
    if (!row.scalarWithPrefix)
        return 16;
    return prefix == kF3 ? 4 : prefix == kF2 ? 8 : 16;
}

} // namespace

bool DecodeSseInstruction(const BYTE* code, int size, SseInstruction& out)
{
    out = SseInstruction{};
    out.bytes = code;
    out.prefix = kNone;
    if (size > 0 && SsePrefixBit(code[0]) != 0) {
        out.prefix = SsePrefixBit(code[0]);
        out.prefixLength = 1;
    }
    int at = out.prefixLength;
    if (size < at + 3 || code[at] != kTwoByteOpcode)
        return false;
    const OpcodeRow* row = FindOpcode(code[at + 1]);
    if (!row || (row->prefixes & out.prefix) == 0)
        return false;
    out.opcode = row->opcode;
    out.role = row->role;
    out.modrmAt = at + 2;
    const BYTE modrm = code[out.modrmAt];
    const int mod = modrm >> 6;
    if (mod != 3) {
        if ((mod != 1 && mod != 2) || (modrm & 7) != kBaseRbp)
            return false; // only [rbp+disp]
        out.dispSize = mod == 1 ? 1 : 4;
    }
    at = out.modrmAt + 1;
    const int immediate = row->role == SseRole::ReadsByte ? 1 : 0;
    if (size < at + out.dispSize + immediate)
        return false;
    if (mod != 3) {
        if (out.dispSize == 1)
            out.disp = int8_t(code[at]);
        else
            std::memcpy(&out.disp, code + at, sizeof out.disp);
        out.memory = true;
        out.store = row->role == SseRole::Stores;
        out.dispAt = at;
        out.width = MemoryWidth(*row, out.prefix);
    }
    out.length = at + out.dispSize + immediate;
    return true;
}
