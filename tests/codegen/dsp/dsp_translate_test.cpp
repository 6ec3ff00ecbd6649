// Translations of whole texts compared with their exact assembler text: the layout of the
// output (prologue, declarations block, code text), and the code that every kind of
// operation, conversion, built-in function, lane selection, array access and block writes.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/dsp/TranslateDspCode.h"
#include "DspGoldenTexts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

class DspGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(DspGolden, TranslatesToExactTextThatAssemblesForBothTargets)
{
    const GoldenCase& c = GetParam();
    const DspTranslation t = TranslateDspCode(c.input);
    ASSERT_TRUE(t.ok) << t.errorPosition << " " << t.message.GetString();
    EXPECT_EQ(std::string(t.text.GetString()), std::string(c.output)) << c.input;
    for (int target : {1, 2}) {
        int position = -1;
        EXPECT_FALSE(AssembleCode(t.text, target, &position)->IsFailed())
            << "target " << target << " near: " << std::string(t.text.GetString()).substr(size_t(position < 0 ? 0 : position), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DspGolden, ::testing::ValuesIn(kGolden));

} // namespace
