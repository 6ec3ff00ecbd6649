// The declaration parser reads every text as the grammar's declaration rule does: the
// same answer, the same end, and the same actions with the same texts, loud and quiet,
// in compatibility mode and out of it, with names already in both tables. Each text
// is read from the same tables on both sides, since a declaration enters its names.
#include "codegen/asm/text/AsmDeclarationParser.h"
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"
#include "tests/codegen/asm/text/AsmParserReading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using asm_parse::Rule;
using R = CAsmRecorder;
using Reading = AsmParserReading;

// The predefined names, and unless `bare` a few of a text's own.
void Prepare(R& recorder, bool compatible, bool quiet, bool bare = false)
{
    recorder.ResetParseState();
    if (compatible)
        recorder.OnCompatibilityDirective(nullptr, nullptr);
    recorder.OnProgramStart(nullptr, nullptr);
    if (!bare) {
        for (const char* name : {"acc", "gain"})
            recorder.AddVariableName(name, name + std::strlen(name));
        const char* constant = "c0";
        recorder.AddConstantName(constant, constant + 2);
    }
    if (quiet)
        recorder.EnterQuiet();
}

void Finish(R& recorder, bool quiet)
{
    if (quiet)
        recorder.LeaveQuiet();
}

std::vector<std::string> Texts()
{
    const char* const keywords[] = {"streamin", "polyintin", "memin", "intarrayin", "memrefin", "memarrayrefin",
                                    "streamout", "float", "double", "int", "bool", "__const", "floatx", "x86", ""};
    const char* const items[] = {
        "a", "a, b", "a,b,c", "a = 0.5", "a=-1.25", "a=12", "a=-7", "a=0x1f", "a=0xffffffff", "a=0x123456789",
        "a=0x1234567890abcdef", "a=0x12345678901234567", "a=0xG", "a=0x", "a=1e5", "a=1.", "a=.5", "a=+1", "a=- 1",
        "a=true", "a=false", "a=truex", "a=2147483647", "a=2147483648", "a=123456789012", "a={1,2,3,4}",
        "a = { 0.5 , -2 , 0x10 , true }", "a={1,2,3}", "a={1,2,3,4,5}", "a={}", "buf[64]", "buf [ 64 ]", "buf[0]",
        "buf[00]", "buf[064]", "buf[0x10]", "buf[999999999]", "buf[1234567890]", "buf[-1]", "buf[64", "buf[]",
        "buf[64]=0.5", "buf[64]={1,2,3,4}", "buf[64]=rand()", "buf[64]=rand(1)", "buf[64]=rand(1,2)",
        "buf[64] = rand ( -1 , 2.5 )", "buf[64]=rand(1,)", "buf[64]=rand", "buf[64]=rand(1,2,3)", "buf[64]=randx()",
        "a=rand()", "a, a", "a, buf[4], a", "b, buf[4]", "acc", "gain", "c0", "ac", "accx", "eax", "rax", "eaxx",
        "xmm0", "xmm9", "xmm", "st", "stx", "sine", "sinex", "_PI", "_PIx", "a=b", "a[", "a=1 b", "a /* c */ = 2",
        "a // c\n, b", "a /* open", "9a", "", "a,,b", "a=", "a;b", "_x9=1.0, y9 = {1, 2, 3, 4}"};
    const char* const endings[] = {";", "", " ;", ",", "; ret;"};
    std::vector<std::string> texts;
    for (const char* keyword : keywords) {
        for (const char* item : items) {
            for (const char* ending : endings)
                texts.push_back(std::string(keyword) + " " + item + ending);
            texts.push_back(std::string(" \n") + keyword + "/**/" + item + "; more");
        }
    }
    return texts;
}

TEST(AsmDeclarationParser, ReadsEveryTextAsTheRule)
{
    R recorder;
    const AsmGrammer<R> grammar(recorder);
    const Rule& rule = grammar.DeclarationRule();
    const asm_parse::DeclarationParser<R, Rule> parser(recorder, rule);
    // The same parser with nothing to leave texts to: what it reads by itself.
    const Rule none = asm_parse::sp::nothing_p;
    const asm_parse::DeclarationParser<R, Rule> alone(recorder, none);

    int matched = 0;
    int readAlone = 0;
    const struct {
        bool compatible;
        bool quiet;
    } modes[] = {{false, false}, {false, true}, {true, false}};
    for (const auto [compatible, quiet] : modes) {
        for (const std::string& text : Texts()) {
            Prepare(recorder, compatible, quiet);
            const Reading byRule = ReadWithParser(rule, recorder, text);
            Finish(recorder, quiet);
            Prepare(recorder, compatible, quiet);
            const Reading byParser = ReadWithParser(parser, recorder, text);
            Finish(recorder, quiet);
            EXPECT_EQ(byParser, byRule) << text << (quiet ? " (quiet)" : "") << (compatible ? " (compatible)" : "");
            Prepare(recorder, compatible, quiet);
            const Reading byItself = ReadWithParser(alone, recorder, text);
            Finish(recorder, quiet);
            // What it reads alone it reads as the rule does.
            if (byItself.matched) {
                EXPECT_EQ(byItself, byRule) << text;
                ++readAlone;
            }
            matched += byRule.matched;
            if (quiet) {
                EXPECT_EQ(byParser.log, "") << text;
            }
        }
    }
    // The texts reach the rule's success often, and most of it the parser reads alone.
    EXPECT_GT(matched, 500);
    EXPECT_GT(readAlone, matched / 2);
}

// The statements a translated text begins with are read without the rule.
TEST(AsmDeclarationParser, ReadsTranslatedDeclarationsAlone)
{
    R recorder;
    const AsmGrammer<R> grammar(recorder);
    const Rule none = asm_parse::sp::nothing_p;
    const asm_parse::DeclarationParser<R, Rule> alone(recorder, none);
    const char* const texts[] = {
        "streamin in0, in1;",
        "streamout out0;",
        "float gain= 0.5, acc, buf[64];",
        "float _F_0P25=0.25, _f_tmp, _F_65536=65536;",
        "int _I_65535=65535;",
        "float _F_0P99=0.99, _F_0XFFFFFFFF=0xffffffff;",
        "double d = -1.5, e[16] = rand(0, 2);",
        "bool flag = true, flags[4] = {true, false, 1, 0};",
        "memin m[1024];",
        "memrefin r;",
        "memarrayrefin q;",
        "__const k;",
    };
    for (const char* text : texts) {
        Prepare(recorder, false, false, true);
        EXPECT_TRUE(ReadWithParser(alone, recorder, text).matched) << text;
    }
}

} // namespace
