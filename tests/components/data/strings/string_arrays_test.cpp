// The string-array components through the engine bench: the editable array's commands
// and what each fires, the picked element, search, split, join and the two cuts of a text.
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/strings/CInstStringArrays.h"
#include "components/data/base/DataLimits.h"
#include "tests/components/data/strings/TextBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Strings = std::vector<std::string>;

// The numbers are the array component's input positions. Run hands them unchanged to
// L2R_TriggerId, and the tests also use them to link sources, so they have to follow the
// component's connector order.
enum ArrayInput : int16_t { kValue = 0, kIndex = 1, kSet = 2, kClear = 3, kWhole = 4, kInsert = 5, kDelete = 6 };

// Drives one array component through two sources whose values Run overwrites. It holds plain
// pointers to what was made through the bench, so a test declares its bench before the rig.
struct ArrayRig {
    explicit ArrayRig(TextBench& bench)
        : array(bench.Make<CInstStringArray>(338)), value(bench.FeedText(array, kValue, "")),
          index(bench.FeedInt(array, kIndex, 0)), order(bench, array, 3)
    {
    }
    // Runs a command with a value and an index; answers the outputs fired.
    std::string Run(TextBench& bench, ArrayInput command, const char* text = "", int at = 0)
    {
        // Value and index are written before the trigger, so the command finds this call's
        // operands. The defaults overwrite whatever an earlier call left there.
        value->stringValue = text;
        index->intValue = at;
        array->L2R_TriggerId(bench.NewId(), command);
        // Reading the record also empties it, so the answer covers this command alone and the
        // set-up commands of a test leave nothing behind.
        return order.Fired();
    }
    // Pulls output 0 under the same call id each time. The tests see changes between two calls
    // only because the array answers its present content, not one remembered for that id.
    Strings Items() { return Texts(array->R2L_GetStringArray(1, 0)); }

    // Members are initialised in the order of declaration. The array has to stay first, because
    // the two sources and the firing record are attached to it in the initialiser list.
    CInstStringArray* array;
    CValueInst* value;
    CValueInst* index;
    FiringOrder order;
};

struct CommandCase {
    const char* name;
    Strings before;
    ArrayInput command;
    const char* value;
    int index;
    Strings after;
    // One digit per output fired, in order: "02" means output 0 and then output 2, with output 1
    // silent.
    std::string fired;
};

TEST(StringArray, CommandsChangeAndFire)
{
    // Output 2 reports the count. A set at 3 in an empty array fills 0 to 2 with empty texts and
    // fires "012", while a set inside two elements keeps the count and fires "01". Clear fires
    // output 2 even when the array was empty already. An insert at 5 into two elements pads 2 to 4
    // and leaves six. Refused commands, with a negative index, an index at the cap or a delete at
    // the count, change nothing and fire nothing.
    const CommandCase cases[] = {
        {"set beyond the end", {}, kSet, "v", 3, {"", "", "", "v"}, "012"},
        {"set inside", {"a", "b"}, kSet, "v", 1, {"a", "v"}, "01"},
        {"set at -1", {"a"}, kSet, "v", -1, {"a"}, ""},
        {"set past the element cap", {"a"}, kSet, "v", int(kMaxArrayElements), {"a"}, ""},
        {"insert at 0", {"a", "b"}, kInsert, "x", 0, {"x", "a", "b"}, "012"},
        {"insert at the count", {"a", "b"}, kInsert, "x", 2, {"a", "b", "x"}, "012"},
        {"insert beyond", {"a", "b"}, kInsert, "x", 5, {"a", "b", "", "", "", "x"}, "012"},
        {"insert at -1", {"a"}, kInsert, "x", -1, {"a"}, ""},
        {"insert past the element cap", {}, kInsert, "x", int(kMaxArrayElements), {}, ""},
        {"clear", {"a"}, kClear, "", 0, {}, "02"},
        {"clear when empty", {}, kClear, "", 0, {}, "02"},
        {"delete", {"a", "b", "c"}, kDelete, "", 1, {"a", "c"}, "012"},
        {"delete at the count", {"a", "b"}, kDelete, "", 2, {"a", "b"}, ""},
        {"delete at -1", {"a"}, kDelete, "", -1, {"a"}, ""},
        {"value input", {"a"}, kValue, "", 0, {"a"}, ""},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextBench bench;
        ArrayRig rig(bench);
        for (size_t i = 0; i < c.before.size(); ++i)
            rig.Run(bench, kSet, c.before[i].c_str(), int(i));
        // The command runs before the items are compared, as Items shows the array as it stands at
        // the moment of the pull.
        EXPECT_EQ(rig.Run(bench, c.command, c.value, c.index), c.fired);
        EXPECT_EQ(rig.Items(), c.after);
    }
}

