/*
 * Builds the code for a run of samples by copying finished code and splicing a loop around its
 * body. SampleRunCodeSize gives the exact byte count, and the caller must provide that much room,
 * because WriteSampleRunCode checks no bounds.
 */
#include "codegen/asm/SampleRunCode.h"

#include "codegen/asm/CompiledCodeCall.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
namespace {

// jl rel32: back to the head once the step finds samples left.
constexpr BYTE kJumpIfLess[] = {0x0F, 0x8C};
constexpr int kJumpLength = int(sizeof kJumpIfLess) + 4;

struct Piece {
    const BYTE* begin;
    int size;
};

Piece Head()
{
    return {SampleRunHead, int(SampleRunHeadEnd - SampleRunHead)};
}

Piece Step()
{
    return {SampleRunStep, int(SampleRunStepEnd - SampleRunStep)};
}

BYTE* Put(BYTE* out, const BYTE* bytes, int count)
{
    std::memcpy(out, bytes, size_t(count));
    return out + count;
}

} // namespace

int SampleRunCodeSize(int length)
{
    return length + Head().size + Step().size + kJumpLength;
}

int WriteSampleRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out)
{
    BYTE* at = Put(out, code, body.start);
    BYTE* const head = at;
    at = Put(at, Head().begin, Head().size);
    at = Put(at, code + body.start, body.end - body.start);
    at = Put(at, Step().begin, Step().size);
    at = Put(at, kJumpIfLess, int(sizeof kJumpIfLess));
    // The displacement counts from the end of the jump, four bytes past `at`. With the head at 100
    // and the jump at 180, `at` is 182 and the result is 100 - 186 = -86.
    const int32_t back = int32_t(head - (at + 4));
    at = Put(at, reinterpret_cast<const BYTE*>(&back), 4);
    at = Put(at, code + body.end, body.length - body.end);
    return int(at - out);
}
#endif
