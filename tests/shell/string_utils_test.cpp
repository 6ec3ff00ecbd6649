/*
 * Checks the text helpers by small examples: splitting and joining, prefixes, escaping, GUID texts
 * and formatting. Some helpers change the string or list they are given, others return a new
 * value, so several checks start from a target that already holds something and look at what is
 * left of it. The edge cases, such as empty text or a missing separator, are the rules that
 * callers depend on.
 */
#include "base/StringUtils.h"

#include <gtest/gtest.h>

namespace {

// Each call starts with a new list, and the pieces are turned into standard strings so that they
// compare with plain literals.
std::vector<std::string> Split(const char* text, const char* separator, bool trimEnd = false,
                               bool lineEnds = false)
{
    std::vector<CString> pieces;
    SplitString(text, pieces, separator, trimEnd, lineEnds);
    std::vector<std::string> out;
    for (const CString& p : pieces)
        out.emplace_back(p.GetString());
    return out;
}

TEST(StringUtils, SplitStringGivesTrimmedPiecesIncludingEmptyOnes)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Split(" a , b ,, c ", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,", ","), (V{"a", "b", ""}));
    EXPECT_EQ(Split(",a", ","), (V{"", "a"}));
    // Text that is empty or only blank gives no piece at all, whereas a separator at the end, as
    // in "a,b,", still gives an empty last one.
    EXPECT_EQ(Split("", ","), V{});
    EXPECT_EQ(Split(" \t\r\n ", ","), V{});
    EXPECT_EQ(Split("x\r\ny", "\t", false, true), (V{"x", "y"}));
    // A separator directly before a line end does not leave an empty piece between the two.
    EXPECT_EQ(Split("x\t\r\ny", "\t", false, true), (V{"x", "y"}));
    EXPECT_EQ(Split("a::b", "::"), (V{"a", "b"}));
    std::vector<CString> kept{"first"};
    SplitString("b", kept, ",", false, false);
    ASSERT_EQ(kept.size(), 2u); // appends, never clears
}

TEST(StringUtils, TokensPrefixesAndJoins)
{
    CString source = "12:34";
    EXPECT_EQ(TakeToken(source, ":"), "12");
    // The separator is removed along with the token. Without one, the whole text is the token and
    // the source ends up empty.
    EXPECT_EQ(source, "34");
    source = "1234";
    EXPECT_EQ(TakeToken(source, ":"), "1234");
    EXPECT_TRUE(source.IsEmpty());

    CString before, after;
    SplitAtSeparator("key=value=x", "=", before, after);
    EXPECT_EQ(before, "key");
    // Only the first separator splits; later ones stay in the second part.
    EXPECT_EQ(after, "value=x");
    SplitAtSeparator("plain", "=", before, after);
    EXPECT_EQ(before, "plain");
    EXPECT_TRUE(after.IsEmpty());

    // An empty prefix never matches, not even empty text.
    EXPECT_FALSE(StartsWith("", ""));
    EXPECT_FALSE(StartsWith("abc", ""));
    EXPECT_TRUE(StartsWith("abc", "ab"));
    EXPECT_FALSE(StartsWith("abc", "AB"));
    EXPECT_TRUE(StartsWithNoCase("abc", "AB"));
    EXPECT_FALSE(StartsWithNoCase("ab", "abc"));

    CString joined = ">";
    // Joining appends to what the target holds, and no separator goes between that and the first
    // piece. The last argument drops empty pieces together with their separators.
    JoinStrings({"a", "", "b"}, joined, ", ", false);
    EXPECT_EQ(joined, ">a, , b");
    joined.Empty();
    JoinStrings({"", "a", "", "b", ""}, joined, ",", true);
    EXPECT_EQ(joined, "a,b");

    CStringArray array;
    array.Add("0");
    StringVectorToArray({"a", "b"}, array);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[2], "b");

    CString name = "a/b:c*?";
    RemoveCharacters(name, "/:*?");
    EXPECT_EQ(name, "abc");
}

TEST(StringUtils, TrailingSeparator)
{
    // Empty text stays empty, since a separator alone would name the root folder. Either kind of
    // slash at the end is enough.
    EXPECT_EQ(EnsureTrailingBackslash(""), "");
    EXPECT_EQ(EnsureTrailingBackslash("/tmp"), "/tmp/");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\"), "C:\\");
    EXPECT_EQ(EnsureTrailingBackslash("a/"), "a/");
}

TEST(StringUtils, EscapingRoundTripsAndLeavesUnknownPairs)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"C:\\temp", "C:\\\\temp"},
        {"a\tb\r\nc", "a\\tb\\r\\nc"},
        {"\\t", "\\\\t"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        // The result tells whether the text was changed, so only "plain" gives false.
        EXPECT_EQ(EscapeText(text), std::string(c.text) != c.escaped) << c.text;
        EXPECT_EQ(text, c.escaped);
        CString back = text;
        UnescapeText(back);
        EXPECT_EQ(back, c.text);
    }
    // Neither the unknown pair nor the lone backslash at the end is touched.
    CString odd = "a\\x\\";
    EXPECT_FALSE(UnescapeText(odd));
    EXPECT_EQ(odd, "a\\x\\");
}

TEST(StringUtils, GuidTextsUseTheWindowsLayout)
{
    GUID zero;
    EXPECT_EQ(GuidToString(zero), "{00000000-0000-0000-0000-000000000000}");
    GUID parsed;
    // A value other than zero shows that parsing really overwrites the target.
    parsed.Data1 = 7;
    EXPECT_TRUE(StringToGuid("{00000000-0000-0000-0000-000000000000}", parsed));
    EXPECT_EQ(parsed, GUID{});

    const char* text = "{12345678-9ABC-DEF0-1122-334455667788}";
    // Lower-case digits are accepted, but the text made from the result is in capitals.
    ASSERT_TRUE(StringToGuid("{12345678-9abc-def0-1122-334455667788}", parsed));
    EXPECT_EQ(parsed.Data1, 0x12345678u);
    EXPECT_EQ(parsed.Data2, 0x9ABC);
    EXPECT_EQ(parsed.Data3, 0xDEF0);
    const uint8_t tail[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(0, memcmp(parsed.Data4, tail, 8));
    // In memory the first field is little-endian, the last eight bytes as written.
    const auto* raw = reinterpret_cast<const uint8_t*>(&parsed);
    EXPECT_EQ(raw[0], 0x78);
    EXPECT_EQ(raw[8], 0x11);
    EXPECT_EQ(GuidToString(parsed), text);

    for (const char* bad : {"", "12345678-9ABC-DEF0-1122-334455667788",
                            "{12345678-9ABC-DEF0-1122-33445566778G}",
                            "{12345678-9ABC-DEF0-11223-34455667788}",
                            "{12345678-9ABC-DEF0-1122-3344556677880}"}) {
        EXPECT_FALSE(StringToGuid(bad, parsed)) << bad;
        // A refused text clears the target: at the first one, parsed still holds the GUID read
        // above.
        EXPECT_EQ(parsed, GUID{}) << bad;
    }
}

TEST(StringUtils, FormatStringTakesStringsAndNumbers)
{
    const CString name = "mod";
    EXPECT_EQ(FormatString("%s-%d", name, 3), "mod-3");
    // The exponent has three digits, as older Windows runtimes print it, where other C libraries
    // give 1e+06.
    EXPECT_EQ(FormatString("%g", 1e6), "1e+006");
}

} // namespace
