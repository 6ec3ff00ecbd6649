#pragma once
// An operand form as one parser: OnInstructionStart, the operands with their "," between
// them, then the ";". Most operands are plain words and numbers, which it reads straight
// from the text and answers with the actions their rules would call, with the same
// texts; wherever an operand's text is not one of those plain shapes it parses the
// operand's own rule instead. A plain shape is taken only where the rule is known to
// match it in full (or to fail before any action), so that the two cannot differ.
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <boost/spirit/include/classic_core.hpp>

#include <array>
#include <cstddef>
#include <string_view>

namespace asm_parse {

namespace sp = boost::spirit::classic;

inline bool IsAsmDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <class A, class RuleT> struct OperandForm : sp::parser<OperandForm<A, RuleT>> {
    using self_t = OperandForm;
    template <class ScannerT> struct result {
        using type = typename sp::match_result<ScannerT, sp::nil_t>::type;
    };

    // `rules` holds the rule of each operand in its place.
    OperandForm(const AsmFormOperands& form, std::array<const RuleT*, 3> rules, A& actions)
        : form(form), rules(rules), actions(&actions)
    {
    }

    template <class ScannerT> typename result<ScannerT>::type parse(ScannerT const& scan) const
    {
        return actions->IsQuiet() ? Parse<true>(scan, nullptr) : Parse<false>(scan, nullptr);
    }

    // The same, where `starts` (unless null) is what the instruction's pre-check read from
    // the text at the scanner's position: the operands' words are not read again. With
    // kQuiet no action is called; without it, actions must not be suppressed.
    template <bool kQuiet, class ScannerT>
    [[gnu::always_inline]] typename result<ScannerT>::type Parse(ScannerT const& scan, const AsmOperandStarts* starts) const
    {
        const char* const start = Skip(scan);
        Fire<kQuiet, &A::OnInstructionStart>(start, start);
        // Each place is written out, so that the register action of each is known.
        if ((form.count > 0 && !Operand<0, kQuiet>(scan, starts)) || (form.count > 1 && !Operand<1, kQuiet>(scan, starts)) ||
            (form.count > 2 && !Operand<2, kQuiet>(scan, starts)))
            return scan.no_match();
        if (!Char(scan, ';'))
            return scan.no_match();
        return scan.create_match(size_t(scan.first - start), sp::nil_t(), start, scan.first);
    }

private:
    using Fn = void (A::*)(const char*, const char*);

    // The operand in place `slot`, with the "," before it; false where the form fails there.
    template <size_t slot, bool kQuiet, class ScannerT>
    [[gnu::always_inline]] bool Operand(ScannerT const& scan, const AsmOperandStarts* starts) const
    {
        // The first operand follows the form's own skip; the pre-check found the "," after
        // a first operand that ends where its plain reading ended.
        const char* p = scan.first;
        if (slot == 1 && starts && starts->FirstEnd() == p) {
            p = starts->At(1);
            scan.first = p;
        } else if (slot > 0) {
            if (!Char(scan, ','))
                return false;
            p = SkipBlanksInLine<false>(scan.first, scan.last);
        }
        const bool known = starts && starts->At(slot) == p;
        const char* const wordEnd = known ? starts->WordEndAt(slot) : nullptr;
        const uint32_t kinds = known ? starts->KindsAt(slot) : 0;
        constexpr auto reg = slot == 0 ? &A::OnFirstRegister : &A::OnSecondRegister;
        const Shape shape = Plain<kQuiet, reg>(scan, p, wordEnd, kinds, form.operands[slot]);
        if (shape == Shape::Fails)
            return false;
        return shape == Shape::Matched || rules[slot]->parse(scan);
    }

    // What the plain reading made of an operand: matched (actions called, text taken),
    // failed as the rule would (no action called), or not a plain shape (nothing done).
    enum class Shape { Matched, Fails, Other };

    // Put in line, so that the member called is known where the call stands.
    template <bool kQuiet, auto kFn> [[gnu::always_inline]] void Fire(const char* first, const char* last) const
    {
        if constexpr (!kQuiet) {
            constexpr Fn fn = kFn;
            (actions->*fn)(first, last);
        }
    }

    // What the scanner's skip policy does before a token (the grammar's scanner skips
    // blanks and comments), without going through its policies.
    template <class ScannerT> static const char* Skip(ScannerT const& scan)
    {
        scan.first = SkipBlanksInLine<false>(scan.first, scan.last);
        return scan.first;
    }

    template <class ScannerT> static bool Char(ScannerT const& scan, char c)
    {
        const char* p = Skip(scan);
        if (p == scan.last || *p != c)
            return false;
        scan.first = p + 1;
        return true;
    }

    // The end of the word at `p`: `known` where the pre-check found it.
    static const char* WordEnd(const char* p, const char* last, const char* known)
    {
        return known ? known : WordEnd(p, last);
    }

    static const char* WordEnd(const char* p, const char* last) { return AsmWordEnd(p, last); }

    // The operand at `p` (past the blanks); `e`, unless null, is the end of the word there
    // (`p` itself where no name begins), and then `kinds` are the pre-check's KindsAt there.
    template <bool kQuiet, auto kReg, class ScannerT>
    [[gnu::always_inline]] Shape Plain(ScannerT const& scan, const char* p, const char* e, uint32_t kinds, AsmOperand kind) const
    {
        using O = AsmOperand;
        switch (kind) {
        case O::R32: return Register<kQuiet, kReg>(scan, p, e, kinds, true, false);
        case O::R64: return Register<kQuiet, kReg>(scan, p, e, kinds, false, true);
        case O::RX: return Register<kQuiet, kReg>(scan, p, e, kinds, true, true);
        case O::Cl: return Cl<kQuiet, kReg>(scan, p, e, kinds);
        case O::Xmm: return Xmm<kQuiet, kReg>(scan, p, e, kinds);
        case O::R32M: return OrMemory<kQuiet>(scan, p, e, Register<kQuiet, kReg>(scan, p, e, kinds, true, false));
        case O::R64M: return OrMemory<kQuiet>(scan, p, e, Register<kQuiet, kReg>(scan, p, e, kinds, false, true));
        case O::RXM: return OrMemory<kQuiet>(scan, p, e, Register<kQuiet, kReg>(scan, p, e, kinds, true, true));
        case O::XmmM: return OrMemory<kQuiet>(scan, p, e, Xmm<kQuiet, kReg>(scan, p, e, kinds));
        case O::M: return Memory<kQuiet>(scan, p, e);
        case O::Imm: return Immediate<kQuiet>(scan, p, e, !actions->Is64BitCode());
        case O::Imm64: return Immediate<kQuiet>(scan, p, e, true);
        case O::Imm8: return Byte<kQuiet>(scan, p);
        case O::Pred: return Predicate<kQuiet>(scan, p);
        case O::St0:
        case O::StI: return Stack<kQuiet>(scan, p, kind == O::St0);
        case O::Label: return Label<kQuiet>(scan, p, e);
        }
        return Shape::Other;
    }

    // A register is a whole word of its set.
    template <bool kQuiet, auto kReg, class ScannerT>
    [[gnu::always_inline]] Shape Register(ScannerT const& scan, const char* p, const char* e, uint32_t kinds, bool dword, bool qword) const
    {
        if (e) {
            const uint32_t sets = (dword ? AsmOperandBit(AsmOperand::R32) : 0) | (qword ? AsmOperandBit(AsmOperand::R64) : 0);
            return (kinds & sets) ? Take<kQuiet, kReg>(scan, p, e) : Shape::Fails;
        }
        const char* end = WordEnd(p, scan.last);
        const std::string_view word(p, size_t(end - p));
        if (!(dword && kAsmDwordRegisterSet.Holds(word)) &&
            !(qword && kAsmQwordRegisterSet.Holds(word)))
            return Shape::Fails;
        return Take<kQuiet, kReg>(scan, p, end);
    }

    template <bool kQuiet, auto kReg, class ScannerT> Shape Cl(ScannerT const& scan, const char* p, const char* e, uint32_t kinds) const
    {
        if (e)
            return (kinds & AsmOperandBit(AsmOperand::Cl)) ? Take<kQuiet, kReg>(scan, p, e) : Shape::Fails;
        const char* end = WordEnd(p, scan.last);
        if (!SameShortWord(std::string_view(p, size_t(end - p)), "cl"))
            return Shape::Fails;
        return Take<kQuiet, kReg>(scan, p, end);
    }

    // "xmm" and its digit, whatever follows.
    template <bool kQuiet, auto kReg, class ScannerT>
    [[gnu::always_inline]] Shape Xmm(ScannerT const& scan, const char* p, const char* e, uint32_t kinds) const
    {
        if (e)
            return (kinds & AsmOperandBit(AsmOperand::Xmm)) ? Take<kQuiet, kReg>(scan, p, p + 4) : Shape::Fails;
        if (scan.last - p < 4 || p[0] != 'x' || p[1] != 'm' || p[2] != 'm' || p[3] < '0' || p[3] > '7')
            return Shape::Fails;
        return Take<kQuiet, kReg>(scan, p, p + 4);
    }

    template <bool kQuiet, class ScannerT> Shape OrMemory(ScannerT const& scan, const char* p, const char* e, Shape reg) const
    {
        return reg == Shape::Fails ? Memory<kQuiet>(scan, p, e) : reg;
    }

    // A variable or any other name that is no register, constant or "st", alone or
    // with a number as its element index.
    template <bool kQuiet, class ScannerT> Shape Memory(ScannerT const& scan, const char* p, const char* e) const
    {
        if (p == scan.last)
            return Shape::Fails;
        if (!IsAsmNameStart(*p))
            return *p == '[' ? BaseAddress<kQuiet>(scan, p) : Shape::Fails;
        const char* end = WordEnd(p, scan.last, e);
        const char* bracket = SkipBlanksInLine<false>(end, scan.last);
        const bool indexed = bracket != scan.last && *bracket == '[';
        const char* inner = indexed ? bracket + 1 : nullptr;
        // The element index as a number, or as an index register with a number after it.
        const char* numberEnd = indexed ? Digits(inner, scan.last, true, 9) : nullptr;
        const char* regEnd = indexed && !numberEnd ? WordEnd(inner, scan.last) : nullptr;
        const char* closeAt = numberEnd ? numberEnd : regEnd;
        if (regEnd && (!IsIndexRegister(std::string_view(inner, size_t(regEnd - inner))) ||
                       (regEnd != scan.last && (*regEnd == '+' || *regEnd == '-') &&
                        !(closeAt = Digits(regEnd, scan.last, true, 9)))))
            return Shape::Other;
        if (indexed && (closeAt == scan.last || *closeAt != ']'))
            return Shape::Other;
        const unsigned kinds = actions->NameKindsIn(p, end, scan.last);
        if (MayBeReserved(p, end, kinds))
            return Shape::Other;
        if (kinds & A::kVariableName)
            Fire<kQuiet, &A::OnKnownVariable>(p, end);
        else
            Fire<kQuiet, &A::OnUnknownName>(p, end);
        Take<kQuiet, &A::OnOperandSymbol>(scan, p, end);
        if (numberEnd)
            ElementNumber<kQuiet>(inner, numberEnd);
        else if (regEnd)
            ElementRegister<kQuiet>(inner, regEnd, closeAt);
        if (indexed)
            scan.first = closeAt + 1;
        return Shape::Matched;
    }

    // "[n]": the index's first reading (a register, perhaps scaled) fails after its
    // address start and, where n begins with a scale digit, its scale; the second
    // reads n as the displacement.
    template <bool kQuiet> void ElementNumber(const char* number, const char* end) const
    {
        Fire<kQuiet, &A::OnAddressStart>(number, number);
        const char c = *number;
        if (c == '1' || c == '2' || c == '4' || c == '8')
            Fire<kQuiet, &A::OnScale>(number, number + 1);
        Fire<kQuiet, &A::OnAddressStart>(number, number);
        Fire<kQuiet, &A::OnDisplacement>(number, end);
    }

    // "[r]" or "[r+n]": the register is first read as a scaled index, which fails at the
    // missing "*", then as the index itself; a number after it is the displacement.
    template <bool kQuiet> void ElementRegister(const char* reg, const char* regEnd, const char* end) const
    {
        Fire<kQuiet, &A::OnAddressStart>(reg, reg);
        Fire<kQuiet, &A::OnIndexRegister>(reg, regEnd);
        Fire<kQuiet, &A::OnIndexRegister>(reg, regEnd);
        if (end != regEnd)
            Fire<kQuiet, &A::OnDisplacement>(regEnd, end);
    }

    // "[base]", "[base+n]" or "[base-n]" written without blanks: the first order of
    // terms takes them in every code, and a "+" before a number first tries it as an
    // index (its scale, where the number begins with a scale digit, before "*" fails).
    template <bool kQuiet, class ScannerT> Shape BaseAddress(ScannerT const& scan, const char* p) const
    {
        const char* base = p + 1;
        const char* baseEnd = WordEnd(base, scan.last);
        if (baseEnd != scan.last && *baseEnd == '*')
            return ScaledAddress<kQuiet>(scan, p);
        if (!IsBaseRegister(std::string_view(base, size_t(baseEnd - base))) || baseEnd == scan.last)
            return Shape::Other;
        const char* end = baseEnd;
        if (*baseEnd == '+' || *baseEnd == '-') {
            end = Digits(baseEnd, scan.last, true, 9);
            if (!end)
                return Shape::Other;
        }
        if (end == scan.last || *end != ']')
            return Shape::Other;
        Fire<kQuiet, &A::OnAddressStart>(base, base);
        Fire<kQuiet, &A::OnBaseRegister>(base, baseEnd);
        if (end != baseEnd) {
            const char digit = baseEnd[1];
            if (*baseEnd == '+' && (digit == '1' || digit == '2' || digit == '4' || digit == '8'))
                Fire<kQuiet, &A::OnScale>(baseEnd + 1, baseEnd + 2);
            Fire<kQuiet, &A::OnDisplacement>(baseEnd, end);
        }
        scan.first = end + 1;
        return Shape::Matched;
    }

    // "[index*scale+base]", and in 32-bit code "[index*scale+table]", written without
    // blanks: each order of terms that begins with a base fails at the index, after its
    // address start, before the first that begins with the scaled index takes them.
    template <bool kQuiet, class ScannerT> Shape ScaledAddress(ScannerT const& scan, const char* p) const
    {
        const char* index = p + 1;
        const char* indexEnd = WordEnd(index, scan.last);
        const char* scale = indexEnd + 1;
        if (!IsIndexRegister(std::string_view(index, size_t(indexEnd - index))) || scan.last - scale < 3 ||
            (*scale != '1' && *scale != '2' && *scale != '4' && *scale != '8') || scale[1] != '+')
            return Shape::Other;
        const char* term = scale + 2;
        const char* termEnd = WordEnd(term, scan.last);
        if (termEnd == scan.last || *termEnd != ']' || term == termEnd)
            return Shape::Other;
        const bool code64 = actions->Is64BitCode();
        const bool isBase = IsBaseRegister(std::string_view(term, size_t(termEnd - term)));
        if (!isBase && (code64 || !IsAsmNameStart(*term) || !actions->IsConstantName(term, termEnd)))
            return Shape::Other;
        const int baseFirstOrders = code64 ? 2 : 6;
        for (int i = 0; i < baseFirstOrders + 1; ++i)
            Fire<kQuiet, &A::OnAddressStart>(index, index);
        Fire<kQuiet, &A::OnIndexRegister>(index, indexEnd);
        Fire<kQuiet, &A::OnScale>(scale, scale + 1);
        if (isBase)
            Fire<kQuiet, &A::OnBaseRegister>(term, termEnd);
        else
            Fire<kQuiet, &A::OnTableName>(term, termEnd);
        scan.first = termEnd + 1;
        return Shape::Matched;
    }

    // The registers an address takes as an index: no stack pointer.
    static bool IsIndexRegister(std::string_view word)
    {
        return IsBaseRegister(word) && word != "esp";
    }

    // The registers an address takes as its base ("esp" too, "rsp" not).
    static bool IsBaseRegister(std::string_view word)
    {
        return word.size() == 3 && word != "rsp" &&
               (kAsmDwordRegisterSet.Holds(word) || kAsmQwordRegisterSet.Holds(word));
    }

    // A label is a name that is no register, constant or variable.
    template <bool kQuiet, class ScannerT> Shape Label(ScannerT const& scan, const char* p, const char* e) const
    {
        if (p == scan.last || !IsAsmNameStart(*p))
            return Shape::Fails;
        const char* end = WordEnd(p, scan.last, e);
        const unsigned kinds = actions->NameKindsIn(p, end, scan.last);
        if (MayBeReserved(p, end, kinds) || (kinds & A::kVariableName))
            return Shape::Other;
        return Take<kQuiet, &A::OnLabelReference>(scan, p, end);
    }

    // A register, an xmm register, a constant, or "st" (which names an fpu register
    // where "(" follows): the names' own rules decide. `kinds` are the word's NameKinds.
    static bool MayBeReserved(const char* p, const char* end, unsigned kinds)
    {
        const std::string_view word(p, size_t(end - p));
        const bool mayBeRegister = word.size() == 3 && (word[0] == 'e' || word[0] == 'r');
        return (mayBeRegister && (kAsmDwordRegisterSet.Holds(word) ||
                                  kAsmQwordRegisterSet.Holds(word))) ||
               word.starts_with("xmm") || word == "st" || (kinds & A::kConstantName) != 0;
    }

    // Decimal digits, with a sign where `sign`, and none that could go on as a longer
    // number or a constant's address (a "+" after it); the number parsers take no blank
    // inside a number.
    [[gnu::always_inline]] static const char* Digits(const char* p, const char* last, bool sign, size_t maxDigits)
    {
        const char* q = p;
        if (sign && q != last && (*q == '-' || *q == '+'))
            ++q;
        const char* digits = q;
        while (q != last && IsAsmDigit(*q))
            ++q;
        const size_t count = size_t(q - digits);
        if (count == 0 || count > maxDigits || (q != last && IsAsmWordChar(*q)))
            return nullptr;
        const char* after = SkipBlanksInLine<false>(q, last);
        if (after != last && *after == '+')
            return nullptr;
        return q;
    }

    // Nine digits always fit in 32 bits.
    template <bool kQuiet, class ScannerT> Shape Number(ScannerT const& scan, const char* p) const
    {
        const char* end = Digits(p, scan.last, true, 9);
        if (!end)
            return Shape::Other;
        return Take<kQuiet, &A::OnImmediate>(scan, p, end);
    }

    // A number, or a word (a constant's address only where `names`).
    template <bool kQuiet, class ScannerT> Shape Immediate(ScannerT const& scan, const char* p, const char* e, bool names) const
    {
        if (p != scan.last && IsAsmNameStart(*p))
            return ConstantImmediate<kQuiet>(scan, p, e, !names);
        return Number<kQuiet>(scan, p);
    }

    // A word as an immediate: "true" and "false" are numbers, any other word can only
    // be a constant's address, and that only where `noNames` is false.
    template <bool kQuiet, class ScannerT>
    Shape ConstantImmediate(ScannerT const& scan, const char* p, const char* e, bool noNames) const
    {
        const char* end = WordEnd(p, scan.last, e);
        const std::string_view word(p, size_t(end - p));
        if (word == "true" || word == "false")
            return Shape::Other;
        if (noNames)
            return Shape::Fails;
        // The constant table matches the longest of its names that begins the text: with
        // none, the rule fails before any action; a shorter one would still be taken, up
        // to its own end.
        if (!actions->IsConstantName(p, end))
            return actions->BeginsWithConstantName(p, end) ? Shape::Other : Shape::Fails;
        const char* after = SkipBlanksInLine<false>(end, scan.last);
        if (after != scan.last && (*after == '+' || *after == '-'))
            return Shape::Other;
        return Take<kQuiet, &A::OnImmediateConstant>(scan, p, end);
    }

    template <bool kQuiet, class ScannerT> Shape Byte(ScannerT const& scan, const char* p) const
    {
        const char* end = Digits(p, scan.last, false, 3);
        if (!end)
            return Shape::Other;
        int value = 0;
        for (const char* q = p; q != end; ++q)
            value = value * 10 + (*q - '0');
        if (value > 255)
            return Shape::Other;
        return Take<kQuiet, &A::OnImmediate>(scan, p, end);
    }

    template <bool kQuiet, class ScannerT> Shape Predicate(ScannerT const& scan, const char* p) const
    {
        if (p == scan.last || *p < '0' || *p > '7' || (p + 1 != scan.last && IsAsmWordChar(p[1])))
            return Shape::Other;
        return Take<kQuiet, &A::OnImmediate>(scan, p, p + 1);
    }

    // "st(i)" written without blanks.
    template <bool kQuiet, class ScannerT> Shape Stack(ScannerT const& scan, const char* p, bool zeroOnly) const
    {
        if (scan.last - p < 5 || p[0] != 's' || p[1] != 't' || p[2] != '(' || p[4] != ')')
            return Shape::Other;
        const char digit = p[3];
        if (digit < '0' || digit > (zeroOnly ? '0' : '7'))
            return Shape::Other;
        if constexpr (!kQuiet) {
            if (!zeroOnly)
                actions->OnStackIndex(digit);
        }
        return Take<kQuiet, &A::OnFpuRegister>(scan, p, p + 5);
    }

    template <bool kQuiet, auto kFn, class ScannerT>
    [[gnu::always_inline]] Shape Take(ScannerT const& scan, const char* first, const char* last) const
    {
        Fire<kQuiet, kFn>(first, last);
        scan.first = last;
        return Shape::Matched;
    }

    AsmFormOperands form;
    std::array<const RuleT*, 3> rules;
    A* actions;
};

} // namespace asm_parse
