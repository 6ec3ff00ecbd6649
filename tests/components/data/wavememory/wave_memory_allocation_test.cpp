// A wave table rebuilt with the same length and table count allocates nothing: it builds
// into the buffer it retired at the build before; a stored body that claims more than it
// holds allocates nothing for the claim. Allocations (and their bytes) are counted on the
// thread that asks while it asks (this executable replaces the allocation of the process).
#include "components/data/memory/CInstMemArrays.h"
#include "components/data/memory/CInstMemBlocks.h"
#include "components/data/memory/CInstWaveTables.h"

#include "tests/components/data/memory/MemBench.h"
#include "tests/components/data/wavememory/WaveMemoryBench.h"
#include "tests/shell/plugin/AllocationCount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local int t_allocations = 0;
thread_local std::size_t t_bytes = 0;

void* Allocate(std::size_t size, std::size_t alignment)
{
    if (t_counting) {
        ++t_allocations;
        t_bytes += size;
    }
    const std::size_t a = alignment < alignof(std::max_align_t) ? alignof(std::max_align_t) : alignment;
    return std::aligned_alloc(a, (size + a - 1) / a * a + (size == 0 ? a : 0));
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size, 0))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a)
{
    if (void* p = Allocate(size, std::size_t(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

TEST(WaveTableAllocation, ASteadyRebuildAllocatesNothing)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "the sanitizers keep their own allocator";
#endif
    WaveMemoryBench bench;
    CValueInst* wave = bench.Value(WaveMemoryBench::kFloats);
    wave->floats = std::vector<float>(3000, 0.5f);
    auto* table = bench.Make<CInstCreateWaveTable>(1178);
    bench.Connect(wave, 0, table, 0);
    for (int build = 0; build < 2; ++build)
        table->L2R_TriggerId(table->NextTriggerId(), 3);
    for (int build = 0; build < 3; ++build) {
        const CallId id = table->NextTriggerId();
        t_allocations = 0;
        t_counting = true;
        table->L2R_TriggerId(id, 3);
        t_counting = false;
        EXPECT_EQ(t_allocations, 0) << build;
    }
    EXPECT_EQ(table->R2L_GetMem(0, 0)->GetSize(), 4 * 2048 * 1024);
    // A new length needs new buffers: the count sees them.
    wave->floats = std::vector<float>(1000, 0.5f);
    t_allocations = 0;
    t_counting = true;
    table->L2R_TriggerId(table->NextTriggerId(), 3);
    t_counting = false;
    EXPECT_GT(t_allocations, 0);
}

TEST(StoredBodyAllocation, AClaimBeyondTheBodyAllocatesNothingForIt)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "the sanitizers keep their own allocator";
#endif
    struct Case {
        int typeId;
        std::vector<BYTE> body;
    };
    const Case cases[] = {
        {344, BodyBytes().Int(1 << 30).Int(1).Int(0).bytes},
        {537, BodyBytes().Int(2).Int(1 << 28).Int(1).bytes},
        {537, BodyBytes().Int(2).Int(1).Int(1 << 28).Float(1).bytes},
    };
    for (const Case& c : cases) {
        MemBench bench;
        CInst* component = c.typeId == 344 ? static_cast<CInst*>(bench.Make<CInstMemCreate>(344))
                                           : bench.Make<CInstMemArraySetAt>(537);
        t_bytes = 0;
        t_counting = true;
        EXPECT_THROW(DataBench::LoadBody(component, c.body, kCurrentVersion), CArchiveException);
        t_counting = false;
        EXPECT_LT(t_bytes, std::size_t(1) << 20) << c.typeId;
    }
}

} // namespace
