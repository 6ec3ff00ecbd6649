#pragma once
// The operands of each operand form, as data: the grammar builds its form rules from
// them, and the instruction parser looks at the text of the operands first to pass over
// the forms that cannot match it, so that an instruction with many forms is not parsed
// once for each. The look is conservative: a form it keeps may still fail.
#include "codegen/asm/AsmInstructionTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What an operand of a form may be.
enum class AsmOperand : uint8_t {
    R32,   // a 32-bit register
    R64,   // a 64-bit register
    RX,    // a 32-bit or 64-bit register
    Xmm,   // xmm0 ... xmm7
    Cl,    // cl
    R32M,  // a 32-bit register or the memory operand
    R64M,  // a 64-bit register or the memory operand
    RXM,   // either register or the memory operand
    XmmM,  // an xmm register or the memory operand
    M,     // the memory operand: a variable, an element of one, or an address in brackets
    St0,   // st(0)
    StI,   // st(0) ... st(7)
    Imm,   // an immediate; in 32-bit code also a constant's address
    Imm64, // a 64-bit immediate or a constant's address
    Imm8,  // a byte
    Pred,  // a compare predicate, 0 ... 7
    Label, // a label's name
};

struct AsmFormOperands {
    AsmForm form;
    uint8_t count;
    std::array<AsmOperand, 3> operands;
};

// The register names the grammar takes as 32-bit and 64-bit registers.
inline constexpr std::array<std::string_view, 8> kAsmDwordRegisters = {
    "eax", "ebx", "ecx", "edx", "ebp", "edi", "esi", "esp"};
inline constexpr std::array<std::string_view, 8> kAsmQwordRegisters = {
    "rax", "rbx", "rcx", "rdx", "rbp", "rdi", "rsi", "rsp"};

// Every name of a set has three letters, and the first is the set's own.
template <size_t N> constexpr bool IsRegisterSet(const std::array<std::string_view, N>& names)
{
    for (const std::string_view n : names) {
        if (n.size() != 3 || n[0] != names[0][0])
            return false;
    }
    return true;
}
static_assert(IsRegisterSet(kAsmDwordRegisters) && IsRegisterSet(kAsmQwordRegisters));

// `word` is one of the set's names: with the length and the set's letter known, only
// the last two letters are compared.
template <size_t N> bool IsAsmRegisterName(std::string_view word, const std::array<std::string_view, N>& names)
{
    if (word.size() != 3 || word[0] != names[0][0])
        return false;
    for (const std::string_view n : names) {
        if (n[1] == word[1] && n[2] == word[2])
            return true;
    }
    return false;
}

const AsmFormOperands& GetAsmFormOperands(AsmForm form);

// What the operands of an instruction may be, found without parsing them: from the text
// just past the blanks after the mnemonic, and past the comma after a first operand that
// is a plain word with at most an element index (any other first operand leaves the
// second unknown).
class AsmOperandStarts {
public:
    AsmOperandStarts(const char* afterMnemonic, const char* last, bool code64);

    // False only where the form's grammar cannot match the text.
    bool MayMatch(AsmForm form) const
    {
        const Mask& f = kMasks[size_t(form)];
        if (f.first == 0)
            return m_none;
        return (m_first & f.first) != 0 && (f.second == 0 || (m_second & f.second) != 0);
    }

private:
    // The bit of a form's first and second operand; 0 where it has none.
    struct Mask {
        uint32_t first;
        uint32_t second;
    };
    static const std::array<Mask, size_t(AsmForm::Count)> kMasks;

    uint32_t m_first;  // a bit for each AsmOperand that may begin there
    uint32_t m_second; // all bits when unknown
    bool m_none;       // ";" follows the mnemonic
};
