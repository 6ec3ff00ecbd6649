#pragma once
// The operands of each operand form, as data: the grammar builds its form rules from
// them, and the instruction parser looks at the text of the operands first to pass over
// the forms that cannot match it, so that an instruction with many forms is not parsed
// once for each. The look is conservative: a form it keeps may still fail.
#include "codegen/asm/text/AsmInstructionTable.h"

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

constexpr uint32_t AsmOperandBit(AsmOperand kind)
{
    return uint32_t(1) << unsigned(kind);
}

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

// One of the register sets above, recognised without comparing names: every name has
// three lower-case letters, the first is the set's own, and a table holds, for each
// second letter, the third letters that follow it.
class AsmRegisterSet {
public:
    constexpr explicit AsmRegisterSet(const std::array<std::string_view, 8>& names) : m_lead(names[0][0])
    {
        for (const std::string_view n : names) {
            if (n.size() != 3 || n[0] != m_lead || !IsLower(n[1]) || !IsLower(n[2]))
                throw "a register set's names are three lower-case letters that begin alike";
            m_thirds[size_t(n[1] - 'a')] |= uint32_t(1) << (n[2] - 'a');
        }
    }

    [[gnu::always_inline]] bool Holds(std::string_view word) const
    {
        if (word.size() != 3 || word[0] != m_lead)
            return false;
        const unsigned second = static_cast<unsigned char>(word[1]) - unsigned('a');
        const unsigned third = static_cast<unsigned char>(word[2]) - unsigned('a');
        return second < 26 && third < 26 && (m_thirds[second] >> third & 1u) != 0;
    }

private:
    static constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

    char m_lead;
    std::array<uint32_t, 26> m_thirds{};
};

inline constexpr AsmRegisterSet kAsmDwordRegisterSet(kAsmDwordRegisters);
inline constexpr AsmRegisterSet kAsmQwordRegisterSet(kAsmQwordRegisters);

const AsmFormOperands& GetAsmFormOperands(AsmForm form);

// What the operands of an instruction may be, found without parsing them: from the text
// just past the blanks after the mnemonic, and past the comma after a first operand that
// is a plain word with at most an element index (any other first operand leaves the
// second unknown).
class AsmOperandStarts {
public:
    AsmOperandStarts(const char* afterMnemonic, const char* last, bool code64);

    // False only where the form's grammar cannot match the text. The second operand is
    // read on the first question about a form that has one.
    bool MayMatch(AsmForm form)
    {
        const Mask& f = kMasks[size_t(form)];
        if ((m_first & f.first) == 0)
            return false;
        // Until the second is read, m_second holds kAnything alone, which every form
        // without a second operand asks for.
        if ((m_second & f.second) != 0)
            return true;
        if (m_secondRead)
            return false;
        ReadSecond();
        return (m_second & f.second) != 0;
    }

    // Where the operand in `slot` begins, past its blanks (null where not known: any slot
    // past the second, a second not yet read, and a second after a first operand that is
    // not a plain word).
    const char* At(size_t slot) const { return slot < 2 ? m_at[slot] : nullptr; }
    // The end of the word that begins there; the start itself where no name begins.
    const char* WordEndAt(size_t slot) const { return m_wordEnd[slot]; }
    // A bit (1 << AsmOperand) for each kind of operand that may begin there, where At(slot)
    // is known. A register bit, Xmm and Cl are set exactly where that register's own
    // reading matches there.
    uint32_t KindsAt(size_t slot) const { return slot < 2 ? m_kinds[slot] : 0; }
    // Where a first operand read as a plain word, with its element index, ends: from there
    // the "," and the blanks after it lead to At(1). Null where At(1) is not known.
    const char* FirstEnd() const { return m_firstEnd; }

private:
    // Bits beside those of the operand kinds: a form without operands asks for ";" to
    // follow the mnemonic, and one without a second operand asks for nothing there.
    static constexpr uint32_t kSemicolonFirst = uint32_t(1) << 30;
    static constexpr uint32_t kAnything = uint32_t(1) << 31;

    // The bits a form's first and second operand ask for.
    struct Mask {
        uint32_t first;
        uint32_t second;
    };
    static const std::array<Mask, size_t(AsmForm::Count)> kMasks;

    void ReadSecond();

    uint32_t m_first;  // a bit for each AsmOperand that may begin there; kSemicolonFirst
    uint32_t m_second = kAnything; // the same, with kAnything, once read; all bits when unknown
    // The second's entries are written when it is read, and read only where At(1) is known.
    std::array<const char*, 2> m_at{nullptr, nullptr};
    std::array<const char*, 2> m_wordEnd;
    std::array<uint32_t, 2> m_kinds;
    const char* m_firstEnd = nullptr;
    const char* m_firstWordEnd; // null where no name begins
    const char* m_last;
    bool m_code64;
    bool m_secondRead = false;
};
