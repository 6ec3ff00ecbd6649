#include "codegen/asm/image/AsmNameIndex.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Many names that share their length and most of their characters: lookups walk past
// the names placed before them, also after the table has grown several times.
TEST(AsmNameIndex, FindsExactlyTheNamesEnteredThroughCollisionsAndGrowth)
{
    AsmNameIndex<int> index;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(index.Insert("_v" + std::to_string(10000 + i) + "_", i));
    EXPECT_EQ(index.Size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        const int* value = index.Find("_v" + std::to_string(10000 + i) + "_");
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, i);
    }
    // Neither a prefix, a longer word nor a near spelling is a name of the table.
    for (const char* absent : {"_v1000", "_v10000", "_v10000__", "_v10000_x", "_v11000_", "", "_"})
        EXPECT_EQ(index.Find(absent), nullptr) << absent;
}

TEST(AsmNameIndex, TheFirstValueStaysAndClearingEmptiesTheTable)
{
    AsmNameIndex<int> index;
    EXPECT_EQ(index.Find("acc"), nullptr);
    EXPECT_TRUE(index.Insert("acc", 1));
    EXPECT_FALSE(index.Insert("acc", 2));
    EXPECT_TRUE(index.Insert("", 3)); // a stored image may hold a variable without a name
    EXPECT_EQ(*index.Find("acc"), 1);
    EXPECT_EQ(*index.Find(""), 3);
    EXPECT_EQ(index.Find(std::string_view("acc\0", 4)), nullptr);

    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find("acc"), nullptr);
    EXPECT_EQ(index.Find(""), nullptr);
    EXPECT_TRUE(index.Insert("acc", 4));
    EXPECT_EQ(*index.Find("acc"), 4);
}

} // namespace

// The longest-match reading of a name set asks whether any of its names begins a word.
TEST(AsmNameIndex, APrefixIsFoundOnlyWhereANameBeginsTheWord)
{
    AsmNameIndex<int> index;
    const std::string longName(40, 'q');
    for (const std::string& name : {std::string("ab"), std::string("abcd"), std::string("x"), longName})
        EXPECT_TRUE(index.Insert(name, 1));
    const struct {
        std::string word;
        bool begun;
    } cases[] = {
        {"ab", true},       {"abc", true},         {"abcd", true},         {"abcdef", true},
        {"abx", true},      {"a", false},          {"ba", false},          {"x", true},
        {"x9_", true},      {"y", false},          {"", false},            {"Ab", false},
        {longName, true},   {longName + "r", true}, {std::string(39, 'q'), false},
        {std::string(33, 'q'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.ContainsPrefixOf(c.word), c.begun) << c.word;

    EXPECT_TRUE(index.Insert("", 2));
    for (const char* word : {"", "y", "ba"})
        EXPECT_TRUE(index.ContainsPrefixOf(word)) << word;
    index.Clear();
    EXPECT_FALSE(index.ContainsPrefixOf("abcd"));
}

// A name read from a longer text is compared as packed machine words where sixteen of
// its characters may be read, and found exactly as by itself: never by a longer or
// shorter spelling, whatever follows it in the text.
TEST(AsmNameIndex, ANameInATextIsFoundAsByItself)
{
    AsmNameIndex<int> index;
    const std::string names[] = {"a", "acc", "_f_tmp", "_F_0P25", "abcdefgh", "abcdefghi",
                                 "exactly_sixteen_", "seventeen_chars__", std::string("n\0l", 3), "n"};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_TRUE(index.Insert(names[i], int(i)));
    const std::string tails[] = {"", ",xmm0;", "x", "[0]; mov eax,1; and some more text"};
    const std::string words[] = {"a",         "ac",        "acc",      "accx",  "_f_tmp",           "_F_0P25",
                                 "_F_0P2",    "abcdefgh",  "abcdefghi", "abcdefghij", "exactly_sixteen_",
                                 "exactly_sixteen", "seventeen_chars__", "seventeen_chars_", std::string("n\0l", 3),
                                 std::string("n\0", 2), ""};
    for (const std::string& word : words) {
        for (const std::string& tail : tails) {
            const std::string text = word + tail;
            const int* alone = index.Find(word);
            EXPECT_EQ(index.FindInText(std::string_view(text.data(), word.size()), text.size()), alone)
                << word << " + " << tail;
        }
    }
    const int* found = index.FindInText(std::string_view("_F_0P25; more than sixteen", 7), 26);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 3);
    EXPECT_EQ(index.FindInText(std::string_view("_F_0P2; more than sixteen", 6), 25), nullptr);
}

// A table is cleared and filled again for every text, mostly after it has grown: once
// cleared it answers every lookup as a table that never held the old names, also for
// names of the lengths and first characters of those entered again, names that land
// where an old one stood, and the empty name.
TEST(AsmNameIndex, AClearedTableAnswersAsAFreshOne)
{
    std::vector<std::string> names{""};
    for (int i = 0; i < 200; ++i)
        names.push_back(std::string(1, char('a' + i % 4)) + std::to_string(1000 + i) + std::string(size_t(i % 3 * 7), '_'));
    AsmNameIndex<int> reused;
    for (size_t i = 0; i < names.size(); ++i)
        reused.Insert(names[i], int(i));
    for (const int round : {0, 1}) {
        reused.Clear();
        AsmNameIndex<int> fresh;
        // The first round refills with every third name, the second with none.
        for (size_t i = 0; round == 0 && i < names.size(); i += 3) {
            EXPECT_TRUE(reused.Insert(names[i], int(i) + 1000)) << names[i];
            fresh.Insert(names[i], int(i) + 1000);
        }
        EXPECT_EQ(reused.Size(), fresh.Size());
        for (const std::string& name : names) {
            const std::string text = name + "; and the rest of the line";
            const int* found = reused.Find(name);
            const int* expected = fresh.Find(name);
            ASSERT_EQ(found == nullptr, expected == nullptr) << name << " round " << round;
            if (found) {
                EXPECT_EQ(*found, *expected) << name;
            }
            EXPECT_EQ(reused.FindInText(std::string_view(text.data(), name.size()), text.size()) == nullptr,
                      expected == nullptr)
                << name;
            EXPECT_EQ(reused.ContainsPrefixOf(name + "zz"), fresh.ContainsPrefixOf(name + "zz")) << name;
        }
    }
}
