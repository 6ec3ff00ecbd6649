// Whether a translated text carries anything from one sample to the next: texts whose
// every sample is computed from that sample's inputs alone, and texts that tie one sample
// (or one lane) to another in each of the ways the translator knows of.
#include "codegen/dsp/TranslateDspCode.h"
#include "tests/support/DspCarryTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace dsp_carry_texts;

bool CarriesNothing(const char* text)
{
    const DspTranslation t = TranslateDspCode(text);
    EXPECT_TRUE(t.ok) << text << " at " << t.errorPosition << " " << t.message.GetString();
    return t.carriesNothing;
}

class FeedForwardText : public ::testing::TestWithParam<CarryCase> {};
class CarryingText : public ::testing::TestWithParam<CarryCase> {};

TEST_P(FeedForwardText, CarriesNothing)
{
    EXPECT_TRUE(CarriesNothing(GetParam().text)) << GetParam().text;
}

TEST_P(CarryingText, Carries)
{
    EXPECT_FALSE(CarriesNothing(GetParam().text)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, FeedForwardText, ::testing::ValuesIn(kFeedForward));
INSTANTIATE_TEST_SUITE_P(Texts, CarryingText, ::testing::ValuesIn(kCarrying));

TEST(DspSampleCarry, ATextThatDoesNotTranslateCarries)
{
    EXPECT_FALSE(TranslateDspCode("streamin in0; streamout out0; out0 = ;").carriesNothing);
}

TEST(DspSampleCarry, EachTranslationIsJudgedAfresh)
{
    // The translators are pooled: what one text found must not stay for the next.
    EXPECT_FALSE(CarriesNothing("streamout o; float p; p = p + 1; o = p;"));
    EXPECT_TRUE(CarriesNothing("streamin i; streamout o; o = i;"));
    EXPECT_FALSE(CarriesNothing("streamout o; float p; p = p + 1; o = p;"));
}

} // namespace
