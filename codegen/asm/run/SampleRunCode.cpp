#include "codegen/asm/run/SampleRunCode.h"

#include "codegen/asm/run/CompiledCodeCall.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
namespace {

// jl rel32: back to the head while the step finds samples left.
constexpr BYTE kJumpIfLess[] = {0x0F, 0x8C};
constexpr int kJumpLength = int(sizeof kJumpIfLess) + 4;

struct Piece {
    const BYTE* begin;
    const BYTE* end;
    int Size() const { return int(end - begin); }
};

const Piece kHead{SampleRunHead, SampleRunHeadEnd};
const Piece kStep{SampleRunStep, SampleRunStepEnd};
const Piece kTwoChannelStep{SampleRunTwoStep, SampleRunTwoStepEnd};

BYTE* Put(BYTE* out, const BYTE* bytes, int count)
{
    std::memcpy(out, bytes, size_t(count));
    return out + count;
}

int LoopSize(int length, const Piece& step)
{
    return length + kHead.Size() + step.Size() + kJumpLength;
}

// One loop over the body with `step` between samples; answers where it ends.
BYTE* PutLoop(BYTE* at, const BYTE* code, const SampleRunBody& body, const Piece& step)
{
    at = Put(at, code, body.start);
    BYTE* const head = at;
    at = Put(at, kHead.begin, kHead.Size());
    at = Put(at, code + body.start, body.end - body.start);
    at = Put(at, step.begin, step.Size());
    at = Put(at, kJumpIfLess, int(sizeof kJumpIfLess));
    const int32_t back = int32_t(head - (at + 4));
    at = Put(at, reinterpret_cast<const BYTE*>(&back), 4);
    return Put(at, code + body.end, body.length - body.end);
}

} // namespace

int SampleRunCodeSize(int length)
{
    return LoopSize(length, kStep) + LoopSize(length, kTwoChannelStep);
}

SampleRunLayout WriteSampleRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out)
{
    SampleRunLayout layout;
    BYTE* at = PutLoop(out, code, body, kStep);
    layout.twoChannelLoop = int(at - out);
    at = PutLoop(at, code, body, kTwoChannelStep);
    layout.length = int(at - out);
    return layout;
}

int SampleGroupRunCodeSize(int length)
{
    return LoopSize(length, kStep);
}

int WriteSampleGroupRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out)
{
    return int(PutLoop(out, code, body, kStep) - out);
}
#endif