TEST(StringArray, PullsAnswerArrayCountAndConcatenation)
{
    TextBench bench;
    ArrayRig rig(bench);
    for (const char* text : {"ab", "", "c"})
        rig.Run(bench, kSet, text, int(rig.Items().size()));
    // The empty text adds nothing to the concatenation but is still an element, so the count at
    // output 2 is 3. Output 0 asked for an integer answers 0, not the count.
    EXPECT_EQ(Text(rig.array->R2L_GetString(1, 0)), "abc");
    EXPECT_EQ(rig.array->R2L_GetInt(1, 2), 3);
    EXPECT_EQ(rig.array->R2L_GetInt(1, 0), 0);
}

// Linking an array copies it at once; removing the link keeps the copy; a trigger at
// input 4 without an array empties it.
TEST(StringArray, TheWholeArrayInput)
{
    TextBench bench;
    ArrayRig rig(bench);
    CValueInst* source = bench.Make<CValueInst>(9000 + ctStringArray);
    source->strings = std::vector<CString>{"p", "q"};
    CLink* link = bench.Connect(source, 0, rig.array, kWhole);
    EXPECT_EQ(rig.order.Fired(), "012");
    EXPECT_EQ(rig.Items(), (Strings{"p", "q"}));
    source->strings->push_back("r");
    EXPECT_EQ(rig.Items(), (Strings{"p", "q"})) << "a copy, not the source's array";
    link->Detach(true);
    delete link; // a detached link belongs to whoever detached it
    // The record was emptied by the read after linking, so an empty answer here shows that
    // removing the link fires nothing.
    EXPECT_EQ(rig.order.Fired(), "");
    EXPECT_EQ(rig.Items(), (Strings{"p", "q"}));
    // With the link gone the trigger finds no array. The result is empty as after a clear, but
    // output 1 fires too: "012" instead of "02".
    rig.array->L2R_TriggerId(bench.NewId(), kWhole);
    EXPECT_EQ(rig.order.Fired(), "012");
    EXPECT_EQ(rig.Items(), Strings{});
    EXPECT_FALSE(rig.array->WantsValueOnLink(kSet));
}

