// Queues and stacks through the engine bench: the Part's sequences on all four classes,
// which commands fire, and with which ids values are pulled.
#include "components/data/arrays/CInstQueuesStacks.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the same sequences on a queue and a stack, each in a Float and an Int version. The rig
// holds the component as a plain CInst, feeds it through one value source and answers contents as
// floats, so one expected result can serve both element types. The three probes append to one
// vector, and reading it through Fired also empties it, so a check covers what happened since the
// one before. Contents are listed from the element that would be taken next.
enum CollectionInput : int16_t { kAdd = 1, kTake = 2, kClear = 3, kReplace = 4 };

struct Collection {
    const char* name;
    int typeId;
    bool isStack;
    bool isFloat;
};
const Collection kCollections[] = {
    {"CInstFloatQueue", 559, false, true},
    {"CInstIntQueue", 587, false, false},
    {"CInstFloatStack", 238, true, true},
    {"CInstIntStack", 588, true, false},
};

// One collection with its value and array sources and a probe on each output.
struct CollectionRig {
    CollectionRig(ArrayBench& bench, const Collection& kind) : kind(kind)
    {
        // Make needs the class at compile time, so the type id is mapped to it here; an id without
        // a case would be made as the Int stack.
        switch (kind.typeId) {
        case 559: component = bench.Make<CInstFloatQueue>(559); break;
        case 587: component = bench.Make<CInstIntQueue>(587); break;
        case 238: component = bench.Make<CInstFloatStack>(238); break;
        default: component = bench.Make<CInstIntStack>(588); break;
        }
        value = bench.Feed(component, 0, kind.isFloat ? ctFloat : ctInt);
        for (int j = 0; j < 3; ++j) {
            probes[j] = bench.Probe(component, j);
            probes[j]->order = &order;
        }
        // Discards whatever fired while the sources and probes were linked.
        order.clear();
    }
    void Add(ArrayBench& bench, int v)
    {
        // Both fields are set, since the source may be a float or an int one.
        value->floatValue = float(v);
        value->intValue = v;
        component->L2R_TriggerId(bench.NewId(), kAdd);
    }
    float Next()
    {
        // Looks at output 0 without taking the element, so the size stays the same.
        return kind.isFloat ? component->R2L_GetFloat(1, 0) : float(component->R2L_GetInt(1, 0));
    }
    int Size() { return component->R2L_GetInt(1, 1); }
    std::vector<float> Contents()
    {
        if (kind.isFloat)
            return *component->R2L_GetFloatArray(1, 2);
        // The ints are copied into floats for comparison; the pulled array must not be null, as it
        // is dereferenced at once.
        const std::vector<int>& ints = *component->R2L_GetIntArray(1, 2);
        return std::vector<float>(ints.begin(), ints.end());
    }
    // Fired outputs as a text such as "012".
    std::string Fired()
    {
        std::string fired;
        for (CProbeInst* probe : order)
            fired += char('0' + (std::find(std::begin(probes), std::end(probes), probe) - std::begin(probes)));
        // Emptying the order here is why tests also call this just to discard earlier firings.
        order.clear();
        return fired;
    }

    // A reference, so the described kind has to outlive the rig; the rows of kCollections do.
    const Collection& kind;
    CInst* component = nullptr;
    CValueInst* value = nullptr;
    CProbeInst* probes[3] = {};
    std::vector<CProbeInst*> order;
};

TEST(QueuesAndStacks, AddThreeAndTakeOne)
{
    for (const Collection& kind : kCollections) {
        SCOPED_TRACE(kind.name);
        ArrayBench bench;
        CollectionRig rig(bench, kind);
        for (int v : {1, 2, 3})
            rig.Add(bench, v);
        EXPECT_EQ(rig.Fired(), "012012012");
        // The queue gives up 1 and keeps {2, 3}; the stack gives up 3 and keeps {2, 1}. Either way
        // 2 comes next and two elements remain, so only the contents need separate expectations.
        rig.component->L2R_TriggerId(bench.NewId(), kTake);
        EXPECT_EQ(rig.Fired(), "012");
        EXPECT_EQ(rig.Next(), 2);
        EXPECT_EQ(rig.Size(), 2);
        EXPECT_EQ(rig.Contents(), kind.isStack ? (std::vector<float>{2, 1}) : (std::vector<float>{2, 3}));
        // Output 3 lies beyond the three probed outputs and answers 0.
        EXPECT_EQ(rig.component->R2L_GetInt(1, 3), 0);
    }
}

