// The grammar over an action set of its own, as the code editor's colouring uses it: the
// token slots see every token where it matched, and the parse stops exactly where the
// translator's does.
#include "codegen/dsp/CDspBase.h"
#include "codegen/dsp/DspGrammer.h"
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the grammar's token callbacks into "kind:text" strings, kept in the order of the calls.
// Parse empties that list, resets the parse state, runs the grammar over the text and gives the
// stop as an offset, so that it can be held against the translator's errorPosition. One test
// compares the list with a whole expected sequence; the other reuses one recorder over texts that
// must fail.
class TokenRecorder : public CDspBase<TokenRecorder> {
public:
    void OnOperatorToken(Iter first, Iter last) { Add("op", first, last); }
    void OnConnectorKeyword(Iter first, Iter last) { Add("connector", first, last); }
    void OnTypeKeyword(Iter first, Iter last) { Add("type", first, last); }
    void OnDeclaredName(Iter first, Iter last) { Add("declared", first, last); }
    void OnNameUse(Iter first, Iter last) { Add("name", first, last); }
    void OnFunctionName(Iter first, Iter last) { Add("function", first, last); }
    void OnBlockKeyword(Iter first, Iter last) { Add("block", first, last); }
    void OnInitialValue(Iter first, Iter last) { Add("value", first, last); }
    void OnNumber(Iter first, Iter last) { Add("number", first, last); }

    // -1 when the whole text parses, else where the parse stopped.
    int Parse(const std::string& text)
    {
        tokens.clear();
        // One recorder reads several texts that each declare x, so what one text declared must not
        // count in the next.
        ResetParseState();
        const char* stop = nullptr;
        const bool whole = m_grammar.Parse(text.c_str(), text.c_str() + text.size(), stop);
        return whole ? -1 : int(stop - text.c_str());
    }

    std::vector<std::string> tokens;

private:
    void Add(const char* kind, Iter first, Iter last)
    {
        tokens.push_back(std::string(kind) + ":" + std::string(first, last));
    }

    DspGrammer<TokenRecorder> m_grammar{*this};
};

TEST(DspGrammarActions, TokenSlotsSeeEveryTokenInTextOrder)
{
    TokenRecorder recorder;
    ASSERT_EQ(recorder.Parse("streamin in1; float v = {1,2,3,4}; hop(16) { v{0} = min(in1, 2); }"), -1);
    // The numbers inside an initial value make no number tokens: its braces and commas come first,
    // then the whole value as one token after the closing brace. The 0 of the lane selection v{0}
    // does come as a number.
    const std::vector<std::string> expected = {
        "connector:streamin", "declared:in1", "op:;", "type:float", "declared:v", "op:=",
        "op:{", "op:,", "op:,", "op:,", "op:}", "value:{1,2,3,4}", "op:;", "block:hop", "op:(",
        "number:16", "op:)", "op:{", "name:v", "op:{", "number:0", "op:}", "op:=",
        "function:min", "op:(", "name:in1", "op:,", "number:2", "op:)", "op:;", "op:}",
    };
    EXPECT_EQ(recorder.tokens, expected);
}

TEST(DspGrammarActions, StopsWhereTheTranslatorStops)
{
    TokenRecorder recorder;
    for (const char* text : {"float x; x = 1; x = y;", "float a, a;", "float x; stage(1) { x = ; }",
                             "float x; x = 1; /* open", "float x; x = 1; float y;"}) {
        const DspTranslation t = TranslateDspCode(text);
        // A text that translates would give -1 on both sides, and the comparison would then say
        // nothing about where a parse stops.
        ASSERT_FALSE(t.ok) << text;
        EXPECT_EQ(recorder.Parse(text), t.errorPosition) << text;
    }
}

} // namespace
