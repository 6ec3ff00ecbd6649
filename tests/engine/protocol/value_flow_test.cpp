// How values cross links: the merging of several links at an input and the conversions of
// an output from its own type, each table run under the C locale and a comma locale.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace {

constexpr int kSourceType = 110; // one output of the case's type
constexpr int kSinkType = 111;   // one input of the case's type
// Each case of a table defines its own pair of types, so that no component outlives the
// record it was made from.
constexpr int kCaseTypes = 200;

using Strings = std::vector<std::string>;
// What one source holds, or what an input or output should answer.
using Value = std::variant<std::monostate, int, float, bool, std::string, std::vector<int>,
                           std::vector<float>, Strings>;

std::vector<CString> ToCStrings(const Strings& strings)
{
    std::vector<CString> result;
    for (const std::string& s : strings)
        result.emplace_back(s.c_str());
    return result;
}

// The pointer must not be null; Ask checks it before calling.
Strings FromCStrings(const std::vector<CString>* strings)
{
    Strings result;
    for (const CString& s : *strings)
        result.emplace_back(s.GetString());
    return result;
}

// Loads a source with one value; arrays given as monostate of that kind stay null.
void Hold(CValueInst& source, const Value& value)
{
    // The alternative held by the variant decides which field of the source is set. A monostate
    // matches no branch and leaves the source as it was created, which for an array means none at
    // all.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
                source.intValue = v;
            else if constexpr (std::is_same_v<T, float>)
                source.floatValue = v;
            else if constexpr (std::is_same_v<T, bool>)
                source.boolValue = v;
            else if constexpr (std::is_same_v<T, std::string>)
                source.stringValue = v.c_str();
            else if constexpr (std::is_same_v<T, std::vector<int>>)
                source.ints = v;
            else if constexpr (std::is_same_v<T, std::vector<float>>)
                source.floats = v;
            else if constexpr (std::is_same_v<T, Strings>)
                source.strings = ToCStrings(v);
        },
        value);
}

// The value of a connector as the case's type asks it.
template <class Connector> Value Ask(Connector& c, int type, CallId id)
{
    // Works for input and output connectors alike, as both offer the same requests. A null array
    // becomes monostate, which keeps "no array" apart from an empty one. Arrays are copied into
    // the result, so a later pull that reuses the connector's buffer cannot change it.
    switch (type) {
    case ctInt:
        return c.R2L_GetInt(id);
    case ctFloat:
        return c.R2L_GetFloat(id);
    case ctBoolean:
        return c.R2L_GetBoolean(id);
    case ctString:
        return std::string(c.R2L_GetString(id).GetString());
    case ctIntArray:
        if (auto* v = c.R2L_GetIntArray(id))
            return *v;
        return std::monostate();
    case ctFloatArray:
        if (auto* v = c.R2L_GetFloatArray(id))
            return *v;
        return std::monostate();
    case ctStringArray:
        if (auto* v = c.R2L_GetStringArray(id))
            return FromCStrings(v);
        return std::monostate();
    default:
        return std::monostate();
    }
}

std::string Describe(const Value& value)
{
    // Text for failure messages only. Each array element is followed by a semicolon, so the ints 1
    // and 2 print as [1;2;], and booleans print as 1 or 0.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<T, std::string>)
                return '"' + v + '"';
            else if constexpr (std::is_arithmetic_v<T>)
                return std::to_string(v);
            else {
                std::string text = "[";
                for (const auto& e : v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::string>)
                        text += e + ";";
                    else
                        text += std::to_string(e) + ";";
                }
                return text + "]";
            }
        },
        value);
}

// Two NaN floats count as equal here, which == would deny. Otherwise the alternatives have to
// match as well as the values, so int 0 is not equal to float 0. A NaN inside an array still
// compares unequal.
bool SameValue(const Value& a, const Value& b)
{
    if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
        float x = std::get<float>(a), y = std::get<float>(b);
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    return a == b;
}

class ValueFlowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // setlocale returns null when the system lacks the locale. The test then fails, rather
        // than passing under the C locale without having tried the comma.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam();
    }
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    ScopedEngineSettings settings;
    EngineBench bench;
};

// ---- Merging at an input with several links ------------------------------------------

