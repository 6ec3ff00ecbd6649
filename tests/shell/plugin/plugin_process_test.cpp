// The plug-in's audio blocks: cut at every event, events converted and delivered in
// order, the transport read, muting, MIDI for the host, host edits carried to the
// host's thread, and nothing allocated.
#include "tests/shell/plugin/PluginBench.h"
#include "tests/shell/plugin/AllocationCount.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/EventList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

using namespace vst3;

using allocation_count::t_allocations;
using allocation_count::t_counting;

namespace {

// Drives process() with the blocks of a small test host and checks what reaches the engine and
// what returns to the host. HostBlock owns the buffers, event lists and transport of one block;
// the fixture brings a plug-in with matching connectors to the active state, in the order
// initialize, setupProcessing, setActive. RecordingServices notes the renders and MIDI messages of
// the engine, and Trace() turns them into text, so that a test compares a whole block at once.
// This size is the one announced in the setup and the default length of a block.
constexpr int kBlock = 64;

// One stereo input and one stereo output bus of the host, with their buffers.
struct HostBlock {
    // Ties the structures together by pointers into this same object, so a HostBlock must not be
    // copied or moved: the copy would point at the buffers of the first.
    HostBlock()
    {
        for (int c = 0; c < 2; ++c) {
            inPointers[c] = in[c];
            outPointers[c] = out[c];
            // Each sample tells its place: sample 5 is 5 on the left and 1005 on the right, so
            // input that should have been silent is noticed.
            for (int s = 0; s < kBlock; ++s)
                in[c][s] = float(c * 1000 + s);
        }
        inBus.numChannels = 2;
        inBus.channelBuffers32 = inPointers;
        outBus.numChannels = 2;
        outBus.channelBuffers32 = outPointers;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = kBlock;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.inputEvents = events.get();
        data.outputEvents = outEvents.get();
        // The state stays 0, which is a stopped transport. Tests that do not want the reset
        // message of the first stopped block set kPlaying.
        context.sampleRate = 48000;
        data.processContext = &context;
    }
    // Channels count from 0 here, as in VST3; the engine's messages count from 1.
    void Note(int offset, bool on, float velocity, int channel = 0, int pitch = 60)
    {
        Event e = {};
        e.sampleOffset = offset;
        e.type = on ? Event::kNoteOnEvent : Event::kNoteOffEvent;
        // The two event structures order their fields differently: velocity is fourth in noteOn,
        // behind the tuning, and third in noteOff. The -1 stands for no note id.
        if (on)
            e.noteOn = {int16(channel), int16(pitch), 0, velocity, 0, -1};
        else
            e.noteOff = {int16(channel), int16(pitch), velocity, -1, 0};
        // The list keeps the order of the calls, not of the offsets, which the out-of-order case
        // needs.
        events->addEvent(e);
    }

