// The converters between areas and numbers, pulled through their output connectors:
// what they answer with their inputs linked, missing or gone, and which triggers pass.
#include "components/gui/views/CInstAreaConverters.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Gdiplus::RectF;

// Copies the area out from behind the returned pointer, so a result can be compared after the
// component has changed; a null answer becomes an empty optional.
std::optional<RectF> AreaAt(CInst* component, CallId id = 1)
{
    const RectF* area = component->GetOutputConnector(0)->R2L_GetArea(id);
    return area ? std::optional<RectF>(*area) : std::nullopt;
}

void ExpectArea(const std::optional<RectF>& actual, const std::optional<RectF>& expected)
{
    // A failed assertion returns from this helper alone, which is enough to keep the reads below
    // off an empty optional.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(actual->X, expected->X);
    EXPECT_EQ(actual->Y, expected->Y);
    EXPECT_EQ(actual->Width, expected->Width);
    EXPECT_EQ(actual->Height, expected->Height);
}

TEST(AreaConverters, AreaToFloatSplitsTheAreaAndKeepsTheLastOneRead)
{
    MouseBench b;
    auto* split = b.Make<CInstAreaToFloat>(130, {ctArea}, {ctFloat, ctFloat, ctFloat, ctFloat});
    // All reads share call id 7, so the new values below show up only if a repeated id is read
    // afresh.
    const auto value = [&](int output) { return split->GetOutputConnector(int16_t(output))->R2L_GetFloat(7); };
    EXPECT_EQ(value(0), 0.0f) << "zeros before the first area";

    CTestValueSource* source = b.Source(split, 0);
    source->area = RectF(1.5f, 2, 3, -4);
    const float expected[] = {1.5f, 2, 3, -4};
    for (int output = 0; output < 4; ++output)
        EXPECT_EQ(value(output), expected[output]) << "output " << output;

    // The link stays and the source now answers null, which must leave the four stored numbers as
    // they were.
    source->area.reset();
    for (int output = 0; output < 4; ++output)
        EXPECT_EQ(value(output), expected[output]) << "the source gives none: output " << output;
}

