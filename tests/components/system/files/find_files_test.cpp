/*
 * Tests wildcard file search from the bottom up: first the pattern match on plain strings, then
 * the listing of a real scratch folder, then the component that runs the search and fires its
 * outputs. Listings are compared as sets, because a folder yields its entries in no fixed order.
 * The folder cases rely on a file system that keeps kick.wav and KICK.WAV apart.
 */
#include "components/system/files/CInstFindFiles.h"
#include "components/system/files/WildcardMatch.h"
#include "tests/components/system/waves/WaveBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

// The pins are defined under this id and the component is made with it, so both uses must agree.
constexpr int kFindId = 271;

// Drops order and also duplicates: a name listed twice would not show in a comparison.
std::set<std::string> AsSet(const std::vector<CString>& names)
{
    std::set<std::string> set;
    for (const CString& name : names)
        set.insert(name.GetString());
    return set;
}

} // namespace

// Brackets stand for themselves, and "*.*" needs a real dot. In "a*b*c" against "aXbYbZc" the
// second star has to take "YbZ", running past a later b. The long row of "*a" with no b to find
// makes a matcher that tries every split take exponential time.
TEST(WildcardMatch, StarsAndQuestionMarksIgnoringAsciiCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "", true},
        {"*", "anything", true},
        {"*.wav", "kick.wav", true},
        {"*.wav", "KICK.WAV", true},
        {"*.wav", "kick.wave", false},
        {"*.wav", ".wav", true},
        {"k?ck.wav", "kick.wav", true},
        {"k?ck.wav", "kck.wav", false},
        {"?", "", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**x", "x", true},
        {"[a].wav", "[a].wav", true},
        {"[a].wav", "a.wav", false},
        {"[ab]", "a", false},
        {"\xC4*", "\xE4x", false}, // only ASCII letters fold
        {"*.*", "noextension", false},
        {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match);
    }
}

// Directories count as entries, so sub.wav is listed, and a bare star also yields "." and "..".
// The last two rows fix the length limit: a pattern of 259 characters in all still searches, one
// of 260 finds nothing.
TEST(FindFiles, ListsTheMatchingEntriesOfTheFolder)
{
    ScratchFolder folder("corvane-find");
    for (const char* name : {"kick.wav", "KICK.WAV", "snare.aif", "[a].wav", "a.wav"})
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directory(folder / "sub.wav");
    const std::string base = folder.Path().string();
    struct Case {
        std::string pattern;
        std::set<std::string> names;
    } cases[] = {
        {base + "/k*.wav", {"kick.wav", "KICK.WAV"}},
        {base + "/*.WAV", {"kick.wav", "KICK.WAV", "[a].wav", "a.wav", "sub.wav"}},
        {base + "/[a].wav", {"[a].wav"}},
        {base + "/*", {".", "..", "kick.wav", "KICK.WAV", "snare.aif", "[a].wav", "a.wav", "sub.wav"}},
        {base + "/?????.aif", {"snare.aif"}},
        {base + "/", {}},
        {base + "/missing/*", {}},
        {"", {}},
        {base + "/" + std::string(259 - base.size() - 1, '*'), AsSet(FindMatchingNames(base + "/*"))},
        {base + "/" + std::string(260 - base.size() - 1, '*'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(AsSet(FindMatchingNames(c.pattern)), c.names);
    }
}

TEST(FindFiles, FiresNamesCountAndDoneInOrderOnTheSearchInputOnly)
{
    ScratchFolder folder("corvane-find");
    for (const char* name : {"kick.wav", "hat.wav"})
        std::ofstream(folder / name) << "x";
    WaveBench bench;
    bench.Bench().Catalogue().Define(kFindId, {ctString, ctTrigger}, {ctStringArray, ctInt, ctTrigger});
    auto* find = bench.Make<CInstFindFiles>(kFindId);
    CValueInst* pattern = bench.Feed(find, 0, ctString);
    pattern->stringValue = (folder.Path() / "*.wav").string().c_str();
    std::vector<int> order;
    std::vector<CProbeInst*> probes;
    for (int output : {0, 1, 2})
        probes.push_back(bench.Probe(find, output));
    // Empties the probes so that only what the triggers below cause is counted.
    for (CProbeInst* probe : probes)
        probe->triggers.clear();

    // A trigger on the pattern input starts no search: nothing fires and the count stays 0.
    bench.Trigger(find, 0);
    for (CProbeInst* probe : probes)
        EXPECT_TRUE(probe->triggers.empty());
    EXPECT_EQ(find->R2L_GetInt(0, 1), 0);

    bench.Trigger(find, 1);
    // Rising ids prove the order: names, then count, then done.
    std::vector<CallId> ids;
    for (CProbeInst* probe : probes) {
        ASSERT_EQ(probe->triggers.size(), 1u);
        ids.push_back(probe->triggers[0].id);
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_EQ(find->R2L_GetInt(0, 1), 2);
    EXPECT_EQ(AsSet(*find->R2L_GetStringArray(0, 0)), (std::set<std::string>{"kick.wav", "hat.wav"}));
    // Read as text, the names each end in a line break, the last one too.
    const CString text = find->R2L_GetString(0, 0);
    EXPECT_TRUE(text == "kick.wav\r\nhat.wav\r\n" || text == "hat.wav\r\nkick.wav\r\n") << text.GetString();
    EXPECT_EQ(find->R2L_GetString(0, 1), "");
}
