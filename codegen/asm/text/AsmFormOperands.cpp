#include "codegen/asm/text/AsmFormOperands.h"

#include "codegen/asm/text/AsmTextScan.h"

#include <algorithm>
#include <iterator>

namespace {

using F = AsmForm;
using O = AsmOperand;

// In the order of AsmForm.
constexpr AsmFormOperands kForms[] = {
    {F::ops_none, 0, {}},
    {F::ops_r32_rm32, 2, {O::R32, O::R32M}},
    {F::ops_rm32_r32, 2, {O::R32M, O::R32}},
    {F::ops_rm32_cl, 2, {O::R32M, O::Cl}},
    {F::ops_cl_rm32, 2, {O::Cl, O::R32M}},
    {F::ops_r32_imm, 2, {O::R32, O::Imm}},
    {F::ops_rm32_imm8, 2, {O::R32M, O::Imm8}},
    {F::ops_rm32_imm, 2, {O::R32M, O::Imm}},
    {F::ops_r32_rm32_imm, 3, {O::R32, O::R32M, O::Imm}},
    {F::ops_xmm_xmm, 2, {O::Xmm, O::Xmm}},
    {F::ops_xmm_m, 2, {O::Xmm, O::M}},
    {F::ops_xmm_xmmm, 2, {O::Xmm, O::XmmM}},
    {F::ops_m_xmm, 2, {O::M, O::Xmm}},
    {F::ops_rm32_xmm, 2, {O::R32M, O::Xmm}},
    {F::ops_xmm_rm32, 2, {O::Xmm, O::R32M}},
    {F::ops_xmmm_xmm, 2, {O::XmmM, O::Xmm}},
    {F::ops_r32_xmmm, 2, {O::R32, O::XmmM}},
    {F::ops_xmm_imm8, 2, {O::Xmm, O::Imm8}},
    {F::ops_xmm_xmmm_pred, 3, {O::Xmm, O::XmmM, O::Pred}},
    {F::ops_xmm_xmmm_imm8, 3, {O::Xmm, O::XmmM, O::Imm8}},
    {F::ops_st0_sti, 2, {O::St0, O::StI}},
    {F::ops_sti_st0, 2, {O::StI, O::St0}},
    {F::ops_sti, 1, {O::StI}},
    {F::ops_m, 1, {O::M}},
    {F::ops_rm32, 1, {O::R32M}},
    {F::ops_imm, 1, {O::Imm}},
    {F::ops_label, 1, {O::Label}},
    {F::ops_rm32_64, 1, {O::RXM}},
    {F::ops_r64_rm64, 2, {O::R64, O::R64M}},
    {F::ops_rm64_r64, 2, {O::R64M, O::R64}},
    {F::ops_r64_imm64, 2, {O::R64, O::Imm64}},
    {F::ops_rm64_imm, 2, {O::R64M, O::Imm}},
    {F::ops_r64_rm32, 2, {O::R64, O::R32M}},
    {F::ops_rmx_imm, 2, {O::RXM, O::Imm}},
    {F::ops_rx_rmx, 2, {O::RX, O::RXM}},
    {F::ops_rmx_rx, 2, {O::RXM, O::RX}},
};
static_assert(std::size(kForms) == size_t(AsmForm::Count));

constexpr bool InFormOrder()
{
    for (size_t i = 0; i < std::size(kForms); ++i) {
        if (kForms[i].form != AsmForm(i))
            return false;
    }
    return true;
}
static_assert(InFormOrder());

bool IsNumberStart(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

const char* WordEnd(const char* p, const char* last)
{
    return AsmWordEnd(p, last);
}

constexpr uint32_t Bit(AsmOperand kind)
{
    return AsmOperandBit(kind);
}

constexpr uint32_t kAnyOperand = ~uint32_t(0);

constexpr uint32_t kMemory = Bit(O::R32M) | Bit(O::R64M) | Bit(O::RXM) | Bit(O::XmmM) | Bit(O::M);

// What a word can be besides a name: a register, "true" or "false".
[[gnu::always_inline]] inline uint32_t WordOperands(std::string_view word)
{
    switch (word.size()) {
    case 2:
        if (SameShortWord(word, "cl"))
            return Bit(O::Cl);
        return SameShortWord(word, "st") ? Bit(O::St0) | Bit(O::StI) : 0;
    case 3:
        if (kAsmDwordRegisterSet.Holds(word))
            return Bit(O::R32) | Bit(O::RX);
        return kAsmQwordRegisterSet.Holds(word) ? Bit(O::R64) | Bit(O::RX) : 0;
    case 4: return SameShortWord(word, "true") ? Bit(O::Imm) : 0;
    case 5: return SameShortWord(word, "false") ? Bit(O::Imm) : 0;
    default: return 0;
    }
}

// The operands that can begin at `p` (past the blanks); `wordEnd` receives the end of
// the word there, or null where none begins.
[[gnu::always_inline]] inline uint32_t MayBegin(const char* p, const char* last, bool code64, const char*& wordEnd)
{
    wordEnd = nullptr;
    if (p == last)
        return 0;
    const char c = *p;
    // Most operands are words.
    if (!IsAsmNameStart(c)) {
        if (IsNumberStart(c))
            return Bit(O::Imm) | Bit(O::Imm64) | Bit(O::Imm8) | Bit(O::Pred);
        // An address begins with its bracket.
        return c == '[' ? kMemory : 0;
    }
    // A word may be a variable or a name, and in 32-bit code a constant's address.
    uint32_t may = kMemory | Bit(O::Imm64) | Bit(O::Label) | (code64 ? 0 : Bit(O::Imm));
    // xmm_reg takes "xmm" and its digit whatever follows.
    if (last - p >= 4 && c == 'x' && p[1] == 'm' && p[2] == 'm' && p[3] >= '0' && p[3] <= '7') {
        may |= Bit(O::Xmm);
        // Mostly the register alone, a word of four that is no other operand's.
        if (last - p > 4 && !IsAsmWordChar(p[4])) {
            wordEnd = p + 4;
            return may;
        }
    }
    // Most other operand words are registers and names of three characters.
    if (last - p > 3 && IsAsmWordChar(p[1]) && IsAsmWordChar(p[2]) && !IsAsmWordChar(p[3])) {
        wordEnd = p + 3;
        return may | WordOperands(std::string_view(p, 3));
    }
    wordEnd = WordEnd(p, last);
    return may | WordOperands(std::string_view(p, size_t(wordEnd - p)));
}

// Past the comma after a first operand that is a word (ending at `p`), with no blank
// before an element index in brackets that holds no comment; null for any other first
// operand (`p` null). `firstEnd` receives where that operand ends.
const char* SecondStart(const char* p, const char* last, const char*& firstEnd)
{
    if (!p)
        return nullptr;
    if (p != last && *p == '[') {
        p = std::find_if(p + 1, last, [](char c) { return c == ']' || c == '[' || c == '/'; });
        if (p == last || *p != ']')
            return nullptr;
        ++p;
    }
    firstEnd = p;
    p = SkipBlanksInLine<false>(p, last);
    if (p == last || *p != ',')
        return nullptr;
    return SkipBlanksInLine<false>(p + 1, last);
}

} // namespace

const AsmFormOperands& GetAsmFormOperands(AsmForm form)
{
    return kForms[size_t(form)];
}

AsmOperandStarts::AsmOperandStarts(const char* afterMnemonic, const char* last, bool code64)
    : m_last(last), m_code64(code64)
{
    const char* first = SkipBlanksInLine<false>(afterMnemonic, last);
    const char* firstWordEnd = nullptr;
    m_first = MayBegin(first, last, code64, firstWordEnd);
    m_kinds[0] = m_first;
    if (first != last && *first == ';')
        m_first |= kSemicolonFirst;
    m_at[0] = first;
    m_firstWordEnd = firstWordEnd;
    m_wordEnd[0] = firstWordEnd ? firstWordEnd : first;
}

void AsmOperandStarts::ReadSecond()
{
    m_secondRead = true;
    const char* firstEnd = nullptr;
    const char* second = SecondStart(m_firstWordEnd, m_last, firstEnd);
    const char* secondWordEnd = nullptr;
    const uint32_t secondKinds = second ? MayBegin(second, m_last, m_code64, secondWordEnd) : 0;
    m_second = second ? secondKinds | kAnything : kAnyOperand;
    m_kinds[1] = secondKinds;
    m_at[1] = second;
    m_wordEnd[1] = secondWordEnd ? secondWordEnd : second;
    m_firstEnd = second ? firstEnd : nullptr;
}

static_assert(size_t(AsmOperand::Label) < 30, "the operand kinds' bits stay below the pre-check's own");

const std::array<AsmOperandStarts::Mask, size_t(AsmForm::Count)> AsmOperandStarts::kMasks = [] {
    std::array<Mask, size_t(AsmForm::Count)> masks{};
    for (size_t i = 0; i < masks.size(); ++i) {
        const AsmFormOperands& f = kForms[i];
        masks[i].first = f.count > 0 ? Bit(f.operands[0]) : kSemicolonFirst;
        masks[i].second = f.count > 1 ? Bit(f.operands[1]) : kAnything;
    }
    return masks;
}();