TEST(AreaConverters, AreaToFloatReadsThenPassesEveryTriggerToAllFourOutputs)
{
    MouseBench b;
    auto* split = b.Make<CInstAreaToFloat>(130, {ctArea}, {ctFloat, ctFloat, ctFloat, ctFloat});
    CTestValueSource* source = b.Source(split, 0);
    Link(source, 0, split, 0); // a second link: the same call id arrives twice
    source->area = RectF(0, 0, 5, 6);
    CTriggerLog* log = b.Log(split, 4);
    // Output 2 is the width. Reading it as each trigger arrives shows what a receiver would see at
    // that moment: 5 from the area (0, 0, 5, 6).
    log->watch = [&] { return split->GetOutputConnector(2)->R2L_GetFloat(99); };
    Trigger(source);
    EXPECT_EQ(log->inputs, std::vector<int>({0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(log->seen.front(), 5.0f);
}

TEST(AreaConverters, FloatToAreaAlwaysAnswersAnArea)
{
    MouseBench b;
    auto* build = b.Make<CInstFloatToArea>(54, {ctFloat, ctFloat, ctFloat, ctFloat}, {ctArea});
    ExpectArea(AreaAt(build), RectF(0, 0, 0, 0));
    const float values[] = {1, -2, 3.5f, 4};
    // Input order is x, y, width, height; negative numbers pass through unchanged.
    for (int input = 0; input < 4; ++input)
        b.Source(build, input, values[input]);
    ExpectArea(AreaAt(build), RectF(1, -2, 3.5f, 4));
}

TEST(AreaConverters, UnionOfTwoAreasOrOfTheOneThereIs)
{
    // The union takes the smaller left and top and the larger right and bottom. For (2, 0, -2, 1)
    // the right edge is 2 - 2 = 0, so with (1, 0, 1, 1) the left is min(2, 1) = 1 and the right
    // max(0, 2) = 2, a width of 1; normalising first would have given (0, 0, 2, 1).
    const struct {
        const char* what;
        std::optional<RectF> first, second, expected;
    } cases[] = {
        {"both", RectF(0, 0, 2, 2), RectF(3, 1, 1, 4), RectF(0, 0, 4, 5)},
        {"second within the first", RectF(0, 0, 10, 10), RectF(2, 2, 1, 1), RectF(0, 0, 10, 10)},
        {"a negative width is not normalised", RectF(2, 0, -2, 1), RectF(1, 0, 1, 1), RectF(1, 0, 1, 1)},
        {"second gives none", RectF(0, 0, 2, 2), std::nullopt, RectF(0, 0, 2, 2)},
        {"first gives none", std::nullopt, RectF(3, 1, 1, 4), RectF(3, 1, 1, 4)},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseBench b;
        auto* unite = b.Make<CInstAreaUnion>(133, {ctArea, ctArea}, {ctArea});
        b.Source(unite, 0)->area = c.first;
        b.Source(unite, 1)->area = c.second;
        ExpectArea(AreaAt(unite), c.expected);
    }
    // An unlinked input has to act like a linked source that gives no area.
    MouseBench b;
    auto* unite = b.Make<CInstAreaUnion>(133, {ctArea, ctArea}, {ctArea});
    b.Source(unite, 0)->area = RectF(0, 0, 2, 2);
    SCOPED_TRACE("second input unlinked");
    ExpectArea(AreaAt(unite), RectF(0, 0, 2, 2));
}

TEST(AreaConverters, GridToPixelConvertsAtEightPixelsASquare)
{
    MouseBench b;
    auto* pixels = b.Make<CInstGridToPixel>(422, {ctFloat}, {ctFloat});
    // Two links on one input add up before the conversion: (2.5 + 0.5) * 8 = 24.
    b.Source(pixels, 0, 2.5f);
    b.Source(pixels, 0, 0.5f);
    EXPECT_EQ(pixels->GetOutputConnector(0)->R2L_GetFloat(1), 24.0f) << "the sum of the links, times 8";

    auto* area = b.Make<CInstGridToPixelArea>(423, {ctArea}, {ctArea});
    // Unlike the union, this converter answers a zero area instead of null when it has nothing to
    // convert.
    ExpectArea(AreaAt(area), RectF(0, 0, 0, 0)); // unlinked
    CTestValueSource* source = b.Source(area, 0);
    ExpectArea(AreaAt(area), RectF(0, 0, 0, 0)); // the source gives none
    source->area = RectF(1, 1, 2, 3);
    ExpectArea(AreaAt(area), RectF(8, 8, 16, 24));
}

// Each converter between a source linked twice to its input and a log of its output.
TEST(AreaConverters, TriggersPassOncePerCallIdWhereTheyShould)
{
    const struct {
        const char* what;
        std::function<CInst*(MouseBench&)> make;
        // 1 means the second arrival is dropped as a repeat, 2 means the converter passes both.
        int passed; // of the two arrivals of one call id
    } cases[] = {
        {"float to area", [](MouseBench& b) { return b.Make<CInstFloatToArea>(54, {ctFloat}, {ctArea}); }, 2},
        {"union", [](MouseBench& b) { return b.Make<CInstAreaUnion>(133, {ctArea, ctArea}, {ctArea}); }, 1},
        {"grid to pixel", [](MouseBench& b) { return b.Make<CInstGridToPixel>(422, {ctFloat}, {ctFloat}); }, 1},
        {"grid to pixel area",
         [](MouseBench& b) { return b.Make<CInstGridToPixelArea>(423, {ctArea}, {ctArea}); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseBench b;
        CInst* converter = c.make(b);
        CTestValueSource* source = b.Source(converter, 0);
        Link(source, 0, converter, 0);
        CTriggerLog* log = b.Log(converter, 1);
        Trigger(source);
        EXPECT_EQ(int(log->inputs.size()), c.passed);
        Trigger(source);
        // The log is not cleared between the two triggers, so a converter with passed 1 stands at
        // 1 and then 2, and float to area at 2 and then 4.
        EXPECT_EQ(int(log->inputs.size()), 2 * c.passed) << "a fresh call id passes again";
    }
}

} // namespace
