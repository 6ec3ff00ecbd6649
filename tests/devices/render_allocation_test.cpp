// The host's process call allocates nothing: neither rendering a compiled graph nor
// queueing and delivering the host's MIDI, nor what a block hands on to the UI thread.
#include "components/logic/CInstIsPlayingBool.h"
#include "components/system/dll/CInstFrameDll.h"
#include "devices/audio/AudioDeviceListing.h"
#include "devices/audio/CInstAudioDeviceTriggers.h"
#include "devices/host/HostMidiEventPool.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/win/UiThread.h"
#include "tests/devices/audio/DevicePathsBench.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/devices/audio/AudioDeviceBench.h"
#include "tests/stream/voices/PolyBench.h"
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

TEST_F(RenderAllocationTest, NotesThroughVoiceBlocksAndTheirEnvelopesAllocateNothing)
{
    // Host MIDI to voices, voices to poly, an envelope in the section that ends each
    // voice after its release, the poly sum and the host output.
    DefinePolyTypes(bench.Catalogue());
    MakeEndPoints(0, 1);
    auto* midi = bench.Make<CInstMidiToVoices>(CInstMidiToVoices::kTypeId);
    auto* voices = bench.Make<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId);
    auto* envelope = bench.Make<CInstStreamEnvelope>(CInstStreamEnvelope::kTypeId);
    auto* waits = bench.Make<CValueInst>(PolyBench::kBooleanType);
    waits->boolValue = true;
    const auto code = [&](const char* text) {
        auto* component = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        CMultiLineStateData state;
        state.text = text;
        component->ApplyEditState(state);
        return component;
    };
    CInstStreamCode* done = code("polyin g; polyboolout d;\r\nd = g == 0;\r\n");
    CInstStreamCode* tone = code("polyin f; polyin st; polyout o;\r\no = f & (st < 3.5);\r\n");
    auto* sum = bench.Make<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
    Synth().LinkHostMidiInput(midi, 0, "Midi");
    Link(midi, 0, voices, 0);
    Link(voices, 3, done, 0);
    Link(done, 1, envelope, 0);
    Link(waits, 0, envelope, 1);
    Link(voices, 0, tone, 0);
    Link(envelope, 0, tone, 1);
    Link(tone, 1, sum, 0);
    Link(sum, 0, hostOut, 0);
    Synth().Recompile(true);
    const auto send = [&](int status, int note) {
        CMidiMessage message;
        message.InitShort(BYTE(status), BYTE(note), 100);
        Synth().ReceiveHostMidi(&message);
    };
    // The first block, with a controller message, makes what lives for good (the host
    // MIDI queue's room, proxies).
    send(0xB0, 7);
    Render(0, kBlock, 1);
    // The second round runs on blocks given back by the first and sounds the same.
    std::vector<float> sounded[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    AllocationCount count;
    for (int round = 0; round < 2; ++round) {
        for (int note = 60; note < 66; ++note) // two voice blocks
            send(0x90, note);
        Render(0, kBlock, 1);
        sounded[round] = out[0];
        EXPECT_EQ(voices->GetBlockCount(), 2);
        for (int note = 60; note < 66; ++note)
            send(0x80, note);
        Render(0, kBlock, 1);
        Render(0, kBlock, 1);
        EXPECT_EQ(voices->GetBlockCount(), 0);
    }
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_NE(sounded[0].back(), 0.0f);
    EXPECT_EQ(sounded[0], sounded[1]);
}

// Fires its outputs when a timed event reaches it, answering the values of CValueInst:
// what a schematic sends in the middle of a block.
class CSendOnEvent : public CValueInst {
public:
    using CValueInst::CValueInst;
    void T_Event(CTimedEventBase*, int16_t) override
    {
        const CallId id = NextTriggerId();
        for (int i = 0; i < GetOutputCount(); ++i)
            GetOutputConnector(int16_t(i))->L2R_TriggerId(id);
    }
};

// Counts the value events that reach it.
class CValueEventSink : public CInst {
public:
    using CInst::CInst;
    void T_Event(CTimedEventBase* event, int16_t) override
    {
        values += event->GetKind() == CTimedEventBase::kindRubyValue ? 1 : 0;
    }
    int values = 0;
};

enum : int {
    kIsPlaying = 475,
    kAudioSelect = 546,
    kSendOnEvent = 966, // outputs: Int, String
    kValueSink = 967,   // one Value input
};