TEST(StringGetAt, PicksOnTheGetTriggerAndHolds)
{
    // Index 2 lies just past the two elements present at the get trigger. The later array has a
    // "z" there, so the empty answer shows that a failed pick is held as well.
    const struct {
        int index;
        std::string expected;
    } cases[] = {{1, "b"}, {-1, ""}, {2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TextBench bench;
        CInst* getAt = bench.Make<CInstStringGetAt>(273);
        CValueInst* array = bench.FeedStrings(getAt, 0, {"a", "b"});
        bench.FeedInt(getAt, 1, c.index);
        FiringOrder order(bench, getAt, 2);
        // Input 1 is the index: a trigger there neither picks nor fires. Only input 2 does.
        getAt->L2R_TriggerId(bench.NewId(), 1);
        EXPECT_EQ(order.Fired(), "");
        getAt->L2R_TriggerId(bench.NewId(), 2);
        EXPECT_EQ(order.Fired(), "01");
        array->strings = std::vector<CString>{"x", "y", "z"};
        EXPECT_EQ(Text(getAt->R2L_GetString(bench.NewId(), 0)), c.expected);
    }
}

struct ArrayFindCase {
    Strings items;
    const char* text;
    bool caseSensitive;
    bool fromEnd;
    int expected;
};

TEST(StringArrayFind, WholeElementsWithOrWithoutCase)
{
    // The answer is counted from the start whichever way the search runs. Without case, "B" is
    // found at 1 from the start and at 2 from the end. With case, "b" from the end passes over the
    // "B" at 2 and answers 1. "a" does not match "ab", as a part of an element is not enough.
    const ArrayFindCase cases[] = {
        {{"a", "b", "B"}, "B", true, false, 2},
        {{"a", "b", "B"}, "B", false, false, 1},
        {{"a", "b", "B"}, "B", false, true, 2},
        {{"a", "b", "B"}, "b", true, true, 1},
        {{"a", "b", "B"}, "x", false, false, -1},
        {{"ab"}, "a", true, false, -1},
    };
    for (const ArrayFindCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.caseSensitive ? " case" : "") + (c.fromEnd ? " from the end" : ""));
        TextBench bench;
        CInst* find = bench.Make<CInstStringArrayFind>(493);
        const std::vector<CString> items = CStrings(c.items);
        bench.FeedStrings(find, 0, items);
        bench.FeedText(find, 1, c.text);
        bench.FeedBoolean(find, 2, c.caseSensitive);
        bench.FeedBoolean(find, 3, c.fromEnd);
        EXPECT_EQ(find->R2L_GetInt(bench.NewId(), 0), c.expected);
    }
    TextBench bench;
    CInst* find = bench.Make<CInstStringArrayFind>(493);
    EXPECT_EQ(find->R2L_GetInt(bench.NewId(), 0), -1) << "no array";
}

