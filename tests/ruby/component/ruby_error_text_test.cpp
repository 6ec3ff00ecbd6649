// A Ruby error as the component's status text: the line it names, the message without the
// evaluation prefix or the receiver's inspection, the method it happened in.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstCustom.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/component/RubyErrorText.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <string>

TEST(RubyErrorTextTest, MessagesAndBacktracesBecomeLineAndText)
{
    struct Case {
        const char* message;
        const char* backtrace;
        const char* method;
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"boom", "eval:5:in `<main>'", "", "Line 3: boom", 2},
        {"boom", "eval:3:in `tick'", "tick", "Line 1: boom (in method 'tick')", 0},
        {"boom", "other.rb:9:in `x'", "", "boom", -1},
        {"boom", "", "draw", "boom (in method 'draw')", -1},
        // the backtrace's line wins over the message's
        {"eval:9: odd", "eval:4:in `x'", "", "Line 2: odd", 1},
        {"eval:5: syntax error, unexpected ')', expecting end-of-input\n  )\n  ^", "embedded:14:in `instance_eval'", "",
         "Line 3: syntax error, unexpected ')', expecting end-of-input", 2},
        {"undefined method `foo' for #<RubyEdit:0x00007f37f88f2ca8>\nDid you mean?  for", "eval:3:in `<main>'", "",
         "Line 1: undefined method `foo'", 0},
        {"undefined local variable or method `x' for #<RubyEdit:0x0000 @in=1", "eval:3:in `<main>'", "",
         "Line 1: undefined local variable or method `x'", 0},
        {"  spaced >>^^", "", "", "spaced", -1},
        {"a\r\nb", "", "", "a", -1},
        // lines ahead of the code, or no number, name no line of it
        {"boom", "eval:2:in `<main>'", "", "boom", -1},
        {"boom", "eval:x", "", "boom", -1},
        {"eval:", "", "", "", -1},
        {"eval:7", "", "", "Line 5: 7", 4},
    };
    for (const Case& c : cases) {
        const RubyErrorText error = MakeRubyErrorText(c.message, c.backtrace, c.method);
        EXPECT_EQ(error.text, c.text) << c.message;
        EXPECT_EQ(error.line, c.line) << c.message;
    }
}

namespace {

class RubyErrorStatusTest : public ::testing::Test {
protected:
    RubyErrorStatusTest() { m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString}); }
    CInstRubyEdit* Make(CInstCustom* module = nullptr)
    {
        return m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId, module);
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
};

} // namespace

// What the interpreter itself says, through a component's run, its init and its methods.
TEST_F(RubyErrorStatusTest, ErrorsOfTheCodeShowTheirLineAndMethod)
{
    struct Case {
        const char* code;
        bool runInit;
        const char* status;
        int line;
    };
    const Case cases[] = {
        {"x = 1\ny = 2\nraise 'boom'", false, "Line 3: boom", 2},
        {"x = 1\ny = 2\n)", false, "Line 3: syntax error, unexpected ')', expecting end-of-input", 2},
        {"x = 1\nnothing_here", false, "Line 2: undefined local variable or method `nothing_here'", 1},
        // the receiver holds a large array: its inspection must not reach the text
        {"@big = Array.new(100000, 7)\nfoo(1)", false, "Line 2: undefined method `foo'", 1},
        {"def init\n  tick\nend\ndef tick\n  raise 'late'\nend", true, "Line 5: late (in method 'init')", 4},
    };
    CInstRubyEdit* component = Make();
    for (const Case& c : cases) {
        component->SetCode(CString(c.code));
        component->RunCode(c.runInit, true);
        EXPECT_EQ(std::string(component->GetStatusText()), c.status) << c.code;
        EXPECT_EQ(component->GetErrorLine(), c.line) << c.code;
    }
}

// Code run at top level names its own lines as a component's code does.
TEST_F(RubyErrorStatusTest, TopLevelCodeNamesItsOwnLine)
{
    CInstCustom* system = m_bench.MakeModule();
    system->SetName(CString("___SYSTEM___"));
    CInstRubyEdit* component = Make(system);
    for (const auto& [code, status] : {std::pair{"raise 'top'", "Line 1: top"}, {"a = 1\nraise 'top'", "Line 2: top"}}) {
        component->SetCode(CString(code));
        component->RunCode(false, true);
        EXPECT_EQ(std::string(component->GetStatusText()), status) << code;
    }
}
