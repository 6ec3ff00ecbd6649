// The string operations through the engine bench: each one's documented cases as a
// table, and which of them pass every trigger on and which only a new call id.
#include "components/data/strings/CInstFontAndFormat.h"
#include "components/data/strings/CInstStringOperations.h"
#include "tests/components/data/strings/TextBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One search and its expected zero-based byte position, or -1 when nothing is found.
struct FindCase {
    const char* text;
    const char* find;
    bool caseSensitive;
    bool fromEnd;
    int expected;
};

TEST(StringOperations, FindAnswersTheBytePosition)
{
    // In "hello world lo" the matches start at bytes 3 and 12, and the direction decides which is
    // answered. Matches may overlap: "aa" in "aaa" is at 0 from the start and at 1 from the end.
    // An empty search text counts as not found in both directions, not as a match at 0.
    const FindCase cases[] = {
        {"hello world lo", "lo", true, false, 3},
        {"hello world lo", "lo", true, true, 12},
        {"hello world lo", "LO", true, false, -1},
        {"hello world lo", "LO", false, false, 3},
        {"aaa", "aa", true, true, 1},
        {"aaa", "aa", true, false, 0},
        {"abc", "ax", true, false, -1},
        {"abc", "ax", true, true, -1},
        {"abc", "", true, false, -1},
        {"abc", "", true, true, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " in " + c.text + (c.fromEnd ? " from the end" : ""));
        TextBench bench;
        CInst* find = bench.Make<CInstStringFind>(435);
        bench.FeedText(find, 0, c.text);
        bench.FeedText(find, 1, c.find);
        // Inputs 2 and 3 are case sensitivity and direction. Swapping them would still compile, as
        // both are Boolean.
        bench.FeedBoolean(find, 2, c.caseSensitive);
        bench.FeedBoolean(find, 3, c.fromEnd);
        EXPECT_EQ(find->R2L_GetInt(bench.NewId(), 0), c.expected);
    }
}

// One row for replace (437), split (436) or substring (433). The type id decides which of b and
// replacement is used; replace ignores b, and the other two ignore replacement.
struct EditCase {
    int typeId;
    const char* text;
    int a; // position or start
    int b; // count (substring) or output (split)
    const char* replacement;
    std::string expected;
};

TEST(StringOperations, ReplaceSplitAndSubstring)
{
    // Replace overwrites in place and never lengthens the text: XYZW at 1 in abc gives aXY, and a
    // position of -1 or 3 changes nothing. Split limits its position to the text, so -1 acts as 0
    // and 9 as the end. Substring limits only a count that is too large; a negative start or count
    // gives an empty text.
    const EditCase cases[] = {
        {437, "abcdef", 2, 0, "XY", "abXYef"},
        {437, "abc", 1, 0, "XYZW", "aXY"},
        {437, "abc", 3, 0, "XY", "abc"},
        {437, "abc", -1, 0, "XY", "abc"},
        {436, "abcdef", 2, 0, "", "ab"},
        {436, "abcdef", 2, 1, "", "cdef"},
        {436, "abcdef", 0, 0, "", ""},
        {436, "abcdef", 0, 1, "", "abcdef"},
        {436, "abcdef", -1, 0, "", ""},
        {436, "abcdef", -1, 1, "", "abcdef"},
        {436, "abcdef", 9, 0, "", "abcdef"},
        {436, "abcdef", 9, 1, "", ""},
        {433, "abcdef", 4, 10, "", "ef"},
        {433, "abcdef", 4, -1, "", ""},
        {433, "abcdef", 6, 1, "", ""},
        {433, "abcdef", -1, 2, "", ""},
        {433, "abcdef", 1, 2, "", "bc"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + " of " + c.text + " at " + std::to_string(c.a));
        TextBench bench;
        CInst* operation = nullptr;
        // Stays 0 for replace and substring, which are read at their first output. Split has one
        // output for each half.
        int output = 0;
        if (c.typeId == 437) {
            operation = bench.Make<CInstStringReplace>(437);
            bench.FeedText(operation, 2, c.replacement);
        } else if (c.typeId == 436) {
            operation = bench.Make<CInstStringSplit>(436);
            output = c.b;
        } else {
            operation = bench.Make<CInstStringSubStr>(433);
            bench.FeedInt(operation, 2, c.b);
        }
        // Text at input 0 and position at input 1 are common to all three. Input 2 differs and was
        // fed above: the replacement text or the count.
        bench.FeedText(operation, 0, c.text);
        bench.FeedInt(operation, 1, c.a);
        EXPECT_EQ(Text(operation->R2L_GetString(bench.NewId(), int16_t(output))), c.expected);
    }
}

