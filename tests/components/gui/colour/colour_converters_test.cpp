// The converters between colours and their channels, pulled through their outputs: the
// channels, hue, saturation and value of known colours, texts that are not three numbers,
// values far out of range, and the triggers they pass on.
#include "components/gui/colour/CInstColourConverters.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Gdiplus::ARGB;

// Converters are made on a bench, fed by value sources linked to their inputs, and read by pulling
// on their outputs, so a result is worked out from what the inputs supply. Cases check known
// colours, unlinked inputs and numbers out of range against fixed values or against the
// converters' static functions. The last test goes the other way and sends a trigger downstream
// through each converter into a log.
TEST(ColourConverters, ChannelsOfAColourAndAColourOfChannels)
{
    MouseBench b;
    auto* split = b.Make<CInstColourToInt>(223, {ctColour}, {ctInt, ctInt, ctInt, ctInt});
    EXPECT_EQ(split->GetOutputConnector(2)->R2L_GetInt(1), 0) << "without a colour";
    b.Source(split, 0)->colour = 0x80123456;
    const int expected[] = {128, 0x12, 0x34, 0x56};
    for (int16_t output = 0; output < 4; ++output)
        EXPECT_EQ(split->GetOutputConnector(output)->R2L_GetInt(2), expected[output]) << "output " << output;

    auto* join = b.Make<CInstIntToColour>(64, {ctInt, ctInt, ctInt, ctInt}, {ctColour});
    EXPECT_EQ(*join->GetOutputConnector(0)->R2L_GetColor(3), 0x00000000u) << "unlinked inputs read 0";
    const float channels[] = {255, 256, -1, 300};
    // Inputs are alpha, red, green and blue. 255 stays 0xFF, 256 wraps to 0, -1 to 0xFF and 300 to
    // 44, which is 0x2C.
    for (int input = 0; input < 4; ++input)
        b.Source(join, input, channels[input]);
    EXPECT_EQ(*join->GetOutputConnector(0)->R2L_GetColor(4), 0xFF00FF2Cu) << "each taken modulo 256";
}