struct MergeCase {
    const char* name;
    int type;
    std::vector<Value> sources; // one linked source each, in link order
    Value expected;
    // Left empty, the counts are not checked.
    std::vector<int> asked = {}; // requests each source answered, when it matters
};

// Integers wrap on overflow: 2147483647 + 1 gives 0x80000000, alone and inside arrays. Arrays
// merge by element, and a shorter one leaves the rest as it is: {1, 2, 3} and {10, 20} give {11,
// 22, 3}, {"a", "b"} and {"c"} give {"ac", "b"}. For booleans the first true ends the asking, so
// the second source counts 0 requests.
const MergeCase kMergeCases[] = {
    {"no link", ctInt, {}, 0},
    {"int sum", ctInt, {2, 3, 4}, 9},
    {"int sum wraps", ctInt, {2147483647, 1}, int(0x80000000)},
    {"one float", ctFloat, {1.5f}, 1.5f},
    {"float sum in order", ctFloat, {0.5f, 0.25f, -1.0f}, -0.25f},
    {"no boolean", ctBoolean, {}, false},
    {"first true stops the asking", ctBoolean, {true, false}, true, {1, 0}},
    {"later true", ctBoolean, {false, true}, true, {1, 1}},
    {"all false", ctBoolean, {false, false}, false},
    {"strings joined", ctString, {std::string("ab"), std::string("cd")}, std::string("abcd")},
    {"no string", ctString, {}, std::string()},
    {"float arrays padded", ctFloatArray,
     {std::vector<float>{1, 2, 3}, std::vector<float>{10, 20}}, std::vector<float>{11, 22, 3}},
    {"null array skipped", ctFloatArray, {std::vector<float>{1, 2}, std::monostate()},
     std::vector<float>{1, 2}},
    {"no array", ctFloatArray, {}, std::monostate()},
    {"int arrays wrap", ctIntArray, {std::vector<int>{2147483647, 1}, std::vector<int>{1}},
     std::vector<int>{int(0x80000000), 1}},
    {"string arrays joined", ctStringArray, {Strings{"a", "b"}, Strings{"c"}}, Strings{"ac", "b"}},
};

TEST_P(ValueFlowTest, InputsMergeTheirLinks)
{
    int types = kCaseTypes;
    for (const MergeCase& c : kMergeCases) {
        // Each case uses up two ids: the first takes 200 and 201, the second 202 and 203.
        int sourceType = types++, sinkType = types++;
        bench.Catalogue().Define(sourceType, {}, {c.type});
        bench.Catalogue().Define(sinkType, {c.type}, {});
        CInstCustom* module = bench.MakeModule();
        auto* sink = bench.Make<CInst>(sinkType, module);
        std::vector<CValueInst*> sources;
        for (const Value& v : c.sources) {
            auto* source = bench.Make<CValueInst>(sourceType, module);
            Hold(*source, v);
            // The sources are linked in table order, and the merge follows it; joined strings
            // would come out differently in another order.
            Link(source, 0, sink, 0);
            sources.push_back(source);
        }
        // One pull only, as a second one would raise the request counts checked below.
        Value got = Ask(*sink->GetInputConnector(0), c.type, sink->NextTriggerId());
        EXPECT_TRUE(SameValue(got, c.expected))
            << c.name << ": got " << Describe(got) << ", expected " << Describe(c.expected);
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(sources[i]->asked, c.asked[i]) << c.name << " source " << i;
    }
}

TEST_P(ValueFlowTest, MergedArraysAreBuffersOfTheInputButASingleLinkHandsOverItsOwn)
{
    bench.Catalogue().Define(kSourceType, {}, {ctFloatArray});
    bench.Catalogue().Define(kSinkType, {ctFloatArray}, {});
    auto* sink = bench.Make<CInst>(kSinkType);
    auto* a = bench.Make<CValueInst>(kSourceType);
    auto* b = bench.Make<CValueInst>(kSourceType);
    a->floats = std::vector<float>{1, 2};
    Link(a, 0, sink, 0);
    // With one link there is nothing to merge, so the input passes on the source's own vector
    // without copying it.
    EXPECT_EQ(PullFloatArray(sink), &*a->floats);
    // The second source holds no array yet. Two links are still enough to make the input answer
    // from its own buffer, here filled with {1, 2} from the first source.
    Link(b, 0, sink, 0);
    std::vector<float>* merged = PullFloatArray(sink);
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, &*a->floats);
    EXPECT_EQ(*merged, (std::vector<float>{1, 2}));
    b->floats = std::vector<float>{5};
    // A pointer from an earlier pull therefore shows new contents after the next one: {1, 2} and
    // {5} give {6, 2}. A caller that needs the old values has to copy them.
    EXPECT_EQ(PullFloatArray(sink), merged) << "the buffer is reused";
    EXPECT_EQ(*merged, (std::vector<float>{6, 2}));
}

