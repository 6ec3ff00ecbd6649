#include "codegen/asm/text/AsmDisassembler.h"

#include "codegen/asm/text/AsmRegisters.h"
#include "codegen/asm/text/CAsmOperand.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Operand forms: the parts of an instruction after its opcode. r is the register of the
// addressing byte's middle bits, r/m its register or memory operand; "gp" is a general
// register of the instruction's width (32 bits, or 64 after REX.W).
enum Form : int8_t {
    fRel32 = 0,      // 32-bit immediate or branch displacement
    fRm = 1,         // r/m (gp)
    fRegRm = 2,      // r (gp), r/m (gp)
    fRmReg = 3,      // r/m (gp), r (gp)
    fRmCl = 4,       // r/m (gp), cl
    fRmImm8 = 5,     // r/m (gp), imm8
    fRmImm32 = 6,    // r/m (gp), imm32
    fRegImm32 = 7,   // r (gp), imm32: no instruction has it
    fRegRmImm32 = 8, // r (gp), r/m (gp), imm32
    fGpXmm = 9,      // r (32), r/m (xmm)
    fXmmXmm = 10,    // r (xmm), r/m (xmm); 11 and 12 the same
    fXmmXmmLoad = 11,
    fXmmMem = 12,
    fXmmStore = 13, // r/m (xmm), r (xmm); 14 the same
    fMemXmm = 14,
    fXmmXmmPred = 15, // r (xmm), r/m (xmm), imm8; 16 the same
    fXmmXmmImm8 = 16,
    fXmmImm8 = 17,    // r/m (xmm), imm8
    fXmmGp = 18,      // r (xmm), r/m (32)
    fGpXmmStore = 19, // r/m (32), r (xmm)
    fFpu = 20,        // r/m as st(i) or memory
    fFpuSt0 = 21,     // r/m as st(i), then st(0)
    fReg64Rm32 = 22,  // r (64), r/m (32): the sign-extending move
    fLastForm = fReg64Rm32,
    fNone = -1,             // no operand bytes
    fFixed = -2,            // the addressing byte's value names the instruction; it is consumed
    fRegInOpcode = -3,      // the register is the opcode's low three bits
    fRegInOpcodeImm64 = -4, // the same, then a 64-bit immediate
};

// One decodable instruction: prefix byte (0 none; 66, F2, F3; 48 for REX.W), 0F escape,
// opcode, the range of addressing-byte values and the middle bits it needs (-1 any),
// mnemonic and form.
struct DecodeRow {
    BYTE prefix;
    bool escape;
    BYTE opcode;
    BYTE lo, hi;
    int8_t reg;
    const char* mnemonic;
    int8_t form;

    bool NeedsAddressingByte() const { return lo != 0x00 || hi != 0xFF || reg >= 0; }
};

class RowTable {
public:
    RowTable();
    // The first row for the opcode whose addressing-byte condition `modrm` meets
    // (-1 when the byte is missing); null when none.
    const DecodeRow* Find(BYTE prefix, bool escape, BYTE opcode, int modrm) const;
    bool HasOpcode(BYTE prefix, bool escape, BYTE opcode) const;

private:
    void Add(BYTE prefix, bool escape, BYTE opcode, const char* mnemonic, int form)
    {
        m_rows.push_back({prefix, escape, opcode, 0x00, 0xFF, -1, mnemonic, int8_t(form)});
    }
    void AddByReg(BYTE prefix, bool escape, BYTE opcode, int reg, const char* mnemonic, int form)
    {
        m_rows.push_back({prefix, escape, opcode, 0x00, 0xFF, int8_t(reg), mnemonic, int8_t(form)});
    }
    void AddRange(BYTE opcode, int lo, int hi, const char* mnemonic, int form)
    {
        m_rows.push_back({0, false, opcode, BYTE(lo), BYTE(hi), -1, mnemonic, int8_t(form)});
    }
    // Consecutive opcodes with one form.
    void AddRun(BYTE prefix, bool escape, BYTE first, std::initializer_list<const char*> names, int form)
    {
        for (const char* name : names)
            Add(prefix, escape, first++, name, form);
    }
    // Groups selected by the middle bits: {reg, mnemonic} pairs.
    void AddGroup(BYTE prefix, bool escape, BYTE opcode,
                  std::initializer_list<std::pair<int, const char*>> members, int form)
    {
        for (const auto& [reg, name] : members)
            AddByReg(prefix, escape, opcode, reg, name, form);
    }

