// Run-time grammars built in code: rule components linked on their Rule connectors, a text
// source into the parse driver, and what the driver and the captures answer.
#include "tests/components/data/strings/GrammarBench.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/components/logic/GermanLocale.h"

#include <gtest/gtest.h>

#include <functional>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

using G = GrammarBench;

template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}
using Builder = std::function<CInst*(G&)>;

CInst* Str(G& g, const char* text) { return g.TextRule<CInstRuleString>(G::kString, text); }
CInst* Range(G& g, const char* text) { return g.TextRule<CInstRuleRange>(G::kRange, text); }
CInst* Alpha(G& g) { return g.Rule<CInstRuleAlpha>(G::kAlpha); }
CInst* Int(G& g)
{
    CInst* rule = g.Rule<CInstRuleInt>(G::kInt);
    g.Records(rule, 1, ctInt);
    return rule;
}
CInst* Real(G& g)
{
    CInst* rule = g.Rule<CInstRuleReal>(G::kReal);
    g.Records(rule, 1, ctFloat);
    return rule;
}
CInst* Then(CInst* first, int output, CInst* next)
{
    Link(first, output, next, 0);
    return first;
}

// Alpha whose continuation is an Optional leading back to the Alpha: one or more letters.
CInst* Letters(G& g)
{
    CInst* alpha = Alpha(g);
    CInst* optional = g.Rule<CInstRuleOptional>(G::kOptional);
    Then(alpha, 0, optional);
    Then(optional, 0, alpha);
    return alpha;
}

struct GrammarCase {
    const char* name;
    Builder build;
    const char* text;
    bool full;
    std::vector<std::string> captures;
};

TEST(Grammar, TextsMatchAsTheLinkedRulesSay)
{
    const Builder alnumAlnum = [](G& g) {
        return Then(g.Rule<CInstRuleAlnum>(G::kAlnum), 0, g.Rule<CInstRuleAlnum>(G::kAlnum));
    };
    const Builder actionFirstOfOr = [](G& g) {
        // (Action: subject "a", continuation "b") | "ac"
        CInst* orRule = g.Rule<CInstRuleOr>(G::kOr);
        CInst* action = g.Rule<CInstRuleAction>(G::kAction);
        g.Records(action, 2, ctString);
        Then(action, 1, Str(g, "a"));
        Then(action, 0, Str(g, "b"));
        Then(orRule, 0, action);
        Then(orRule, 1, Str(g, "ac"));
        return orRule;
    };
    const Builder secondOnly = [](G& g) { return Then(g.Rule<CInstRuleSequence>(G::kSequence), 1, Str(g, "x")); };
    const Builder starOptionalAlpha = [](G& g) {
        CInst* star = g.Rule<CInstRuleStar>(G::kStar);
        CInst* optional = g.Rule<CInstRuleOptional>(G::kOptional);
        Then(star, 0, optional);
        Then(optional, 0, Alpha(g));
        return star;
    };
    const Builder plusEmpty = [](G& g) { return Then(g.Rule<CInstRulePlus>(G::kPlus), 0, Str(g, "")); };
    const Builder leftRecursive = [](G& g) {
        CInst* sequence = g.Rule<CInstRuleSequence>(G::kSequence);
        Then(sequence, 0, sequence);
        Then(sequence, 1, Alpha(g));
        return sequence;
    };
    const Builder oneSubRuleCycle = [](G& g) {
        // Alpha, then a Sequence whose only sub-rule leads back: the cycle does not close.
        CInst* alpha = Alpha(g);
        CInst* sequence = g.Rule<CInstRuleSequence>(G::kSequence);
        Then(alpha, 0, sequence);
        Then(sequence, 0, alpha);
        return alpha;
    };
    const Builder intThenReal = [](G& g) { return Then(Int(g), 0, Real(g)); };
    const GrammarCase cases[] = {
        {"literal", [](G& g) { return Str(g, "ab"); }, "ab", true, {}},
        {"literal after blanks", [](G& g) { return Str(g, "ab"); }, "  ab", true, {}},
        {"no blanks inside a literal", [](G& g) { return Str(g, "ab"); }, "a b", false, {}},
        {"alnum alnum spaced", alnumAlnum, "a b", true, {}},
        {"alnum alnum", alnumAlnum, "ab", true, {}},
        {"range az", [](G& g) { return Range(g, "az"); }, "q", true, {}},
        {"range az upper", [](G& g) { return Range(g, "az"); }, "Q", false, {}},
        {"range z", [](G& g) { return Range(g, "z"); }, "z", false, {}},
        {"range za", [](G& g) { return Range(g, "za"); }, "m", false, {}},
        {"range azq", [](G& g) { return Range(g, "azq"); }, "m", true, {}},
        {"int negative", Int, "-12", true, {"-12"}},
        {"int plus", Int, "+7", true, {"7"}},
        {"int out of range", Int, "2147483648", false, {}},
        {"int after blanks", Int, "  42", true, {"42"}},
        {"action fires before the second alternative", actionFirstOfOr, "ac", true, {"a"}},
        {"sequence with its second output only", secondOnly, "x", true, {}},
        {"letters by recursion", Letters, "abcdef", true, {}},
        {"letters by recursion, a digit", Letters, "abc1", false, {}},
        {"cycle through a one-operand sequence", oneSubRuleCycle, "ab", false, {}},
        {"cycle through a one-operand sequence, one letter", oneSubRuleCycle, "a", false, {}},
        {"prefix is no full match", [](G& g) { return Str(g, "ab"); }, "abc", false, {}},
        {"star of optional", starOptionalAlpha, "abc", true, {}},
        {"plus of the empty literal", plusEmpty, "", true, {}},
        {"left recursion", leftRecursive, "abc", false, {}},
        {"captures in text order", intThenReal, "3 2.5", true, {"3", "2.5"}},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEngineSettings settings;
        G g;
        g.Root(c.build(g));
        EXPECT_EQ(g.Parse(c.text), c.full);
        EXPECT_EQ(g.captures, c.captures);
    }
}

