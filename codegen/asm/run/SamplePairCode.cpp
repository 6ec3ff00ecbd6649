#include "codegen/asm/run/SamplePairCode.h"

#include "codegen/asm/image/SseInstruction.h"
#include "codegen/asm/run/CompiledCodeCall.h"

#include <algorithm>
#include <cstdint>

namespace {

// REX with R: the register operand is xmm8 to xmm15; with B too: so is the other operand,
// or the memory base is r9 rather than rbp.
constexpr BYTE kRexRegister = 0x44;
constexpr BYTE kRexBase = 0x01;
constexpr BYTE kBaseR9 = 1; // with REX.B

// A decoded instruction and the data-block bytes of its memory operand, where it has one.
struct Instruction : SseInstruction {
    DataRange access;
};

[[maybe_unused]] bool Decode(const BYTE* code, int size, Instruction& out)
{
    if (!DecodeSseInstruction(code, size, out))
        return false;
    out.access = out.memory ? DataRange{out.disp, out.width} : DataRange{};
    return true;
}

[[maybe_unused]] void Merge(std::vector<DataRange>& ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const DataRange& a, const DataRange& b) { return a.offset < b.offset; });
    std::vector<DataRange> merged;
    for (const DataRange& r : ranges) {
        if (!merged.empty() && r.offset <= merged.back().offset + merged.back().length) {
            DataRange& last = merged.back();
            last.length = std::max(last.length, r.offset + r.length - last.offset);
        } else {
            merged.push_back(r);
        }
    }
    ranges = std::move(merged);
}

void Put(std::vector<BYTE>& out, const BYTE* begin, const BYTE* end)
{
    out.insert(out.end(), begin, end);
}

// The instruction for the early group: its registers eight up and, where `copy`, its
// memory operand in the group's copy of the data block.
[[maybe_unused]] void PutEarly(std::vector<BYTE>& out, const Instruction& in, bool copy)
{
    const BYTE* bytes = in.bytes;
    Put(out, bytes, bytes + in.prefixLength);
    BYTE modrm = bytes[in.modrmAt];
    BYTE rex = kRexRegister;
    if (!in.memory) {
        rex |= kRexBase;
    } else if (copy) {
        rex |= kRexBase;
        modrm = BYTE((modrm & ~7) | kBaseR9);
    }
    out.push_back(rex);
    Put(out, bytes + in.prefixLength, bytes + in.modrmAt);
    out.push_back(modrm);
    Put(out, bytes + in.modrmAt + 1, bytes + in.length);
}

[[maybe_unused]] bool DecodePiece(const SamplePairPiece& piece, std::vector<Instruction>& out,
                 std::vector<DataRange>& written)
{
    for (int at = 0; at < piece.length;) {
        Instruction in;
        if (!Decode(piece.code + at, piece.length - at, in))
            return false;
        if (in.store)
            written.push_back(in.access);
        out.push_back(in);
        at += in.length;
    }
    return true;
}

} // namespace

bool IsInsideRanges(std::span<const DataRange> written, DataRange range, bool* partly)
{
    // The ranges are sorted and apart: only the last one that begins at or before the
    // range and the first one after may touch it.
    const int64_t begin = range.offset, end = int64_t(range.offset) + range.length;
    const auto after = std::upper_bound(written.begin(), written.end(), range.offset,
                                        [](int offset, const DataRange& w) { return offset < w.offset; });
    bool inside = false, overlaps = after != written.end() && after->offset < end;
    if (after != written.begin()) {
        const DataRange& w = *(after - 1);
        const int64_t wEnd = int64_t(w.offset) + w.length;
        inside = end <= wEnd && !overlaps;
        overlaps = overlaps || begin < wEnd;
    }
    if (partly)
        *partly = overlaps && !inside;
    return inside;
}

bool WriteSamplePairBody(std::span<const SamplePairPiece> pieces, SamplePairBody& out)
{
#if defined(__x86_64__)
    out = SamplePairBody{};
    std::vector<std::vector<Instruction>> decoded(pieces.size());
    for (size_t p = 0; p < pieces.size(); ++p) {
        const SamplePairPiece& piece = pieces[p];
        if (!piece.whole) {
            if (!DecodePiece(piece, decoded[p], out.written))
                return false;
            continue;
        }
        if (piece.writes.empty())
            return false;
        out.written.insert(out.written.end(), piece.writes.begin(), piece.writes.end());
        out.seeded.insert(out.seeded.end(), piece.writes.begin(), piece.writes.end());
    }
    Merge(out.written);
    Merge(out.seeded);
    for (size_t p = 0; p < pieces.size(); ++p) {
        const SamplePairPiece& piece = pieces[p];
        if (piece.whole) {
            Put(out.code, SamplePairEarlyBase, SamplePairEarlyBaseEnd);
            Put(out.code, piece.code, piece.code + piece.length);
            Put(out.code, SamplePairLateBase, SamplePairLateBaseEnd);
            Put(out.code, piece.code, piece.code + piece.length);
            continue;
        }
        for (const Instruction& in : decoded[p]) {
            bool partly = false;
            const bool copy = in.memory && IsInsideRanges(out.written, in.access, &partly);
            if (partly)
                return false; // a read that is half the group's own and half shared
            PutEarly(out.code, in, copy);
            Put(out.code, in.bytes, in.bytes + in.length);
        }
    }
    return true;
#else
    (void)pieces, (void)out;
    return false;
#endif
}
