/*
 * Checks CString at the level of single bytes, from comparison and bounds to editing, tokenizing
 * and formatting. Most results pass through a helper that keeps embedded NULs, whereas the
 * string's own == stops at the first one and so proves less. Several tests edit one string step
 * after step, so their expected values depend on the order of the lines. One test changes the
 * process-wide locale and sets it back to "C" for whatever runs next.
 */
#include "platform/mfc/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

std::string Bytes(const CString& s)
{
    // The explicit length carries bytes that follow a NUL; the pointer alone would end the text
    // there.
    return std::string(s.GetString(), size_t(s.GetLength()));
}

TEST(CString, CaseMappingIsAsciiOnly)
{
    CString s("aZ\xC4\xD6\xE4\xF6\x9A");
    // MakeUpper and MakeLower work in place, so each gets a copy and s keeps its mixed case.
    EXPECT_EQ(Bytes(CString(s).MakeUpper()), "AZ\xC4\xD6\xE4\xF6\x9A");
    EXPECT_EQ(Bytes(CString(s).MakeLower()), "az\xC4\xD6\xE4\xF6\x9A");
    EXPECT_EQ(CString("HeLLo").CompareNoCase("hello"), 0);
    EXPECT_NE(CString("\xC4").CompareNoCase("\xE4"), 0);
}