TEST(Grammar, WithoutARuleTheDriverAnswersFalseAndFiresOnlyItsResult)
{
    ScopedEngineSettings settings;
    G g;
    std::vector<CProbeInst*> probes;
    for (int output : {1, 2, 3}) {
        auto* probe = g.Bench().Make<CProbeInst>(G::kTriggerProbe);
        Link(g.Parser(), output, probe, 0);
        probes.push_back(probe);
    }
    g.Parser()->Refresh();
    EXPECT_FALSE(g.Parse("abc"));
    EXPECT_EQ(probes[0]->triggers.size(), 1u);
    EXPECT_TRUE(probes[1]->triggers.empty());
    EXPECT_TRUE(probes[2]->triggers.empty());
}

TEST(Grammar, BeforeAnyParseTheCapturesAnswerNothing)
{
    ScopedEngineSettings settings;
    G g;
    EXPECT_EQ(g.Rule<CInstRuleInt>(G::kInt)->R2L_GetInt(1, 1), 0);
    EXPECT_EQ(g.Rule<CInstRuleReal>(G::kReal)->R2L_GetFloat(1, 1), 0.0f);
    EXPECT_EQ(g.Rule<CInstRuleAction>(G::kAction)->R2L_GetString(1, 2), CString());
}

TEST(Grammar, ASharedSubGrammarIsRebuiltOncePerRequestAndSharedByAddress)
{
    ScopedEngineSettings settings;
    G g;
    auto* orRule = g.Rule<CInstRuleOr>(G::kOr);
    auto* left = g.Rule<CInstRuleSequence>(G::kSequence);
    auto* right = g.Rule<CInstRuleOptional>(G::kOptional);
    auto* shared = g.Rule<CInstRuleAlpha>(G::kAlpha);
    Then(orRule, 0, left);
    Then(orRule, 1, right);
    Then(left, 0, shared);
    Then(right, 0, shared);
    g.Root(orRule);
    EXPECT_EQ(shared->GetRebuildCount(), 1);
    const CallId id = g.Parser()->NextTriggerId();
    EXPECT_EQ(left->GetOutput(0)->L2R_GetRule(id), right->GetOutput(0)->L2R_GetRule(id));
    EXPECT_EQ(shared->GetRebuildCount(), 2);
    EXPECT_TRUE(g.Parse("a"));
}

