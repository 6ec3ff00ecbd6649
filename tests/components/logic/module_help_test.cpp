// A module's help text comes from its first help component: a backslash and n typed in
// the text start a new line, anything else stays as typed.
#include "components/logic/CInstModuleHelp.h"
#include "engine/modules/CInstCustom.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

constexpr int kHelp = 170;
constexpr int kText = 9320;

TEST(ModuleHelp, TheModuleAnswersItsHelpComponentsTextWithItsLineBreaks)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"first\\nsecond", "first\nsecond"},
        {"no break \\ here\\", "no break \\ here\\"},
        {"\\n\\n", "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ModuleBench bench;
        bench.Catalogue().Define(kHelp, {ctString}, {});
        bench.Catalogue().Register<CInstMHelp>(kHelp);
        bench.Catalogue().Define(kText, {}, {ctString});
        auto* module = bench.Create<CInstCustom>(1);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->GetModuleHelpText(), CString()) << "without a help component";
        auto* help = bench.Create<CInstMHelp>(kHelp, module);
        auto* text = bench.Make<CValueInst>(kText, module);
        text->stringValue = c.typed;
        Link(text, 0, help, 0);
        EXPECT_EQ(module->GetModuleHelpText(), CString(c.shown));
    }
}

} // namespace
