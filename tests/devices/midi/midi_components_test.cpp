// The MIDI components through the engine: what each makes of messages and triggers, the
// UI-thread components' window queue and its bound, and Note Event's timing on the
// scheduler's side.
#include "devices/midi/CInstMidiMessages.h"
#include "devices/midi/CInstMidiValues.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventScheduler.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/TestComponents.h"

#include "tests/devices/midi/MidiComponentBench.h"

#include <gtest/gtest.h>

#include <dirent.h>

namespace {

// Runs single MIDI components on a bench that feeds them messages and collects what leaves their
// outputs. The numbers here are the type ids under which the bench defines connectors and creates
// components, so both uses must agree. Output comes by three routes, and a test must drive the
// right one: at once within the feed or trigger, at the window tick for queued timed events, or
// when the scheduler runs. Note Event needs a running audio clock and has a bench that renders
// blocks.
enum : int {
    kCC = 166,
    kEvent = 199,
    kNoteEqual = 212,
    kPitchBend = 228,
    kAftertouch = 234,
    kToInt = 235,
    kMono = 239,
    kNoteEvent = 263,
    kBuffer = 339,
    kChannelFilter = 367,
    kSysexToString = 505,
    kStringToSysex = 506,
    kIntSource = MidiComponentBench::kIntSource,
};

// InitShort splits the status byte: 0x92 becomes status 0x90 with channel 3, while 0xF8 keeps its
// whole value and gets channel 0 in the integer outputs tested below.
CMidiMessage Short(BYTE status, BYTE data1, BYTE data2)
{
    CMidiMessage message;
    message.InitShort(status, data1, data2);
    return message;
}

CMidiMessage SysexOf(std::vector<BYTE> bytes)
{
    // The message is given a new[] array of its own, since the vector's storage ends with this
    // function. Nothing here deletes the array after InitSysex has taken it.
    auto* copy = new BYTE[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    CMidiMessage message;
    message.InitSysex(copy, DWORD(bytes.size()));
    return message;
}

class MidiBench : public MidiComponentBench {
public:
    // The connector types must be defined before a component of that id is made. Position in each
    // list is the connector index the tests use: for kCC, input 1 is the controller number, output
    // 0 the value and output 1 the trigger.
    MidiBench()
    {
        TestCatalogue& c = Catalogue();
        c.Define(kCC, {ctMidi, ctInt}, {ctInt, ctTrigger});
        c.Define(kEvent, {ctInt, ctInt, ctInt, ctInt, ctTrigger}, {ctMidi});
        c.Define(kNoteEqual, {ctMidi, ctInt}, {ctMidi});
        c.Define(kPitchBend, {ctMidi}, {ctInt});
        c.Define(kAftertouch, {ctMidi}, {ctInt});
        c.Define(kToInt, {ctMidi}, {ctInt, ctInt, ctInt, ctInt, ctTrigger});
        c.Define(kMono, {ctMidi}, {ctInt, ctInt, ctFloat});
        c.Define(kNoteEvent, {ctInt, ctInt, ctInt, ctInt, ctTrigger}, {ctMidi});
        c.Define(kBuffer, {ctMidi, ctTrigger, ctTrigger}, {ctMidi, ctTrigger});
        c.Define(kChannelFilter, {ctMidi, ctInt}, {ctMidi});
        c.Define(kSysexToString, {ctMidi}, {ctString, ctTrigger});
        c.Define(kStringToSysex, {ctString, ctTrigger}, {ctMidi});
    }
};

TEST(MidiComponents, ControlChangeFiresItsValueOnlyWhenItChanges)
{
    MidiBench bench;
    auto* cc = bench.Make<CInstMidiCC>(kCC);
    // Input 1 selects the controller, so only messages for controller 7 count below.
    bench.IntInto(cc, 1, 7);
    CProbeInst* value = bench.Probe(cc, 0);
    CProbeInst* any = bench.Probe(cc, 1);
    cc->OnAttach();
    bench.Feed(cc, Short(0xB0, 7, 100));
    // Same value on channel 3: the trigger output fires again, but the value output stays quiet
    // because 100 has not changed. The channel plays no part in the match.
    bench.Feed(cc, Short(0xB2, 7, 100));
    bench.Feed(cc, Short(0xB0, 8, 50)); // another controller
    EXPECT_EQ(value->triggers.size(), 1u);
    EXPECT_EQ(any->triggers.size(), 2u);
    EXPECT_EQ(cc->R2L_GetInt(0, 0), 100);
}

// Timed events for this component wait in a bounded queue until the window tick. The test
// overfills the queue, drains it, and then checks that there is room again and that messages the
// component ignores take up none of it.
TEST(MidiComponents, TimedMidiReachesAControlChangeOnlyAtTheWindowTickWithinTheBound)
{
    MidiBench bench;
    auto* cc = bench.Make<CInstMidiCC>(kCC);
    bench.IntInto(cc, 1, 7);
    CProbeInst* any = bench.Probe(cc, 1);
    cc->OnAttach();
    CMidiMessage control = Short(0xB0, 7, 1);
    // Must be larger than the queue limit, or the unsigned count of expected drops below would
    // wrap.
    const int sent = 10000;
    for (int i = 0; i < sent; ++i) {
        auto* event = new CTimedEventMIDI(cc);
        event->GetMessage() = control;
        // Values run 0 to 127 and start over, so neighbouring messages differ and stay within a
        // data byte.
        event->GetMessage().m_data2 = BYTE(i % 128);
        event->SetInputIndex(0);
        cc->T_Event(event, 0);
        // The event is deleted before the tick, so what waits in the queue must not depend on it.
        delete event;
    }
    EXPECT_TRUE(any->triggers.empty()) << "nothing before the tick";
    EXPECT_EQ(bench.Synth().DroppedQueuedMidi(), uint64_t(sent - IEngineServices::kQueuedMidiLimit));
    bench.RunWindowTick();
    // Exactly the limit gets through; the rest was dropped when it was queued and does not turn up
    // later.
    EXPECT_EQ(any->triggers.size(), size_t(IEngineServices::kQueuedMidiLimit));
    EXPECT_NE(any->triggers[0].id, any->triggers[1].id) << "each with a fresh id";
    // The bound counts what waits: after the tick there is room again.
    auto* event = new CTimedEventMIDI(cc);
    event->GetMessage() = control;
    cc->T_Event(event, 0);
    delete event;
    bench.RunWindowTick();
    EXPECT_EQ(any->triggers.size(), size_t(IEngineServices::kQueuedMidiLimit) + 1);
    // A filtered message is not queued at all.
    event = new CTimedEventMIDI(cc);
    // Data byte 7 matches the controller number, but the status is a note-on, so the message is
    // turned away.
    event->GetMessage() = Short(0x90, 7, 1);
    cc->T_Event(event, 0);
    delete event;
    bench.RunWindowTick();
    EXPECT_EQ(any->triggers.size(), size_t(IEngineServices::kQueuedMidiLimit) + 1);
}

// Checks the components that turn a message into plain values, including what they do on repeats
// and on messages of another kind.
TEST(MidiComponents, ValueComponentsTable)
{
    MidiBench bench;
    auto* bend = bench.Make<CInstMidiPitchBend>(kPitchBend);
    CProbeInst* bent = bench.Probe(bend, 0);
    bench.Feed(bend, Short(0xE0, 0, 64));
    // Bend is a 14-bit value with the second data byte on top: 64 * 128 + 0 = 8192, and at the
    // upper end 127 * 128 + 127 = 16383.
    EXPECT_EQ(bend->R2L_GetInt(0, 0), 8192);
    EXPECT_TRUE(bent->triggers.empty()) << "the centre is the start value";
    bench.Feed(bend, Short(0xE0, 127, 127));
    EXPECT_EQ(bend->R2L_GetInt(0, 0), 16383);
    // With nothing linked, an input update drops the value to 0, not to the centre of 8192.
    bend->UpdateInputProperties(0);
    EXPECT_EQ(bend->R2L_GetInt(0, 0), 0) << "no links: no bend";

    auto* touch = bench.Make<CInstMidiAftertouch>(kAftertouch);
    CProbeInst* touched = bench.Probe(touch, 0);
    bench.Feed(touch, Short(0xD0, 30, 0));
    // The same pressure again must not fire a second time.
    bench.Feed(touch, Short(0xD0, 30, 0));
    EXPECT_EQ(touched->triggers.size(), 1u);
    // Channel pressure sits in the first data byte and is read as a float without scaling.
    EXPECT_EQ(touch->R2L_GetFloat(0, 0), 30.0f);

    auto* toInt = bench.Make<CInstMidiToInt>(kToInt);
    struct Case {
        CMidiMessage message;
        int status, channel, data1, data2;
    };
    // The first status is split into 0x90 = 144 and channel 3. A system message such as 0xF8 has
    // no channel, so its status stays whole at 248 and the channel reads 0.
    const Case cases[] = {{Short(0x92, 61, 99), 144, 3, 61, 99}, {Short(0xF8, 0, 0), 248, 0, 0, 0}};
    for (const Case& c : cases) {
        bench.Feed(toInt, c.message);
        EXPECT_EQ(toInt->R2L_GetInt(0, 0), c.status);
        EXPECT_EQ(toInt->R2L_GetInt(0, 1), c.channel);
        EXPECT_EQ(toInt->R2L_GetInt(0, 2), c.data1);
        EXPECT_EQ(toInt->R2L_GetInt(0, 3), c.data2);
    }

    auto* text = bench.Make<CInstMidiSysexToString>(kSysexToString);
    CProbeInst* textFired = bench.Probe(text, 1);
    bench.Feed(text, SysexOf({0xF0, 0x7E, 0x01, 0xF7}));
    // A message that is not SysEx must neither clear the text nor fire the trigger.
    bench.Feed(text, Short(0x90, 1, 1));
    EXPECT_EQ(text->R2L_GetString(0, 0), CString("F07E01F7"));
    EXPECT_EQ(textFired->triggers.size(), 1u);
}

// Notes are remembered in the order they were pressed. Releasing 67 falls back to 64, and
// releasing 60 while 64 sounds changes just the count. After the last release the note stays at 64
// with none held, so the pitch does not jump.
TEST(MidiComponents, MonoFollowsTheLatestHeldNote)
{
    MidiBench bench;
    auto* mono = bench.Make<CInstMidiMono>(kMono);
    struct Step {
        CMidiMessage message;
        int note, held;
    };
    // The fifth step releases 60 by a note-on with velocity 0, which must count as a note-off.
    const Step steps[] = {
        {Short(0x90, 60, 100), 60, 1}, {Short(0x90, 64, 100), 64, 2}, {Short(0x90, 67, 100), 67, 3},
        {Short(0x80, 67, 0), 64, 2},   {Short(0x90, 60, 0), 64, 1},   {Short(0x80, 64, 0), 64, 0},
    };
    for (const Step& step : steps) {
        bench.Feed(mono, step.message);
        EXPECT_EQ(mono->R2L_GetInt(0, 0), step.note);
        EXPECT_EQ(mono->R2L_GetInt(0, 1), step.held);
    }
    bench.Synth().SetSampleRate(44100.0f, true);
    bench.Feed(mono, Short(0x90, 69, 100));
    // Output 2 is the frequency as a fraction of half the sample rate: note 69 is 440 Hz, and 440
    // / 22050 is about 0.02.
    EXPECT_FLOAT_EQ(mono->R2L_GetFloat(0, 2), 440.0f / 22050.0f);
}

// For channel messages the channel comes from input 1, limited to 1 to 16, and replaces the low
// nibble of the status. SysEx start and end bytes send nothing.
TEST(MidiComponents, MidiEventBuildsFromItsInputs)
{
    struct Case {
        int status, channel;
        bool sends;
        BYTE statusField, channelField;
    };
    // Status 0x1C5 is cut to its low byte 0xC5, and channel 2 replaces the nibble 5. For 0xF8 the
    // channel input is not used: the low nibble belongs to the status, so the fields become 0xF0
    // and 8 + 1 = 9.
    const Case cases[] = {
        {0x91, 0, true, 0x90, 1}, {0x91, 20, true, 0x90, 16}, {0xF8, 0, true, 0xF0, 9},
        {0xF0, 3, false, 0, 0},   {0xF7, 3, false, 0, 0},     {0x1C5, 2, true, 0xC0, 2},
    };
    for (const Case& c : cases) {
        // A new bench per case, so each keeper starts empty and no input value carries over.
        MidiBench bench;
        auto* event = bench.Make<CInstMidiEvent>(kEvent);
        bench.IntInto(event, 0, c.status);
        bench.IntInto(event, 1, c.channel);
        bench.IntInto(event, 2, 60);
        bench.IntInto(event, 3, 100);
        CMidiKeeper* keeper = bench.Keeper(event);
        // The value inputs are read when input 4 fires. A trigger on input 3 must send nothing, or
        // the count below would be 2.
        event->L2R_TriggerId(event->NextTriggerId(), 3); // only input 4 acts
        event->L2R_TriggerId(event->NextTriggerId(), 4);
        ASSERT_EQ(keeper->messages.size(), c.sends ? 1u : 0u) << c.status;
        if (!c.sends)
            continue;
        EXPECT_EQ(keeper->messages[0].m_status, c.statusField) << c.status;
        EXPECT_EQ(keeper->messages[0].m_channel, c.channelField) << c.status;
    }
}

TEST(MidiComponents, StringToSysexTable)
{
    struct Case {
        const char* text;
        std::vector<BYTE> bytes;
    };
    // F0 and F7 are added when the text lacks them. The check for a leading F0 sees capitals only,
    // so "f07e" gets a second F0 although its digits are read correctly; empty text still gives a
    // complete, empty SysEx.
    const Case cases[] = {
        {"7E7F0601", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
        {"f07e", {0xF0, 0xF0, 0x7E, 0xF7}},
        {"F07EF7", {0xF0, 0x7E, 0xF7}},
        {"", {0xF0, 0xF7}},
        {"F0zz10F7", {0xF0, 0xF0, 0x10, 0xF7}}, // a pair without digits repeats the last
        {"F0 112F7", {0xF0, 0x01, 0x12, 0xF7}}, // leading white space, an odd character
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysexFromText(CString(c.text)), c.bytes) << c.text;

    MidiBench bench;
    auto* toSysex = bench.Make<CInstMidiStringToSysex>(kStringToSysex);
    bench.StringInto(toSysex, 0, "7E7F0601");
    CMidiKeeper* keeper = bench.Keeper(toSysex);
    toSysex->L2R_TriggerId(toSysex->NextTriggerId(), 1);
    ASSERT_EQ(keeper->messages.size(), 1u);
    // Eight digits make four bytes, plus the added F0 and F7.
    EXPECT_EQ(keeper->messages[0].m_sysexLength, 6u);
}

TEST(MidiComponents, FiltersAndTheBuffer)
{
    MidiBench bench;
    auto* filter = bench.Make<CInstMidiChannelFilter>(kChannelFilter);
    // Channel 0 selects messages that have no channel; it does not mean all channels.
    bench.IntInto(filter, 1, 0);
    CMidiKeeper* passed = bench.Keeper(filter);
    bench.Feed(filter, Short(0x90, 60, 1));
    bench.Feed(filter, SysexOf({0xF0, 0xF7}));
    CMidiMessage unchannelled;
    // Sets the fields directly, because InitShort would derive channel 1 from the status byte
    // 0x90.
    unchannelled.InitFields(0x90, 0, 60, 1);
    bench.Feed(filter, unchannelled);
    EXPECT_EQ(passed->messages.size(), 2u) << "only the messages without a channel";

    auto* equal = bench.Make<CInstMidiNoteEqual>(kNoteEqual);
    bench.IntInto(equal, 1, 64);
    CMidiKeeper* equals = bench.Keeper(equal);
    // The comparison looks at the first data byte alone, so a note-off and a control change with
    // 64 both pass and the note-on for 65 does not.
    bench.Feed(equal, Short(0x80, 64, 0));
    bench.Feed(equal, Short(0xB0, 64, 3)); // whatever the status
    bench.Feed(equal, Short(0x90, 65, 3));
    EXPECT_TRUE(equals->messages.empty()) << "from the scheduler";
    // This component hands its output to the scheduler, so nothing reaches the keeper before this
    // call.
    bench.RunScheduler();
    EXPECT_EQ(equals->messages.size(), 2u);

    auto* buffer = bench.Make<CInstMidiBuffer>(kBuffer);
    CMidiKeeper* replayed = bench.Keeper(buffer);
    CProbeInst* done = bench.Probe(buffer, 1);
    bench.Feed(buffer, Short(0x93, 60, 100));
    bench.Feed(buffer, SysexOf({0xF0, 0x01, 0xF7}));
    // Input 1 replays the stored messages in order, within the trigger call itself, then fires
    // output 1 once.
    buffer->L2R_TriggerId(buffer->NextTriggerId(), 1);
    ASSERT_EQ(replayed->messages.size(), 2u);
    EXPECT_EQ(replayed->messages[0].GetStatusByte(), 0x93);
    EXPECT_EQ(replayed->messages[1].m_status, 0) << "a SysEx comes back empty";
    EXPECT_FALSE(replayed->messages[1].IsSysex());
    EXPECT_EQ(done->triggers.size(), 1u);
    bench.Feed(buffer, Short(0x90, 1, 1));
    // Had the clear on input 2 left the last message stored, the replay after it would raise the
    // count above 2.
    buffer->L2R_TriggerId(buffer->NextTriggerId(), 2); // clear
    buffer->L2R_TriggerId(buffer->NextTriggerId(), 1);
    EXPECT_EQ(replayed->messages.size(), 2u);
}

// Counts this process's threads on Linux, where the task directory has one entry per thread; names
// starting with a dot are the directory links. Returns 0 if the directory cannot be opened.
int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// Puts a Note Event in a rendered graph, because its note-off is timed by the audio clock and
// would never fall due without rendered blocks.
class NoteEventRender : public RenderBench {
public:
    NoteEventRender()
    {
        bench.Catalogue().Define(kNoteEvent, {ctInt, ctInt, ctInt, ctInt, ctTrigger}, {ctMidi});
        bench.Catalogue().Define(kIntSource, {}, {ctInt});
        MakeEndPoints(0, 1);
        Synth().SetSampleRate(48000.0f, true);
        note = bench.Make<CInstMidiNoteEvent>(kNoteEvent);
        // Input 1 is the note, 2 the velocity and 3 the duration in milliseconds. Input 0 stays
        // unlinked.
        for (const auto& [input, value] : {std::pair{1, 60}, std::pair{2, 100}, std::pair{3, 500}}) {
            auto* source = bench.Make<CValueInst>(kIntSource);
            source->intValue = value;
            Link(source, 0, note, input);
        }
        probe = bench.Make<CMidiProbe>(kMidiSink);
        Link(note, 0, probe, 0);
        // Comes after the links, so that the compiled graph contains them, and before OnAttach.
        Synth().Recompile(true);
        note->OnAttach();
    }
    // Stops as soon as enough messages have arrived. The block limit ends the loop when one never
    // comes, so callers must check the result themselves.
    void RenderUntil(size_t messages, int blocks)
    {
        for (int i = 0; i < blocks && probe->statuses.size() < messages; ++i)
            Render(0, kBlock, 1);
    }
    CInstMidiNoteEvent* note = nullptr;
    CMidiProbe* probe = nullptr;
};

TEST(MidiNoteEvent, TheNoteOffComesTheDurationAfterTheNoteOn)
{
    NoteEventRender render;
    // Lets the clock move on first, so the note does not start at the very beginning of rendering.
    render.Render(0, 100, 1);
    render.note->L2R_TriggerId(render.note->NextTriggerId(), 4);
    render.RenderUntil(2, 200);
    ASSERT_EQ(render.probe->statuses, (std::vector<int>{0x90, 0x80}));
    // 500 ms at 48000 samples per second is 24000 samples. The difference is exact, so the
    // note-off must not be rounded to a block boundary.
    EXPECT_EQ(render.probe->counters[1] - render.probe->counters[0], 24000);
}

// Each trigger leaves a note-off pending. They must wait in the scheduler, not on a thread apiece,
// so the count after 1000 triggers equals the one before.
TEST(MidiNoteEvent, TriggersStartNoThreads)
{
    NoteEventRender render;
    const int before = ThreadCount();
    for (int i = 0; i < 1000; ++i)
        render.note->L2R_TriggerId(render.note->NextTriggerId(), 4);
    EXPECT_EQ(ThreadCount(), before);
}

TEST(MidiNoteEvent, ADeletedNoteEventSendsNoPendingNoteOff)
{
    NoteEventRender render;
    render.note->L2R_TriggerId(render.note->NextTriggerId(), 4);
    // Renders just far enough for the note-on, so the note-off is still pending when the component
    // is removed.
    render.RenderUntil(1, 10);
    ASSERT_EQ(render.probe->statuses, std::vector<int>{0x90});
    render.bench.Top()->GetContents().RemoveComponent(render.note);
    render.note->ClearConnectorsAndCleanup();
    // The same 200 blocks are enough for the note-off in the duration test, so one still pending
    // would show up here.
    render.RenderUntil(2, 200);
    EXPECT_EQ(render.probe->statuses, std::vector<int>{0x90});
}

} // namespace
