// The Float and Int array stores and the element readers through the engine bench: which
// outputs fire for each command, with which ids, and what the store then holds.
#include "components/data/arrays/CInstArrayGetAt.h"
#include "components/data/arrays/CInstArrayStores.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Drives edits of the Float and Int stores and reads of single elements through ArrayBench. A rig
// wires a value source, an index source and three output probes to a store; a trigger on the input
// numbered by the command makes the store edit itself, and the probes append to one shared vector,
// so both the set of outputs and their order can be compared. One table of cases serves both store
// types, with whole numbers that survive the cast to int. Making links can itself fire outputs, so
// recorded triggers are dropped before a command is measured.
enum Command : int16_t { kSet = 2, kClear = 3, kReplace = 4, kInsert = 5, kRemove = 6 };

// A store with value and index sources and one probe per output, all appending to one
// firing order.
template <class Store> struct StoreRig {
    // The initialisers depend on the field order: store is made first and both Feed calls then use
    // it. Declaring store after value or index would hand them an uninitialised pointer.
    explicit StoreRig(ArrayBench& bench, int typeId, int valueType)
        : store(bench.Make<Store>(typeId)), value(bench.Feed(store, 0, valueType)),
          index(bench.Feed(store, 1, ctInt))
    {
        for (int j = 0; j < 3; ++j) {
            probes[j] = bench.Probe(store, j);
            // The probes keep the address of this rig's vector, so the rig has to stay in place
            // while the bench can still fire them; a copied rig's probes would go on writing to
            // the first one.
            probes[j]->order = &order;
        }
    }
    // The outputs that fired, in firing order.
    std::vector<int> Fired() const
    {
        // Each probe is turned into its output number by its position in probes: an order of
        // probes[0], probes[2] becomes {0, 2}.
        std::vector<int> fired;
        for (CProbeInst* probe : order)
            fired.push_back(int(std::find(std::begin(probes), std::end(probes), probe) - std::begin(probes)));
        return fired;
    }
    // Writes the stored form, an element count followed by the elements, and loads it, so a case
    // gets its contents without going through an edit command. For the Int store each value is cut
    // to a whole number.
    void Load(const std::vector<float>& contents)
    {
        BodyBytes body;
        body.Int(int32_t(contents.size()));
        for (float v : contents) {
            if constexpr (std::is_same_v<Store, CInstIntArray>)
                body.Int(int32_t(v));
            else
                body.Float(v);
        }
        DataBench::LoadBody(store, body.bytes, kCurrentVersion);
    }

    Store* store;
    CValueInst* value;
    CValueInst* index;
    CProbeInst* probes[3];
    std::vector<CProbeInst*> order;
};

// One row gives the starting contents, the command with its two source values, and what is
// expected afterwards. In the rows output 2 fires when the size changes and on a clear; setting an
// element inside keeps the size, so it fires {0, 1} only.
struct StoreCase {
    const char* what;
    std::vector<float> before;
    Command command;
    int index;
    float value;
    // Not compared for the row that sets the last allowed index, where only the size is checked.
    std::vector<float> after;
    // Output numbers in firing order; an empty list means the command was refused and nothing
    // fired.
    std::vector<int> fired;
};

// The largest int, for which index + 1 would overflow, so a store has to refuse it before
// computing a new size that way.
constexpr int kIntMax = std::numeric_limits<int>::max();

