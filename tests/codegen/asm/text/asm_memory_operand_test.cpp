// The memory operand's parser reads a name as the grammar's rule does: a variable, a
// plain name, or nothing at all where the word is a register, an xmm register, "st" or
// a constant (unless compatibility mode lets a wave table's name be a plain name), with
// the same actions on the same texts and the same end. The element index and the address
// are the rule's own parts on both sides; here they are small stand-ins with actions of
// their own, so that where each is tried shows in the log.
#include "codegen/asm/text/AsmMemoryOperand.h"
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"
#include "tests/codegen/asm/text/AsmParserReading.h"

#include <gtest/gtest.h>

#include <boost/spirit/include/classic_distinct.hpp>
#include <boost/spirit/include/classic_if.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace sp = boost::spirit::classic;
using asm_parse::Rule;
using R = CAsmRecorder;

// The operand's rule as the grammar spells it, over the recorder's tables.
struct SpeltOperand {
    explicit SpeltOperand(R& a)
    {
        const sp::distinct_parser<> kw("a-zA-Z0-9_");
        const auto act = [&a](void (R::*fn)(const char*, const char*)) { return asm_parse::TextAction<R>{fn, &a}; };
        const sp::chset<> lead("a-zA-Z_"), tail("a-zA-Z0-9_");
        identifier = sp::lexeme_d[lead >> *tail];
        known_variable = sp::lexeme_d[a.Variables() >> ~sp::eps_p(tail)];
        register_or_constant = sp::longest_d[asm_parse::KeywordSet(kAsmDwordRegisters) |
                                             asm_parse::KeywordSet(kAsmQwordRegisters) |
                                             sp::lexeme_d[sp::str_p("xmm") >> sp::range_p('0', '7')] | a.Constants()];
        reserved_name = sp::longest_d[register_or_constant | (kw("st") >> sp::eps_p('('))] -
                        sp::if_p(asm_parse::Condition<R>{&R::IsCompatibilityMode, &a})[asm_parse::KeywordSet{
                            "sine", "dsine", "cosine", "dcosine", "sawtooth", "dsawtooth", "triangle", "dtriangle"}];
        plain_name = identifier - reserved_name;
        number = sp::int_p;
        element_index = '[' >> sp::eps_p[act(&R::OnAddressStart)] >> number[act(&R::OnDisplacement)] >> ']';
        address = '[' >> sp::eps_p[act(&R::OnAddressStart)] >> kw("eax")[act(&R::OnBaseRegister)] >> ']';
        whole = ((known_variable[act(&R::OnKnownVariable)] | plain_name[act(&R::OnUnknownName)])[act(&R::OnOperandSymbol)] >>
                 !element_index) |
                address;
    }
    Rule identifier, known_variable, register_or_constant, reserved_name, plain_name, number, element_index, address,
        whole;
};

using Reading = AsmParserReading;

std::vector<std::string> Texts()
{
    const char* const words[] = {"acc", "gain", "ac", "accx", "foo", "_x9", "sine", "dsine", "sinex", "sin",
                                 "c0", "c0x", "eax", "rax", "esp", "r8", "eaxx", "xmm0", "xmm7", "xmm8", "xmm",
                                 "xmm12", "st", "st0", "_PI", "_PIx", "9a", "", "[eax]", "[", "[ebx]"};
    const char* const gaps[] = {"", " ", "\t", " /* c */ ", " // note\n"};
    const char* const tails[] = {"", "[2]", "[-7]", "[eax]", "[", "[x]", ",", ";", "(0)", "(", "x", "+1"};
    return AsmParserTexts(words, gaps, tails);
}

TEST(AsmMemoryOperand, ReadsEveryTextAsItsRule)
{
    for (const bool compatible : {false, true}) {
        R recorder;
        recorder.ResetParseState();
        if (compatible)
            recorder.OnCompatibilityDirective(nullptr, nullptr);
        recorder.OnProgramStart(nullptr, nullptr);
        for (const char* name : {"acc", "gain", "ac"})
            recorder.AddVariableName(name, name + std::strlen(name));
        // A wave table's name may name a variable in compatibility mode only.
        if (compatible)
            recorder.AddVariableName("dsine", "dsine" + 5);
        recorder.AddConstantName("c0", "c0" + 2);
        const SpeltOperand rules(recorder);
        const asm_parse::MemoryOperand<R, Rule> operand(recorder, rules.whole, rules.element_index, rules.address);
        for (const bool quiet : {false, true}) {
            if (quiet)
                recorder.EnterQuiet();
            for (const std::string& text : Texts()) {
                const Reading byParser = ReadWithParser(operand, recorder, text);
                EXPECT_EQ(byParser, ReadWithParser(rules.whole, recorder, text))
                    << text << (compatible ? " (compatible)" : "") << (quiet ? " (quiet)" : "");
                if (quiet) {
                    EXPECT_EQ(byParser.log, "") << text;
                }
            }
            if (quiet)
                recorder.LeaveQuiet();
        }
    }
}

} // namespace