    std::vector<DecodeRow> m_rows;
};

RowTable::RowTable()
{
    const BYTE none = 0;
    const bool one = false, two = true;
    // One-byte opcodes.
    const struct {
        BYTE store, load;
        const char* name;
    } arithmetic[] = {{0x01, 0x03, "add"}, {0x09, 0x0B, "or"},  {0x21, 0x23, "and"},
                      {0x29, 0x2B, "sub"}, {0x31, 0x33, "xor"}, {0x39, 0x3B, "cmp"}};
    for (const auto& a : arithmetic) {
        Add(none, one, a.store, a.name, fRmReg);
        Add(none, one, a.load, a.name, fRegRm);
    }
    for (int r = 0; r < 8; ++r) {
        Add(none, one, BYTE(0x50 + r), "push", fRegInOpcode);
        Add(none, one, BYTE(0x58 + r), "pop", fRegInOpcode);
    }
    Add(none, one, 0x68, "push", fRel32);
    Add(none, one, 0x69, "imul", fRegRmImm32);
    AddGroup(none, one, 0x81, {{0, "add"}, {1, "or"}, {4, "and"}, {5, "sub"}, {6, "xor"}, {7, "cmp"}},
             fRmImm32);
    Add(none, one, 0x85, "test", fRmReg);
    Add(none, one, 0x87, "xchg", fRegRm);
    Add(none, one, 0x89, "mov", fRmReg);
    Add(none, one, 0x8B, "mov", fRegRm);
    AddByReg(none, one, 0x8F, 0, "pop", fRm);
    Add(none, one, 0x99, "cdq", fNone);
    AddGroup(none, one, 0xC1, {{4, "shl"}, {5, "shr"}, {7, "sar"}}, fRmImm8);
    Add(none, one, 0xC3, "ret", fNone);
    AddByReg(none, one, 0xC7, 0, "mov", fRmImm32);
    AddGroup(none, one, 0xD3, {{4, "shl"}, {5, "shr"}, {7, "sar"}}, fRmCl);
    Add(none, one, 0xE8, "call", fRel32);
    Add(none, one, 0xE9, "jmp", fRel32);
    AddByReg(none, one, 0xF7, 0, "test", fRmImm32);
    AddGroup(none, one, 0xF7, {{4, "mul"}, {5, "imul"}, {7, "idiv"}}, fRm);
    AddGroup(none, one, 0xFF, {{0, "inc"}, {1, "dec"}, {2, "call"}, {4, "jmp"}, {6, "push"}}, fRm);

    // x87: the second byte decides; fixed values first, then ranges, then the middle bits.
    AddGroup(none, one, 0xD8,
             {{0, "fadd"}, {1, "fmul"}, {4, "fsub"}, {5, "fsubr"}, {6, "fdiv"}, {7, "fdivr"}}, fFpu);
    const std::pair<int, const char*> fixed[] = {
        {0xC9, "fxch"},   {0xE8, "fld1"},    {0xE9, "fldl2t"},  {0xEA, "fldl2e"}, {0xEB, "fldpi"},
        {0xEC, "fldlg2"}, {0xED, "fldln2"},  {0xEE, "fldz"},    {0xF0, "f2xm1"},  {0xF1, "fyl2x"},
        {0xF2, "fptan"},  {0xF4, "fxtract"}, {0xF5, "fprem1"},  {0xF8, "fprem"},  {0xF9, "fyl2xp1"},
        {0xFA, "fsqrt"},  {0xFB, "fsincos"}, {0xFC, "frndint"}, {0xFD, "fscale"}, {0xFE, "fsin"},
        {0xFF, "fcos"}};
    for (const auto& [b, name] : fixed)
        AddRange(0xD9, b, b, name, fFixed);
    AddRange(0xD9, 0xC8, 0xCF, "fxch", fFpu);
    AddGroup(none, one, 0xD9, {{0, "fld"}, {2, "fst"}, {3, "fstp"}}, fFpu);
    AddGroup(none, one, 0xDA,
             {{0, "fiadd"}, {1, "fimul"}, {4, "fisub"}, {5, "fisubr"}, {6, "fidiv"}, {7, "fidivr"}}, fFpu);
    AddRange(0xDB, 0xF0, 0xF7, "fcomi", fFpu);
    AddRange(0xDB, 0xE8, 0xEF, "fucomi", fFpu);
    AddGroup(none, one, 0xDB, {{0, "fild"}, {1, "fisttp"}, {2, "fist"}, {3, "fistp"}}, fFpu);
    const std::pair<int, const char*> reversed[] = {{0xC0, "fadd"}, {0xC8, "fmul"},  {0xE0, "fsubr"},
                                                    {0xE8, "fsub"}, {0xF0, "fdivr"}, {0xF8, "fdiv"}};
    for (const auto& [lo, name] : reversed)
        AddRange(0xDC, lo, lo + 7, name, fFpuSt0);
    AddGroup(none, one, 0xDC,
             {{0, "dfadd"}, {1, "dfmul"}, {4, "dfsub"}, {5, "dfsubr"}, {6, "dfdiv"}, {7, "dfdivr"}}, fFpu);
    AddRange(0xDD, 0xD0, 0xD7, "fst", fFpu);
    AddRange(0xDD, 0xD8, 0xDF, "fstp", fFpu);
    AddGroup(none, one, 0xDD, {{0, "dfld"}, {2, "dfst"}, {3, "dfstp"}}, fFpu);
    const std::pair<int, const char*> popping[] = {{0xC0, "faddp"}, {0xC8, "fmulp"},  {0xE0, "fsubrp"},
                                                   {0xE8, "fsubp"}, {0xF0, "fdivrp"}, {0xF8, "fdivp"}};
    for (const auto& [lo, name] : popping)
        AddRange(0xDE, lo + 1, lo + 1, name, fFixed);
    for (const auto& [lo, name] : popping)
        AddRange(0xDE, lo, lo + 7, name, fFpuSt0);
    AddRange(0xDF, 0xF0, 0xF7, "fcomip", fFpu);
    AddRange(0xDF, 0xE8, 0xEF, "fucomip", fFpu);

    // Two-byte opcodes 0F xx.
    Add(none, two, 0x10, "movups", fXmmXmmLoad);
    Add(none, two, 0x11, "movups", fXmmStore);
    m_rows.push_back({none, two, 0x12, 0xC0, 0xFF, -1, "movhlps", fXmmXmm});
    Add(none, two, 0x12, "movlps", fXmmMem);
    Add(none, two, 0x13, "movlps", fMemXmm);
    Add(none, two, 0x14, "unpcklps", fXmmXmmLoad);
    Add(none, two, 0x15, "unpckhps", fXmmXmmLoad);
    m_rows.push_back({none, two, 0x16, 0xC0, 0xFF, -1, "movlhps", fXmmXmm});
    Add(none, two, 0x16, "movhps", fXmmMem);
    Add(none, two, 0x17, "movhps", fMemXmm);
    Add(none, two, 0x28, "movaps", fXmmXmmLoad);
    Add(none, two, 0x29, "movaps", fXmmStore);
    Add(none, two, 0x2E, "ucomiss", fXmmXmmLoad);
    Add(none, two, 0x2F, "comiss", fXmmXmmLoad);
    Add(none, two, 0x31, "rdtsc", fNone);
    AddRun(none, two, 0x40,
           {"cmovo", "cmovno", "cmovb", "cmovae", "cmove", "cmovne", "cmovna", "cmova", "cmovs", "cmovns",
            "cmovp", "cmovpo", "cmovl", "cmovnl", "cmovle", "cmovg"},
           fRegRm);
    Add(none, two, 0x51, "sqrtps", fXmmXmmLoad);
    AddRun(none, two, 0x53,
           {"rcpps", "andps", "andnps", "orps", "xorps", "addps", "mulps", "cvtps2pd", "cvtdq2ps", "subps",
            "minps", "divps", "maxps"},
           fXmmXmmLoad);
    AddRun(none, two, 0x80,
           {"jo", "jno", "jc", "jae", "je", "jne", "jbe", "ja", "js", "jns", "jp", "jnp", "jl", "jge", "jle",
            "jg"},
           fRel32);
    Add(none, two, 0xAF, "imul", fRegRm);
    Add(none, two, 0xC2, "cmpps", fXmmXmmPred);
    Add(none, two, 0xC6, "shufps", fXmmXmmImm8);

    // 66 0F xx.
    const BYTE p66 = 0x66;
    Add(p66, two, 0x10, "movupd", fXmmXmmLoad);
    Add(p66, two, 0x11, "movupd", fXmmStore);
    Add(p66, two, 0x12, "movlpd", fXmmMem);
    Add(p66, two, 0x13, "movlpd", fMemXmm);
    Add(p66, two, 0x16, "movhpd", fXmmMem);
    Add(p66, two, 0x17, "movhpd", fMemXmm);
    Add(p66, two, 0x28, "movapd", fXmmXmmLoad);
    Add(p66, two, 0x29, "movapd", fXmmStore);
    Add(p66, two, 0x2E, "ucomisd", fXmmXmmLoad);
    Add(p66, two, 0x2F, "comisd", fXmmXmmLoad);
    Add(p66, two, 0x51, "sqrtpd", fXmmXmmLoad);
    AddRun(p66, two, 0x54,
           {"andpd", "andnpd", "orpd", "xorpd", "addpd", "mulpd", "cvtpd2ps", "cvtps2dq", "subpd", "minpd",
            "divpd", "maxpd"},
           fXmmXmmLoad);
    Add(p66, two, 0x66, "pcmpgtd", fXmmXmmLoad);
    Add(p66, two, 0x6E, "movd", fXmmGp);
    AddGroup(p66, two, 0x72, {{2, "psrld"}, {4, "psrad"}, {6, "pslld"}}, fXmmImm8);
    Add(p66, two, 0x76, "pcmpeqd", fXmmXmmLoad);
    Add(p66, two, 0x7E, "movd", fGpXmmStore);
    Add(p66, two, 0xC2, "cmppd", fXmmXmmPred);
    Add(p66, two, 0xC6, "shufpd", fXmmXmmImm8);
    Add(p66, two, 0xD2, "psrld", fXmmXmmLoad);
    Add(p66, two, 0xE2, "psrad", fXmmXmmLoad);
    Add(p66, two, 0xF2, "pslld", fXmmXmmLoad);
    Add(p66, two, 0xDB, "pand", fXmmXmmLoad);
    Add(p66, two, 0xDF, "pandn", fXmmXmmLoad);
    Add(p66, two, 0xEB, "por", fXmmXmmLoad);
    Add(p66, two, 0xEF, "pxor", fXmmXmmLoad);
    Add(p66, two, 0xE6, "cvttpd2dq", fXmmXmmLoad);
    Add(p66, two, 0xF4, "pmuludq", fXmmXmmLoad);
    Add(p66, two, 0xFA, "psubd", fXmmXmmLoad);
    Add(p66, two, 0xFE, "paddd", fXmmXmmLoad);

    // F2 0F xx and F3 0F xx.
    const struct {
        BYTE opcode;
        const char* f2;
        const char* f3;
        int form;
    } scalar[] = {{0x10, "movsd", "movss", fXmmXmmLoad},     {0x11, "movsd", "movss", fXmmStore},
                  {0x2A, "cvtsi2sd", "cvtsi2ss", fXmmGp},    {0x2C, "cvttsd2si", "cvttss2si", fGpXmm},
                  {0x2D, "cvtsd2si", "cvtss2si", fGpXmm},    {0x5A, "cvtsd2ss", "cvtss2sd", fXmmXmmLoad},
                  {0x5B, nullptr, "cvttps2dq", fXmmXmmLoad}, {0xE6, "cvtpd2dq", "cvtdq2pd", fXmmXmmLoad}};
    for (const auto& op : scalar) {
        if (op.f2)
            Add(0xF2, two, op.opcode, op.f2, op.form);
        Add(0xF3, two, op.opcode, op.f3, op.form);
    }

    // REX.W: the 64-bit forms the assembler writes, in the dialect's own names.
    const BYTE rex = 0x48;
    AddByReg(rex, one, 0x81, 0, "add", fRmImm32);
    AddByReg(rex, one, 0x81, 7, "cmp", fRmImm32);
    Add(rex, one, 0x3B, "cmp", fRegRm);
    Add(rex, one, 0x39, "cmp", fRmReg);
    Add(rex, one, 0x8B, "mov", fRegRm);
    Add(rex, one, 0x89, "mov", fRmReg);
    for (int r = 0; r < 8; ++r)
        Add(rex, one, BYTE(0xB8 + r), "mov", fRegInOpcodeImm64);
    AddByReg(rex, one, 0xC7, 0, "movzx", fRmImm32);
    Add(rex, one, 0x63, "movsxd", fReg64Rm32);
    Add(rex, one, 0x87, "xchg", fRegRm);
}

