// Lengths that come from numbers are capped: a growth above the element cap changes
// nothing, fires nothing and allocates (almost) nothing, and a stored count that lies
// about its elements allocates nothing for them.
#include "components/data/arrays/CInstArrayReshaping.h"
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/arrays/CInstBiquadCurves.h"
#include "components/data/arrays/CInstDrawnArrays.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "components/data/base/DataLimits.h"
#include "tests/components/data/arrays/ArrayBench.h"
#include "tests/shell/plugin/AllocationCount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <new>

namespace {
// The total is raised by the replaced operator new, only while t_counting is set, and is read back
// through ByteCount. It is kept per thread, so allocations on other threads don't disturb a
// measurement. Nothing is subtracted on delete, which makes it the sum of all requests and not a
// peak.
thread_local size_t t_allocatedBytes = 0;
} // namespace

namespace allocation_count {
thread_local bool t_counting = false;
thread_local int t_allocations = 0;
} // namespace allocation_count

#ifndef CORVANE_SANITIZED
// The replacement pairs malloc with free; the compiler cannot see that it is one pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the global operator new for the whole test program; the default new[] forwards to it
// and is counted too. A request for 0 bytes asks malloc for 1, because malloc(0) may return null
// and that would be taken for exhausted memory. Sanitized builds leave the replacement out, so the
// total stays 0 there and the byte checks are compiled out as well.
void* operator new(size_t size)
{
    if (allocation_count::t_counting) {
        ++allocation_count::t_allocations;
        t_allocatedBytes += size;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
#endif

namespace {

// The bytes allocated on this thread while it lives.
class ByteCount {
public:
    // Two of these must not overlap on one thread: the inner one would zero the total, and its
    // destructor would stop the counting for the outer one.
    ByteCount()
    {
        t_allocatedBytes = 0;
        allocation_count::t_counting = true;
    }
    ~ByteCount() { allocation_count::t_counting = false; }
    size_t Bytes() const { return t_allocatedBytes; }
};

constexpr int kIntMax = std::numeric_limits<int>::max();
// Leaves room for small bookkeeping only. The shortest length in the table below, 1 << 24, would
// already take 64 MiB at 4 bytes an element.
constexpr size_t kFewBytes = 256;

// A component, the input that carries the length and the trigger that applies it.
struct CapCase {
    const char* what;
    CInst* (*make)(ArrayBench&);
    int16_t lengthInput;
    int lengthType;
    int length;
    int16_t trigger;
};

// Gives every bench.Make<T>(Id) the same plain function type, so one table can hold components of
// different classes.
template <class T, int Id> CInst* MakeOf(ArrayBench& bench)
{
    return bench.Make<T>(Id);
}

// For the stores the length is an index. kIntMax would need kIntMax + 1 elements, a number that no
// longer fits an int, so these rows also catch a cap check that overflows.
const CapCase kCapCases[] = {
    {"Float store set", &MakeOf<CInstFloatArray2, 350>, 1, ctInt, kIntMax, 2},
    {"Float store insert", &MakeOf<CInstFloatArray2, 350>, 1, ctInt, kIntMax, 5},
    {"Int store set", &MakeOf<CInstIntArray, 336>, 1, ctInt, kIntMax, 2},
    {"Int store insert", &MakeOf<CInstIntArray, 336>, 1, ctInt, 1 << 24, 5},
    {"fixed-size store", &MakeOf<CInstFloatArray, 87>, 0, ctInt, 1 << 30, 0},
    {"custom graph", &MakeOf<CInstCustomGraph, 182>, 0, ctInt, 1 << 30, 0},
    {"pen-drawn array", &MakeOf<CInstFloatArrayDraw, 613>, 0, ctInt, 1 << 30, 0},
    {"history", &MakeOf<CInstFloatArrayHistory, 449>, 0, ctInt, 1 << 30, 0},
    {"resampler", &MakeOf<CInstFloatArrayResample, 529>, 1, ctInt, 1 << 30, 1},
};

TEST(ArrayGrowthCap, AGrowthAboveTheCapChangesAndFiresNothing)
{
    for (const CapCase& c : kCapCases) {
        SCOPED_TRACE(c.what);
        ArrayBench bench;
        CInst* component = c.make(bench);
        CValueInst* length = bench.Feed(component, c.lengthInput, c.lengthType);
        // Recording is switched off on the inputs so that the bench's own bookkeeping stays out of
        // the byte count.
        length->recordPullIds = false;
        // The resampler (529) gets a real array: without one its result is empty whatever the
        // size, and the cap would not be what is tested.
        if (c.lengthInput != 0 && component->GetTypeId() != 529)
            bench.Feed(component, 0, ctFloat)->recordPullIds = false;
        else if (component->GetTypeId() == 529)
            bench.Feed(component, 0, ctFloatArray)->floats = std::vector<float>{1, 2};
        std::vector<CProbeInst*> probes;
        for (int j = 0; j < component->GetOutputCount(); ++j)
            probes.push_back(bench.Probe(component, j));
        for (CProbeInst* probe : probes)
            probe->triggers.clear();
        const std::vector<BYTE> before = DataBench::SaveBody(component);
        // The length is set only after linking and after the body was saved, so the trigger below
        // is the first to see it.
        length->intValue = c.length;
        const CallId id = bench.NewId();
        [[maybe_unused]] size_t bytes = 0;
        {
            ByteCount count;
            // The id is made and the probes are checked outside this scope, so only the
            // component's own work is counted.
            component->L2R_TriggerId(id, c.trigger);
            bytes = count.Bytes();
        }
        for (CProbeInst* probe : probes)
            EXPECT_TRUE(probe->triggers.empty());
        EXPECT_EQ(DataBench::SaveBody(component), before);
        if (component->GetTypeId() == 529) {
            EXPECT_TRUE(component->R2L_GetFloatArray(0, 0)->empty());
        }
#ifndef CORVANE_SANITIZED
        EXPECT_LE(bytes, kFewBytes);
#endif
    }
}

// The biquad curves treat a point count above the cap as one of 0: an empty curve that
// still fires.
TEST(ArrayGrowthCap, ACurveAboveTheCapIsEmpty)
{
    ArrayBench bench;
    auto* curve = bench.Make<CInstBiquadFreq>(356);
    CValueInst* points = bench.Feed(curve, 8, ctInt);
    points->recordPullIds = false;
    // As floats, 1 << 30 points would take 4 GiB.
    points->intValue = 1 << 30;
    CProbeInst* probe = bench.Probe(curve);
    probe->triggers.clear();
    [[maybe_unused]] size_t bytes = 0;
    {
        ByteCount count;
        curve->L2R_TriggerId(bench.NewId(), 8);
        bytes = count.Bytes();
    }
    EXPECT_TRUE(curve->Values().empty());
    EXPECT_EQ(probe->triggers.size(), 1u);
#ifndef CORVANE_SANITIZED
    EXPECT_LE(bytes, kFewBytes);
#endif
}

// The counterpart of the cases above: index kMaxArrayElements - 1 needs exactly kMaxArrayElements
// elements and must still be accepted, so a cap that is one too strict fails here.
TEST(ArrayGrowthCap, TheLastAllowedIndexStillGrows)
{
    ArrayBench bench;
    auto* store = bench.Make<CInstFloatArray2>(350);
    bench.Feed(store, 1, ctInt)->intValue = int(kMaxArrayElements - 1);
    store->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(store->Values().size(), size_t(kMaxArrayElements));
}

TEST(ArrayGrowthCap, ALyingStoredCountAllocatesNothingForItsElements)
{
    ArrayBench bench;
    const std::vector<BYTE> body = BodyBytes().Int(1 << 29).Float(1).Float(2).bytes;
    // The components are made before counting starts, since making them allocates.
    CInst* components[] = {bench.Make<CInstFloatArray2>(350), bench.Make<CInstIntQueue>(587),
                           bench.Make<CInstCustomGraph>(182), bench.Make<CInstFloatArray>(87)};
    for (CInst* component : components) {
        [[maybe_unused]] size_t bytes = 0;
        {
            ByteCount count;
            EXPECT_THROW(DataBench::LoadBody(component, body, kCurrentVersion), std::exception);
            bytes = count.Bytes();
        }
#ifndef CORVANE_SANITIZED
        // The archive's own buffer (4 KiB) and the copy of the body, not 2 GiB of elements.
        EXPECT_LE(bytes, body.size() + 8192) << component->GetTypeId();
#endif
    }
}

} // namespace