// The cap is 1 << 24 = 16777216 elements. Setting index 16777215 grows a store to exactly the cap
// and is accepted, while inserting at 16777216 would need one more and is refused. Gaps are filled
// with zeros: setting index 5 of an empty store gives five zeros and then the value, and inserting
// at 3 into {1} gives {1, 0, 0, 9}.
const StoreCase kStoreCases[] = {
    {"set past the end of an empty store", {}, kSet, 5, 7, {0, 0, 0, 0, 0, 7}, {0, 1, 2}},
    {"set inside", {1, 2, 3}, kSet, 2, 9, {1, 2, 9}, {0, 1}},
    {"set at a negative index", {1, 2, 3}, kSet, -1, 9, {1, 2, 3}, {}},
    {"set beyond the element cap", {1}, kSet, kIntMax, 9, {1}, {}},
    {"set at the last index the cap allows", {}, kSet, (1 << 24) - 1, 0, {}, {0, 1, 2}},
    {"insert at the end", {1, 2, 3}, kInsert, 3, 9, {1, 2, 3, 9}, {0, 1, 2}},
    {"insert first", {1, 2, 3}, kInsert, 0, 9, {9, 1, 2, 3}, {0, 1, 2}},
    {"insert past the end", {1}, kInsert, 3, 9, {1, 0, 0, 9}, {0, 1, 2}},
    {"insert at a negative index", {1}, kInsert, -2, 9, {1}, {}},
    {"insert beyond the element cap", {1}, kInsert, 1 << 24, 9, {1}, {}},
    {"clear an empty store", {}, kClear, 0, 0, {}, {0, 2}},
    {"remove past the end", {1, 2, 3}, kRemove, 3, 0, {1, 2, 3}, {}},
    {"remove at a negative index", {1, 2, 3}, kRemove, -1, 0, {1, 2, 3}, {}},
    {"remove inside", {1, 2, 3}, kRemove, 1, 0, {1, 3}, {0, 1, 2}},
    {"replace from an unlinked input empties", {1, 2}, kReplace, 0, 0, {}, {0, 1, 2}},
};

// The pointer to member lets one loop read the contents of either store class, with T as its
// element type. Each row gets its own bench and rig, so neither contents nor call ids carry over
// from the row before.
template <class Store, class T>
void RunStoreCases(int typeId, int valueType, const std::vector<T>& (Store::*values)() const)
{
    for (const StoreCase& c : kStoreCases) {
        SCOPED_TRACE(c.what);
        ArrayBench bench;
        StoreRig<Store> rig(bench, typeId, valueType);
        rig.Load(c.before);
        // Both value fields are filled, so the same loop serves a float source and an int source.
        rig.value->floatValue = c.value;
        rig.value->intValue = int(c.value);
        rig.index->intValue = c.index;
        // Linking and loading may already have fired the probes. Dropping those triggers, and the
        // order with them, leaves only what the command causes.
        ArrayBench::Forget({rig.probes[0], rig.probes[1], rig.probes[2]});
        rig.order.clear();
        const CallId incoming = bench.NewId();
        rig.store->L2R_TriggerId(incoming, c.command);
        EXPECT_EQ(rig.Fired(), c.fired);
        const std::vector<T>& held = (rig.store->*values)();
        // This row ends with 16777216 elements, so the size is checked in place of a written-out
        // expectation, and the id check below is skipped as well.
        if (c.index == (1 << 24) - 1 && c.command == kSet) {
            EXPECT_EQ(held.size(), size_t(1 << 24));
            continue;
        }
        EXPECT_EQ(held, std::vector<T>(c.after.begin(), c.after.end()));
        // A probe listed in order has recorded at least one trigger, so back() is valid; rows that
        // fire nothing skip the loop.
        for (CProbeInst* probe : rig.order)
            EXPECT_NE(probe->triggers.back().id, incoming) << "a change goes on with a renewed id";
    }
}

TEST(ArrayStores, EditCommandsChangeTheStoreAndFireTheirOutputs)
{
    RunStoreCases<CInstFloatArray2, float>(350, ctFloat, &CInstFloatArray2::Values);
    RunStoreCases<CInstIntArray, int>(336, ctInt, &CInstIntArray::Values);
}

TEST(ArrayStores, ValuesAndIndexAreEachPulledWithAFreshIdAndTheirTriggersDoNothing)
{
    ArrayBench bench;
    StoreRig<CInstFloatArray2> rig(bench, 350, ctFloat);
    // Pulls made while linking would otherwise add to the counts of one checked below.
    rig.value->pullIds.clear();
    rig.index->pullIds.clear();
    rig.order.clear();
    const CallId incoming = bench.NewId();
    rig.store->L2R_TriggerId(incoming, kSet);
    ASSERT_EQ(rig.value->pullIds.size(), 1u);
    ASSERT_EQ(rig.index->pullIds.size(), 1u);
    EXPECT_NE(rig.value->pullIds[0], incoming);
    EXPECT_NE(rig.index->pullIds[0], incoming);
    // The two pulls must not share an id either: a new id is made for each pull, not one for the
    // whole command.
    EXPECT_NE(rig.value->pullIds[0], rig.index->pullIds[0]);
    // The set above fired outputs, so the order is emptied before the value and index inputs are
    // triggered on their own.
    rig.order.clear();
    rig.store->L2R_TriggerId(bench.NewId(), 0);
    rig.store->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_TRUE(rig.order.empty());
}

