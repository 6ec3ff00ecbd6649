// A small byte-coded grammar of the twelve rule classes with a text: each parse answers and
// ends, whatever the links (cycles, left recursion, empty repetitions) and the text.
//   byte 0: node count n (1..16); then per node three bytes: class, output 0 target,
//   output 1 target (a target of n or more leaves the output unlinked); then one byte of
//   literal length and the literal, shared by String and Range nodes; the rest is the text.
#include "tests/components/data/strings/GrammarBench.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

CInst* MakeNode(GrammarBench& g, uint8_t code, const std::string& literal)
{
    switch (code % 12) {
    case 0: return g.Rule<CInstRuleReal>(GrammarBench::kReal);
    case 1: return g.Rule<CInstRuleInt>(GrammarBench::kInt);
    case 2: return g.Rule<CInstRuleOr>(GrammarBench::kOr);
    case 3: return g.TextRule<CInstRuleString>(GrammarBench::kString, literal.c_str());
    case 4: return g.Rule<CInstRuleStar>(GrammarBench::kStar);
    case 5: return g.Rule<CInstRuleAction>(GrammarBench::kAction);
    case 6: return g.Rule<CInstRuleAlnum>(GrammarBench::kAlnum);
    case 7: return g.Rule<CInstRuleSequence>(GrammarBench::kSequence);
    case 8: return g.Rule<CInstRuleAlpha>(GrammarBench::kAlpha);
    case 9: return g.Rule<CInstRulePlus>(GrammarBench::kPlus);
    case 10: return g.Rule<CInstRuleOptional>(GrammarBench::kOptional);
    default: return g.TextRule<CInstRuleRange>(GrammarBench::kRange, literal.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader reader{data, size};
    const int count = 1 + reader.Next() % 16;
    std::vector<uint8_t> codes;
    for (int k = 0; k < 3 * count; ++k)
        codes.push_back(reader.Next());
    std::string literal;
    for (int k = reader.Next() % 8; k > 0; --k)
        literal.push_back(char(reader.Next()));
    std::string text(reinterpret_cast<const char*>(data) + reader.at, size - std::min(size, reader.at));

    ScopedEngineSettings settings;
    GrammarBench g;
    std::vector<CInst*> nodes;
    for (int k = 0; k < count; ++k)
        nodes.push_back(MakeNode(g, codes[size_t(3 * k)], literal));
    for (int k = 0; k < count; ++k) {
        for (int output = 0; output < 2; ++output) {
            const int target = codes[size_t(3 * k + 1 + output)];
            const int outputs = nodes[size_t(k)]->GetOutputCount();
            if (target < count && output < outputs && nodes[size_t(k)]->GetOutput(output)->GetType() == ctRule)
                Link(nodes[size_t(k)], output, nodes[size_t(target)], 0);
        }
    }
    g.Root(nodes.front());
    g.Parse(text.c_str());
    g.Parser()->Refresh();
    g.Parse(text.c_str());
    return 0;
}