    float in[2][kBlock];
    float out[2][kBlock] = {};
    float* inPointers[2];
    float* outPointers[2];
    AudioBusBuffers inBus = {};
    AudioBusBuffers outBus = {};
    ComPtr<EventList> events = ComPtr<EventList>::Adopt(new EventList);
    ComPtr<EventList> outEvents = ComPtr<EventList>::Adopt(new EventList);
    ProcessContext context = {};
    ProcessData data = {};
};

class PluginProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"l", "r"})
            m_bench.AddInput(PluginBench::kMonoIn, name, name[0] == 'l' ? 1 : 2);
        for (const char* name : {"l", "r"})
            m_bench.AddOutput(PluginBench::kMonoOut, name, name[0] == 'l' ? 1 : 2);
        m_bench.AddInput(PluginBench::kMidiIn, "midi", 3);
        m_bench.AddOutput(PluginBench::kMidiOut, "midi", 3);
        m_plugin = m_bench.Build();
        ASSERT_NE(m_plugin, nullptr);
        ASSERT_EQ(m_plugin->initialize(nullptr), kResultOk);
        ProcessSetup setup = {kRealtime, kSample32, kBlock, 48000};
        ASSERT_EQ(m_plugin->setupProcessing(setup), kResultOk);
        ASSERT_EQ(m_plugin->setActive(true), kResultOk);
        // What the engine was given during the start does not belong to any test.
        m_services.calls.clear();
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion ended SetUp early, and then there may be no
        // plug-in.
        if (m_plugin) {
            m_plugin->setActive(false);
            m_plugin->terminate();
            m_plugin->release();
        }
    }
    // The renders and MIDI as text: "R first+count" and "M status/channel/data1/data2".
    std::vector<std::string> Trace() const
    {
        // Anything that is not a render is written as MIDI, in the order in which it reached the
        // engine.
        std::vector<std::string> log;
        for (const RecordingServices::Call& c : m_services.calls) {
            if (c.kind == RecordingServices::Call::render)
                log.push_back("R" + std::to_string(c.first) + "+" + std::to_string(c.count));
            else
                log.push_back("M" + std::to_string(c.status) + "/" + std::to_string(c.channel) +
                              "/" + std::to_string(c.data1) + "/" + std::to_string(c.data2));
        }
        return log;
    }

    PluginBench m_bench;
    RecordingServices m_services;
    CVst3Synth* m_plugin = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PluginProcess, TheBlockIsCutAtEveryEventAndEveryEventIsDelivered)
{
    // Each event ends one piece, and the rest follows, so n events give n + 1 renders, some of 0
    // samples. For offsets 30, 5 and 100 in 64 samples: render 30, deliver; 5 is already behind,
    // so deliver at 30 after an empty render; 100 is held at 64, so render 34, deliver, and close
    // with an empty render.
    struct Case {
        const char* what;
        int samples;
        std::vector<int> offsets;
        Lines expected;
    } cases[] = {
        {"no events", kBlock, {}, {"R0+64"}},
        {"0, 10, 10", kBlock, {0, 10, 10},
         {"R0+0", "M144/1/60/127", "R0+10", "M144/1/60/127", "R10+0", "M144/1/60/127", "R10+54"}},
        // Offsets are held within the block and never behind what is rendered.
        {"out of order and beyond", kBlock, {30, 5, 100},
         {"R0+30", "M144/1/60/127", "R30+0", "M144/1/60/127", "R30+34", "M144/1/60/127",
          "R64+0"}},
        {"at the last offset, then more", kBlock, {64, 64},
         {"R0+64", "M144/1/60/127", "R64+0", "M144/1/60/127", "R64+0"}},
        {"a block of 0 samples", 0, {0, 3},
         {"R0+0", "M144/1/60/127", "R0+0", "M144/1/60/127", "R0+0"}},
    };
    for (const Case& c : cases) {
        // A new block for every case, so its event list starts out empty.
        HostBlock block;
        block.data.numSamples = c.samples;
        block.context.state = ProcessContext::kPlaying; // no reset message
        for (int offset : c.offsets)
            block.Note(offset, true, 1.0f);
        m_services.calls.clear();
        ASSERT_EQ(m_plugin->process(block.data), kResultOk);
        EXPECT_EQ(Trace(), c.expected) << c.what;
    }
}

TEST_F(PluginProcess, NotesConvertWithTheirChannelAndVelocity)
{
    // The status is 144 for on and 128 for off, and the channel goes up by one. Velocity is scaled
    // by 127 and rounded: 0.5 gives 63.5 and so 64, 0.25 gives 31.75 and so 32. Above 1 it is held
    // at 127.
    struct Case {
        bool on;
        float velocity;
        int channel;
        const char* expected;
    } cases[] = {
        {true, 1.0f, 0, "M144/1/60/127"},
        {true, 0.0f, 0, "M128/1/60/0"}, // a note-on of velocity 0 is a note-off
        {true, 0.5f, 15, "M144/16/60/64"},
        {false, 0.25f, 3, "M128/4/60/32"},
        {true, 2.0f, 0, "M144/1/60/127"},
    };
    HostBlock block;
    block.context.state = ProcessContext::kPlaying;
    // All at offset 0: events of one offset have to keep their order, or the comparison by index
    // below would fail.
    for (const Case& c : cases)
        block.Note(0, c.on, c.velocity, c.channel);
    Event other = {};
    other.type = Event::kPolyPressureEvent;
    block.events->addEvent(other);
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    std::vector<RecordingServices::Call> midi = m_services.Midi();
    // The count is exact because the transport plays; a reset message would be one more.
    ASSERT_EQ(midi.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& m = midi[i];
        EXPECT_EQ("M" + std::to_string(m.status) + "/" + std::to_string(m.channel) + "/" +
                      std::to_string(m.data1) + "/" + std::to_string(m.data2),
                  cases[i].expected);
    }
    // Other events arrive as the empty message.
    EXPECT_EQ(midi.back().status, 0);
    EXPECT_EQ(midi.back().channel, 1);
}

TEST_F(PluginProcess, TheFirstStoppedBlockAfterActivationResetsTheDspStateOnce)
{
    HostBlock block;
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    ASSERT_FALSE(Trace().empty());
    // Controller 120 is All Sound Off in MIDI. It has to come before the first render, so that
    // nothing old is heard.
    EXPECT_EQ(Trace().front(), "M176/1/120/0");
    m_services.calls.clear();
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    EXPECT_EQ(Trace(), Lines({"R0+64"}));

    // Activated while the host plays: no reset.
    m_plugin->setActive(true);
    block.context.state = ProcessContext::kPlaying;
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    // Drops the record of the block before, so that the trace holds only the block after the next
    // activation.
    m_services.calls.clear();
    m_plugin->setActive(true);
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    EXPECT_EQ(Trace(), Lines({"R0+64"}));
}

