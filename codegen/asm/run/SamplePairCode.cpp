#include "codegen/asm/run/SamplePairCode.h"

#include "codegen/asm/run/CompiledCodeCall.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The prefixes an opcode may take, as bits.
constexpr uint8_t kPlain = 1, kOperand = 2, kScalarSingle = 4, kScalarDouble = 8;
constexpr uint8_t kAnyPrefix = kPlain | kOperand | kScalarSingle | kScalarDouble;
constexpr uint8_t kPacked = kPlain | kOperand;

enum class Role : uint8_t {
    Reads,      // the register operand from itself and the other operand
    ReadsByte,  // the same with an 8-bit immediate
    Stores,     // the other operand, memory, from the register operand
};

// The SSE instructions (after 0F) whose register operand and other operand are both
// xmm registers or memory, and what each does with memory; nothing else is paired.
struct OpcodeRow {
    BYTE opcode;
    uint8_t prefixes;
    Role role;
    // A scalar prefix reads only the low element of memory.
    bool scalarWithPrefix;
};

constexpr OpcodeRow kOpcodes[] = {
    {0x10, kAnyPrefix, Role::Reads, true},     // movups, movss, movupd, movsd
    {0x11, kAnyPrefix, Role::Stores, true},    // their stores
    {0x14, kPacked, Role::Reads, false},       // unpcklps
    {0x15, kPacked, Role::Reads, false},       // unpckhps
    {0x28, kPacked, Role::Reads, false},       // movaps
    {0x29, kPacked, Role::Stores, false},      // movaps store
    {0x51, kAnyPrefix, Role::Reads, true},     // sqrt
    {0x52, kPlain | kScalarSingle, Role::Reads, true}, // rsqrt
    {0x53, kPlain | kScalarSingle, Role::Reads, true}, // rcp
    {0x54, kPacked, Role::Reads, false},       // and
    {0x55, kPacked, Role::Reads, false},       // andn
    {0x56, kPacked, Role::Reads, false},       // or
    {0x57, kPacked, Role::Reads, false},       // xor
    {0x58, kAnyPrefix, Role::Reads, true},     // add
    {0x59, kAnyPrefix, Role::Reads, true},     // mul
    {0x5A, kAnyPrefix, Role::Reads, true},     // conversions between single and double
    {0x5B, kPacked | kScalarSingle, Role::Reads, false}, // conversions with int32
    {0x5C, kAnyPrefix, Role::Reads, true},     // sub
    {0x5D, kAnyPrefix, Role::Reads, true},     // min
    {0x5E, kAnyPrefix, Role::Reads, true},     // div
    {0x5F, kAnyPrefix, Role::Reads, true},     // max
    {0x62, kOperand, Role::Reads, false},      // punpckldq
    {0x66, kOperand, Role::Reads, false},      // pcmpgtd
    {0x6A, kOperand, Role::Reads, false},      // punpckhdq
    {0x6F, kOperand | kScalarSingle, Role::Reads, false}, // movdqa, movdqu
    {0x70, kOperand, Role::ReadsByte, false},  // pshufd
    {0x76, kOperand, Role::Reads, false},      // pcmpeqd
    {0x7F, kOperand | kScalarSingle, Role::Stores, false}, // their stores
    {0xC2, kAnyPrefix, Role::ReadsByte, true}, // cmp
    {0xC6, kPacked, Role::ReadsByte, false},   // shufps
    {0xD4, kOperand, Role::Reads, false},      // paddq
    {0xDB, kOperand, Role::Reads, false},      // pand
    {0xDF, kOperand, Role::Reads, false},      // pandn
    {0xEB, kOperand, Role::Reads, false},      // por
    {0xEF, kOperand, Role::Reads, false},      // pxor
    {0xFA, kOperand, Role::Reads, false},      // psubd
    {0xFB, kOperand, Role::Reads, false},      // psubq
    {0xFE, kOperand, Role::Reads, false},      // paddd
};

constexpr BYTE kTwoByteOpcode = 0x0F;
// REX with R: the register operand is xmm8 to xmm15; with B too: so is the other operand,
// or the memory base is r9 rather than rbp.
constexpr BYTE kRexRegister = 0x44;
constexpr BYTE kRexBase = 0x01;
constexpr BYTE kBaseRbp = 5;
constexpr BYTE kBaseR9 = 1; // with REX.B

const OpcodeRow* FindOpcode(BYTE opcode)
{
    for (const OpcodeRow& row : kOpcodes) {
        if (row.opcode == opcode)
            return &row;
    }
    return nullptr;
}

uint8_t PrefixBit(BYTE prefix)
{
    switch (prefix) {
    case 0x66:
        return kOperand;
    case 0xF3:
        return kScalarSingle;
    case 0xF2:
        return kScalarDouble;
    default:
        return 0;
    }
}

struct Instruction {
    const BYTE* bytes = nullptr;
    int length = 0;
    int prefixLength = 0;
    int modrmAt = 0;
    bool memory = false;
    bool store = false;
    DataRange access; // the bytes of the memory operand, where `memory`
};

int MemoryWidth(const OpcodeRow& row, uint8_t prefix)
{
    if (!row.scalarWithPrefix)
        return 16;
    return prefix == kScalarSingle ? 4 : prefix == kScalarDouble ? 8 : 16;
}

// Decodes the instruction at code[0, size); false for anything outside the table's forms.
bool Decode(const BYTE* code, int size, Instruction& out)
{
    out = Instruction{};
    out.bytes = code;
    uint8_t prefix = kPlain;
    if (size > 0 && PrefixBit(code[0]) != 0) {
        prefix = PrefixBit(code[0]);
        out.prefixLength = 1;
    }
    int at = out.prefixLength;
    if (size < at + 3 || code[at] != kTwoByteOpcode)
        return false;
    const OpcodeRow* row = FindOpcode(code[at + 1]);
    if (!row || (row->prefixes & prefix) == 0)
        return false;
    out.modrmAt = at + 2;
    const BYTE modrm = code[out.modrmAt];
    const int mod = modrm >> 6;
    int dispSize = 0;
    if (mod != 3) {
        if ((mod != 1 && mod != 2) || (modrm & 7) != kBaseRbp)
            return false; // only [rbp+disp]
        dispSize = mod == 1 ? 1 : 4;
    }
    at = out.modrmAt + 1;
    const int immediate = row->role == Role::ReadsByte ? 1 : 0;
    if (size < at + dispSize + immediate)
        return false;
    if (mod != 3) {
        int32_t disp = 0;
        if (dispSize == 1)
            disp = int8_t(code[at]);
        else
            std::memcpy(&disp, code + at, sizeof disp);
        out.memory = true;
        out.store = row->role == Role::Stores;
        out.access = {disp, MemoryWidth(*row, prefix)};
    }
    out.length = at + dispSize + immediate;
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
