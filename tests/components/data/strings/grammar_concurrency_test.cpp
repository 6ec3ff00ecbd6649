// Parses and rebuilds on several threads: rebuilds and parses share the engine lock, so a
// rebuild never frees nodes a parse runs over and captures of two parses never interleave.
#include "tests/components/data/strings/GrammarBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using G = GrammarBench;

// Int, then Alpha letters by recursion: "42 abc".
void BuildNumberAndWord(G& g)
{
    CInst* number = g.Rule<CInstRuleInt>(G::kInt);
    g.Records(number, 1, ctInt);
    CInst* alpha = g.Rule<CInstRuleAlpha>(G::kAlpha);
    CInst* optional = g.Rule<CInstRuleOptional>(G::kOptional);
    Link(number, 0, alpha, 0);
    Link(alpha, 0, optional, 0);
    Link(optional, 0, alpha, 0);
    g.Root(number);
}

TEST(GrammarConcurrency, TwoEnginesParseAtOnce)
{
    ScopedEngineSettings settings;
    auto first = std::make_unique<G>();
    auto second = std::make_unique<G>();
    BuildNumberAndWord(*first);
    BuildNumberAndWord(*second);
    std::atomic<int> failures{0};
    auto run = [&failures](G* g, const char* text) {
        for (int k = 0; k < 300; ++k)
            if (!g->Parse(text))
                ++failures;
    };
    std::thread a(run, first.get(), "12 abc");
    std::thread b(run, second.get(), "34 xyz");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(first->captures.size(), 300u);
    EXPECT_EQ(first->captures.back(), "12");
    EXPECT_EQ(second->captures.back(), "34");
}

// The UI thread edits a literal and refreshes while another thread keeps parsing.
TEST(GrammarConcurrency, ARefreshOnOneThreadWhileAnotherParses)
{
    ScopedEngineSettings settings;
    G g;
    auto* literal = g.Rule<CInstRuleString>(G::kString);
    auto* text = g.Bench().Make<CValueInst>(G::kTextSource);
    text->stringValue = "ab";
    Link(text, 0, literal, 1);
    g.Root(literal);
    std::atomic<bool> done{false};
    std::thread parser([&] {
        for (int k = 0; k < 500; ++k)
            g.Parse("ab");
        done = true;
    });
    int refreshes = 0;
    while (!done || refreshes < 50) {
        g.Parser()->Refresh();
        ++refreshes;
    }
    parser.join();
    EXPECT_TRUE(g.Parse("ab"));
}

} // namespace