TEST(ColourConverters, HueSaturationAndValueOfKnownColours)
{
    // Hue is in degrees, saturation and value run to 255, and alpha plays no part. For 0xFF804020
    // the largest channel is 128 and the smallest 32: saturation is 96 * 255 / 128 = 191.25, cut
    // to 191, and hue is 60 * (64 - 32) / 96 = 20.
    const struct {
        ARGB colour;
        const char* text;
    } cases[] = {
        {0xFFFF0000, "0,255,255"},   {0xFF00FF00, "120,255,255"}, {0xFF0000FF, "240,255,255"},
        {0xFF808080, "0,0,128"},     {0xFFFF00FF, "300,255,255"}, {0x00FFFF00, "60,255,255"},
        {0xFF000000, "0,0,0"},       {0xFF00FFFF, "180,255,255"}, {0xFF804020, "20,191,128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        MouseBench b;
        auto* hsv = b.Make<CInstColourToHSV>(1002, {ctColour}, {ctString, ctInt, ctInt, ctInt});
        b.Source(hsv, 0)->colour = c.colour;
        EXPECT_EQ(std::string(hsv->GetOutputConnector(0)->R2L_GetString(1)), c.text);
        // The static function is held against the integer outputs, so text and integers cannot
        // drift apart unnoticed in hue or value.
        const CInstColourToHSV::HSV parts = CInstColourToHSV::FromColour(c.colour);
        EXPECT_EQ(hsv->GetOutputConnector(1)->R2L_GetInt(2), parts.hue);
        EXPECT_EQ(hsv->GetOutputConnector(3)->R2L_GetInt(3), parts.value);
    }
    MouseBench b;
    auto* hsv = b.Make<CInstColourToHSV>(1002, {ctColour}, {ctString, ctInt, ctInt, ctInt});
    EXPECT_EQ(std::string(hsv->GetOutputConnector(0)->R2L_GetString(1)), "") << "without a colour";
    EXPECT_EQ(hsv->GetOutputConnector(2)->R2L_GetInt(1), 0);
}

TEST(ColourConverters, ColourOfHueSaturationAndValue)
{
    const struct {
        const char* what;
        // No value leaves input 0 unlinked, which is a different case from a linked source that
        // supplies an empty text.
        std::optional<const char*> text;
        ARGB expected;
    } cases[] = {
        {"the text wins over the integers", "120,255,255", 0xFF00FF00},
        {"pieces are trimmed", " 240 , 255 ,255 ", 0xFF0000FF},
        {"two pieces: the integers", "120,255", 0xFFFF00FF},
        {"an empty text: the integers", "", 0xFFFF00FF},
        {"unlinked text: the integers", std::nullopt, 0xFFFF00FF},
        {"four pieces: the integers", "1,2,3,4", 0xFFFF00FF},
        {"360 as 0", "360,255,255", 0xFFFF0000},
        {"-60 as 300", "-60,255,255", 0xFFFF00FF},
        {"saturation 0: a grey of the value", "77,0,128", 0xFF808080},
        {"a hue far out", "2147483647,255,255", CInstHSVToColour::ToColour(2147483647, 255, 255)},
        {"numbers too large saturate", "99999999999,99999999999,99999999999",
         CInstHSVToColour::ToColour(2147483647, 2147483647, 2147483647)},
        {"words read as 0", "red,green,blue", 0xFF000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseBench b;
        auto* rgb = b.Make<CInstHSVToColour>(1003, {ctString, ctInt, ctInt, ctInt}, {ctColour});
        if (c.text)
            b.Source(rgb, 0)->text = *c.text;
        // The integers make magenta, 0xFFFF00FF, the result expected when the text does not split
        // into exactly three pieces.
        b.Source(rgb, 1, 300);
        b.Source(rgb, 2, 255);
        b.Source(rgb, 3, 255);
        EXPECT_EQ(*rgb->GetOutputConnector(0)->R2L_GetColor(1), c.expected);
    }
    // Hue is an angle: 720 is two full turns and lands on 0, and -1 lands on 359.
    EXPECT_EQ(CInstHSVToColour::ToColour(0, 255, 255), CInstHSVToColour::ToColour(720, 255, 255));
    EXPECT_EQ(CInstHSVToColour::ToColour(-1, 255, 255), CInstHSVToColour::ToColour(359, 255, 255));
    // Only the top byte is checked: huge numbers must not spill into alpha.
    EXPECT_EQ(CInstHSVToColour::ToColour(2147483647, 2147483647, 2147483647) >> 24, 0xFFu) << "opaque";
}

TEST(ColourConverters, EveryTriggerPassesOn)
{
    const struct {
        const char* what;
        // A function rather than a component, since each converter has to be made on the bench its
        // own loop pass creates.
        std::function<CInst*(MouseBench&)> make;
        // Outputs fire in rising order and the whole run repeats for the second arrival, so four
        // outputs give 0 to 3 twice.
        std::vector<int> outputs; // of one trigger arriving twice
    } cases[] = {
        {"to int", [](MouseBench& b) { return b.Make<CInstColourToInt>(223, {ctColour}, {ctInt, ctInt, ctInt, ctInt}); },
         {0, 1, 2, 3, 0, 1, 2, 3}},
        {"to hsv",
         [](MouseBench& b) { return b.Make<CInstColourToHSV>(1002, {ctColour}, {ctString, ctInt, ctInt, ctInt}); },
         {0, 1, 2, 3, 0, 1, 2, 3}},
        {"from ints", [](MouseBench& b) { return b.Make<CInstIntToColour>(64, {ctInt, ctInt}, {ctColour}); }, {0, 0}},
        {"from hsv", [](MouseBench& b) { return b.Make<CInstHSVToColour>(1003, {ctString, ctInt}, {ctColour}); },
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseBench b;
        CInst* converter = c.make(b);
        CTestValueSource* source = b.Source(converter, 0);
        // Source has already made the first link. A converter that dropped a repeated call id
        // would log only half of the expected list.
        Link(source, 0, converter, 0); // a second link: the same call id twice
        // The log gets one input for each output of the converter, which has either four or one
        // here.
        CTriggerLog* log = b.Log(converter, 4 <= converter->GetOutputCount() ? 4 : 1);
        Trigger(source);
        EXPECT_EQ(log->inputs, c.outputs);
    }
}

} // namespace
