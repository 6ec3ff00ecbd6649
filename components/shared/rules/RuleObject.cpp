/*
 * Runs a composed grammar over one text and accepts it only when the match ends exactly at the
 * text's end.
 */
#include "components/shared/rules/RuleObject.h"

#include "components/shared/rules/RuleNodes.h"

namespace rules {

bool ParseWhole(const RuleObject& root, Iterator begin, Iterator end, ParseBudget& budget)
{
    while (begin != end && IsSpace(*begin))
        ++begin;
    // Counted after the skip: 100 remaining characters give 1,000,000 + 16 × 100 = 1,001,600
    // steps.
    budget.stepsLeft = kRuleStepsPerParse + kRuleStepsPerCharacter * int64_t(end - begin);
    Iterator first = begin;
    const Scanner scan(first, end, Policies(SkipIteration(&budget)));
    const bool matched = bool(RuleRef(root).parse(scan));
    return matched && first == end;
}

} // namespace rules