TEST(StringOperations, CodesAndHexadecimalForms)
{
    // Type 592 writes each byte as two capital digits. Type 1000 reads the text as a binary number
    // and gives two digits for each started group of eight characters, so nine ones, 511, give
    // 01FF. Its characters are not limited to 0 and 1: eight nines weigh 9 * 255 = 2295, or 0x8F7,
    // which takes three digits.
    const struct {
        int typeId;
        std::string text;
        std::string expected;
    } cases[] = {
        {592, "A\n", "410A"},
        {592, "", ""},
        {592, std::string("\xE9\0", 2), "E900"},
        {1000, "101", "05"},
        {1000, "111111111", "01FF"},
        {1000, "", ""},
        {1000, "11111111", "FF"},
        {1000, "2", "02"},
        {1000, "99999999", "8F7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + " of " + c.text);
        TextBench bench;
        CInst* operation = c.typeId == 592 ? static_cast<CInst*>(bench.Make<CInstStringToHex>(592))
                                           : bench.Make<CInstStringBinaryToHex>(1000);
        CValueInst* text = bench.Feed(operation, 0, ctString);
        // The length is passed explicitly to keep the zero byte in the E9 00 row. A plain C string
        // would end before it and the result would be E9.
        text->stringValue = CString(c.text.data(), int(c.text.size()));
        EXPECT_EQ(Text(operation->R2L_GetString(bench.NewId(), 0)), c.expected);
    }
}

TEST(StringOperations, FirstCharacterCodeIsUnsigned)
{
    // Byte 0xE9 must give 233. Read through a signed char it would give -23. An empty text has no
    // first byte and answers 0.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"\xE9z", 233}, {"A", 65}, {"", 0}};
    for (const auto& c : cases) {
        TextBench bench;
        CInst* ascii = bench.Make<CInstStringToAscii>(432);
        bench.FeedText(ascii, 0, c.text);
        EXPECT_EQ(ascii->R2L_GetInt(bench.NewId(), 0), c.expected) << c.text;
    }
}

TEST(StringOperations, NewLineIsCrLfAndIgnoresLinks)
{
    TextBench bench;
    CInst* newLine = bench.Make<CInstStringNewLine>(249);
    // No input is fed first: the answer is a constant of two bytes.
    EXPECT_EQ(Text(newLine->R2L_GetString(bench.NewId(), 0)), "\r\n");
    EXPECT_FALSE(newLine->WantsValueOnLink(0));
}

// Relays fire on every trigger; the two hexadecimal forms once per call id.
TEST(StringOperations, TriggerPassing)
{
    // The outputs column tells the recorder how many connectors to watch. Only split, 436, has
    // two.
    const struct {
        int typeId;
        bool oncePerId;
        int outputs;
    } cases[] = {{435, false, 1}, {437, false, 1}, {436, false, 2}, {433, false, 1}, {432, false, 1},
                 {216, false, 1}, {592, true, 1}, {1000, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        TextBench bench;
        CInst* operation = nullptr;
        switch (c.typeId) {
        case 435: operation = bench.Make<CInstStringFind>(c.typeId); break;
        case 437: operation = bench.Make<CInstStringReplace>(c.typeId); break;
        case 436: operation = bench.Make<CInstStringSplit>(c.typeId); break;
        case 433: operation = bench.Make<CInstStringSubStr>(c.typeId); break;
        case 432: operation = bench.Make<CInstStringToAscii>(c.typeId); break;
        case 216: operation = bench.Make<CInstStringFormat>(c.typeId); break;
        case 592: operation = bench.Make<CInstStringToHex>(c.typeId); break;
        default: operation = bench.Make<CInstStringBinaryToHex>(c.typeId); break;
        }
        FiringOrder order(bench, operation, c.outputs);
        const CallId id = bench.NewId();
        // The same id is sent twice on purpose. A relay passes both on, while a component that
        // remembers the last id drops the second.
        operation->L2R_TriggerId(id, 0);
        operation->L2R_TriggerId(id, 0);
        // Split fires output 0 before output 1 for each trigger, so two triggers give "0101" and
        // not "0011".
        const std::string once = c.outputs == 2 ? "01" : "0";
        EXPECT_EQ(order.Fired(), c.oncePerId ? once : once + once);
        // The trigger sent on carries the id that came in. A fresh id here would defeat components
        // further on that act once per id.
        EXPECT_EQ(ArrayBench::Ids(order.Probe(0)).front(), id);
    }
}

} // namespace