TEST(CString, ComparisonIsBytewiseOnUnsignedBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // As an unsigned byte 0xE4 is 228 and sorts after 'z' at 122; as a signed char it would be -28
    // and sort before it.
    const Case cases[] = {
        {"\xE4", "z", 1}, {"z", "\x80", -1}, {"A", "a", -1}, {"ab", "a", 1}, {"", "", 0},
        {"abc", "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        CString a(c.a), b(c.b);
        EXPECT_EQ(a.Compare(c.b), c.sign);
        EXPECT_EQ(a < b, c.sign < 0);
        EXPECT_EQ(a > b, c.sign > 0);
        // From here the C string stands on the right in one check and on the left in others, to
        // cover the mixed operators.
        EXPECT_EQ(a <= c.b, c.sign <= 0);
        EXPECT_EQ(c.a >= b, c.sign >= 0);
        EXPECT_EQ(a == b, c.sign == 0);
        EXPECT_EQ(c.a != b, c.sign != 0);
    }
    // The same under a locale whose collation would order these otherwise.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(CString("\xE4").Compare("z"), 1);
    EXPECT_EQ(Bytes(CString("i\xE4").MakeUpper()), "I\xE4");
    std::setlocale(LC_ALL, "C");
}

TEST(CString, LengthCountsEmbeddedNulsAndSearchesStopAtThem)
{
    CString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(Bytes(s + "c"), std::string("a\0bc", 4));
    EXPECT_EQ(Bytes(s.Mid(2)), "b");
    EXPECT_EQ(s.Find('b'), -1);
    EXPECT_EQ(s.GetAt(2), 'b');
    EXPECT_TRUE(s == "a"); // compared as the C string it stands for
    CString t(s);
    // Unlike Find, Replace goes on past the NUL and reaches the 'b' at index 2.
    EXPECT_EQ(t.Replace("b", "xy"), 1);
    EXPECT_EQ(Bytes(t), std::string("a\0xy", 4));
    EXPECT_EQ(CString(std::string("a\0b", 3)).GetLength(), 3); // taken whole, NUL and all
}

TEST(CString, ConstructionAndBounds)
{
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(Bytes(CString('x', 3)), "xxx");
    EXPECT_THROW(CString("abc", -1), CInvalidArgException);
    CString s("abc");
    // Index 3, the length, may be read and gives the terminator, but SetAt refuses to write there.
    EXPECT_EQ(s[3], '\0');
    EXPECT_THROW(s.GetAt(4), CInvalidArgException);
    EXPECT_THROW(s.GetAt(-1), CInvalidArgException);
    EXPECT_THROW(s.SetAt(3, 'x'), CInvalidArgException);
    s.SetAt(0, 'X');
    EXPECT_EQ(Bytes(s), "Xbc");
    s.SetString("a\0bcd", 3);
    EXPECT_EQ(Bytes(s), std::string("a\0b", 3));
    EXPECT_THROW(s.SetString("x", -1), CInvalidArgException);
    EXPECT_EQ(Bytes(s), std::string("a\0b", 3)); // a refused length changes nothing
    s.SetString(nullptr, 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ExtractionClampsToTheString)
{
    struct Case {
        int first, count;
        const char* mid;
    };
    // A negative start becomes 0 and the count stays whole: {-3, 2} gives "ab", not an empty
    // string. A count past the end is cut, so {1, 10} gives the four characters left.
    const Case cases[] = {{0, 2, "ab"}, {1, 10, "bcde"}, {-3, 2, "ab"}, {2, -1, ""}, {7, 1, ""},
                          {5, 0, ""}};
    CString s("abcde");
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(s.Mid(c.first, c.count)), c.mid) << c.first << "," << c.count;
    EXPECT_EQ(Bytes(s.Mid(3)), "de");
    EXPECT_EQ(Bytes(s.Left(2)), "ab");
    EXPECT_EQ(Bytes(s.Left(-1)), "");
    EXPECT_EQ(Bytes(s.Left(9)), "abcde");
    EXPECT_EQ(Bytes(s.Right(2)), "de");
    EXPECT_EQ(Bytes(s.Right(9)), "abcde");
    EXPECT_EQ(Bytes(CString("  ab, c").SpanIncluding(" ab")), "  ab");
    EXPECT_EQ(Bytes(CString("key=value").SpanExcluding("=:")), "key");
}

TEST(CString, Searching)
{
    CString s("abcabc");
    EXPECT_EQ(s.Find('b'), 1);
    EXPECT_EQ(s.Find('b', 2), 4);
    EXPECT_EQ(s.Find('b', 7), -1);
    // A negative start finds nothing here, whereas Mid moves it to 0.
    EXPECT_EQ(s.Find('b', -1), -1);
    EXPECT_EQ(s.Find("ca"), 2);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    // The result is the first place in the string that holds a character of the set; the order
    // within the set does not matter.
    EXPECT_EQ(s.FindOneOf("xc"), 2);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

TEST(CString, Editing)
{
    CString s("a,b,,c");
    EXPECT_EQ(s.Replace(",", ", "), 3);
    EXPECT_EQ(Bytes(s), "a, b, , c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace(' ', '_'), 3);
    EXPECT_EQ(s.Remove('_'), 3);
    EXPECT_EQ(Bytes(s), "a,b,,c");
    // Insert returns the new length, 6 + 2 = 8. The next two calls show an index beyond either end
    // being moved to that end.
    EXPECT_EQ(s.Insert(1, "XY"), 8);
    EXPECT_EQ(s.Insert(99, '!'), 9);
    EXPECT_EQ(s.Insert(-5, '<'), 10);
    EXPECT_EQ(Bytes(s), "<aXY,b,,c!");
    EXPECT_EQ(s.Delete(2, 2), 8);
    // Only the character at index 7 is left to delete, so the length drops by one although five
    // were asked for.
    EXPECT_EQ(s.Delete(7, 5), 7);
    EXPECT_EQ(s.Delete(20), 7);
    EXPECT_EQ(Bytes(s), "<a,b,,c");
    EXPECT_EQ(Bytes(s.MakeReverse()), "c,,b,a<");
    CString joined = 'x' + CString("y") + "z" + 'w';
    joined += CString("1");
    joined += "2";
    joined += '3';
    EXPECT_EQ(Bytes(joined), "xyzw123");
}

TEST(CString, Trimming)
{
    struct Case {
        const char* in;
        const char* both;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {" \t\r\n\v\fab c \r\n", "ab c", "ab c \r\n", " \t\r\n\v\fab c"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"x\xA0", "x\xA0", "x\xA0", "x\xA0"}, // no-break space is not white space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Bytes(CString(c.in).Trim()), c.both);
        EXPECT_EQ(Bytes(CString(c.in).TrimLeft()), c.left);
        EXPECT_EQ(Bytes(CString(c.in).TrimRight()), c.right);
    }
    EXPECT_EQ(Bytes(CString("xxaxx").Trim('x')), "a");
    EXPECT_EQ(Bytes(CString("-+a+-").TrimLeft("+-")), "a+-");
    EXPECT_EQ(Bytes(CString("-+a+-").TrimRight("+-")), "-+a");
}

TEST(CString, TokenizeSkipsEmptyTokens)
{
    CString s(";a,,b;c;");
    int pos = 0;
    std::string seen;
    // The -1 arrives with the call that finds no further token, not with the last token itself.
    // Testing pos before the body therefore still adds "c" and leaves out the empty result after
    // it.
    for (CString t = s.Tokenize(",;", pos); pos != -1; t = s.Tokenize(",;", pos))
        seen += Bytes(t) + "|";
    EXPECT_EQ(seen, "a|b|c|");
    pos = 0;
    EXPECT_TRUE(CString(",,").Tokenize(",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    pos = 1; // without delimiters the rest is the one token
    EXPECT_EQ(Bytes(s.Tokenize("", pos)), "a,,b;c;");
    EXPECT_TRUE(s.Tokenize("", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
}

TEST(CString, Buffers)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    // Without an argument the length is taken from the NUL that strcpy wrote; the later call
    // passes the length itself.
    s.ReleaseBuffer();
    EXPECT_EQ(Bytes(s), "hello");
    p = s.GetBufferSetLength(3);
    p[2] = 'L';
    s.ReleaseBuffer(3);
    EXPECT_EQ(Bytes(s), "heL");
    EXPECT_THROW(s.GetBuffer(-1), CInvalidArgException);
}

TEST(CString, FormatPassesStringsAsTextAndFollowsTheRunTime)
{
    CString name("osc");
    CString s;
    s.Format("%s=%d %g %5.2f", name, -7, 1e6, 2.5);
    // The exponent has three digits, as in the Microsoft run-time, where glibc would print 1e+06.
    // "%5.2f" pads 2.50 to five characters, which adds a second space to the one in the format.
    EXPECT_EQ(Bytes(s), "osc=-7 1e+006  2.50");
    s.AppendFormat("[%s%c]", "x", 'y');
    EXPECT_EQ(Bytes(s), "osc=-7 1e+006  2.50[xy]");
}

} // namespace