TEST(ArrayStores, AnswerTheirSizeAndTheirElementsAsText)
{
    ArrayBench bench;
    StoreRig<CInstFloatArray2> floats(bench, 350, ctFloat);
    floats.Load({1.5f, -2});
    // Every element is followed by a line break, the last one too, and floats are written with six
    // decimals.
    EXPECT_EQ(floats.store->R2L_GetString(bench.NewId(), 0), CString("1.500000\r\n-2.000000\r\n"));
    EXPECT_EQ(floats.store->R2L_GetInt(bench.NewId(), 2), 2);
    // Asked for an int, output 1 gives 0 although two elements are held; the size is on output 2.
    EXPECT_EQ(floats.store->R2L_GetInt(bench.NewId(), 1), 0);
    EXPECT_EQ(*floats.store->R2L_GetFloatArray(bench.NewId(), 1), (std::vector<float>{1.5f, -2}));
    StoreRig<CInstIntArray> ints(bench, 336, ctInt);
    ints.Load({3, -4});
    EXPECT_EQ(ints.store->R2L_GetString(bench.NewId(), 0), CString("3\r\n-4\r\n"));
    EXPECT_EQ(*ints.store->R2L_GetIntArray(bench.NewId(), 0), (std::vector<int>{3, -4}));
}

// A link made to the array input copies the array in at once; a link to the clear input
// clears the Float store but not the Int store, which acts on links to input 4 only.
TEST(ArrayStores, ActOnLinksAsTheirInputsWant)
{
    ArrayBench bench;
    StoreRig<CInstFloatArray2> floats(bench, 350, ctFloat);
    CValueInst* floatSource = bench.Make<CValueInst>(9000 + ctFloatArray);
    // Filled before the link is made, because the copy happens while Connect runs.
    floatSource->floats = std::vector<float>{4, 5};
    bench.Connect(floatSource, 0, floats.store, kReplace);
    EXPECT_EQ(floats.store->Values(), (std::vector<float>{4, 5}));
    // Copying the array in has fired outputs too, so they are dropped to leave those of the clear.
    floats.order.clear();
    CProbeInst* trigger = bench.Make<CProbeInst>(9200);
    bench.Connect(trigger, 0, floats.store, kClear);
    EXPECT_TRUE(floats.store->Values().empty());
    // The same outputs as for clearing an empty store, although two elements went away here: a
    // clear does not fire output 1.
    EXPECT_EQ(floats.Fired(), (std::vector<int>{0, 2}));

    StoreRig<CInstIntArray> ints(bench, 336, ctInt);
    CValueInst* intSource = bench.Make<CValueInst>(9000 + ctIntArray);
    intSource->ints = std::vector<int>{7};
    bench.Connect(intSource, 0, ints.store, kReplace);
    EXPECT_EQ(ints.store->Values(), (std::vector<int>{7}));
    bench.Connect(bench.Make<CProbeInst>(9200), 0, ints.store, kClear);
    EXPECT_EQ(ints.store->Values(), (std::vector<int>{7}));
}

struct ReaderCase {
    const char* what;
    // No value means a source without an array, which is a different case from an empty array.
    std::optional<std::vector<float>> array;
    int index;
    // Expected from both readers; the Int reader is compared with it after a cast.
    float element;
};

const ReaderCase kReaderCases[] = {
    {"inside", std::vector<float>{1, 2, 3}, 1, 2},
    {"index -1", std::vector<float>{1, 2, 3}, -1, 0},
    {"index equal to the count", std::vector<float>{1, 2, 3}, 3, 0},
    {"no array", std::nullopt, 0, 0},
};

