#pragma once
// The SSE instructions the assembler emits on xmm registers, decoded from machine code:
// prefix, 0F, opcode, ModRM and, for a memory operand, a displacement from rbp (the data
// block). Code that reads compiled code back (the pair passes, the carry of stored code)
// sees through these forms only; anything else does not decode.
#include "platform/win/WinTypes.h"

#include <cstdint>

// The prefixes an opcode may take, as bits.
namespace sse_prefix {
constexpr uint8_t kNone = 1, k66 = 2, kF3 = 4, kF2 = 8;
constexpr uint8_t kAny = kNone | k66 | kF3 | kF2;
constexpr uint8_t kPacked = kNone | k66;
} // namespace sse_prefix

// The sse_prefix bit of a prefix byte (66, F3, F2); 0 for any other byte.
constexpr uint8_t SsePrefixBit(BYTE prefix)
{
    return prefix == 0x66 ? sse_prefix::k66 : prefix == 0xF3 ? sse_prefix::kF3 : prefix == 0xF2 ? sse_prefix::kF2 : 0;
}

enum class SseRole : uint8_t {
    Reads,     // the register operand from itself and the other operand
    ReadsByte, // the same with an 8-bit immediate
    Stores,    // the other operand (memory or a register) from the register operand
};

struct SseInstruction {
    const BYTE* bytes = nullptr;
    int length = 0;
    int prefixLength = 0;
    int modrmAt = 0;
    BYTE opcode = 0;     // after 0F
    uint8_t prefix = 0;  // one sse_prefix bit
    SseRole role = SseRole::Reads;
    bool memory = false; // the other operand is [rbp+disp]
    bool store = false;  // memory, written
    int dispAt = 0;      // where `memory`: the displacement's offset in the instruction
    int dispSize = 0;    // 1 or 4
    int32_t disp = 0;
    int width = 0;       // the bytes of memory the instruction touches

    int RegField() const { return (bytes[modrmAt] >> 3) & 7; }
    // The other operand's register, where it is not memory.
    int RmField() const { return bytes[modrmAt] & 7; }
};

// Decodes the instruction at code[0, size); false for anything outside the forms above.
bool DecodeSseInstruction(const BYTE* code, int size, SseInstruction& out);
