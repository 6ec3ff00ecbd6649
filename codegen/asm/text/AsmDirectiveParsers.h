#pragma once
// Parsers of the assembler's statements that are not instructions: target directives,
// stage directives and label definitions. Each reads the text as the grammar's rule for
// it would, and calls the same actions with the same texts in the same order, also where
// the statement fails after an action (a stage number followed by no ";", a label name
// followed by no ":"). They stand where a rule would stand, and like a rule they skip
// blanks and comments before the statement and between its tokens.
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <boost/spirit/include/classic_core.hpp>

#include <cstddef>
#include <string_view>

namespace asm_parse {

namespace sp = boost::spirit::classic;

// What the grammar's skipper does before a token.
inline const char* DirectiveSkip(const char* p, const char* last)
{
    return SkipBlanksInLine<false>(p, last);
}

// The position just past `end` where it follows `p` after blanks, or null.
inline const char* DirectiveEndAt(const char* p, const char* last, char end)
{
    const char* q = DirectiveSkip(p, last);
    return q != last && *q == end ? q + 1 : nullptr;
}

// What these parsers share: a match without an attribute, and the action set they call.
template <class Derived, class A> struct ActionParser : sp::parser<Derived> {
    template <class ScannerT> struct result {
        using type = typename sp::match_result<ScannerT, sp::nil_t>::type;
    };

    explicit ActionParser(A& actions) : actions(&actions) {}

    A* actions;
};

// "x86_32;", "x86_64;", or one of "x86", "x86_32_64", "x86_64_32" with its ";" (both
// targets): the word whole, then ";". Nothing is called unless the directive matches.
template <class A> struct TargetDirective : ActionParser<TargetDirective<A>, A> {
    using self_t = TargetDirective;
    using ActionParser<TargetDirective, A>::ActionParser;
    using ActionParser<TargetDirective, A>::actions;

    template <class ScannerT> auto parse(ScannerT const& scan) const
    {
        const char* const start = DirectiveSkip(scan.first, scan.last);
        scan.first = start;
        const char* const wordEnd = AsmWordEnd(start, scan.last);
        const int mask = MaskOf(std::string_view(start, size_t(wordEnd - start)));
        const char* const end = mask != 0 ? DirectiveEndAt(wordEnd, scan.last, ';') : nullptr;
        if (!end)
            return scan.no_match();
        scan.first = end;
        if (!actions->IsQuiet()) {
            if (mask == 1)
                actions->OnTarget32(start, end);
            else if (mask == 2)
                actions->OnTarget64(start, end);
            else
                actions->OnTargetBoth(start, end);
        }
        return scan.create_match(size_t(wordEnd - start) + 1, sp::nil_t(), start, end);
    }

    // The section mask a directive word stands for, or 0 for any other word.
    static int MaskOf(std::string_view word)
    {
        if (word == "x86_32")
            return 1;
        if (word == "x86_64")
            return 2;
        return word == "x86" || word == "x86_32_64" || word == "x86_64_32" ? 3 : 0;
    }
};

// "stage", its number 0 to 3 (blanks may stand between them) and ";". The number's
// action runs as soon as the number is read, also where no ";" follows.
template <class A> struct StageDirective : ActionParser<StageDirective<A>, A> {
    using self_t = StageDirective;
    using ActionParser<StageDirective, A>::ActionParser;
    using ActionParser<StageDirective, A>::actions;

    template <class ScannerT> auto parse(ScannerT const& scan) const
    {
        const char* const start = DirectiveSkip(scan.first, scan.last);
        scan.first = start;
        if (scan.last - start < 5 || std::string_view(start, 5) != "stage")
            return scan.no_match();
        const char* const digit = DirectiveSkip(start + 5, scan.last);
        if (digit == scan.last || *digit < '0' || *digit > '3')
            return scan.no_match();
        if (!actions->IsQuiet())
            actions->OnStageNumber(*digit);
        const char* const end = DirectiveEndAt(digit + 1, scan.last, ';');
        if (!end)
            return scan.no_match();
        scan.first = end;
        if (!actions->IsQuiet())
            actions->OnStage(start, end);
        return scan.create_match(7, sp::nil_t(), start, end);
    }
};

// A name that is no register, constant or variable, then ":". The name's action runs as
// soon as the name is read, also where no ":" follows. A word that is a register's or
// any table's name, or that begins with "xmm", is left to the grammar's own rule.
template <class A, class RuleT> struct LabelDefinition : ActionParser<LabelDefinition<A, RuleT>, A> {
    using self_t = LabelDefinition;
    using ActionParser<LabelDefinition, A>::actions;

    LabelDefinition(A& actions, const RuleT& rule) : ActionParser<LabelDefinition, A>(actions), rule(&rule) {}

    template <class ScannerT> auto parse(ScannerT const& scan) const
    {
        const char* const start = DirectiveSkip(scan.first, scan.last);
        scan.first = start;
        if (start == scan.last || !IsAsmNameStart(*start))
            return scan.no_match();
        const char* const wordEnd = AsmWordEnd(start, scan.last);
        const std::string_view word(start, size_t(wordEnd - start));
        if (word.starts_with("xmm") || kAsmDwordRegisterSet.Holds(word) || kAsmQwordRegisterSet.Holds(word) ||
            actions->NameKindsIn(start, wordEnd, scan.last) != 0)
            return rule->parse(scan);
        if (!actions->IsQuiet())
            actions->OnLabelName(start, wordEnd);
        const char* const end = DirectiveEndAt(wordEnd, scan.last, ':');
        if (!end)
            return scan.no_match();
        scan.first = end;
        if (!actions->IsQuiet())
            actions->OnLabelDefinition(start, end);
        return scan.create_match(word.size() + 1, sp::nil_t(), start, end);
    }

    const RuleT* rule;
};

} // namespace asm_parse
