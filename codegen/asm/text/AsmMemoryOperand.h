#pragma once
// The parser of a memory operand where an operand form leaves it to the grammar: a known
// variable or any other name that is no register, constant or "st", with an optional
// element index; or an address in brackets. It answers as the grammar's rule for it,
//   ((known_variable[OnKnownVariable] | plain_name[OnUnknownName])[OnOperandSymbol] >>
//    !element_index) | address,
// would: a variable's name, or a plain name, is read here and its actions called; a word
// that one of the names' own rules might take another way (a register, an xmm register,
// "st", a constant in compatibility mode) goes to that rule whole, and the element index
// and the address are read by their own rules.
#include "codegen/asm/text/AsmDirectiveParsers.h"
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <boost/spirit/include/classic_core.hpp>

#include <cstddef>
#include <string_view>

namespace asm_parse {

template <class A, class RuleT> struct MemoryOperand : ActionParser<MemoryOperand<A, RuleT>, A> {
    using self_t = MemoryOperand;
    using ActionParser<MemoryOperand, A>::actions;

    // `byRule` is the whole operand's rule, `elementIndex` and `address` its parts.
    MemoryOperand(A& actions, const RuleT& byRule, const RuleT& elementIndex, const RuleT& address)
        : ActionParser<MemoryOperand, A>(actions), byRule(&byRule), elementIndex(&elementIndex), address(&address)
    {
    }

    template <class ScannerT> auto parse(ScannerT const& scan) const
    {
        const char* const start = DirectiveSkip(scan.first, scan.last);
        scan.first = start;
        if (start == scan.last)
            return scan.no_match();
        // No name begins with "[": only the address can match there.
        if (*start == '[')
            return address->parse(scan);
        if (!IsAsmNameStart(*start))
            return scan.no_match();
        const char* const end = AsmWordEnd(start, scan.last);
        const std::string_view word(start, size_t(end - start));
        const unsigned kinds = actions->NameKindsIn(start, end, scan.last);
        if (!(kinds & A::kVariableName)) {
            const bool other = word == "st" || word.starts_with("xmm") || kAsmDwordRegisterSet.Holds(word) ||
                               kAsmQwordRegisterSet.Holds(word);
            if (other || (kinds != 0 && actions->IsCompatibilityMode()))
                return byRule->parse(scan);
            // A constant's name, whole: no name and no address.
            if (kinds != 0)
                return scan.no_match();
        }
        if (!actions->IsQuiet()) {
            if (kinds & A::kVariableName)
                actions->OnKnownVariable(start, end);
            else
                actions->OnUnknownName(start, end);
        }
        if (!actions->IsQuiet())
            actions->OnOperandSymbol(start, end);
        scan.first = end;
        if (!elementIndex->parse(scan))
            scan.first = end;
        return scan.create_match(size_t(scan.first - start), sp::nil_t(), start, scan.first);
    }

    const RuleT* byRule;
    const RuleT* elementIndex;
    const RuleT* address;
};

} // namespace asm_parse
