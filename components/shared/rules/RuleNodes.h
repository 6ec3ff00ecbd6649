#pragma once
// The parser nodes rule components build: a counted reference to another component's rule,
// repetitions that end when an iteration consumes nothing, captures, literals and the
// character classes of the C locale.
#include "components/shared/rules/RuleObject.h"

namespace rules {

template <class ScannerT>
using NilMatch = typename sp::match_result<ScannerT, sp::nil_t>::type;

// A node whose match carries no value.
template <class Derived>
struct NilParser : sp::parser<Derived> {
    template <class ScannerT>
    struct result {
        using type = NilMatch<ScannerT>;
    };
};

// Follows a rule object at parse time, within the parse's nesting budget.
class RuleRef : public NilParser<RuleRef> {
public:

    explicit RuleRef(const RuleObject& target) : m_target(target.weak_from_this()) {}

    template <class ScannerT>
    NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        ParseBudget* budget = scan.budget;
        const std::shared_ptr<const RuleObject> target = m_target.lock();
        if (!target || !budget || budget->depth >= kMaxRuleNesting || budget->stepsLeft <= 0)
            return scan.no_match();
        --budget->stepsLeft;
        ++budget->depth;
        if (budget->depth > budget->deepest)
            budget->deepest = budget->depth;
        NilMatch<ScannerT> hit = target->rule.parse(scan);
        --budget->depth;
        return hit;
    }

private:
    std::weak_ptr<const RuleObject> m_target;
};

// The subject as often as it matches (at least once where AtLeastOne); an iteration that
// matches without consuming ends the repetition, so a subject that matches the empty text
// cannot repeat for ever.
template <bool AtLeastOne>
class Repeat : public NilParser<Repeat<AtLeastOne>> {
public:

    explicit Repeat(const RuleRef& subject) : m_subject(subject) {}

    template <class ScannerT>
    NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        NilMatch<ScannerT> hit = scan.empty_match();
        bool any = false;
        for (;;) {
            const Iterator save = scan.first;
            NilMatch<ScannerT> next = m_subject.parse(scan);
            if (!next) {
                scan.first = save;
                break;
            }
            any = true;
            scan.concat_match(hit, next);
            if (scan.first == save)
                break;
        }
        if (AtLeastOne && !any)
            return scan.no_match();
        return hit;
    }

private:
    RuleRef m_subject;
};

// The subject; when it matched, the owner of the rule hears the matched text (from after
// the skipped white space to the end of the match). The owner is followed weakly.
template <class Subject>
class Capture : public NilParser<Capture<Subject>> {
public:

    Capture(const Subject& subject, const RuleObject& owner) : m_subject(subject), m_owner(owner.weak_from_this()) {}

    template <class ScannerT>
    NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        scan.at_end(); // skips the white space before the subject
        const Iterator start = scan.first;
        auto hit = m_subject.parse(scan);
        if (!hit)
            return scan.no_match();
        if (const std::shared_ptr<const RuleObject> owner = m_owner.lock(); owner && owner->captureTarget)
            owner->captureTarget->Captured(start, scan.first);
        return scan.create_match(hit.length(), sp::nil_t(), start, scan.first);
    }

private:
    Subject m_subject;
    std::weak_ptr<const RuleObject> m_owner;
};

// The literal's characters one after another after the skip, none skipped inside; the
// empty literal matches the empty text.
class Literal : public NilParser<Literal> {
public:

    explicit Literal(std::string text) : m_text(std::move(text)) {}

    template <class ScannerT>
    NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        scan.at_end();
        const Iterator start = scan.first;
        for (char c : m_text) {
            if (scan.first == scan.last || *scan.first != c) {
                scan.first = start;
                return scan.no_match();
            }
            ++scan.first;
        }
        return scan.create_match(m_text.size(), sp::nil_t(), start, scan.first);
    }

private:
    std::string m_text;
};

struct AlnumChar : sp::char_parser<AlnumChar> {
    using self_t = AlnumChar;
    bool test(char c) const { return IsAlnum(c); }
};

struct AlphaChar : sp::char_parser<AlphaChar> {
    using self_t = AlphaChar;
    bool test(char c) const { return IsAlpha(c); }
};

// One character between the bounds, compared as signed 8-bit values; bounds the wrong
// way round match nothing.
struct RangeChar : sp::char_parser<RangeChar> {
    using self_t = RangeChar;
    RangeChar(signed char lo, signed char hi) : low(lo), high(hi) {}
    bool test(char c) const { return low <= static_cast<signed char>(c) && static_cast<signed char>(c) <= high; }
    signed char low;
    signed char high;
};

} // namespace rules
