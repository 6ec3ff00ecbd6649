// The host's process call allocates nothing: neither rendering a compiled graph nor
// queueing and delivering the host's MIDI.
#include "devices/HostMidiEventPool.h"
#include "engine/CSoundProcess.h"
#include "engine/CTimedEventMIDI.h"
#include "tests/devices/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

void* CountedAllocation(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}

// The non-throwing forms too, so that every allocation the replaced deletes free comes
// from the same allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Counts the notes that reach it, without allocating.
class CCountingMidiSink : public CInst {
public:
    using CInst::CInst;
    void T_Event(CTimedEventBase* event, int16_t) override
    {
        notes += event->GetKind() == CTimedEventBase::kindMidi ? 1 : 0;
    }
    int notes = 0;
};

// Allocations counted on every thread while it lives.
class AllocationCount {
public:
    AllocationCount()
    {
        g_allocations.store(0);
        g_counting.store(true);
    }
    ~AllocationCount() { g_counting.store(false); }
    int Stop()
    {
        g_counting.store(false);
        return g_allocations.load();
    }
};

class RenderAllocationTest : public ::testing::Test, protected RenderBench {
protected:
    ScopedRunMode mode{kRunModeVst3};
};

TEST_F(RenderAllocationTest, RenderingAndHostMidiAllocateNothing)
{
    MakeEndPoints(2, 2);
    Link(hostIn, 0, hostOut, 0);
    Link(hostIn, 0, hostOut, 1);
    Link(hostIn, 1, hostOut, 1);
    CCountingMidiSink* sink = bench.Make<CCountingMidiSink>(kMidiSink);
    Synth().LinkHostMidiInput(sink, 0, "Midi");
    Synth().Recompile(true);

    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    const auto block = [&] {
        // As the shell splits a block at each of its events.
        for (int e = 0; e < 16; ++e) {
            Render(e * 16, 16);
            Synth().ReceiveHostMidi(&note);
        }
    };
    block(); // the first block makes what lives for good (proxies, queue room)
    Render(0, kBlock);
    ASSERT_EQ(sink->notes, 16);

    AllocationCount count;
    block();
    Render(0, kBlock);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(sink->notes, 32);
    EXPECT_EQ(CHostMidiEvent::CountSlotsInUse(), 0);
}

TEST(VoiceBlockAllocationTest, EnvelopesOfAVoiceBlockRegisterWithoutAllocating)
{
    // The notes that join a block already there, and a lane's next voice after its
    // envelopes were let go, register their envelopes in the block's reserved room.
    CSoundProcess block(nullptr, 0);
    float stages[CSoundProcess::kLaneCount][2] = {};
    AllocationCount count;
    for (int round = 0; round < 2; ++round) {
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane) {
            block.NoteOn(lane, 60 + lane, 100, 0, 0, 0);
            block.AddReleaseAddress(&stages[lane][0], lane, true, &stages[lane][1]);
            block.AddReleaseAddress(&stages[lane][1], lane, false, nullptr);
        }
        block.DropEnvelopes();
    }
    EXPECT_EQ(count.Stop(), 0);
}

} // namespace