// A grammar that runs from the driver into a module, over a wireless link into a module
// nested in it, and out of a third module through its output; a driver inside a module
// refetches its root when an edit asks for a refresh.
TEST(Grammar, SpansModulesAndWirelessLinks)
{
    ScopedEngineSettings settings;
    G g;
    ModuleBench& bench = g.Bench();
    bench.Catalogue().Define(CInstWirelessOut::kTypeId, {ctTemplate}, {});
    bench.Catalogue().RegisterCreate(CInstWirelessOut::kTypeId, &CreateAs<CInstWirelessOut>);
    bench.Catalogue().Define(402, {}, {ctTemplate});
    bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);

    CInstCustom* outer = bench.MakeModule();
    CInstCustom* nested = bench.MakeModule(outer);
    CInstAllIn* port = bench.In(outer);
    auto* send = bench.Create<CInstWirelessOut>(CInstWirelessOut::kTypeId, outer);
    auto* receive = bench.Create<CInstWirelessIn>(402, nested);
    send->SetName("grammar");
    receive->SetName("grammar");
    Connect(port, 0, send, 0);
    receive->GetOutput(0)->SetType(ctRule);
    send->GetInput(0)->SetType(ctRule);
    CInst* alpha = g.Rule<CInstRuleAlpha>(G::kAlpha, nested);
    Connect(receive, 0, alpha, 0);
    send->Relink();

    // Alpha's continuation leaves the nested module through its output.
    CInstAllOut* exit = bench.Out(nested);
    Connect(alpha, 0, exit, 0);
    CInst* digit = g.TextRule<CInstRuleRange>(G::kRange, "09");
    Link(nested, 0, digit, 0);

    g.Root(outer);
    EXPECT_TRUE(g.Parse("a7"));
    EXPECT_FALSE(g.Parse("ab"));

    // A driver in a module, fed with its text from outside, reaches the top through its
    // module's output; it refetches after an edit.
    CInstCustom* holder = bench.MakeModule();
    auto* inner = bench.Make<CInstCustomParser>(G::kParser, holder);
    CInstAllOut* holderExit = bench.Out(holder);
    Connect(inner, 0, holderExit, 0);
    auto* text = bench.Make<CValueInst>(G::kTextSource, holder);
    text->stringValue = "x";
    Link(text, 0, inner, 0);
    CInst* literal = g.TextRule<CInstRuleString>(G::kString, "x");
    Link(holder, 0, literal, 0);
    inner->L2R_TriggerId(inner->NextTriggerId(), 0);
    EXPECT_FALSE(inner->R2L_GetBoolean(inner->NextTriggerId(), 1)) << "no root fetched yet";
    bench.Synth().NotifyListenersLocked(false, false, true);
    inner->L2R_TriggerId(inner->NextTriggerId(), 0);
    EXPECT_TRUE(inner->R2L_GetBoolean(inner->NextTriggerId(), 1));
}

void* RunTask(void* task)
{
    (*static_cast<std::function<void()>*>(task))();
    return nullptr;
}

// Runs the task on a thread with a 256 KB stack, as small as a host's thread may have.
void OnSmallStack(std::function<void()> task)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, &RunTask, &task), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// One or more letters by recursion over 1 MB of letters, on a small stack: the nesting
// budget ends the parse, which answers false.
TEST(Grammar, DeepRecursionEndsWithinASmallStack)
{
    ScopedEngineSettings settings;
    G g;
    g.Root(Letters(g));
    bool full = true;
    OnSmallStack([&] { full = g.Parse(std::string(1 << 20, 'a').c_str()); });
    EXPECT_FALSE(full);
    EXPECT_TRUE(g.Parse("abc"));
}

// A chain of Alphas far longer than the rebuild limit, rebuilt and parsed on a small
// stack: the walk ends at the limit, whose component answers an empty rule, so the grammar
// matches nothing and the stack holds.
TEST(Grammar, AVeryLongChainOfRulesIsRebuiltToTheLimit)
{
    ScopedEngineSettings settings;
    G g;
    const int length = 20000;
    CInst* root = Alpha(g);
    CInst* last = root;
    for (int k = 1; k < length; ++k) {
        CInst* next = Alpha(g);
        Then(last, 0, next);
        last = next;
    }
    bool full = true;
    OnSmallStack([&] {
        g.Root(root);
        full = g.Parse(std::string(size_t(length), 'a').c_str());
    });
    EXPECT_FALSE(full);
}

// An Or whose two alternatives are one Sequence of a letter and the Or again: every letter
// doubles the ways through the text. The reference budget ends the parse.
TEST(Grammar, ExponentiallyManyWaysThroughATextEnd)
{
    ScopedEngineSettings settings;
    G g;
    CInst* orRule = g.Rule<CInstRuleOr>(G::kOr);
    CInst* sequence = g.Rule<CInstRuleSequence>(G::kSequence);
    Then(orRule, 0, sequence);
    Then(orRule, 1, sequence);
    Then(sequence, 0, Alpha(g));
    Then(sequence, 1, orRule);
    g.Root(orRule);
    EXPECT_FALSE(g.Parse((std::string(60, 'a') + "!").c_str()));
}

TEST(Grammar, ClassifiesAndConvertsAsInTheCLocale)
{
    ScopedEngineSettings settings;
    GermanLocale german;
    ASSERT_TRUE(german.Active()) << "the de_DE locale (locales-all) is missing";
    {
        G g;
        g.Root(Real(g));
        EXPECT_TRUE(g.Parse("2.5"));
        EXPECT_EQ(g.captures, std::vector<std::string>{"2.5"});
    }
    {
        G g;
        g.Root(Alpha(g));
        EXPECT_FALSE(g.Parse("\xE4"));
        EXPECT_FALSE(g.Parse("\xA0" "a")); // no-break space is no white space in the C locale
    }
}

} // namespace
