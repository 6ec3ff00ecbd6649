// MIDI notes into voice events: allocation up to the voice limit, stealing, stolen notes
// coming back, the sustain pedal and all notes off, read as the trace of events.
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

namespace {

// Sends MIDI messages into the note-to-voice components and compares the events a recorder
// receives at their output with an expected list. Each table row builds its own bench, links just
// the inputs it needs, sends its messages in order and then compares the whole trace, so a surplus
// event fails as surely as a missing one. The layered component and the layer filter are tested in
// the same way, with arrays giving the range of each layer.
constexpr int kOn = 144;
// These are the MIDI status bytes 0x90, 0x80 and 0xB0, all on the first channel.
constexpr int kOff = 128;
constexpr int kControl = 176;

// For notes the data bytes are key and velocity, for `kControl` they are controller number and
// value.
struct Message {
    int status;
    int data1;
    int data2;
};

struct TraceCase {
    const char* name;
    int limit; // 0: the limit input is unlinked
    bool keepStolen;
    bool stealWithAttack;
    bool returnWithAttack;
    std::vector<Message> messages;
    // An entry reads: event, voice, note, velocity, layer. Voices are numbered from 0 in the order
    // they first appear, so the texts do not depend on the real ids. A steal keeps the number, as
    // the new note goes on with the same voice.
    std::vector<std::string> trace;
};

TEST(MidiToVoicesTest, NoteSequencesGiveTheirVoiceEventTrace)
{
    // In the row for the oldest voice, note 64 takes voice 0 from 60; that makes 62 the oldest, so
    // 65 takes voice 1. In the first pedal row the note-off for 60 is held back with its velocity
    // 40 and comes out when the pedal lifts, while the note-off for 62, which never sounded,
    // leaves no event.
    const TraceCase cases[] = {
        {"unlimited", 0, false, false, false,
         {{kOn, 60, 100}, {kOn, 64, 90}, {kOff, 60, 30}},
         {"new 0 60 100 0", "new 1 64 90 0", "release 0 60 30 0"}},
        {"limit 1 steals legato", 1, false, false, false,
         {{kOn, 60, 100}, {kOn, 64, 90}, {kOff, 64, 0}, {kOff, 60, 0}},
         {"new 0 60 100 0", "update 0 64 90 0", "release 0 64 0 0"}},
        {"limit 1 steals with attack", 1, false, true, false,
         {{kOn, 60, 100}, {kOn, 64, 90}},
         {"new 0 60 100 0", "attack 0 64 90 0"}},
        {"a stolen note that is held comes back", 1, true, false, true,
         {{kOn, 60, 100}, {kOn, 64, 90}, {kOff, 64, 0}, {kOff, 60, 0}},
         {"new 0 60 100 0", "update 0 64 90 0", "attack 0 60 100 0", "release 0 60 0 0"}},
        {"a stolen note released meanwhile does not come back", 1, true, false, true,
         {{kOn, 60, 100}, {kOn, 64, 90}, {kOff, 60, 0}, {kOff, 64, 0}},
         {"new 0 60 100 0", "update 0 64 90 0", "release 0 64 0 0"}},
        {"limit 2 steals the oldest held voice", 2, false, true, false,
         {{kOn, 60, 100}, {kOn, 62, 100}, {kOn, 64, 100}, {kOn, 65, 100}},
         {"new 0 60 100 0", "new 1 62 100 0", "attack 0 64 100 0", "attack 1 65 100 0"}},
        {"limit 2 prefers a voice whose key is up", 2, false, false, false,
         {{kOn, 60, 100}, {kOn, 62, 100}, {kOff, 62, 0}, {kOn, 64, 100}},
         {"new 0 60 100 0", "new 1 62 100 0", "release 1 62 0 0", "update 1 64 100 0"}},
        {"the pedal holds note-offs until it is lifted", 0, false, false, false,
         {{kControl, 64, 127}, {kOn, 60, 100}, {kOff, 60, 40}, {kOn, 62, 0}, {kControl, 64, 0}},
         {"new 0 60 100 0", "release 0 60 40 0"}},
        {"pedal down twice flushes too", 0, false, false, false,
         {{kControl, 64, 100}, {kOn, 60, 100}, {kOff, 60, 0}, {kControl, 64, 100}},
         {"new 0 60 100 0", "release 0 60 0 0"}},
        {"controller 123 releases held keys and updates released ones", 0, false, false, false,
         {{kOn, 60, 100}, {kOn, 62, 100}, {kOff, 62, 0}, {kControl, 123, 0}},
         {"new 0 60 100 0", "new 1 62 100 0", "release 1 62 0 0", "release 0 60 0 0",
          "update 1 62 0 0"}},
        {"note-on with velocity 0 is a note-off", 0, false, false, false,
         {{kOn, 60, 100}, {kOn, 60, 0}},
         {"new 0 60 100 0", "release 0 60 0 0"}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the bench and so destroyed after it: the settings stay in force until
        // the bench is gone.
        ScopedEngineSettings settings;
        PolyBench bench;
        CInstMidiToVoices* midi = bench.Midi();
        auto* recorder = bench.Create<CVoiceRecorder>(PolyBench::kRecorderType);
        Connect(midi, 0, recorder, 0);
        // A limit of 0 is never sent as a value; the input is left unlinked, which means no limit
        // for this component.
        if (c.limit > 0) {
            CValueInst* limit = bench.Value(PolyBench::kIntType);
            limit->intValue = c.limit;
            Connect(limit, 0, midi, 1);
        }
        // The order matters: entry `i` is linked to input 2 + `i`.
        const bool switches[] = {c.keepStolen, c.stealWithAttack, c.returnWithAttack};
        for (int i = 0; i < 3; ++i) {
            CValueInst* value = bench.Value(PolyBench::kBooleanType);
            value->boolValue = switches[i];
            Connect(value, 0, midi, 2 + i);
        }
        for (const Message& m : c.messages)
            Note(midi, m.status, m.data1, m.data2);
        EXPECT_EQ(recorder->events, c.trace);
    }
}

// With limit 1 and stolen notes kept, note 64 takes over the voice of note 60. The text then lists
// 60 as stolen, by note alone, and 64 with the id of the voice.
TEST(MidiToVoicesTest, AnEndedVoiceLeavesTheListAndTheTextShowsVoicesAndStolenNotes)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstMidiToVoices* midi = bench.Midi();
    CValueInst* limit = bench.Value(PolyBench::kIntType);
    limit->intValue = 1;
    Connect(limit, 0, midi, 1);
    CValueInst* keep = bench.Value(PolyBench::kBooleanType);
    keep->boolValue = true;
    Connect(keep, 0, midi, 2);
    Note(midi, kOn, 60, 100);
    Note(midi, kOn, 64, 100);
    ASSERT_EQ(midi->GetVoices().size(), 1u);
    const int id = midi->GetVoices()[0].id;
    CString expected;
    expected.Format("***** Stolen ***** \r\nnote=60\r\n***** Voices ***** \r\nid=%d note=64\r\n", id);
    EXPECT_STREQ(midi->R2L_GetString(0, 0).GetString(), expected.GetString());
    midi->VoiceEnded(id + 1000); // not ours: nothing changes
    EXPECT_EQ(midi->GetVoices().size(), 1u);
    // Ending a voice is not the same as releasing its note: the list becomes empty although the
    // stolen note 60 is still held, so it does not come back here.
    midi->VoiceEnded(id);
    EXPECT_TRUE(midi->GetVoices().empty());
}

// The four vectors run in parallel, one entry per layer, with both bounds included in the range.
// An empty vector leaves its input unlinked, and that bound then excludes nothing.
struct LayerCase {
    const char* name;
    int limit;
    std::vector<int> lowNotes, highNotes, lowVelocities, highVelocities;
    bool keepStolen;
    std::vector<Message> messages;
    std::vector<std::string> trace;
};

TEST(MidiToVoicesTest, LayeredNotesStartOneVoicePerMatchingLayer)
{
    // In the overlapping row, note 60 at velocity 100 matches both layers, but note 61 at velocity
    // 30 misses the second, which begins at 64. The note-off releases the voices in reverse, 1
    // before 0. In the last row the voice returns as an update with its old layer 0, since no
    // switch asks for an attack.
    const LayerCase cases[] = {
        {"no layers: the single layer 0", 4, {}, {}, {}, {}, false,
         {{kOn, 60, 100}, {kOff, 60, 0}},
         {"new 0 60 100 0", "release 0 60 0 0"}},
        {"a split keyboard", 4, {0, 60}, {59, 127}, {}, {}, false,
         {{kOn, 40, 100}, {kOn, 70, 100}},
         {"new 0 40 100 0", "new 1 70 100 1"}},
        {"two overlapping layers start two voices", 4, {0, 0}, {127, 127}, {0, 64}, {127, 127}, false,
         {{kOn, 60, 100}, {kOn, 61, 30}, {kOff, 60, 0}},
         {"new 0 60 100 0", "new 1 60 100 1", "new 2 61 30 0", "release 1 60 0 1",
          "release 0 60 0 0"}},
        {"an unlinked limit starts nothing", 0, {}, {}, {}, {}, false, {{kOn, 60, 100}}, {}},
        {"a stolen layered voice comes back with its layer", 1, {0, 60}, {59, 127}, {}, {}, true,
         {{kOn, 40, 100}, {kOn, 70, 90}, {kOff, 70, 0}},
         {"new 0 40 100 0", "update 0 70 90 1", "update 0 40 100 0"}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEngineSettings settings;
        PolyBench bench;
        auto* midi = bench.Create<CInstMidiToMultiVoice>(CInstMidiToMultiVoice::kTypeId);
        auto* recorder = bench.Create<CVoiceRecorder>(PolyBench::kRecorderType);
        Connect(midi, 0, recorder, 0);
        // Here an unlinked limit means that nothing starts, hence the row with an empty trace.
        if (c.limit > 0) {
            CValueInst* limit = bench.Value(PolyBench::kIntType);
            limit->intValue = c.limit;
            Connect(limit, 0, midi, 1);
        }
        // Kept in the order of the inputs: low notes at 2, high notes at 3, then low and high
        // velocities at 4 and 5.
        const std::vector<int>* ranges[] = {&c.lowNotes, &c.highNotes, &c.lowVelocities,
                                            &c.highVelocities};
        for (int i = 0; i < 4; ++i) {
            if (ranges[i]->empty())
                continue;
            CValueInst* array = bench.Value(PolyBench::kIntArrayType);
            array->ints = *ranges[i];
            Connect(array, 0, midi, 2 + i);
        }
        CValueInst* keep = bench.Value(PolyBench::kBooleanType);
        keep->boolValue = c.keepStolen;
        Connect(keep, 0, midi, 6);
        midi->OnAttach();
        for (const Message& m : c.messages)
            Note(midi, m.status, m.data1, m.data2);
        EXPECT_EQ(recorder->events, c.trace);
    }
}

TEST(MidiToVoicesTest, AFilterLayerRewritesTheLayerFromItsRanges)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    auto* filter = bench.Create<CInstVoiceFilterLayer>(CInstVoiceFilterLayer::kTypeId);
    auto* recorder = bench.Create<CVoiceRecorder>(PolyBench::kRecorderType);
    Connect(filter, 0, recorder, 0);
    // One voice, id 5, arrives with layer 9. Its start carries note 40 and its release note 70, so
    // that the two events fall into different ranges and show that each is matched by its own
    // note.
    auto send = [&] {
        filter->L2R_VoiceNew(filter->NextTriggerId(), 5, 40, 100, 9, nullptr, 0);
        filter->L2R_VoiceRelease(filter->NextTriggerId(), 5, 70, 0, 9, 0);
    };
    send(); // no ranges: no layer
    // Inputs 1 and 2 are the low and high notes, 5 the numbers given to the layers. Note 40 lies
    // in 0..59, layer 0, and becomes 7. Note 70 lies in 60..127, layer 1, for which the
    // one-element array has no number, so the index 1 is used.
    const std::pair<int, std::vector<int>> arrays[] = {{1, {0, 60}}, {2, {59, 127}}, {5, {7}}};
    for (const auto& [input, values] : arrays) {
        CValueInst* array = bench.Value(PolyBench::kIntArrayType);
        array->ints = values;
        Connect(array, 0, filter, input);
    }
    filter->OnAttach();
    send(); // layer 0 is numbered 7; layer 1 keeps its index
    // Without ranges the incoming layer 9 is not passed on: both events carry -1.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"new 0 40 100 -1", "release 0 70 0 -1",
                                                          "new 0 40 100 7", "release 0 70 0 1"}));
}

} // namespace