TEST(StringArraySplit, HeadAndTailAtAPosition)
{
    // Positions are held within 0 and the count: -3 cuts like 0, and 7 cuts like 3.
    const struct {
        int position;
        Strings head;
        Strings tail;
    } cases[] = {{0, {}, {"a", "b", "c"}}, {-3, {}, {"a", "b", "c"}}, {1, {"a"}, {"b", "c"}},
                 {3, {"a", "b", "c"}, {}}, {7, {"a", "b", "c"}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        TextBench bench;
        CInst* split = bench.Make<CInstStringArraySplit>(494);
        bench.FeedStrings(split, 0, {"a", "b", "c"});
        bench.FeedInt(split, 1, c.position);
        EXPECT_EQ(Texts(split->R2L_GetStringArray(bench.NewId(), 0)), c.head);
        EXPECT_EQ(Texts(split->R2L_GetStringArray(bench.NewId(), 1)), c.tail);
    }
    TextBench bench;
    CInst* split = bench.Make<CInstStringArraySplit>(494);
    // An unlinked split answers null at both outputs, which differs from the empty head that a cut
    // at 0 gives.
    EXPECT_EQ(split->R2L_GetStringArray(bench.NewId(), 0), nullptr);
    EXPECT_EQ(split->R2L_GetStringArray(bench.NewId(), 1), nullptr);
}

TEST(StringArrayToString, JoinsWithAndWithoutSeparator)
{
    // Separators stand only between elements, and an empty element keeps its place: "a", "", "c"
    // joined by "-" gives "a--c".
    const struct {
        Strings items;
        const char* separator;
        std::string joined;
    } cases[] = {{{"a", "b", "c"}, ", ", "a, b, c"}, {{"a"}, ", ", "a"}, {{}, ", ", ""}, {{"a", "", "c"}, "-", "a--c"}};
    for (const auto& c : cases) {
        TextBench bench;
        CInst* join = bench.Make<CInstStringArrayToString2>(573);
        CInst* concatenate = bench.Make<CInstStringArrayToString>(441);
        const std::vector<CString> items = CStrings(c.items);
        bench.FeedStrings(join, 0, items);
        bench.FeedText(join, 1, c.separator);
        bench.FeedStrings(concatenate, 0, items);
        EXPECT_EQ(Text(join->R2L_GetString(bench.NewId(), 0)), c.joined);
        std::string plain;
        for (const std::string& item : c.items)
            plain += item;
        EXPECT_EQ(Text(concatenate->R2L_GetString(bench.NewId(), 0)), plain);
    }
}

struct CutCase {
    const char* text;
    const char* separator;
    int chunk;
    Strings pieces;
};

TEST(StringToStringArray, CutsAtSeparatorsAndIntoChunks)
{
    // Pieces are trimmed before they are cut into chunks: " bcdef " becomes "bcdef", then "bc",
    // "de", "f". The empty piece between two separators stays. A blank text with a separator gives
    // no pieces, but an empty text without one gives a single empty piece. Without a separator
    // nothing is trimmed, so " abcde" starts with " a". A chunk of 0 or less means no chunking.
    const CutCase cases[] = {
        {" a, bcdef ,, g ", ",", 2, {"a", "bc", "de", "f", "", "g"}},
        {" a, bcdef ,, g ", ",", 0, {"a", "bcdef", "", "g"}},
        {"", "", 0, {""}},
        {"", ",", 0, {}},
        {"   ", ",", 0, {}},
        {" abcde", "", 2, {" a", "bc", "de"}},
        {"abc", "", 3, {"abc"}},
        {"a--b", "--", -1, {"a", "b"}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' at '" + c.separator + "' by " + std::to_string(c.chunk));
        TextBench bench;
        CInst* cut = bench.Make<CInstStringToStringArray2>(572);
        bench.FeedText(cut, 0, c.text);
        bench.FeedText(cut, 1, c.separator);
        bench.FeedInt(cut, 2, c.chunk);
        EXPECT_EQ(Texts(cut->R2L_GetStringArray(bench.NewId(), 0)), c.pieces);
    }
    TextBench bench;
    CInst* characters = bench.Make<CInstStringToStringArray>(438);
    bench.FeedText(characters, 0, "ab c");
    EXPECT_EQ(Texts(characters->R2L_GetStringArray(bench.NewId(), 0)), (Strings{"a", "b", " ", "c"}));
}

// Join and cut pass a call id on once; concatenation, characters, find and split on
// every trigger (split renewing it).
TEST(StringArrays, TriggerPassing)
{
    const struct {
        int typeId;
        std::string fired;
    } cases[] = {{573, "0"}, {572, "0"}, {441, "00"}, {438, "00"}, {493, "00"}, {494, "0101"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        TextBench bench;
        CInst* component = nullptr;
        switch (c.typeId) {
        case 573: component = bench.Make<CInstStringArrayToString2>(c.typeId); break;
        case 572: component = bench.Make<CInstStringToStringArray2>(c.typeId); break;
        case 441: component = bench.Make<CInstStringArrayToString>(c.typeId); break;
        case 438: component = bench.Make<CInstStringToStringArray>(c.typeId); break;
        case 493: component = bench.Make<CInstStringArrayFind>(c.typeId); break;
        default: component = bench.Make<CInstStringArraySplit>(c.typeId); break;
        }
        // Split has two outputs to record, the others one, so its "0101" is both outputs fired in
        // order for each of the two triggers.
        FiringOrder order(bench, component, c.typeId == 494 ? 2 : 1);
        // Both triggers must carry the same id. With a fresh one for the second, the components
        // that pass an id on once would fire twice as well.
        const CallId id = bench.NewId();
        component->L2R_TriggerId(id, 0);
        component->L2R_TriggerId(id, 0);
        EXPECT_EQ(order.Fired(), c.fired);
    }
}

} // namespace