const DecodeRow* RowTable::Find(BYTE prefix, bool escape, BYTE opcode, int modrm) const
{
    for (const DecodeRow& row : m_rows) {
        if (row.prefix != prefix || row.escape != escape || row.opcode != opcode)
            continue;
        if (!row.NeedsAddressingByte())
            return &row;
        if (modrm < 0)
            return nullptr;
        if (modrm >= row.lo && modrm <= row.hi && (row.reg < 0 || row.reg == ((modrm >> 3) & 7)))
            return &row;
    }
    return nullptr;
}

bool RowTable::HasOpcode(BYTE prefix, bool escape, BYTE opcode) const
{
    for (const DecodeRow& row : m_rows) {
        if (row.prefix == prefix && row.escape == escape && row.opcode == opcode)
            return true;
    }
    return false;
}

const RowTable& Rows()
{
    static const RowTable table;
    return table;
}

const char* const kError = "<-ERROR->";

// A read position in code[0, length); past the last byte on an error.
struct Cursor {
    const BYTE* code;
    int length;
    int pos;

    int Last() const { return length - 1; }
    bool Has(int count) const { return pos >= 0 && pos + count - 1 <= Last(); }
    void Fail() { pos = Last() + 10; }
    BYTE Next() { return code[pos++]; }
};

