#include "codegen/asm/run/VoicePairCode.h"

#include "codegen/asm/image/SseInstruction.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__x86_64__)
namespace {

enum class Kind : uint8_t {
    Sse,       // prefix, 0F, opcode, ModRM ...
    PushTable, // push rcx: a table pointer's span begins
    PopTable,  // pop rcx: it ends
    MovTable,  // mov rcx,imm64 inside the span
    MovCounter, // mov eax,ecx outside it
    AluEax,    // add/or/and/sub/xor/cmp eax,imm
    Jump,      // a conditional jump
};

struct Instruction {
    Kind kind = Kind::Sse;
    int at = 0;     // offset in the body
    int length = 0;
    int prefixLength = 0; // Sse: a 66, F2 or F3 prefix
    int modrmAt = 0;      // Sse and AluEax: ModRM's offset in the instruction
    bool regIsXmm = true; // Sse: the ModRM reg field names an xmm register
    int target = 0;       // Jump: the offset it jumps to
    BYTE condition = 0;   // Jump: the condition's low four bits
};

// The prefixes an opcode may take, as bits: with any other (the integer opcodes without
// 66 name MMX registers) it is not paired.
constexpr uint8_t kP = sse_prefix::kNone, kO = sse_prefix::k66, kS = sse_prefix::kF3, kD = sse_prefix::kF2;
constexpr uint8_t kAny = kP | kO | kS | kD, kPO = kP | kO;

// The SSE opcodes (after 0F) whose operands are xmm registers or memory; with an 8-bit
// immediate where `immediate`, and a ModRM reg field that extends the opcode where
// `group` (the shifts by an immediate). 66 0F 7E is movd into a general register, eax
// only (DecodeSse).
struct SseRow {
    BYTE opcode;
    uint8_t prefixes;
    bool immediate = false;
    bool group = false;
};

constexpr SseRow kSse[] = {
    {0x10, kAny}, {0x11, kAny}, {0x12, kAny}, {0x13, kPO}, {0x14, kPO}, {0x15, kPO},
    {0x16, kPO | kS}, {0x17, kPO}, {0x28, kPO}, {0x29, kPO}, {0x51, kAny}, {0x52, kP | kS},
    {0x53, kP | kS}, {0x54, kPO}, {0x55, kPO}, {0x56, kPO}, {0x57, kPO}, {0x58, kAny},
    {0x59, kAny}, {0x5A, kAny}, {0x5B, kPO | kS}, {0x5C, kAny}, {0x5D, kAny}, {0x5E, kAny},
    {0x5F, kAny}, {0x62, kO}, {0x66, kO}, {0x6A, kO}, {0x6F, kO | kS}, {0x70, kO | kS | kD, true},
    {0x72, kO, true, true}, {0x73, kO, true, true}, {0x76, kO}, {0x7E, kO | kS}, {0x7F, kO | kS},
    {0xC2, kAny, true}, {0xC6, kPO, true}, {0xD4, kO}, {0xDB, kO}, {0xDF, kO}, {0xEB, kO},
    {0xEF, kO}, {0xFA, kO}, {0xFB, kO}, {0xFE, kO},
};

constexpr BYTE kRex = 0x40, kRexB = 0x01, kRexX = 0x02, kRexR = 0x04;
constexpr BYTE kRbp = 5, kSib = 4, kRcx = 1, kRax = 0;
constexpr BYTE kR9Low = 1, kR8Low = 0, kR10Low = 2; // with a REX bit

const SseRow* FindSse(BYTE opcode)
{
    for (const SseRow& row : kSse) {
        if (row.opcode == opcode)
            return &row;
    }
    return nullptr;
}

// The bytes of the address after ModRM (SIB and displacement); -1 for a form not paired.
// `table` is whether rcx holds a table pointer here.
int AddressBytes(const BYTE* code, int size, int modrmAt, bool table)
{
    const BYTE modrm = code[modrmAt];
    const int mod = modrm >> 6, rm = modrm & 7;
    if (mod == 3)
        return 0;
    if (rm == kRbp && (mod == 1 || mod == 2))
        return mod == 1 ? 1 : 4;
    if (rm != kSib || !table || modrmAt + 1 >= size)
        return -1;
    const BYTE sib = code[modrmAt + 1];
    if ((sib & 7) != kRcx || ((sib >> 3) & 7) != kRax)
        return -1;
    return 1 + (mod == 0 ? 0 : mod == 1 ? 1 : 4);
}

bool DecodeSse(const BYTE* code, int size, bool table, Instruction& out)
{
    const uint8_t prefix = SsePrefixBit(code[0]);
    const int at = prefix ? 1 : 0;
    out.prefixLength = at;
    if (size < at + 3 || code[at] != 0x0F)
        return false;
    const SseRow* row = FindSse(code[at + 1]);
    if (!row || (row->prefixes & (prefix ? prefix : kP)) == 0)
        return false;
    out.modrmAt = at + 2;
    const BYTE modrm = code[out.modrmAt];
    if (row->opcode == 0x7E && prefix == kO && (modrm >> 6 != 3 || (modrm & 7) != kRax))
        return false; // movd into eax only: the early block's is r10d
    if (row->group && modrm >> 6 != 3)
        return false;
    const int address = AddressBytes(code, size, out.modrmAt, table);
    if (address < 0)
        return false;
    const BYTE opcode = code[at + 1];
    const bool store = opcode == 0x11 || opcode == 0x13 || opcode == 0x17 || opcode == 0x29 ||
                       opcode == 0x7F;
    if (store && (modrm & 7) == kSib && modrm >> 6 != 3)
        return false; // a table both blocks may read: each block's writes keep their order
    out.regIsXmm = !row->group;
    out.length = out.modrmAt + 1 + address + (row->immediate ? 1 : 0);
    return out.length <= size;
}

// Decodes the instruction at code[0, size); `table` as for AddressBytes.
bool Decode(const BYTE* code, int size, bool table, Instruction& out)
{
    const int at = out.at;
    out = Instruction{};
    out.at = at;
    if (size < 1)
        return false;
    const BYTE b = code[0];
    if (b == 0x51 || b == 0x59) {
        out.kind = b == 0x51 ? Kind::PushTable : Kind::PopTable;
        out.length = 1;
        return true;
    }
    if (b == 0x48 && size >= 10 && code[1] == 0xB9) {
        out.kind = Kind::MovTable;
        out.length = 10;
        return true;
    }
    if (size >= 2 && ((b == 0x8B && code[1] == 0xC1) || (b == 0x89 && code[1] == 0xC8))) {
        out.kind = Kind::MovCounter;
        out.length = 2;
        return true;
    }
    if ((b == 0x81 || b == 0x83) && size >= 3) {
        const BYTE modrm = code[1];
        const int op = (modrm >> 3) & 7;
        const bool alu = op == 0 || op == 1 || op == 4 || op == 5 || op == 6 || op == 7;
        if (modrm >> 6 != 3 || (modrm & 7) != kRax || !alu)
            return false;
        out.kind = Kind::AluEax;
        out.modrmAt = 1;
        out.length = b == 0x81 ? 6 : 3;
        return out.length <= size;
    }
    if (b >= 0x70 && b <= 0x7F && size >= 2) {
        out.kind = Kind::Jump;
        out.length = 2;
        out.condition = BYTE(b & 0x0F);
        out.target = at + 2 + int8_t(code[1]);
        return true;
    }
    if (b == 0x0F && size >= 6 && code[1] >= 0x80 && code[1] <= 0x8F) {
        int32_t rel = 0;
        std::memcpy(&rel, code + 2, 4);
        out.kind = Kind::Jump;
        out.length = 6;
        out.condition = BYTE(code[1] & 0x0F);
        out.target = at + 6 + rel;
        return true;
    }
    out.kind = Kind::Sse;
    return DecodeSse(code, size, table, out);
}

void Put(std::vector<BYTE>& out, std::initializer_list<BYTE> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void Put(std::vector<BYTE>& out, const BYTE* begin, const BYTE* end)
{
    out.insert(out.end(), begin, end);
}

// The early block's form of an SSE instruction: registers eight up, rbp as r9, a table
// read through r8 and r10.
void PutEarlySse(std::vector<BYTE>& out, const BYTE* bytes, const Instruction& in)
{
    Put(out, bytes, bytes + in.prefixLength);
    BYTE modrm = bytes[in.modrmAt];
    const int mod = modrm >> 6, rm = modrm & 7;
    BYTE rex = BYTE(kRex | (in.regIsXmm ? kRexR : 0));
    BYTE sib = 0;
    const bool hasSib = mod != 3 && rm == kSib;
    if (mod == 3) {
        rex |= kRexB; // the other xmm register, or eax as r10d
        if (bytes[in.modrmAt - 1] == 0x7E && bytes[0] == 0x66)
            modrm = BYTE((modrm & ~7) | kR10Low);
    } else if (rm == kRbp) {
        rex |= kRexB;
        modrm = BYTE((modrm & ~7) | kR9Low);
    } else if (hasSib) {
        rex |= kRexB | kRexX;
        sib = BYTE((bytes[in.modrmAt + 1] & 0xC0) | (kR10Low << 3) | kR8Low);
    }
    out.push_back(rex);
    Put(out, bytes + in.prefixLength, bytes + in.modrmAt);
    out.push_back(modrm);
    const int rest = in.modrmAt + 1 + (hasSib ? 1 : 0);
    if (hasSib)
        out.push_back(sib);
    Put(out, bytes + rest, bytes + in.length);
}

// The early block's form of a general instruction; nothing for the span's push and pop,
// since its table pointer lives in r8, which needs no saving.
void PutEarlyGeneral(std::vector<BYTE>& out, const BYTE* bytes, const Instruction& in)
{
    switch (in.kind) {
    case Kind::MovTable:
        Put(out, {0x49, 0xB8});
        Put(out, bytes + 2, bytes + 10);
        return;
    case Kind::MovCounter:
        Put(out, {0x45, 0x8B, 0xD3}); // mov r10d,r11d
        return;
    case Kind::AluEax:
        out.push_back(kRex | kRexB);
        out.push_back(bytes[0]);
        out.push_back(BYTE((bytes[1] & ~7) | kR10Low));
        Put(out, bytes + 2, bytes + in.length);
        return;
    default:
        return;
    }
}

// A stretch [first, end) of instructions that runs whole for each block in turn.
struct Serial {
    size_t first = 0;
    size_t end = 0;
};

size_t IndexAt(const std::vector<Instruction>& code, int offset, int bodyLength)
{
    if (offset == bodyLength)
        return code.size();
    const auto it = std::lower_bound(code.begin(), code.end(), offset,
                                     [](const Instruction& in, int at) { return in.at < at; });
    if (it == code.end() || it->at != offset)
        return SIZE_MAX;
    return size_t(it - code.begin());
}

bool IsFlagSetter(const Instruction& in)
{
    return in.kind == Kind::AluEax;
}

bool IsGeneral(const Instruction& in)
{
    return in.kind == Kind::AluEax || in.kind == Kind::MovCounter;
}

// The serial stretches, sorted and apart; false where a jump goes backwards, outside the
// body or into an instruction, or has no flags set just before it by the counter's
// arithmetic, or where a jump or a stretch's ends lie in a table pointer's span.
bool FindSerials(const std::vector<Instruction>& code, const std::vector<bool>& inSpan,
                 int bodyLength, std::vector<Serial>& out)
{
    for (size_t j = 0; j < code.size(); ++j) {
        const Instruction& in = code[j];
        if (in.kind != Kind::Jump)
            continue;
        const size_t target = IndexAt(code, in.target, bodyLength);
        if (in.target <= in.at || target == SIZE_MAX || inSpan[j])
            return false;
        size_t first = j;
        while (first > 0 && IsGeneral(code[first - 1]))
            --first;
        bool flags = false;
        for (size_t k = first; k < j; ++k)
            flags = flags || IsFlagSetter(code[k]);
        if (!flags)
            return false;
        if (inSpan[first] || (target < code.size() && inSpan[target]))
            return false;
        out.push_back({first, target});
    }
    std::sort(out.begin(), out.end(), [](const Serial& a, const Serial& b) { return a.first < b.first; });
    std::vector<Serial> merged;
    for (const Serial& s : out) {
        if (!merged.empty() && s.first < merged.back().end)
            merged.back().end = std::max(merged.back().end, s.end);
        else
            merged.push_back(s);
    }
    out = std::move(merged);
    return true;
}

struct Fixup {
    size_t field;  // where a rel32 goes
    size_t target; // the instruction it jumps to, in the same copy
    bool early;
};

class PairWriter {
public:
    PairWriter(const BYTE* body, const std::vector<Instruction>& code, std::vector<BYTE>& out)
        : m_body(body), m_code(code), m_out(out)
    {
    }

    // Instruction i for each block, early first; never a jump (jumps lie in serials).
    void Alternate(size_t i)
    {
        PutOne(i, true);
        PutOne(i, false);
    }

    // The stretch whole for the early block, then whole for the late one; a jump to its
    // end lands on the next copy, or after both.
    void Whole(const Serial& s)
    {
        const size_t count = s.end - s.first + 1;
        std::vector<size_t> early(count), late(count);
        std::vector<Fixup> fixups;
        for (bool first : {true, false}) {
            std::vector<size_t>& at = first ? early : late;
            for (size_t i = s.first; i < s.end; ++i) {
                at[i - s.first] = m_out.size();
                PutOne(i, first, &fixups);
            }
            at[count - 1] = m_out.size();
        }
        for (const Fixup& f : fixups) {
            const size_t to = (f.early ? early : late)[f.target - s.first];
            const int32_t rel = int32_t(int64_t(to) - int64_t(f.field + 4));
            std::memcpy(m_out.data() + f.field, &rel, 4);
        }
    }

private:
    void PutOne(size_t i, bool early, std::vector<Fixup>* fixups = nullptr)
    {
        const Instruction& in = m_code[i];
        const BYTE* bytes = m_body + in.at;
        if (in.kind == Kind::Jump) {
            Put(m_out, {0x0F, BYTE(0x80 | in.condition)});
            fixups->push_back({m_out.size(), TargetIndex(in), early});
            Put(m_out, {0, 0, 0, 0});
            return;
        }
        if (!early)
            Put(m_out, bytes, bytes + in.length);
        else if (in.kind == Kind::Sse)
            PutEarlySse(m_out, bytes, in);
        else
            PutEarlyGeneral(m_out, bytes, in);
    }

    size_t TargetIndex(const Instruction& jump) const
    {
        const auto it = std::lower_bound(m_code.begin(), m_code.end(), jump.target,
                                         [](const Instruction& in, int at) { return in.at < at; });
        return size_t(it - m_code.begin());
    }

    const BYTE* m_body;
    const std::vector<Instruction>& m_code;
    std::vector<BYTE>& m_out;
};

void PutDword(std::vector<BYTE>& out, int32_t value)
{
    BYTE bytes[4];
    std::memcpy(bytes, &value, 4);
    Put(out, bytes, bytes + 4);
}

// The frame and head of a section, for both blocks: rbp the late block, each block's
// counter since its voice began (ecx and r11d), eax and r10d as the section's head
// leaves them.
void PutHead(std::vector<BYTE>& out, int samplePosOffset)
{
    Put(out, {0x55, 0x48, 0x8B, 0xEA, 0x51, 0x52}); // push rbp; mov rbp,rdx; push rcx; push rdx
    Put(out, {0x45, 0x8B, 0x91});                   // mov r10d,[r9+pos]
    PutDword(out, samplePosOffset);
    Put(out, {0x44, 0x8B, 0xD9, 0x45, 0x2B, 0xDA}); // mov r11d,ecx; sub r11d,r10d
    Put(out, {0x8B, 0x85});                         // mov eax,[rbp+pos]
    PutDword(out, samplePosOffset);
    Put(out, {0x2B, 0xC8}); // sub ecx,eax
}

} // namespace

bool WriteVoicePairCode(const VoicePairSource& source, std::vector<BYTE>& out)
{
    out.clear();
    std::vector<Instruction> code;
    std::vector<bool> inSpan;
    bool table = false, span = false;
    for (int at = 0; at < source.length;) {
        Instruction in;
        in.at = at;
        if (!Decode(source.body + at, source.length - at, table, in))
            return false;
        inSpan.push_back(span);
        if (in.kind == Kind::PushTable) {
            if (span)
                return false;
            span = true;
        } else if (in.kind == Kind::PopTable) {
            if (!span)
                return false;
            span = table = false;
        } else if (in.kind == Kind::MovTable) {
            if (!span)
                return false;
            table = true;
        } else if (in.kind == Kind::MovCounter && span) {
            return false;
        }
        code.push_back(in);
        at += in.length;
    }
    if (span)
        return false;
    std::vector<Serial> serials;
    if (!FindSerials(code, inSpan, source.length, serials))
        return false;
    PutHead(out, source.samplePosOffset);
    PairWriter writer(source.body, code, out);
    auto serial = serials.begin();
    for (size_t i = 0; i < code.size();) {
        if (serial != serials.end() && serial->first == i) {
            writer.Whole(*serial);
            i = serial->end;
            ++serial;
            continue;
        }
        writer.Alternate(i++);
    }
    Put(out, {0x5A, 0x59, 0x5D, 0xC3}); // pop rdx; pop rcx; pop rbp; ret
    return true;
}
#else
bool WriteVoicePairCode(const VoicePairSource&, std::vector<BYTE>& out)
{
    out.clear();
    return false;
}
#endif
