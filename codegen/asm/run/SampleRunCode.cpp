/*
 * Builds a run by copying per-sample code around a loop: PutLoop writes entry, head, body, step,
 * backward jump and exit in that order. The writers check no bounds, so each size function must
 * count the same pieces that its writer passes to PutLoop.
 */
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
const Piece kPairHead{SamplePairHead, SamplePairHeadEnd};
const Piece kNoPiece{nullptr, nullptr};

BYTE* Put(BYTE* out, const BYTE* bytes, int count)
{
    std::memcpy(out, bytes, size_t(count));
    return out + count;
}

int LoopSize(int length, const Piece& step, const Piece& extraHead = kNoPiece)
{
    // `length` already covers entry, body and exit, each copied once per loop; only the added
    // pieces are counted on top.
    return length + kHead.Size() + extraHead.Size() + step.Size() + kJumpLength;
}

// One loop over the body with `step` between samples and `extraHead` after the head;
// answers where it ends.
BYTE* PutLoop(BYTE* at, const BYTE* code, const SampleRunBody& body, const Piece& step,
              const Piece& extraHead = kNoPiece)
{
    at = Put(at, code, body.start);
    BYTE* const head = at;
    at = Put(at, kHead.begin, kHead.Size());
    // kNoPiece has null pointers, which must not reach memcpy even with a count of 0.
    if (extraHead.Size() > 0)
        at = Put(at, extraHead.begin, extraHead.Size());
    at = Put(at, code + body.start, body.end - body.start);
    at = Put(at, step.begin, step.Size());
    // The jump tests the flags the step leaves, so nothing that changes them may come between the
    // two.
    at = Put(at, kJumpIfLess, int(sizeof kJumpIfLess));
    // The displacement counts from the end of the jump, 4 bytes past `at`: with 100 bytes from
    // head to `at`, it is -104.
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
    // The first loop ends with its own exit, so the second starts here with its own entry and can
    // be entered directly.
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

int SamplePairRunCodeSize(int length)
{
    return LoopSize(length, kStep, kPairHead);
}

int WriteSamplePairRunCode(const BYTE* code, const SampleRunBody& body, BYTE* out)
{
    return int(PutLoop(out, code, body, kStep, kPairHead) - out);
}
#endif