// What a block starts for the UI thread: the host's play state posted as a timed value
// for the Value output, a device selection (the driver then fails to open), a user
// library's new path. The block allocates nothing; the UI thread does the rest.
class BlockHandOverAllocationTest : public DevicePathsBench {
protected:
    BlockHandOverAllocationTest()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kIsPlaying, {}, {ctBoolean, ctValue, ctTrigger});
        c.Define(kAudioSelect, {ctInt}, {ctInt});
        c.Define(kSendOnEvent, {}, {ctInt, ctString});
        c.Define(kValueSink, {ctValue}, {});
        c.Define(CInstFrameDll::kTypeId, {ctValue, ctString, ctString, ctFloatArray}, {ctValue});
        MakeEndPoints(2, 2);
        Link(hostIn, 0, hostOut, 0);
        Link(hostIn, 1, hostOut, 1);
        playing = bench.Make<CInstIsPlayingBool>(kIsPlaying);
        sink = bench.Make<CValueEventSink>(kValueSink);
        Link(playing, 1, sink, 0);
        bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
        select = bench.Make<CInstAudioSelect>(kAudioSelect);
        frameDll = bench.Make<CInstFrameDll>(CInstFrameDll::kTypeId);
        sender = bench.Make<CSendOnEvent>(kSendOnEvent);
        Link(sender, 0, select, 0);
        Link(sender, 1, frameDll, 1);
        Synth().Recompile(true);
        UiThread::RunOneDrain(); // what making them asked for
    }

    // The play state changes and the sender fires in the middle of the block.
    void Block(bool play)
    {
        Synth().GetRegistry()->SetPlaying(play);
        Render(0, kBlock / 2);
        Render(kBlock / 2, kBlock / 2);
    }
    void PostSend()
    {
        Synth().PostTimedEvent(new CTimedEventBase(sender, Synth().GetEventTime() + 64.0 / Synth().GetSampleRate()));
    }

    CInstIsPlayingBool* playing = nullptr;
    CValueEventSink* sink = nullptr;
    CInstAudioSelect* select = nullptr;
    CInstFrameDll* frameDll = nullptr;
    CSendOnEvent* sender = nullptr;
};

TEST_F(BlockHandOverAllocationTest, PlayStateValuesADeviceSelectionAndALibraryPathInABlockAllocateNothing)
{
    Block(true);
    Block(false); // the first blocks make what lives for good
    ASSERT_EQ(sink->values, 2);

    // The first ASIO driver; a path longer than any string keeps in place.
    sender->intValue = ListAudioDevices(*EngineServicesOf(&Synth())).directSoundCount;
    sender->stringValue = "/a/folder/of/user/libraries/with/a/long/name/libframe.so";
    devices.control.FailOpens(true);
    PostSend();
    {
        AllocationCount count;
        for (int round = 0; round < 2; ++round) {
            Block(true);
            Block(false);
        }
        EXPECT_EQ(count.Stop(), 0);
    }
    EXPECT_EQ(sink->values, 6);
    EXPECT_EQ(playing->CountMissedPosts(), 0);
    EXPECT_TRUE(devices.boxes.texts.empty());
    EXPECT_FALSE(frameDll->HasFunction());

    // The UI thread reads the path and tries the driver, then shows why it failed.
    UiThread::RunOneDrain();
    EXPECT_EQ(frameDll->GetLibraryPath(), sender->stringValue);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    UiThread::RunOneDrain();
    EXPECT_EQ(devices.boxes.texts, std::vector<std::string>{"ASIO Error: Failed to create buffers"});
}

// The device layers' periods, whatever the back end's period, allocate nothing: every
// buffer and the FIFO exist from the open.
TEST(DeviceLayerAllocationTest, AsioAndDirectSoundPeriodsAllocateNothing)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("duplex", 2, 2);
    bench.control.SetPeriod(40000); // sliced
    EchoClient asio;
    AsioSetBlockClient(&asio);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    ASSERT_TRUE(AsioStart());
    EchoClient dsound;
    ASSERT_TRUE(bench.OpenDuplexDirectSound(&dsound, 2, 100));
    std::vector<float> floats(2 * 40000, 0.25f);
    std::vector<int16_t> samples(2 * 100, 7);
    AllocationCount count;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(bench.control.RunPeriod(floats.data(), floats.data(), 40000));
        ASSERT_TRUE(bench.dsoundControl.RunPeriod(samples.data(), samples.data(), 100));
    }
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_GT(asio.blockCount, 0);
    EXPECT_GT(dsound.renderCount, 0);
}

// The engine's own device blocks allocate nothing either: the schematic's code runs
// through the scheduler's device paths into buffers made at open.
using EngineDeviceBlockAllocationTest = DevicePathsBench;

TEST_F(EngineDeviceBlockAllocationTest, AsioAndDirectSoundBlocksThroughTheEngineAllocateNothing)
{
    AsioThrough();
    const std::vector<float> input = Ramp(2, kBlock, 1);
    std::vector<float> output(input.size());
    ASSERT_TRUE(devices.control.RunPeriod(output.data(), input.data(), kBlock));
    {
        AllocationCount count;
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(devices.control.RunPeriod(output.data(), input.data(), kBlock));
        EXPECT_EQ(count.Stop(), 0);
    }
    EXPECT_EQ(output[0], input[kBlock]);

    DirectSoundThrough(); // ASIO closes with its components
    std::vector<int16_t> captured(2 * kBlock, 1000), played(2 * kBlock);
    ASSERT_TRUE(devices.dsoundControl.RunPeriod(played.data(), captured.data(), kBlock));
    {
        AllocationCount count;
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(devices.dsoundControl.RunPeriod(played.data(), captured.data(), kBlock));
        EXPECT_EQ(count.Stop(), 0);
    }
    EXPECT_LE(std::abs(played[0] - 1000), 1);
}

} // namespace