TEST_F(PluginProcess, TempoBecomesBeatsPerSample)
{
    HostBlock block;
    block.context.state = ProcessContext::kTempoValid;
    block.context.tempo = 120;
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    // 48000 samples a second are 2880000 a minute, so at tempo 120 a beat lasts 24000 samples. The
    // comparison is exact, so the engine's value must be the same double as this division gives.
    EXPECT_EQ(m_plugin->GetSynth()->GetBeatsPerSample(), 120.0 / 2880000.0);
    // A block without a context is rendered all the same.
    block.data.processContext = nullptr;
    // The first block was a stopped one and has used up the reset message; without this its trace
    // would be counted with that of the second.
    m_services.calls.clear();
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    EXPECT_EQ(Trace(), Lines({"R0+64"}));
}

TEST_F(PluginProcess, AMutedPluginWritesSilenceWithoutTheEngine)
{
    HostBlock block;
    block.context.state = ProcessContext::kPlaying;
    // Filled with ones, so that zeros afterwards must have been written by the plug-in.
    for (float* channel : block.outPointers)
        std::fill(channel, channel + kBlock, 1.0f);
    m_plugin->Mute();
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    EXPECT_TRUE(m_services.Renders().empty());
    for (float* channel : block.outPointers)
        for (int s = 0; s < kBlock; ++s)
            ASSERT_EQ(channel[s], 0.0f);
    m_plugin->Unmute();
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    // One render in all: the muted block added none.
    EXPECT_EQ(m_services.Renders().size(), 1u);
}

// Channels the host leaves out read zeros; the engine gets a buffer for each.
TEST_F(PluginProcess, MissingHostChannelsGetZeroedBuffers)
{
    HostBlock block;
    block.context.state = ProcessContext::kPlaying;
    // No input bus at all, and only the left output: both inputs and the right output have to come
    // from the plug-in.
    block.data.numInputs = 0;
    block.outBus.numChannels = 1;
    bool checked = false;
    m_services.onRender = [&](float** in, float** out, int, int count) {
        checked = true;
        ASSERT_NE(in[0], nullptr);
        ASSERT_NE(in[1], nullptr);
        // The channel the host does give is passed on as the host's own memory.
        EXPECT_EQ(out[0], block.out[0]);
        ASSERT_NE(out[1], nullptr);
        for (int s = 0; s < count; ++s)
            ASSERT_EQ(in[0][s] + in[1][s], 0.0f);
        out[1][0] = 5.0f; // unheard
        // Dirties the replacement input. The second block runs the same check for zeros, so the
        // buffer has to be cleared for each block and not just once.
        in[0][0] = 7.0f;
    };
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    // The checks sit inside the render call, so they count only if it was made.
    EXPECT_TRUE(checked);
}

TEST_F(PluginProcess, EngineMidiReachesTheHostAtTheEndOfTheBlock)
{
    struct Case {
        int status, channel, data1, data2;
        uint16 type;
    } cases[] = {
        {144, 16, 60, 127, Event::kNoteOnEvent},
        {128, 1, 61, 0, Event::kNoteOffEvent},
        {176, 2, 7, 100, Event::kLegacyMIDICCOutEvent},
        {224, 1, 0, 64, 0}, // pitch bend: not given to the host
    };
    for (const Case& c : cases) {
        CMidiMessage message;
        message.InitFields(c.status, c.channel, c.data1, c.data2);
        m_plugin->SendMidi(&message);
    }
    HostBlock block;
    // Even a block without samples hands over the waiting MIDI.
    block.data.numSamples = 0;
    block.data.outputEvents = nullptr; // the events wait for a list
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    block.data.outputEvents = block.outEvents.get();
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    const std::vector<Event>& out = block.outEvents->Events();
    // Four messages, three events: the pitch bend is left out and does not hold up the others.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Event::kNoteOnEvent);
    // The way back lowers the channel by one: 16 becomes 15, and 2 becomes 1 for the controller.
    EXPECT_EQ(out[0].noteOn.channel, 15);
    EXPECT_EQ(out[0].noteOn.pitch, 60);
    // About 0.996 instead of 1: multiplied by 127 it gives just over 126.5, which rounds back to
    // 127, so the value survives the conversion in the other direction.
    EXPECT_FLOAT_EQ(out[0].noteOn.velocity, (127 - 0.4999999f) / 127);
    EXPECT_EQ(out[0].noteOn.noteId, -1);
    EXPECT_EQ(out[0].flags, Event::kIsLive);
    EXPECT_EQ(out[1].type, Event::kNoteOffEvent);
    EXPECT_EQ(out[1].noteOff.pitch, 61);
    EXPECT_EQ(out[2].type, Event::kLegacyMIDICCOutEvent);
    EXPECT_EQ(out[2].midiCCOut.controlNumber, 7);
    EXPECT_EQ(out[2].midiCCOut.channel, 1);
    EXPECT_EQ(out[2].midiCCOut.value, 100);
}

