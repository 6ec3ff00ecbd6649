// The translator's behaviour held fixed over a large corpus: the golden texts, every
// built-in snippet's text, a few hand-written texts that reach every part of the
// language, and a few thousand seeded mutations of them (tokens swapped, dropped,
// repeated, replaced, split by a blank or a comment, and operators, numbers, names,
// brackets and comments inserted).
// For every text two things are recorded: what the translator answers (its text, or the
// error position and message) and every action the grammar calls, in order, with the
// text it passes. Both are folded into 64 chunk digests, recorded before the grammar or
// the code generator was last reworked; a rework that changes nothing a caller sees keeps
// them. A deliberate change of behaviour records them again: the failure prints the new
// table. Changing the corpus or its generator records them again too.
#include "DspActionSlots.h"
#include "DspGoldenTexts.h"
#include "DspTextTokens.h"
#include "DspTranslationDigests.h"

#include "codegen/asm/text/SnippetCache.h"
#include "codegen/dsp/CDspBase.h"
#include "codegen/dsp/DspGrammer.h"
#include "codegen/dsp/TranslateDspCode.h"
#include "tests/support/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every action slot of the grammar, logged with what it was given.
class ActionLog : public CDspBase<ActionLog> {
public:
#define LOG_TEXT(slot)                                                                      \
    void slot(Iter first, Iter last)                                                        \
    {                                                                                       \
        CDspBase::slot(first, last);                                                        \
        Text(#slot, first, last);                                                           \
    }
#define LOG_PLAIN(slot)                                                                     \
    void slot() { Add(#slot "\n"); }
#define LOG_CODE(slot)                                                                      \
    void slot(int code) { Add(#slot ":" + std::to_string(code) + "\n"); }
    DSP_ACTION_SLOTS(LOG_TEXT, LOG_PLAIN, LOG_CODE)
#undef LOG_TEXT
#undef LOG_PLAIN
#undef LOG_CODE
    int AttemptMark() const
    {
        m_log += "AttemptMark\n";
        return 0;
    }
    void AbandonAttempt(int) { Add("AbandonAttempt\n"); }

    std::string Parse(const std::string& text)
    {
        ResetParseState();
        m_log.clear();
        m_start = text.c_str();
        const char* stop = nullptr;
        const bool whole = m_grammar.Parse(text.c_str(), text.c_str() + text.size(), stop);
        Add(whole ? "whole\n" : "stop@" + std::to_string(stop - m_start) + "\n");
        return m_log;
    }

private:
    void Add(const std::string& entry) { m_log += entry; }
    void Text(const char* slot, Iter first, Iter last)
    {
        Add(std::string(slot) + "@" + std::to_string(first - m_start) + ":" +
            std::string(first, last) + "\n");
    }

    mutable std::string m_log;
    const char* m_start = nullptr;
    DspGrammer<ActionLog> m_grammar{*this};
};

class Digest {
public:
    void Add(std::string_view bytes)
    {
        for (const char c : bytes)
            m_value = (m_value ^ uint8_t(c)) * 0x100000001B3ull;
        m_value = (m_value ^ 0xFF) * 0x100000001B3ull; // ends the field
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

// Texts that reach what the golden texts leave out.
const char* const kExtraTexts[] = {
    "#COMPATIBILITY_3_0_8\nstreamin in; streamout out; float sine = 1;\nout = in * sine;\n",
    "streamin a, b; streamout o; streamboolin g; polyintout pi; monodoublein md;\n"
    "float arr[8] = rand(2), f = 1.5, w[4] = rand(-1, 1); double d = {1,2,3,4}, darr[0x10];\n"
    "int i = 0x7, n = -3; bool t = true, u = false; memin m[4];\n"
    "stage(0) { f = 1.5e3; d = .25; }\nstage(1) { i = 2; }\nstage(3) { n = i; }\n"
    "o = a > b ? a : b; o{0,2} = -a; o(1) = b(3); o += a{1,3} * 2;\n"
    "loop(4) { f = f * 0.5; } loop(i + 1) { d -= 1; } loop(1) { f = 0; }\n"
    "hop(2) { hop(8192) { i = i << 1; i = i >> 2; i = i >>> 1; } }\n"
    "arr[i & 7] = arr[(i + 1) & 7] % 3 ^ 2; darr[i] /= d;\n",
    "streamin a, b; streamout o; double d; bool t;\n"
    "o = pow(a, b) + sign(a) + abs(b) + exp(a) + sqrt(b) + log10(a) + log2(b) + ln(a);\n"
    "o = rndint(a) + round(b) + int(a) + trunc(b) + floor(a) + ceil(b) + float(a);\n"
    "d = double(a); t = bool(a); o = sin1(a) + cos1(b) + tan1(a) + max(a, b) + min(a, b);\n",
    "streamin a, b; streamout o; int k, j;\n"
    "o = a == b; o = a != b; o = a <= b; o = a >= b; o = a < b; o = a | b; o = a ~ b;\n"
    "o = !a; o = ~(a & b); o = +a - -b; o = -(1); o = 0xFFFFFFFF; k = j % 3 * 2 / k;\n"
    "o &= a; o |= b; o ~= a; o %= b; o ^= a; o *= b; // end\n/* block */ o = a;\n",
    "float x; x = ((((((((x))))))));\nx = x*x*x*x+x-x/x;\n",
    "double d; bool q; d = d+(d+(d+(d+(d+(d+(d+(d+(d+d))))))));\nq = q + q; d = q % d;\n",
    "streamin in0; streamout out0; float _E2, _PIx, _S, acc;\n"
    "out0 = _PI * _E + _E2 - _PIx + _SQRT2 + _S;\nacc = _DPI + _SAMPLE_POS_OFFSET + PI;\n",
    "float acc, in0; acc = in0;\nacc = ac c;\n",
};

const char* const kPieces[] = {
    "+",   "-",    "*",   "/",    "^",      "%",     "&",    "|",   "~",    "!",     "?",
    ":",   "<",    ">",   "<=",   ">=",     "==",    "!=",   "<<",  ">>",   ">>>",   "=",
    "+=",  ";",    ",",   "(",    ")",      "[",     "]",    "{",   "}",    "0",     "1",
    "3",   "2.5",  ".5",  "1e3",  "-3",     "0x1F",  "0x3F800000",  "32768", "99999999999",
    "x",   "a",    "in0", "out0", "sin1",   "min",   "pow",  "stage", "hop", "loop", "float",
    "int", "rand", "true", "sine", "eax",   " ",     "\n",   "//c\n", "/*", "*/",    "#",
};

std::string Mutate(const std::string& seed, SeededRandom& random)
{
    std::vector<std::string> tokens = DspTextTokens(seed);
    const size_t steps = 1 + random.Below(2);
    for (size_t step = 0; step < steps; ++step) {
        const size_t at = tokens.empty() ? 0 : random.Below(tokens.size());
        const std::string piece = kPieces[random.Below(std::size(kPieces))];
        switch (tokens.empty() ? 2 : random.Below(6)) {
        case 0:
            if (at + 1 < tokens.size())
                std::swap(tokens[at], tokens[at + 1]);
            break;
        case 1: tokens.erase(tokens.begin() + long(at)); break;
        case 2: tokens.insert(tokens.begin() + long(at), piece); break;
        case 3: tokens.insert(tokens.begin() + long(at), tokens[at]); break;
        case 4: // a blank or a comment inside a word
            if (tokens[at].size() > 1)
                tokens[at].insert(1 + random.Below(tokens[at].size() - 1),
                                  random.Below(2) ? " " : "/**/");
            break;
        default: tokens[at] = piece; break;
        }
    }
    std::string text;
    for (const std::string& token : tokens)
        text += token;
    return text;
}

std::vector<std::string> Corpus()
{
    std::vector<std::string> seeds;
    for (const GoldenCase& c : kGolden)
        seeds.push_back(c.input);
    for (const char* text : kExtraTexts)
        seeds.push_back(text);
    std::vector<std::string> corpus = seeds;
    for (int id = 0; id < 40; ++id) {
        const CString snippet = GetBuiltInSnippetText(id);
        if (!snippet.IsEmpty())
            corpus.push_back(snippet.GetString());
    }
    SeededRandom random(0x5EEDC0DEull);
    for (int i = 0; i < 4000; ++i)
        corpus.push_back(Mutate(seeds[random.Below(seeds.size())], random));
    return corpus;
}

std::string TableText(const std::array<uint64_t, kTranslationDigestChunks>& digests)
{
    std::string text;
    char line[32];
    for (size_t i = 0; i < digests.size(); ++i) {
        std::snprintf(line, sizeof line, "0x%016llxull,%s",
                      static_cast<unsigned long long>(digests[i]), i % 4 == 3 ? "\n" : " ");
        text += line;
    }
    return text;
}

TEST(DspTranslationDigests, TranslationsAndActionsOfTheCorpusAreAsRecorded)
{
    const std::vector<std::string> corpus = Corpus();
    std::array<Digest, kTranslationDigestChunks> chunks;
    ActionLog log;
    for (size_t i = 0; i < corpus.size(); ++i) {
        const std::string& text = corpus[i];
        const DspTranslation t = TranslateDspCode(CString(text.c_str(), int(text.size())));
        Digest& chunk = chunks[i % chunks.size()];
        chunk.Add(t.ok ? "ok" : "failed");
        chunk.Add(std::to_string(t.errorPosition));
        chunk.Add(std::string_view(t.message.GetString(), size_t(t.message.GetLength())));
        chunk.Add(std::string_view(t.text.GetString(), size_t(t.text.GetLength())));
        chunk.Add(log.Parse(text));
    }
    std::array<uint64_t, kTranslationDigestChunks> actual{};
    for (size_t i = 0; i < chunks.size(); ++i) {
        actual[i] = chunks[i].Value();
        EXPECT_EQ(actual[i], kTranslationDigests[i]) << "chunk " << i;
    }
    if (actual != kTranslationDigests)
        ADD_FAILURE() << "digests of this build:\n" << TableText(actual);
}

} // namespace
