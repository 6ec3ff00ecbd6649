// The grammar's own parsers of statement lists, array element assignments and prefix
// operators read every text as the rules they stand for do: the same actions in the
// same order with the same texts, and the same stop. Both grammars read seed texts that
// reach every branch of those parsers and a few thousand seeded mutations of them.
#include "DspActionSlots.h"
#include "DspGoldenTexts.h"
#include "DspTextTokens.h"

#include "codegen/dsp/CDspBase.h"
#include "codegen/dsp/DspGrammer.h"
#include "tests/support/SeededRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every action slot, logged with what it was given.
class SlotLog : public CDspBase<SlotLog> {
public:
    // The grammar is declared as the last member, so the log and the start pointer already exist
    // when it is handed this object.
    explicit SlotLog(dsp_parse::Pieces pieces) : m_grammar(*this, pieces) {}

// The base's action runs before the line is logged, so one that throws would leave no line. The
// plain and code slots below only log and never call the base.
#define LOG_TEXT(slot)                                                                      \
    void slot(Iter first, Iter last)                                                        \
    {                                                                                       \
        CDspBase::slot(first, last);                                                        \
        Text(#slot, first, last);                                                           \
    }
#define LOG_PLAIN(slot)                                                                     \
    void slot() { m_log += #slot "\n"; }
#define LOG_CODE(slot)                                                                      \
    void slot(int code) { m_log += #slot ":" + std::to_string(code) + "\n"; }
    // Both grammars log through this one list, so a slot added to it is compared without further
    // work here.
    DSP_ACTION_SLOTS(LOG_TEXT, LOG_PLAIN, LOG_CODE)
#undef LOG_TEXT
#undef LOG_PLAIN
#undef LOG_CODE
    int AttemptMark() const
    {
        // Marks and abandonments are logged like actions, and lines from an abandoned attempt stay
        // in the log. The two grammars must therefore also try and give up at the same points, not
        // just agree on the final reading.
        m_log += "AttemptMark\n";
        return 0;
    }
    void AbandonAttempt(int) { m_log += "AbandonAttempt\n"; }

    // The log of the whole parse, ending with where it stopped.
    std::string Parse(const std::string& text)
    {
        // One object reads thousands of texts, so whatever the previous text declared or left half
        // done has to go first.
        ResetParseState();
        m_log.clear();
        // Set before the parse because the text slots subtract it to get their offsets. It points
        // into the caller's string and means nothing once that string is gone.
        m_start = text.c_str();
        const char* stop = nullptr;
        const bool whole = m_grammar.Parse(text.c_str(), text.c_str() + text.size(), stop);
        m_log += whole ? "whole\n" : "stop@" + std::to_string(stop - m_start) + "\n";
        return m_log;
    }

private:
    void Text(const char* slot, Iter first, Iter last)
    {
        // The offset tells equal texts at different places apart: a slot given the first "arr" of
        // the first seed would log "@12:arr".
        m_log += std::string(slot) + "@" + std::to_string(first - m_start) + ":" +
                 std::string(first, last) + "\n";
    }

    // Mutable because AttemptMark is const and still has to log.
    mutable std::string m_log;
    const char* m_start = nullptr;
    DspGrammer<SlotLog> m_grammar;
};

// Malformed texts count as much as well-formed ones, since the stopping place is compared too. The
// fifth lacks brackets, equals signs, a right side and a semicolon; the eighth uses the block
// words as variable names.
const char* const kSeeds[] = {
    "float a, b, arr[8]; int i; double d[4];\n"
    "arr[i] = a; arr [ i + 1 ] {0,2} = -b; arr[0](3) += a * 2; d[i & 3] /= d[i];\n"
    "arr[arr[1]] = arr[2] % 3; a = arr[i]{1}(2); b = -arr[i] + !a - ~b + +a;\n",
    "float a, b; a = - 1; a = -.5; a = - .5; a = +1; a = + a; a = -a; a = --a; a = -+-a;\n"
    "a = !a; a = ! a; a = ~a; a = !=a; a = ~ = a; a = - -1; a = !(a > b); a = -sin1(a);\n",
    "float a, arr[4]; stage(0) { a = 1; arr[0] = 2; }\nstage(2) { hop(4) { arr[1] = a; } }\n"
    "hop(16) { loop(2) { a = a + 1; arr[2] -= a; } }\nloop(a) { hop(8) { a = -a; } }\n",
    "float a; a = 1;; a = 2; stage(1) { } hop(2) {} loop(3) { ; }",
    "float a, arr[2]; arr = 1; arr[0 = 1; arr[0] 1; arr[0] = ; arr[0] = 1 arr[1] = 2;",
    "float a, arr[2]; hop(2) { a = 1; arr[0] = 2; b = 3; }",
    "float a; /* c */ a = 1; // c\n a = -/**/a; a = - // c\n 1; a =\t!\na;",
    "float a, hop, loop, stage; hop = 1; loop = -hop; stage = !loop; stage(0) = 1;",
    "#COMPATIBILITY_3_0_8\nfloat a, sine[4]; sine[0] = -a; a = sine[1];",
};

// The comment opener without an end can swallow the rest of a text, and the block words can turn a
// plain statement into the start of a block.
const char* const kPieces[] = {
    "-", "+", "!", "~", "=", "+=", "[", "]", "{", "}", "(", ")", ";", ",", "0", "1", ".5",
    "arr", "a", "b", "d", "hop", "loop", "stage", "sin1", " ", "\n", "/**/", "// c\n", "/*",
};

std::string Mutate(const std::string& seed, SeededRandom& random)
{
    std::vector<std::string> tokens = DspTextTokens(seed);
    const size_t steps = 1 + random.Below(3);
    // Erasing can use up the last token, so emptiness is checked before each step: there would be
    // no index left to draw.
    for (size_t step = 0; step < steps && !tokens.empty(); ++step) {
        const size_t at = random.Below(tokens.size());
        const std::string piece = kPieces[random.Below(std::size(kPieces))];
        switch (random.Below(4)) {
        case 0: tokens.erase(tokens.begin() + long(at)); break;
        case 1: tokens.insert(tokens.begin() + long(at), piece); break;
        case 2:
            // The last token has no right neighbour; the step then changes nothing, and a mutation
            // may equal its seed.
            if (at + 1 < tokens.size())
                std::swap(tokens[at], tokens[at + 1]);
            break;
        default: tokens[at] = piece; break;
        }
    }
    std::string text;
    for (const std::string& token : tokens)
        text += token;
    return text;
}

std::vector<std::string> Texts()
{
    std::vector<std::string> seeds(std::begin(kSeeds), std::end(kSeeds));
    for (const GoldenCase& c : kGolden)
        seeds.push_back(c.input);
    // Prefixes nested past the deepest level, and blocks nested as deep.
    seeds.push_back("float a; a = " + std::string(300, '-') + "a; a = 1;");
    std::string blocks = "float a; ";
    for (int i = 0; i < 300; ++i)
        blocks += "hop(2) { ";
    seeds.push_back(blocks + "a = 1;" + std::string(300, '}'));
    std::vector<std::string> texts = seeds;
    // The fixed seed makes a failing text come back on the next run. All mutations share one
    // sequence, so adding a seed text changes which ones are made.
    SeededRandom random(0xD5B0A2Dull);
    for (int i = 0; i < 3000; ++i)
        texts.push_back(Mutate(seeds[random.Below(seeds.size())], random));
    return texts;
}

TEST(DspParsersVsRules, EveryTextIsReadAsTheRulesReadIt)
{
    SlotLog own(dsp_parse::Pieces::OwnParsers);
    SlotLog rules(dsp_parse::Pieces::Rules);
    int failures = 0;
    for (const std::string& text : Texts()) {
        const std::string expected = rules.Parse(text);
        const std::string actual = own.Parse(text);
        EXPECT_EQ(actual, expected) << "text:\n" << text;
        // Mismatches do not end the test by themselves; the fifth one does, which keeps a broad
        // break from printing thousands of long logs.
        if (actual != expected && ++failures == 5)
            break;
    }
}

} // namespace
