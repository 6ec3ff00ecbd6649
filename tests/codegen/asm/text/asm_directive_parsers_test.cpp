// The parsers of target and stage directives and label definitions read every text as
// the grammar's rules for them do: the same answer, the same end where they match, and
// the same actions with the same texts, also where they fail after an action. Both read
// the same texts over an action set that logs, with names declared as variables and
// constants, loud and quiet.
#include "codegen/asm/text/AsmDirectiveParsers.h"
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"
#include "tests/codegen/asm/text/AsmParserReading.h"

#include <gtest/gtest.h>

#include <boost/spirit/include/classic_distinct.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace sp = boost::spirit::classic;
using asm_parse::Rule;

// The rules as the grammar spells them, over the recorder's tables.
struct SpeltRules {
    explicit SpeltRules(CAsmRecorder& a)
    {
        const sp::distinct_parser<> kw("a-zA-Z0-9_");
        const auto act = [&a](void (CAsmRecorder::*fn)(const char*, const char*)) {
            return asm_parse::TextAction<CAsmRecorder>{fn, &a};
        };
        const sp::chset<> lead("a-zA-Z_"), tail("a-zA-Z0-9_");
        target = (kw("x86_32") >> ';')[act(&CAsmRecorder::OnTarget32)] |
                 (kw("x86_64") >> ';')[act(&CAsmRecorder::OnTarget64)] |
                 (asm_parse::KeywordSet{"x86", "x86_32_64", "x86_64_32"} >> ';')[act(&CAsmRecorder::OnTargetBoth)];
        stage = (sp::str_p("stage") >>
                 sp::range_p('0', '3')[asm_parse::CharAction<CAsmRecorder>{&CAsmRecorder::OnStageNumber, &a}] >> ';')
            [act(&CAsmRecorder::OnStage)];
        identifier = sp::lexeme_d[lead >> *tail];
        registers = sp::longest_d[asm_parse::KeywordSet(kAsmDwordRegisters) | asm_parse::KeywordSet(kAsmQwordRegisters) |
                                  sp::lexeme_d[sp::str_p("xmm") >> sp::range_p('0', '7')] | a.Constants()];
        variables = a.Variables();
        free_name = identifier - sp::longest_d[registers | variables];
        label = (free_name[act(&CAsmRecorder::OnLabelName)] >> ':')[act(&CAsmRecorder::OnLabelDefinition)];
    }
    Rule target, stage, identifier, registers, variables, free_name, label;
};

using Reading = AsmParserReading;

std::vector<std::string> Texts()
{
    const char* const words[] = {
        "x86_32", "x86_64", "x86", "x86_32_64", "x86_64_32", "x86_3", "x86_321", "X86", "x86_64_", "x8",
        "stage", "stage0", "stage3", "stage4", "stages", "stag", "Stage", "stage12",
        "hop151", "lbl", "_l", "L9", "eax", "rax", "esp", "rsp", "r8", "eaxx", "xmm0", "xmm7", "xmm8",
        "xmm", "xmm12", "xmmx", "st", "sine", "sinex", "sin", "acc", "accx", "ac", "gain", "c0", "c0x",
        "_PI", "_PIx", "9lbl", "", "#", "[eax]"};
    const char* const gaps[] = {"", " ", "\t", "\n ", " /* c */ ", "/**/", " // note\n", " /* open"};
    const char* const ends[] = {";", ":", ",", "", "x", "0;", " 2;", "1;", "3 ;", "5;", "2", "2:", "::", ";;"};
    return AsmParserTexts(words, gaps, ends);
}

TEST(AsmDirectiveParsers, ReadEveryTextAsTheirRules)
{
    CAsmRecorder recorder;
    recorder.ResetParseState();
    recorder.OnProgramStart(nullptr, nullptr);
    for (const char* name : {"acc", "gain", "ac"})
        recorder.AddVariableName(name, name + std::strlen(name));
    for (const char* name : {"c0"})
        recorder.AddConstantName(name, name + std::strlen(name));
    const SpeltRules rules(recorder);
    const asm_parse::TargetDirective<CAsmRecorder> target(recorder);
    const asm_parse::StageDirective<CAsmRecorder> stage(recorder);
    const asm_parse::LabelDefinition<CAsmRecorder, Rule> label(recorder, rules.label);

    int matched = 0;
    for (const bool quiet : {false, true}) {
        if (quiet)
            recorder.EnterQuiet();
        for (const std::string& text : Texts()) {
            const Reading byTarget = ReadWithParser(target, recorder, text);
            EXPECT_EQ(byTarget, ReadWithParser(rules.target, recorder, text)) << "target: " << text;
            const Reading byStage = ReadWithParser(stage, recorder, text);
            EXPECT_EQ(byStage, ReadWithParser(rules.stage, recorder, text)) << "stage: " << text;
            const Reading byLabel = ReadWithParser(label, recorder, text);
            EXPECT_EQ(byLabel, ReadWithParser(rules.label, recorder, text)) << "label: " << text;
            matched += byTarget.matched + byStage.matched + byLabel.matched;
            if (quiet) {
                EXPECT_EQ(byTarget.log + byStage.log + byLabel.log, "") << text;
            }
        }
        if (quiet)
            recorder.LeaveQuiet();
    }
    // The texts reach every parser's success as well as its failures.
    EXPECT_GT(matched, 100);
}

} // namespace
