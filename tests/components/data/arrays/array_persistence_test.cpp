// The stored bodies of the array components, byte for byte against bodies written by
// hand: what each version reads, what saving writes, and bodies that lie about their
// counts.
#include "components/data/arrays/CInstArrayGetAt.h"
#include "components/data/arrays/CInstArrayStatistics.h"
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/arrays/CInstDrawnArrays.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <bit>
#include <exception>

namespace {

using Floats = std::vector<float>;
// The low bits are set as well, so a NaN that was replaced by a standard one on the way would
// show.
constexpr uint32_t kNaNBits = 0x7fc01234;
constexpr uint32_t kNegativeZeroBits = 0x80000000;

// Values are compared by their bits because float comparison can't tell these cases apart: a NaN
// is unequal even to itself, and -0.0f equals 0.0f.
std::vector<uint32_t> BitsOf(const Floats& values)
{
    std::vector<uint32_t> bits;
    for (float v : values)
        bits.push_back(std::bit_cast<uint32_t>(v));
    return bits;
}

TEST(ArrayPersistence, TheFloatStoreKeepsBitPatternsFromVersion77)
{
    ArrayBench bench;
    const std::vector<BYTE> body = BodyBytes().Int(3).Bits(kNaNBits).Bits(kNegativeZeroBits).Float(2.5f).bytes;
    auto* store = bench.Make<CInstFloatArray2>(350);
    // LoadBody returns the number of body bytes left unread: 0 means the whole body was consumed,
    // and body.size() that the component read nothing. The other tests here rely on the same
    // result.
    EXPECT_EQ(DataBench::LoadBody(store, body, 77), 0u);
    // 0x40200000 is the bit pattern of 2.5f.
    EXPECT_EQ(BitsOf(store->Values()), (std::vector<uint32_t>{kNaNBits, kNegativeZeroBits, 0x40200000}));
    EXPECT_EQ(DataBench::SaveBody(store), body);
    auto* old = bench.Make<CInstFloatArray2>(350);
    EXPECT_EQ(DataBench::LoadBody(old, body, 76), body.size()) << "nothing is read";
    EXPECT_TRUE(old->Values().empty());
}

TEST(ArrayPersistence, TheIntStoreFromVersion89)
{
    ArrayBench bench;
    // Two elements, so the body is 12 bytes: the count and two ints of 4 bytes each.
    const std::vector<BYTE> body = BodyBytes().Int(2).Int(-7).Int(1 << 30).bytes;
    auto* store = bench.Make<CInstIntArray>(336);
    EXPECT_EQ(DataBench::LoadBody(store, body, 89), 0u);
    EXPECT_EQ(store->Values(), (std::vector<int>{-7, 1 << 30}));
    EXPECT_EQ(DataBench::SaveBody(store), body);
    auto* old = bench.Make<CInstIntArray>(336);
    EXPECT_EQ(DataBench::LoadBody(old, body, 88), body.size());
    EXPECT_TRUE(old->Values().empty());
    auto* negative = bench.Make<CInstIntArray>(336);
    // The body is 8 bytes. The count of -5 takes the first 4, and the 4 left over show that the
    // element after it was not read. The store is then empty and saves a count of 0, not the -5 it
    // was given.
    EXPECT_EQ(DataBench::LoadBody(negative, BodyBytes().Int(-5).Int(1).bytes, 89), 4u)
        << "a count below 0 reads nothing more";
    EXPECT_EQ(DataBench::SaveBody(negative), BodyBytes().Int(0).bytes);
}

TEST(ArrayPersistence, TheFixedSizeStoreWritesItsBufferOrOneZero)
{
    ArrayBench bench;
    auto* store = bench.Make<CInstFloatArray>(87);
    // A store that was never filled still writes its count, so a body is never empty and can be
    // loaded again.
    EXPECT_EQ(DataBench::SaveBody(store), BodyBytes().Int(0).bytes);
    const std::vector<BYTE> body = BodyBytes().Int(3).Float(1).Bits(kNaNBits).Float(-3).bytes;
    EXPECT_EQ(DataBench::LoadBody(store, body, 1), 0u) << "no version branch";
    // The expected floats also go through BitsOf, because comparing the vectors directly would
    // fail on the NaN.
    EXPECT_EQ(BitsOf(store->Buffer()), BitsOf(Floats{1, std::bit_cast<float>(kNaNBits), -3}));
    EXPECT_EQ(DataBench::SaveBody(store), body);
    auto* empty = bench.Make<CInstFloatArray>(87);
    EXPECT_EQ(DataBench::LoadBody(empty, BodyBytes().Int(0).bytes, 1), 0u);
    EXPECT_TRUE(empty->Buffer().empty());
}

// From version 94 the element is stored; before it nothing is read and the element is
// pulled once when the component is attached, without firing.
TEST(ArrayPersistence, ReadersStoreTheirElementFromVersion94)
{
    ArrayBench bench;
    auto* reader = bench.Make<CInstFloatGetAt>(348);
    EXPECT_EQ(DataBench::LoadBody(reader, BodyBytes().Float(4.5f).bytes, 94), 0u);
    EXPECT_EQ(reader->R2L_GetFloat(0, 0), 4.5f);
    EXPECT_EQ(DataBench::SaveBody(reader), BodyBytes().Float(4.5f).bytes);
    auto* intReader = bench.Make<CInstIntGetAt>(337);
    EXPECT_EQ(DataBench::LoadBody(intReader, BodyBytes().Int(-9).bytes, 94), 0u);
    EXPECT_EQ(DataBench::SaveBody(intReader), BodyBytes().Int(-9).bytes);

    // The old case needs live inputs: with the array {6, 7} and index 1, the pull at attachment
    // must find 7. Version 93 leaves all 4 bytes of the stored 4.5 unread, so the element is still
    // 0 until then.
    auto* old = bench.Make<CInstFloatGetAt>(348);
    CValueInst* array = bench.Feed(old, 0, ctFloatArray);
    array->floats = Floats{6, 7};
    bench.Feed(old, 1, ctInt)->intValue = 1;
    CProbeInst* probe = bench.Probe(old);
    probe->triggers.clear();
    EXPECT_EQ(DataBench::LoadBody(old, BodyBytes().Float(4.5f).bytes, 93), 4u);
    EXPECT_EQ(old->R2L_GetFloat(0, 0), 0);
    // Linking or loading may already have asked the array, so the count starts again here and
    // covers only the two OnAttach calls and the read after them.
    array->asked = 0;
    old->OnAttach();
    // The second call must not pull again; the element counts as settled after the first.
    old->OnAttach();
    EXPECT_EQ(old->R2L_GetFloat(0, 0), 7);
    EXPECT_EQ(array->asked, 1) << "pulled once";
    EXPECT_TRUE(probe->triggers.empty());
}

TEST(ArrayPersistence, StacksWriteOldestFirstAndQueuesTheirFront)
{
    ArrayBench bench;
    auto* stack = bench.Make<CInstFloatStack>(238);
    CValueInst* value = bench.Feed(stack, 0, ctFloat);
    // Input 0 holds the value and trigger 1 pushes it, so the stack ends up as 1, 2, 3 with 3 on
    // top.
    for (float v : {1.0f, 2.0f, 3.0f}) {
        value->floatValue = v;
        stack->L2R_TriggerId(bench.NewId(), 1);
    }
    // The body runs from the bottom of the stack to the top, while the array output 2 runs the
    // other way. A change to one order must not be carried over to the other, or stored schematics
    // would load upside down.
    const std::vector<BYTE> body = BodyBytes().Int(3).Float(1).Float(2).Float(3).bytes;
    EXPECT_EQ(DataBench::SaveBody(stack), body);
    auto* loaded = bench.Make<CInstFloatStack>(238);
    EXPECT_EQ(DataBench::LoadBody(loaded, body, 110), 0u);
    EXPECT_EQ(loaded->R2L_GetFloat(0, 0), 3) << "the last stored is the top";
    EXPECT_EQ(*loaded->R2L_GetFloatArray(0, 2), (Floats{3, 2, 1}));
    auto* old = bench.Make<CInstFloatStack>(238);
    // The float stack is read from version 110 on; at 109 the body is skipped and the count at
    // output 1 stays 0.
    EXPECT_EQ(DataBench::LoadBody(old, body, 109), body.size());
    EXPECT_EQ(old->R2L_GetInt(0, 1), 0);

    auto* queue = bench.Make<CInstIntQueue>(587);
    EXPECT_EQ(DataBench::LoadBody(queue, BodyBytes().Int(2).Int(5).Int(6).bytes, 1), 0u)
        << "the other three have no version branch";
    // Queues write the front first, so the 5 that leads the body is the next element out.
    EXPECT_EQ(queue->R2L_GetInt(0, 0), 5);
    EXPECT_EQ(DataBench::SaveBody(queue), BodyBytes().Int(2).Int(5).Int(6).bytes);
    auto* intStack = bench.Make<CInstIntStack>(588);
    // The count of -1 is consumed, leaving 0 bytes, and the stack is saved as empty.
    EXPECT_EQ(DataBench::LoadBody(intStack, BodyBytes().Int(-1).bytes, 1), 0u);
    EXPECT_EQ(DataBench::SaveBody(intStack), BodyBytes().Int(0).bytes);
}

// From version 102 the result is stored; older schematics compute once when attached.
TEST(ArrayPersistence, TheNormaliserKeepsItsResultFromVersion102)
{
    ArrayBench bench;
    auto* norm = bench.Make<CInstFloatArrayNorm>(195);
    CValueInst* source = bench.Feed(norm, 0, ctFloatArray);
    const std::vector<BYTE> body = BodyBytes().Int(2).Float(-1).Float(0.5f).bytes;
    auto* loaded = bench.Make<CInstFloatArrayNorm>(195);
    EXPECT_EQ(DataBench::LoadBody(loaded, body, 102), 0u);
    EXPECT_EQ(*loaded->R2L_GetFloatArray(0, 0), (Floats{-1, 0.5f}));
    EXPECT_EQ(DataBench::SaveBody(loaded), body);
    // The largest magnitude is 8, so the result expected after attachment is {8 / 8, -2 / 8} = {1,
    // -0.25}. It differs from the stored {-1, 0.5}, which tells a computed result from a loaded
    // one.
    source->floats = Floats{8, -2};
    CProbeInst* probe = bench.Probe(norm);
    probe->triggers.clear();
    // Anything computed while linking is emptied first, so the result checked below can come only
    // from OnAttach.
    norm->R2L_GetFloatArray(0, 0)->clear();
    EXPECT_EQ(DataBench::LoadBody(norm, body, 101), body.size());
    source->asked = 0;
    norm->OnAttach();
    norm->OnAttach();
    EXPECT_EQ(*norm->R2L_GetFloatArray(0, 0), (Floats{1, -0.25f}));
    EXPECT_EQ(source->asked, 1);
    EXPECT_TRUE(probe->triggers.empty());
}

TEST(ArrayPersistence, TheDrawnArraysStoreTheirValues)
{
    ArrayBench bench;
    const std::vector<BYTE> body = BodyBytes().Int(3).Float(1).Bits(kNegativeZeroBits).Float(3).bytes;
    auto* graph = bench.Make<CInstCustomGraph>(182);
    auto* draw = bench.Make<CInstFloatArrayDraw>(613);
    auto* history = bench.Make<CInstFloatArrayHistory>(449);
    CValueInst* oldestFirst = bench.Feed(history, 3, ctBoolean);
    // The list type is written out because the three pointers have different types and none could
    // be deduced. Loading at version 1 shows that none of the three has a version branch.
    for (CInst* component : std::initializer_list<CInst*>{graph, draw, history}) {
        EXPECT_EQ(DataBench::LoadBody(component, body, 1), 0u);
        EXPECT_EQ(DataBench::SaveBody(component), body);
    }
    EXPECT_EQ(BitsOf(*graph->R2L_GetFloatArray(0, 0)), BitsOf(Floats{1, -0.0f, 3}));
    // The flag is set after loading and still turns the output round, so the order is applied when
    // the array is pulled. With the flag off the history answers in the order of the body.
    oldestFirst->boolValue = true;
    EXPECT_EQ(BitsOf(*history->R2L_GetFloatArray(0, 0)), BitsOf(Floats{3, -0.0f, 1}));
}

// A count that claims more elements than the body holds fails with the archive's error
// before anything is sized for it.
TEST(ArrayPersistence, ALyingCountFailsBeforeAnythingIsAllocated)
{
    ArrayBench bench;
    // The count stands for 4 GiB of elements, while one float follows it.
    const std::vector<BYTE> body = BodyBytes().Int(1 << 30).Float(1).bytes;
    std::vector<CInst*> components = {
        bench.Make<CInstFloatArray2>(350), bench.Make<CInstIntArray>(336),
        bench.Make<CInstFloatArray>(87),   bench.Make<CInstFloatQueue>(559),
        bench.Make<CInstIntQueue>(587),    bench.Make<CInstFloatStack>(238),
        bench.Make<CInstIntStack>(588),    bench.Make<CInstFloatArrayNorm>(195),
        bench.Make<CInstCustomGraph>(182), bench.Make<CInstFloatArrayDraw>(613),
        bench.Make<CInstFloatArrayHistory>(449)};
    for (CInst* component : components) {
        // The current version is used so that the components that read their body only from some
        // version on get as far as the count.
        EXPECT_THROW(DataBench::LoadBody(component, body, kCurrentVersion), std::exception)
            << component->GetTypeId();
        // After the failure each component must still be usable and empty: the one float that was
        // present is not kept, and neither is the claimed count.
        EXPECT_EQ(DataBench::SaveBody(component), BodyBytes().Int(0).bytes) << component->GetTypeId();
    }
}

} // namespace