TEST(QueuesAndStacks, TakeFromEmptyFiresNothingAndClearAlwaysFires)
{
    for (const Collection& kind : kCollections) {
        SCOPED_TRACE(kind.name);
        ArrayBench bench;
        CollectionRig rig(bench, kind);
        rig.component->L2R_TriggerId(bench.NewId(), kTake);
        EXPECT_EQ(rig.Fired(), "");
        rig.component->L2R_TriggerId(bench.NewId(), kClear);
        EXPECT_EQ(rig.Fired(), "012");
        // An empty collection answers 0 as its next element, so only the size tells it from one
        // whose next element is 0.
        EXPECT_EQ(rig.Next(), 0);
        EXPECT_EQ(rig.Size(), 0);
        rig.component->L2R_TriggerId(bench.NewId(), 0);
        EXPECT_EQ(rig.Fired(), "") << "the value input does nothing";
    }
}

// Element 0 of the array goes to the front or the top; an unlinked array input changes
// nothing and fires nothing.
TEST(QueuesAndStacks, ReplaceTakesTheArrayInItsOrder)
{
    for (const Collection& kind : kCollections) {
        SCOPED_TRACE(kind.name);
        ArrayBench bench;
        CollectionRig rig(bench, kind);
        // Something must be held already, or a replace that wrongly emptied the collection would
        // go unseen.
        rig.Add(bench, 9);
        rig.Fired();
        rig.component->L2R_TriggerId(bench.NewId(), kReplace);
        EXPECT_EQ(rig.Fired(), "");
        EXPECT_EQ(rig.Contents(), (std::vector<float>{9}));

        CValueInst* array = bench.Make<CValueInst>(9000 + (kind.isFloat ? ctFloatArray : ctIntArray));
        // Both arrays are filled before the link is made, because the link itself refills the
        // collection.
        array->floats = std::vector<float>{5, 6, 7};
        array->ints = std::vector<int>{5, 6, 7};
        bench.Connect(array, 0, rig.component, kReplace);
        EXPECT_EQ(rig.Fired(), "012") << "a link to the array input refills at once";
        EXPECT_EQ(rig.Next(), 5);
        EXPECT_EQ(rig.Contents(), (std::vector<float>{5, 6, 7}));
        rig.component->L2R_TriggerId(bench.NewId(), kTake);
        EXPECT_EQ(rig.Next(), 6);
        EXPECT_EQ(rig.Contents(), (std::vector<float>{6, 7}));
        bench.Connect(bench.Make<CProbeInst>(9200), 0, rig.component, kClear);
        rig.Fired();
        // Had the link to the clear input acted, the size would be 0.
        EXPECT_EQ(rig.Size(), 2) << "links to the trigger inputs do not act";
    }
}

// The Float queue pulls its value with the trigger's id, the other three with a fresh
// one; every change fires with a renewed id.
TEST(QueuesAndStacks, PullTheAddedValueWithTheirOwnKindOfId)
{
    for (const Collection& kind : kCollections) {
        SCOPED_TRACE(kind.name);
        ArrayBench bench;
        CollectionRig rig(bench, kind);
        // Forgets pulls made while linking, so that the only id left is the one used by the add.
        rig.value->pullIds.clear();
        const CallId incoming = bench.NewId();
        rig.component->L2R_TriggerId(incoming, kAdd);
        ASSERT_EQ(rig.value->pullIds.size(), 1u);
        if (kind.typeId == 559)
            EXPECT_EQ(rig.value->pullIds[0], incoming);
        else
            EXPECT_NE(rig.value->pullIds[0], incoming);
        const CallId sent = rig.probes[0]->triggers.back().id;
        EXPECT_NE(sent, incoming);
        // The outputs of one change share a single renewed id.
        EXPECT_EQ(rig.probes[2]->triggers.back().id, sent);
    }
}

// The contents array is built when pulled after a change and stays the same object until
// the next change.
TEST(QueuesAndStacks, ContentsStayValidUntilTheNextChange)
{
    ArrayBench bench;
    CollectionRig rig(bench, kCollections[0]);
    rig.Add(bench, 1);
    std::vector<float>* first = rig.component->R2L_GetFloatArray(1, 2);
    const float* storage = first->data();
    // A pull with another call id still gives the same storage, so the array is not rebuilt for
    // each id.
    EXPECT_EQ(rig.component->R2L_GetFloatArray(2, 2)->data(), storage);
    // Output 0 holds the next element, not an array, and answers null when asked for one.
    EXPECT_EQ(rig.component->R2L_GetFloatArray(2, 0), nullptr);
    rig.Add(bench, 2);
    // Pulled again after the change; the pointer from before the add is not used any more.
    EXPECT_EQ(*rig.component->R2L_GetFloatArray(3, 2), (std::vector<float>{1, 2}));
}

} // namespace
