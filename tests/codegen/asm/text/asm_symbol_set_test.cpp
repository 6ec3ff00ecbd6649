#include "codegen/asm/text/AsmSymbolSet.h"

#include "tests/support/SeededRandom.h"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_symbols.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace sp = boost::spirit::classic;

using TreeTable = sp::symbols<int>;
using HashedTable = sp::symbols<int, char, AsmSymbolSet<int>>;

// How far a table's parse reads at the start of `text`, or -1 where it does not match.
template <class Table> long MatchLength(const Table& table, const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    sp::scanner<const char*> scan(first, last);
    const auto hit = table.parse(scan);
    return hit ? long(hit.length()) : -1;
}

// Names made of few letters share their beginnings, so that a text starts with several
// of them at once; the longest must win, and a text that only begins a name must not.
TEST(AsmSymbolSet, MatchesWhatTheCharacterTreeMatches)
{
    SeededRandom random(20261228);
    const auto word = [&](size_t most) {
        std::string text;
        const size_t length = random.Below(most + 1);
        for (size_t i = 0; i < length; ++i)
            text += "ab_1"[random.Below(4)];
        return text;
    };
    for (int round = 0; round < 50; ++round) {
        TreeTable tree;
        HashedTable hashed;
        const int names = int(random.Below(20));
        for (int i = 0; i < names; ++i) {
            const std::string name = word(6);
            tree.add(name.data(), name.data() + name.size(), i);
            hashed.add(name.data(), name.data() + name.size(), i);
        }
        for (int i = 0; i < 200; ++i) {
            const std::string text = word(9) + (random.Below(2) ? " + x" : "");
            EXPECT_EQ(MatchLength(hashed, text), MatchLength(tree, text)) << round << " '" << text << "'";
        }
    }
}

// Names longer than the lengths that have a bit of their own are found by trying each
// length; no name holds a null character, so one ends the text as it does for the tree.
TEST(AsmSymbolSet, LongNamesNullCharactersAndTheEmptyName)
{
    const std::string longName(70, 'v');
    const std::string longer = longName + "w";
    HashedTable hashed;
    TreeTable tree;
    for (const std::string& name : {longName, longer, std::string("v"), std::string("acc")}) {
        hashed.add(name.data(), name.data() + name.size(), 0);
        tree.add(name.data(), name.data() + name.size(), 0);
    }
    EXPECT_EQ(sp::add(hashed, "", 0), nullptr);
    const std::string withNull("ac\0c", 4);
    hashed.add(withNull.data(), withNull.data() + withNull.size(), 0);
    const std::vector<std::string> texts = {
        longName + "x", longer + "w", std::string(69, 'v'), "vv", "acc", std::string("ac\0c", 4),
        std::string("acc\0", 4), std::string("v\0vvv", 5), "", "x"};
    for (const std::string& text : texts)
        EXPECT_EQ(MatchLength(hashed, text), MatchLength(tree, text)) << text.size();
    EXPECT_EQ(MatchLength(hashed, longer + "w"), long(longer.size()));
}

// A name added again keeps its first data; a copy, or a table assigned another, answers
// as the one it came from while each goes on by itself.
TEST(AsmSymbolSet, AddingAgainAndCopying)
{
    HashedTable table;
    table.add("gain", 1)("acc", 2);
    table.add("gain", 3);
    EXPECT_EQ(*sp::find(table, "gain"), 1);

    HashedTable copy(table);
    copy.add("gain2", 4);
    table.add("acc2", 5);
    EXPECT_EQ(*sp::find(copy, "acc"), 2);
    EXPECT_EQ(*sp::find(copy, "gain2"), 4);
    EXPECT_EQ(sp::find(copy, "acc2"), nullptr);
    EXPECT_EQ(sp::find(table, "gain2"), nullptr);
    EXPECT_EQ(*sp::find(table, "acc2"), 5);

    // Assigning replaces every name, also where more than a block of them were held.
    for (int i = 0; i < 100; ++i)
        sp::add(copy, ("v" + std::to_string(i)).c_str(), i);
    copy = table;
    EXPECT_EQ(sp::find(copy, "gain2"), nullptr);
    EXPECT_EQ(sp::find(copy, "v99"), nullptr);
    EXPECT_EQ(*sp::find(copy, "acc2"), 5);
    EXPECT_EQ(MatchLength(copy, "v9"), -1);

    table = HashedTable();
    EXPECT_EQ(sp::find(table, "gain"), nullptr);
    EXPECT_EQ(MatchLength(table, "gain"), -1);
    for (int i = 0; i < 100; ++i)
        sp::add(table, ("w" + std::to_string(i)).c_str(), i);
    EXPECT_EQ(*sp::find(table, "w70"), 70);
    EXPECT_EQ(*sp::find(copy, "gain"), 1);
}

// Names enter the index only when the table is next searched or copied: a copy made,
// a table assigned, or a table emptied before any search answers as if each name had
// entered at once, with the first data of a name added twice.
// The data of `name` in the table, or -1 where it holds none.
int DataOf(const HashedTable& table, const char* name)
{
    const int* data = sp::find(table, name);
    return data ? *data : -1;
}

TEST(AsmSymbolSet, NamesNotYetSearchedForAreCopiedAndEmptiedWithTheTable)
{
    HashedTable table;
    table.add("gain", 1)("acc", 2)("gain", 3);
    const HashedTable copy(table);
    HashedTable assigned;
    assigned.add("other", 9);
    assigned = table;
    for (const HashedTable* t : std::initializer_list<const HashedTable*>{&table, &copy, &assigned}) {
        EXPECT_EQ(DataOf(*t, "gain"), 1);
        EXPECT_EQ(DataOf(*t, "acc"), 2);
        EXPECT_EQ(DataOf(*t, "other"), -1);
    }

    HashedTable emptied;
    emptied.add("gain", 1);
    emptied = HashedTable();
    emptied.add("acc", 2);
    EXPECT_EQ(DataOf(emptied, "gain"), -1);
    EXPECT_EQ(DataOf(emptied, "acc"), 2);
    EXPECT_EQ(MatchLength(emptied, "gain"), -1);
}

} // namespace
