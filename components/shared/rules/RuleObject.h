#pragma once
// The run-time grammars that rule components compose: the scanner over 8-bit text with its
// white-space skipper, the rule object each rule component hands out by address, and the
// parser nodes the components build from. The engine only declares RuleObject; the
// grammar library stays here.
//
// Text is classified as in the C locale whatever locale the host set. A parse keeps a
// budget of rule-reference nesting: past kMaxRuleNesting a reference fails to match, so a
// recursive grammar over a long text ends instead of exhausting the parsing thread's stack,
// and a budget of references in all, so that one with exponentially many ways through a
// text ends too.
#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_stored_rule.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct RuleObject;

namespace rules {

namespace sp = boost::spirit::classic;
using Iterator = const char*;

// Builds whose frames are several times larger: unoptimised, or under the address
// sanitizer.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr bool kLargeFrames = true;
#elif defined(__has_feature)
constexpr bool kLargeFrames = __has_feature(address_sanitizer);
#else
constexpr bool kLargeFrames = false;
#endif

// Rule references one parse may nest, chosen from the stack one level takes: about 100
// bytes in the optimised build (bench/grammar_bench.cpp prints the figure), so 1024 levels
// take some 100 KB and leave room for what the captures fire; near 1 KB with large frames,
// so 256 levels there. Either way a parse stays within 256 KB.
constexpr int kMaxRuleNesting = kLargeFrames ? 256 : 1024;

// Rebuilds nest at most this deep: one level is a component, its output, the link and the
// next component's input, under 1 KB optimised and a few KB with large frames. Far more
// than a chain of rule components a schematic plausibly holds.
constexpr int kMaxRebuildNesting = kLargeFrames ? 48 : 192;

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

// Rule references one parse may follow in all, beyond a share per character of its text.
// Alternatives that lead back into each other can try exponentially many ways through a
// text; past the budget every reference fails and the parse ends.
constexpr int64_t kRuleStepsPerParse = 1'000'000;
constexpr int64_t kRuleStepsPerCharacter = 16;

struct ParseBudget {
    int depth = 0;
    int deepest = 0;
    int64_t stepsLeft = kRuleStepsPerParse;
};

// Skips white space before every primitive, classified as in the C locale.
struct SkipIteration : sp::skipper_iteration_policy<> {
    explicit SkipIteration(ParseBudget* budget_ = nullptr) : budget(budget_) {}

    template <typename ScannerT>
    void skip(ScannerT const& scan) const
    {
        while (!sp::iteration_policy::at_end(scan) && IsSpace(sp::iteration_policy::get(scan)))
            sp::iteration_policy::advance(scan);
    }

    ParseBudget* budget;
};

using Policies = sp::scanner_policies<SkipIteration>;
using Scanner = sp::scanner<Iterator, Policies>;
using StoredRule = sp::stored_rule<Scanner>;

// What a capturing node tells when its subject matched [first, last).
class ICaptureTarget {
public:
    virtual void Captured(Iterator first, Iterator last) = 0;

protected:
    ~ICaptureTarget() = default;
};

// Leading white space skipped, then the rule over the text; true when it matched up to the
// end. Callers hold the engine lock.
bool ParseWhole(const ::RuleObject& root, Iterator begin, Iterator end, ParseBudget& budget);

} // namespace rules

// A rule component's rule: its current node, shared with the copies other rules took of
// it. Owned by its component alone; nodes refer to it weakly, so a removed component's
// rule stops matching instead of dangling.
struct RuleObject : std::enable_shared_from_this<RuleObject> {
    rules::StoredRule rule;
    rules::ICaptureTarget* captureTarget = nullptr;
};