TEST_P(ValueFlowTest, MovingALinkChangesTheOrderOfJoining)
{
    bench.Catalogue().Define(kSourceType, {}, {ctString});
    bench.Catalogue().Define(kSinkType, {ctString}, {});
    auto* sink = bench.Make<CInst>(kSinkType);
    for (const char* text : {"ab", "cd"}) {
        auto* source = bench.Make<CValueInst>(kSourceType);
        source->stringValue = text;
        Link(source, 0, sink, 0);
    }
    CConnectorIn* input = sink->GetInputConnector(0);
    // Moves the second link to the front, so "abcd" turns into "cdab".
    ASSERT_TRUE(input->MoveLink(1, 0));
    EXPECT_EQ(PullString(sink), "cdab");
    // The ordinals stored in the links have to follow their new places in the list.
    EXPECT_EQ(input->GetLink(0)->GetEndOrdinal(), 0);
    EXPECT_EQ(input->GetLink(1)->GetEndOrdinal(), 1);
}

// ---- Conversions of an output ----------------------------------------------------------

struct ConversionCase {
    const char* name;
    int outputType;
    Value held;     // the owner's value
    bool boolean;   // R2L_GetBoolean
    float number;   // R2L_GetFloat
    int integer;    // R2L_GetInt
    const char* text; // R2L_GetString
    // Switches float text from six significant digits to as many as the exact value needs: a third
    // reads 0.333333 without it and 0.33333334 with it.
    bool exactFloats = false;
    // Used by rows whose integer comes from the owner and not from the held value, such as the int
    // array, which answers 42 although it has two elements.
    int ownerInt = 0; // what the owner answers to R2L_GetInt
    bool ownerBool = false;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Strings are true only for certain words in any case, without blanks before them, and "2.5e1"
// gives 25 as a float but 2 as an integer, as integer reading stops at the point. Floats are cut
// towards zero after a small nudge away from it: 0.999995 gives 1, 2.5 gives 2, -2.999995 gives
// -3. Arrays answer their element count as a number and end each element with a line break. A
// trigger output stays neutral even though its owner holds 5 and true.
const ConversionCase kConversionCases[] = {
    {"yes", ctString, std::string("yes"), true, 1.0f, 1, "yes"},
    {"mixed-case word", ctString, std::string("oN"), true, 1.0f, 1, "oN"},
    {"leading blank", ctString, std::string(" yes"), false, 0.0f, 0, " yes"},
    {"exponent", ctString, std::string("2.5e1"), false, 25.0f, 2, "2.5e1"},
    {"comma is no decimal point", ctString, std::string("3,75"), false, 3.0f, 3, "3,75"},
    {"number then text", ctString, std::string(" -12abc"), false, -12.0f, -12, " -12abc"},
    {"nudged up", ctFloat, 0.999995f, true, 0.999995f, 1, "0.999995"},
    {"negative half", ctFloat, -0.5f, true, -0.5f, 0, "-0.5"},
    // The nudge is added in double precision: 2.99999f lies 1.0e-5 below 3 and stays 2.
    {"almost three", ctFloat, 2.999995f, true, 2.999995f, 3, "2.99999"},
    {"not near enough", ctFloat, 2.99999f, true, 2.99999f, 2, "2.99999"},
    {"two and a half", ctFloat, 2.5f, true, 2.5f, 2, "2.5"},
    {"almost minus three", ctFloat, -2.999995f, true, -2.999995f, -3, "-2.99999"},
    {"NaN", ctFloat, kNaN, true, kNaN, int(0x80000000), "1.#QNAN"},
    {"zero", ctFloat, 0.0f, false, 0.0f, 0, "0"},
    {"a third", ctFloat, 1.0f / 3, true, 1.0f / 3, 0, "0.333333"},
    {"a third exactly", ctFloat, 1.0f / 3, true, 1.0f / 3, 0, "0.33333334", true},
    {"a tenth exactly", ctFloat, 0.1f, true, 0.1f, 0, "0.1", true},
    {"int", ctInt, 7, true, 7.0f, 7, "7", false, 7},
    {"boolean", ctBoolean, true, true, 1.0f, 1, "True", false, 0, true},
    {"trigger", ctTrigger, 5, false, 0.0f, 0, "", false, 5, true},
    {"float array", ctFloatArray, std::vector<float>{1.5f, 2}, true, 2.0f, 2, "1.5\r\n2\r\n"},
    {"float array exactly", ctFloatArray, std::vector<float>{1.0f / 3}, true, 1.0f, 1,
     "0.33333334\r\n", true},
    {"null float array", ctFloatArray, std::monostate(), false, 0.0f, 0, ""},
    {"int array", ctIntArray, std::vector<int>{1, 2}, false, 2.0f, 42, "1\r\n2\r\n", false, 42},
    {"string array", ctStringArray, Strings{"a", "b"}, true, 2.0f, 2, "a\r\nb\r\n"},
    {"empty string array", ctStringArray, Strings{}, false, 0.0f, 0, ""},
};

TEST_P(ValueFlowTest, OutputsConvertFromTheirOwnType)
{
    bench.Catalogue().Define(kSinkType, {ctString}, {});
    int types = kCaseTypes;
    for (const ConversionCase& c : kConversionCases) {
        // Set anew for each row, so a row with exact floats does not affect the next one.
        GetOptions().displayExactFloats = c.exactFloats;
        int sourceType = types++;
        bench.Catalogue().Define(sourceType, {}, {c.outputType});
        auto* source = bench.Make<CValueInst>(sourceType);
        auto* sink = bench.Make<CInst>(kSinkType);
        Hold(*source, c.held);
        // Hold has already stored an int row's own value, which ownerInt must not overwrite. The
        // trigger row relies on this: it holds 5. The boolean below is treated the same way.
        if (!std::holds_alternative<int>(c.held))
            source->intValue = c.ownerInt;
        if (!std::holds_alternative<bool>(c.held))
            source->boolValue = c.ownerBool;
        Link(source, 0, sink, 0);
        EXPECT_EQ(PullBoolean(sink), c.boolean) << c.name;
        // Compared through SameValue because the NaN row would fail with a plain equality check.
        EXPECT_TRUE(SameValue(PullFloat(sink), c.number)) << c.name << ": " << PullFloat(sink);
        EXPECT_EQ(PullInt(sink), c.integer) << c.name;
        // The expected texts keep the decimal point under the comma locale too, so the conversion
        // must not depend on the process locale.
        EXPECT_EQ(PullString(sink), c.text) << c.name;
    }
}

TEST_P(ValueFlowTest, IoBoardUniqueOutputsAnswerTheOwnersInt)
{
    constexpr int kIoBoard = 1074;
    // Both outputs are strings and the owner's text is "77", yet the first answers the owner's
    // integer 1234. Only the second reads its number from the text.
    bench.Catalogue().Define(kIoBoard, {}, {{ctString, "Unique ID"}, {ctString, "Serial"}});
    auto* board = bench.Make<CValueInst>(kIoBoard);
    board->intValue = 1234;
    board->stringValue = "77";
    EXPECT_EQ(board->GetOutputConnector(0)->R2L_GetInt(1), 1234);
    EXPECT_EQ(board->GetOutputConnector(1)->R2L_GetInt(1), 77);
}

// Runs each test of the suite once per locale.
INSTANTIATE_TEST_SUITE_P(Locales, ValueFlowTest, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& locale) {
                             // Test names may not contain the hyphen and the point of
                             // "de_DE.UTF-8", so the parameter is replaced by a short word.
                             return std::string(locale.param[0] == 'C' ? "C" : "Comma");
                         });

} // namespace