// "<-ERROR->", and the cursor past everything.
CString DecodeErrorText(Cursor& c)
{
    c.Fail();
    return kError;
}

CString ReadImmediate(Cursor& c, bool wide)
{
    CString text;
    if (!c.Has(wide ? 4 : 1))
        return DecodeErrorText(c);
    if (!wide) {
        text.Format("%d", int(c.Next()));
        return text;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(c.Next()) << (8 * i);
    text.Format("%d", int32_t(value));
    return text;
}

CString ReadImmediate64(Cursor& c)
{
    if (!c.Has(8))
        return DecodeErrorText(c);
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= uint64_t(c.Next()) << (8 * i);
    CString text;
    text.Format("%lld", (long long)(int64_t)value);
    return text;
}

// The addressing byte at the cursor: a register of `kind`, or the memory operand with
// its scale-index byte and 32-bit displacement. The 8-bit displacement form is no form
// of the dialect: mod 1 reads none.
CString DecodeModRM(Cursor& c, int kind)
{
    if (!c.Has(1))
        return DecodeErrorText(c);
    const BYTE modrm = c.Next();
    const int mod = modrm >> 6;
    const int rm = modrm & 7;
    if (mod == 3)
        return GetRegisterName(BYTE(rm), kind);
    int sib = -1;
    if (rm == 4) {
        if (!c.Has(1))
            return DecodeErrorText(c);
        sib = c.Next();
    }
    const bool disp32 = mod == 2 || (mod == 0 && rm == 5) || (mod == 0 && sib >= 0 && (sib & 7) == 5);
    int32_t disp = 0;
    if (disp32) {
        if (!c.Has(4))
            return DecodeErrorText(c);
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(c.Next()) << (8 * i);
        disp = int32_t(value);
    }
    CAsmOperand operand;
    if (sib >= 0) {
        if (!(mod == 0 && (sib & 7) == 5))
            operand.baseReg = BYTE(sib & 7);
        if (((sib >> 3) & 7) != 4)
            operand.indexReg = BYTE((sib >> 3) & 7);
        operand.SetScaleFromSib(sib >> 6);
    } else if (!(mod == 0 && rm == 5)) {
        operand.baseReg = BYTE(rm);
    }
    operand.disp = disp;
    const CString text = operand.ToText();
    // A zero displacement alone would print nothing between the brackets.
    return text.IsEmpty() ? CString("[0]") : text;
}

// The parts of an operand form, in the order they are printed. A general register (gp)
// has the instruction's width; r is read from the addressing byte before r/m moves on.
enum Part : int8_t {
    pEnd,
    pRegGp,
    pRmGp,
    pRegDword,
    pRmDword,
    pRegQword,
    pRegXmm,
    pRmXmm,
    pRmStack,
    pImm8,
    pImm32,
    pCl,
    pSt0
};

// Indexed by the operand form.
const Part kFormParts[][3] = {
    {pImm32},                 // 0
    {pRmGp},                  // 1
    {pRegGp, pRmGp},          // 2
    {pRmGp, pRegGp},          // 3
    {pRmGp, pCl},             // 4
    {pRmGp, pImm8},           // 5
    {pRmGp, pImm32},          // 6
    {pRegGp, pImm32},         // 7
    {pRegGp, pRmGp, pImm32},  // 8
    {pRegDword, pRmXmm},      // 9
    {pRegXmm, pRmXmm},        // 10
    {pRegXmm, pRmXmm},        // 11
    {pRegXmm, pRmXmm},        // 12
    {pRmXmm, pRegXmm},        // 13
    {pRmXmm, pRegXmm},        // 14
    {pRegXmm, pRmXmm, pImm8}, // 15
    {pRegXmm, pRmXmm, pImm8}, // 16
    {pRmXmm, pImm8},          // 17
    {pRegXmm, pRmDword},      // 18
    {pRmDword, pRegXmm},      // 19
    {pRmStack},               // 20
    {pRmStack, pSt0},         // 21
    {pRegQword, pRmDword},    // 22
};
static_assert(std::size(kFormParts) == fLastForm + 1);

// The operands of `form`, joined by "," and closed by ";". The first part that misses
// its bytes gives "<-ERROR->" and ends the text.
CString FormatOperands(Cursor& c, int form, int gp)
{
    if (!c.Has(1) || form > fLastForm || form < 0)
        return DecodeErrorText(c);
    const BYTE middle = BYTE((c.code[c.pos] >> 3) & 7);
    CString text;
    for (const Part part : kFormParts[form]) {
        if (part == pEnd)
            break;
        if (!text.IsEmpty())
            text += ",";
        switch (part) {
        case pRegGp: text += GetRegisterName(middle, gp); break;
        case pRegDword: text += GetRegisterName(middle, arkDword); break;
        case pRegQword: text += GetRegisterName(middle, arkQword); break;
        case pRegXmm: text += GetRegisterName(middle, arkXmm); break;
        case pRmGp: text += DecodeModRM(c, gp); break;
        case pRmDword: text += DecodeModRM(c, arkDword); break;
        case pRmXmm: text += DecodeModRM(c, arkXmm); break;
        case pRmStack: text += DecodeModRM(c, arkStack); break;
        case pImm8: text += ReadImmediate(c, false); break;
        case pImm32: text += ReadImmediate(c, true); break;
        case pCl: text += "cl"; break;
        case pSt0: text += "st(0)"; break;
        case pEnd: break;
        }
        if (c.pos > c.Last() + 1)
            break;
    }
    return text + ";";
}

// The raw bytes from the instruction's first byte on, five lines of up to ten.
CString ErrorBlock(Cursor& c, int begin)
{
    CString text = CString("\r\n") + kError + "\r\n";
    int pos = begin;
    for (int line = 0; line < 5; ++line) {
        for (int i = 0; i < 10 && pos <= c.Last(); ++i, ++pos)
            text.AppendFormat("%02x ", c.code[pos]);
        text += "\r\n";
    }
    c.Fail();
    return text;
}

CString Decode(Cursor& c)
{
    const int begin = c.pos;
    if (!c.Has(1))
        return ErrorBlock(c, begin);
    BYTE prefix = 0;
    bool escape = false;
    BYTE opcode = c.Next();
    if (opcode == 0x66 || opcode == 0xF2 || opcode == 0xF3) {
        if (!c.Has(2) || c.code[c.pos] != 0x0F)
            return ErrorBlock(c, begin);
        prefix = opcode;
        c.pos++;
        escape = true;
        opcode = c.Next();
    } else if (opcode == 0x48) {
        if (!c.Has(1) || !Rows().HasOpcode(0x48, false, c.code[c.pos]))
            return ErrorBlock(c, begin);
        prefix = opcode;
        opcode = c.Next();
    } else if (opcode == 0x0F) {
        if (!c.Has(1))
            return ErrorBlock(c, begin);
        escape = true;
        opcode = c.Next();
    }
    const DecodeRow* row = Rows().Find(prefix, escape, opcode, c.Has(1) ? c.code[c.pos] : -1);
    if (!row)
        return ErrorBlock(c, begin);
    const int gp = prefix == 0x48 ? arkQword : arkDword;
    const CString mnemonic(row->mnemonic);
    switch (row->form) {
    case fNone: return mnemonic + ";";
    case fFixed: c.pos++; return mnemonic + ";";
    case fRegInOpcode: return mnemonic + " " + GetRegisterName(BYTE(opcode & 7), gp) + ";";
    case fRegInOpcodeImm64:
        return mnemonic + " " + GetRegisterName(BYTE(opcode & 7), gp) + "," + ReadImmediate64(c) + ";";
    default: return mnemonic + " " + FormatOperands(c, row->form, gp);
    }
}

} // namespace

CString DecodeInstruction(const BYTE* code, int length, int& offset)
{
    Cursor c{code, length, offset};
    const CString text = Decode(c);
    offset = c.pos;
    return text;
}

CString DisassembleCode(const BYTE* code, int length, int startOffset, int maxLines)
{
    CString result;
    const int last = length - 1;
    int offset = 0;
    for (int lines = 0; lines < maxLines; ++lines) {
        if (offset > last)
            return result;
        const int begin = offset;
        const CString text = DecodeInstruction(code, length, offset);
        const bool decoded = offset < last + 5;
        if (begin < startOffset && decoded) {
            ++maxLines; // decoded only to stay aligned
        } else if (decoded) {
            CString bytes;
            for (int i = begin; i < offset; ++i)
                bytes.AppendFormat(" %02x", code[i]);
            result.AppendFormat("%-30s\t//%s\r\n", text.GetString(), bytes.GetString());
        } else {
            result += text + "\r\n";
        }
    }
    if (offset <= last)
        result.AppendFormat("// there are %d more machine codes\r\n", last - offset + 1);
    return result;
}