TEST(ArrayElementReaders, AnswerTheElementOrZeroAndAlwaysFireBoth)
{
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(c.what);
        ArrayBench bench;
        auto* floatReader = bench.Make<CInstFloatGetAt>(348);
        auto* intReader = bench.Make<CInstIntGetAt>(337);
        CValueInst* floats = bench.Feed(floatReader, 0, ctFloatArray);
        CValueInst* ints = bench.Feed(intReader, 0, ctIntArray);
        floats->floats = c.array;
        if (c.array)
            ints->ints = std::vector<int>(c.array->begin(), c.array->end());
        bench.Feed(floatReader, 1, ctInt)->intValue = c.index;
        bench.Feed(intReader, 1, ctInt)->intValue = c.index;
        CProbeInst* element = bench.Probe(floatReader, 0);
        CProbeInst* done = bench.Probe(floatReader, 1);
        std::vector<CProbeInst*> order;
        // Linking may have fired these probes, and triggers[0] below has to be the one caused by
        // the get trigger.
        ArrayBench::Forget({element, done});
        element->order = done->order = &order;
        const CallId incoming = bench.NewId();
        floatReader->L2R_TriggerId(incoming, 2);
        // The Int reader has no probes, so only its element is checked; the order and the ids come
        // from the Float reader.
        intReader->L2R_TriggerId(bench.NewId(), 2);
        EXPECT_EQ(floatReader->R2L_GetFloat(bench.NewId(), 0), c.element);
        EXPECT_EQ(intReader->R2L_GetInt(bench.NewId(), 0), int(c.element));
        // Stops the test if an output stayed silent, since the lines below read triggers[0] of
        // both probes.
        ASSERT_EQ(order, (std::vector<CProbeInst*>{element, done}));
        EXPECT_EQ(element->triggers[0].id, done->triggers[0].id);
        EXPECT_NE(element->triggers[0].id, incoming);
        order.clear();
        floatReader->L2R_TriggerId(bench.NewId(), 1);
        floatReader->L2R_TriggerId(bench.NewId(), 0);
        EXPECT_TRUE(order.empty()) << "only the get input acts";
    }
}

// Size 3, then index 7: values are ignored; shrinking keeps the first elements and
// growing adds zeros; a negative size leaves no buffer.
TEST(FixedSizeArray, ReadsAndWritesOneElementAtTheStoredIndex)
{
    ArrayBench bench;
    auto* store = bench.Make<CInstFloatArray>(87);
    CValueInst* size = bench.Feed(store, 0, ctInt);
    CValueInst* index = bench.Feed(store, 1, ctInt);
    CValueInst* value = bench.Feed(store, 2, ctFloat);
    CProbeInst* probe = bench.Probe(store);
    // Clears the probe first, so its triggers belong to this call alone, and returns the id so
    // that a test can compare it or send it again.
    auto trigger = [&](int16_t input) {
        probe->triggers.clear();
        const CallId id = bench.NewId();
        store->L2R_TriggerId(id, input);
        return id;
    };
    EXPECT_TRUE(store->Buffer().empty()) << "links made to its inputs do nothing";
    size->intValue = 3;
    trigger(0);
    EXPECT_EQ(store->Buffer(), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(probe->triggers.empty());
    // The index is stored even though it lies outside the three elements; it is the later write
    // that gets refused.
    index->intValue = 7;
    trigger(1);
    value->floatValue = 5;
    value->asked = 0;
    trigger(2);
    EXPECT_EQ(store->Buffer(), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(probe->triggers.empty());
    EXPECT_EQ(value->asked, 0) << "the value is not pulled while the index is outside";

    index->intValue = 1;
    trigger(1);
    const CallId id = trigger(2);
    EXPECT_EQ(store->Buffer(), (std::vector<float>{0, 5, 0}));
    ASSERT_EQ(ArrayBench::Ids(probe), std::vector<CallId>{id}) << "fires with the incoming id";
    EXPECT_EQ(store->R2L_GetFloat(bench.NewId(), 0), 5);
    // Sent directly and not through the lambda, which would clear the probe and use a new id. The
    // count staying at one shows that the repeat was dropped.
    store->L2R_TriggerId(id, 2);
    EXPECT_EQ(probe->triggers.size(), 1u) << "once per call id";

    // The rows build on one another: {0, 5, 0} is cut to {0, 5}, grown to {0, 5, 0, 0}, left alone
    // by the refused size 1 << 30, and emptied by -3.
    for (const auto& [newSize, buffer] : std::vector<std::pair<int, std::vector<float>>>{
             {2, {0, 5}}, {4, {0, 5, 0, 0}}, {1 << 30, {0, 5, 0, 0}}, {-3, {}}}) {
        size->intValue = newSize;
        trigger(0);
        EXPECT_EQ(store->Buffer(), buffer) << newSize;
    }
    // Index 0 would be valid in any buffer that has elements, so silence here comes from the
    // missing buffer and not from the index.
    index->intValue = 0;
    trigger(1);
    trigger(2);
    EXPECT_TRUE(probe->triggers.empty()) << "no buffer: nothing is read or written";
}

} // namespace