TEST_F(PluginProcess, AFullMidiQueueDropsTheNewestAndCountsThem)
{
    CMidiMessage message;
    message.InitFields(144, 1, 60, 100);
    const size_t extra = 3;
    for (size_t i = 0; i < CVst3Synth::kMidiOutCapacity + extra; ++i) {
        // Numbers the messages, so that the survivors can be told apart. One message object serves
        // for all, so the queue must hold copies.
        message.m_data1 = BYTE(i % 128);
        m_plugin->SendMidi(&message);
    }
    EXPECT_EQ(m_plugin->DroppedMidiOut(), extra);
    HostBlock block;
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    const std::vector<Event>& out = block.outEvents->Events();
    ASSERT_EQ(out.size(), CVst3Synth::kMidiOutCapacity);
    // The last event is the last message that still had room. Had the queue pushed out its oldest
    // entries instead, the pitch here would belong to the final message sent.
    EXPECT_EQ(out.back().noteOn.pitch, int16((CVst3Synth::kMidiOutCapacity - 1) % 128));
}

TEST_F(PluginProcess, ProcessAllocatesNothing)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "allocations are counted in the plain build";
#endif
    HostBlock block;
    // Tempo and time signature are both marked valid, so that reading them is part of what is
    // measured.
    block.context.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
    block.context.tempo = 100;
    // Two events share offset 10, so a piece of 0 samples is measured too.
    for (int offset : {0, 10, 10, 63})
        block.Note(offset, true, 0.7f);
    CMidiMessage message;
    message.InitFields(144, 1, 60, 100);
    // A first block gives the host's output list its room.
    m_plugin->SendMidi(&message);
    ASSERT_EQ(m_plugin->process(block.data), kResultOk);
    // Queued again, so that the counted block also has MIDI to hand to the host.
    m_plugin->SendMidi(&message);
    block.outEvents->Clear();
    t_allocations = 0;
    t_counting = true;
    // The counter counts (a call the compiler may not leave out).
    void* (*volatile allocate)(size_t) = &::operator new;
    ::operator delete(allocate(4));
    ASSERT_EQ(t_allocations, 1);
    t_allocations = 0;
    m_plugin->process(block.data);
    // Counting ends before the next check, as the test library may allocate for its own needs.
    t_counting = false;
    EXPECT_EQ(t_allocations, 0);
    // Shows that the counted block did deliver the queued message.
    EXPECT_EQ(block.outEvents->Events().size(), 1u);
}

// Edits the engine makes away from the host's UI thread reach the host on that thread,
// at its next controller call; an edit made while the host's own change is applied is
// never sent back.
TEST_F(PluginProcess, EditsFromOtherThreadsReachTheHostOnItsOwnThread)
{
    ComPtr<ComponentHandler> handler = ComPtr<ComponentHandler>::Adopt(new ComponentHandler);
    ASSERT_EQ(m_plugin->setComponentHandler(handler.get()), kResultOk);
    std::thread engine([&] {
        m_plugin->SetEditing(1, true);
        m_plugin->PerformEdit(1, 0.25f);
        m_plugin->SetEditing(1, false);
        m_plugin->SetLatency(32);
    });
    // From here on the engine's thread is gone, so any later call to the handler comes from this
    // thread.
    engine.join();
    EXPECT_TRUE(handler->Calls().empty());
    // The new latency can be read at once, while the notice of it still waits with the edits.
    EXPECT_EQ(m_plugin->getLatencySamples(), 32u);
    // The count itself does not matter: this is the controller call that delivers what has been
    // waiting.
    m_plugin->getParameterCount();
    // The edits arrive complete and in the order they were made. Index 1 has become parameter
    // 0x8001, and the latency is reported as a restart with its flag.
    const std::vector<HandlerCall> expected = {
        {HandlerCall::Kind::BeginEdit, 0x8001, 0, 0},
        {HandlerCall::Kind::PerformEdit, 0x8001, 0.25, 0},
        {HandlerCall::Kind::EndEdit, 0x8001, 0, 0},
        {HandlerCall::Kind::RestartComponent, 0, 0, kLatencyChanged},
    };
    EXPECT_EQ(handler->Calls(), expected);
    // On the host's own thread an edit goes at once.
    m_plugin->PerformEdit(2, 1.0f);
    ASSERT_EQ(handler->Calls().size(), expected.size() + 1);
    EXPECT_EQ(handler->Calls().back().id, 0x8002u);
}

} // namespace
