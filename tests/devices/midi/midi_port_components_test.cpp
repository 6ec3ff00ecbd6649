// The MIDI port components through the engine and the fake port library: In and Out
// Select, the device lists, and the port tag components.
#include "catalogue/types/ConnectorType.h"
#include "devices/midi/CInstMidiDeviceLists.h"
#include "devices/midi/CInstMidiPorts.h"
#include "devices/midi/CInstMidiSelect.h"
#include "devices/midi/MidiDeviceLayer.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventScheduler.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedFakeMidiPorts.h"
#include "tests/support/RecordingMidiReceiver.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include "tests/devices/midi/MidiComponentBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Drives the select, device list and port tag components by calling their pin methods directly and
// checks what comes out. PortBench defines the pins of each id, ints are fed in through IntInto,
// and probes and keepers attached to an output record its triggers and messages. A select takes
// its entry from the engine in OnAttach, so the index has to be in place before that call.
// Messages that go through the scheduler show up only after RunScheduler.
enum : int {
    kInSelect = 512,
    kOutSelect = 513,
    kInDevices = 514,
    kOutDevices = 515,
    kPort = 516,
    kFilterPort = 517,
    kSetPort = 518,
};

// The ids are defined here because Make is called with them later. The order of the connector
// types gives the pin numbers used below: output 1 of an In Select is its index and output 2 its
// failure trigger, while an Out Select has them at 0 and 1.
class PortBench : public MidiComponentBench {
public:
    PortBench()
    {
        TestCatalogue& c = Catalogue();
        c.Define(kInSelect, {ctInt}, {ctMidi, ctInt, ctTrigger});
        c.Define(kOutSelect, {ctMidi, ctInt}, {ctInt, ctTrigger});
        c.Define(kInDevices, {}, {ctInt, ctStringArray, ctIntArray});
        c.Define(kOutDevices, {}, {ctInt, ctStringArray, ctIntArray});
        c.Define(kPort, {ctMidi}, {ctInt});
        c.Define(kFilterPort, {ctMidi, ctInt}, {ctMidi});
        c.Define(kSetPort, {ctMidi, ctInt}, {ctMidi});
    }
};

class MidiPortComponentsTest : public ::testing::Test {
protected:
    ScopedRunMode mode{kRunModeVst3};
    // Entries are numbered in this order, so inputs 0 to 2 and output 0 exist. The member has to
    // stand before ports, which refers into it, and each test's bench is a local that is destroyed
    // before it.
    ScopedFakeMidiPorts fake{{"Keys In", "Pads In", "Knobs In"}, {"Synth Out"}};
    FakeMidiBackend::Control& ports = fake.Control();
};

TEST_F(MidiPortComponentsTest, AnInSelectWithoutIndexSelectsNothingAndDoesNotFail)
{
    PortBench bench;
    auto* select = bench.Make<CInstMidiInSelect>(kInSelect);
    CProbeInst* shown = bench.Probe(select, 1);
    CProbeInst* failed = bench.Probe(select, 2);
    select->OnAttach();
    EXPECT_EQ(select->R2L_GetInt(0, 1), -1);
    // Attaching announces the index once even though it is -1; only the failure output stays
    // silent.
    EXPECT_EQ(shown->triggers.size(), 1u);
    EXPECT_TRUE(failed->triggers.empty());
}

TEST_F(MidiPortComponentsTest, AnInSelectOfAnEntryOwnedElsewhereShowsMinusOneThenFails)
{
    PortBench bench;
    auto* other = bench.Make<CInstMidiInSelect>(kInSelect);
    bench.IntInto(other, 0, 2);
    other->OnAttach();
    ASSERT_EQ(other->R2L_GetInt(0, 1), 2);

    auto* select = bench.Make<CInstMidiInSelect>(kInSelect);
    bench.IntInto(select, 0, 2);
    std::vector<CProbeInst*> order;
    CProbeInst* shown = bench.Probe(select, 1);
    CProbeInst* failed = bench.Probe(select, 2);
    // Both probes append to the same list, which makes the firing order across two different
    // outputs comparable.
    shown->order = &order;
    failed->order = &order;
    select->OnAttach();
    EXPECT_EQ(select->R2L_GetInt(0, 1), -1);
    EXPECT_EQ(order, (std::vector<CProbeInst*>{shown, failed}));
    EXPECT_EQ(shown->triggers[0].id, failed->triggers[0].id) << "one fresh id for both";
}

TEST_F(MidiPortComponentsTest, PortMidiReachesTheSchematicFromTheScheduler)
{
    PortBench bench;
    auto* select = bench.Make<CInstMidiInSelect>(kInSelect);
    bench.IntInto(select, 0, 1);
    CMidiKeeper* keeper = bench.Keeper(select);
    select->OnAttach();
    ASSERT_EQ(select->R2L_GetInt(0, 1), 1);
    // Status 0x93 arrives split: the high nibble gives status 0x90, and the low nibble 3 becomes
    // channel 4, since channels count from 1.
    ports.Feed("Pads In", {0x93, 60, 100});
    // The delivery thread posts; the schematic hears it only when the scheduler runs.
    for (int i = 0; i < 1000 && keeper->messages.empty(); ++i) {
        // Delivery runs on another thread, so the test polls: up to 1000 rounds of 2 ms, about two
        // seconds, and it stops at the first message.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        bench.RunScheduler();
    }
    ASSERT_EQ(keeper->messages.size(), 1u);
    EXPECT_EQ(keeper->messages[0].m_status, 0x90);
    EXPECT_EQ(keeper->messages[0].m_channel, 4);
}

TEST_F(MidiPortComponentsTest, AReopenThatFailsShowsMinusOneAndFails)
{
    PortBench bench;
    auto* select = bench.Make<CInstMidiInSelect>(kInSelect);
    bench.IntInto(select, 0, 2);
    select->OnAttach();
    ASSERT_EQ(select->R2L_GetInt(0, 1), 2);
    // Attached after the first successful open, so the one trigger counted below can only come
    // from the reopen.
    CProbeInst* failed = bench.Probe(select, 2);
    // The third input is entry 2, the one this select holds. Once the reopen fails, the engine
    // must count the entry as free again.
    ports.RemoveInput("Knobs In");
    bench.Synth().ReopenMidiDevices();
    EXPECT_EQ(select->R2L_GetInt(0, 1), -1);
    EXPECT_EQ(failed->triggers.size(), 1u);
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(2));
}

TEST_F(MidiPortComponentsTest, LeavingTheEngineGivesTheEntryBackAndJoiningTakesItAgain)
{
    PortBench bench;
    auto* select = bench.Make<CInstMidiInSelect>(kInSelect);
    bench.IntInto(select, 0, 0);
    select->OnAttach();
    ASSERT_FALSE(bench.Synth().IsMidiInDeviceFree(0));
    select->Unregister();
    EXPECT_TRUE(bench.Synth().IsMidiInDeviceFree(0));
    // No index is fed and OnAttach is not called again: joining alone has to bring back entry 0
    // from what the component still knows.
    select->Register();
    EXPECT_FALSE(bench.Synth().IsMidiInDeviceFree(0));
    EXPECT_EQ(select->R2L_GetInt(0, 1), 0);
}

TEST_F(MidiPortComponentsTest, AnOutSelectSendsToItsEntry)
{
    PortBench bench;
    auto* select = bench.Make<CInstMidiOutSelect>(kOutSelect);
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    // This send must vanish. The comparison at the end expects exactly one message at the port, so
    // a late or stray delivery of this one would show.
    select->L2R_Midi(select->NextTriggerId(), &note, 0); // nothing selected yet
    bench.IntInto(select, 1, 0);
    select->OnAttach();
    ASSERT_EQ(select->R2L_GetInt(0, 0), 0);
    select->L2R_Midi(select->NextTriggerId(), &note, 0);
    EXPECT_EQ(ports.Sent("Synth Out"), (std::vector<std::vector<uint8_t>>{{0x90, 60, 100}}));
}

TEST_F(MidiPortComponentsTest, SelectBodiesOfVersionsThirteenTo146HoldTwelveBytes)
{
    PortBench bench;
    auto* select = bench.Make<CInstMidiOutSelect>(kOutSelect);
    // Byte k of the body is k: the byte read after the body tells how much it took.
    std::vector<BYTE> body(16);
    for (size_t k = 0; k < body.size(); ++k)
        body[k] = BYTE(k);
    struct Case {
        int16_t version;
        BYTE consumed;
    };
    // Versions 13 and 146 are the inclusive ends of the range and 100 lies inside it; 12 and 147
    // sit just outside and must leave the archive untouched, so the next byte read is 0.
    for (const Case c : {Case{100, 12}, Case{13, 12}, Case{146, 12}, Case{12, 0}, Case{147, 0}}) {
        // 0xFF is not among the body's values 0 to 15, so it cannot pass for a byte count if
        // nothing was read.
        BYTE next = 0xFF;
        ReadArchive(body, [&](CArchive& ar) {
            select->LoadBin(ar, c.version);
            ar >> next;
        });
        EXPECT_EQ(next, c.consumed) << c.version;
    }
}

TEST_F(MidiPortComponentsTest, DeviceListsCountTheirEntriesAndFollowOwnership)
{
    PortBench bench;
    auto* ins = bench.Make<CInstMidiInDevices>(kInDevices);
    auto* outs = bench.Make<CInstMidiOutDevices>(kOutDevices);
    EXPECT_EQ(ins->R2L_GetInt(0, 0), 3);
    EXPECT_EQ(ins->R2L_GetStringArray(0, 1)->size(), 3u);
    EXPECT_EQ(outs->R2L_GetInt(0, 0), 1);
    EXPECT_EQ(outs->R2L_GetStringArray(0, 1)->size(), 1u);
    // 1 marks a free entry and 0 an owned one; after the select below takes entry 1 the list reads
    // 1, 0, 1.
    EXPECT_EQ(*ins->R2L_GetIntArray(0, 2), (std::vector<int>{1, 1, 1}));
    // Attached before the select opens its entry, so it counts the single ownership change.
    CProbeInst* changed = bench.Probe(ins, 2);
    auto* select = bench.Make<CInstMidiInSelect>(kInSelect);
    bench.IntInto(select, 0, 1);
    select->OnAttach();
    EXPECT_EQ(*ins->R2L_GetIntArray(0, 2), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(changed->triggers.size(), 1u);
}

TEST_F(MidiPortComponentsTest, MidiPortFiresOnEveryShortMessageAndIgnoresSysex)
{
    PortBench bench;
    auto* port = bench.Make<CInstMidiPort>(kPort);
    CProbeInst* fired = bench.Probe(port, 0);
    EXPECT_EQ(port->R2L_GetInt(0, 0), -1);
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    note.m_port = 3;
    port->L2R_Midi(port->NextTriggerId(), &note, 0);
    port->L2R_Midi(port->NextTriggerId(), &note, 0);
    EXPECT_EQ(fired->triggers.size(), 2u) << "also when the port did not change";
    EXPECT_EQ(port->R2L_GetInt(0, 0), 3);
    CMidiMessage sysex;
    sysex.InitSysex(new BYTE[2]{0xF0, 0xF7}, 2);
    // Port 5 differs from the 3 already shown, so a sysex that got through would change the index
    // as well as the trigger count.
    sysex.m_port = 5;
    port->L2R_Midi(port->NextTriggerId(), &sysex, 0);
    EXPECT_EQ(fired->triggers.size(), 2u);
    EXPECT_EQ(port->R2L_GetInt(0, 0), 3);
}

TEST_F(MidiPortComponentsTest, SetAndFilterPortPassCopiesOneSchedulerStepLater)
{
    PortBench bench;
    // Nothing is connected to its port input, and in that case messages keep the port they came
    // with.
    auto* set = bench.Make<CInstMidiSetPort>(kSetPort);
    CMidiKeeper* unchanged = bench.Keeper(set);
    auto* tagged = bench.Make<CInstMidiSetPort>(kSetPort);
    bench.IntInto(tagged, 1, 7);
    CMidiKeeper* retagged = bench.Keeper(tagged);
    auto* filter = bench.Make<CInstMidiFilterPort>(kFilterPort);
    // -1 is the port of a message that has none, so this filter matches untagged messages rather
    // than letting everything through.
    bench.IntInto(filter, 1, -1);
    CMidiKeeper* filtered = bench.Keeper(filter);

    CMidiMessage untaggedNote;
    untaggedNote.InitShort(0x90, 60, 100);
    // Copied before the port is set, so the two messages differ only in m_port: -1 and 2.
    CMidiMessage portTwo = untaggedNote;
    portTwo.m_port = 2;
    for (CMidiMessage* message : {&untaggedNote, &portTwo}) {
        set->L2R_Midi(set->NextTriggerId(), message, 0);
        tagged->L2R_Midi(tagged->NextTriggerId(), message, 0);
        filter->L2R_Midi(filter->NextTriggerId(), message, 0);
    }
    EXPECT_TRUE(unchanged->messages.empty()) << "not before the scheduler runs";
    bench.RunScheduler();
    ASSERT_EQ(unchanged->messages.size(), 2u);
    EXPECT_EQ(unchanged->messages[0].m_port, -1);
    EXPECT_EQ(unchanged->messages[1].m_port, 2);
    ASSERT_EQ(retagged->messages.size(), 2u);
    // The input value 7 replaces both the missing port and port 2.
    EXPECT_EQ(retagged->messages[0].m_port, 7);
    EXPECT_EQ(retagged->messages[1].m_port, 7);
    ASSERT_EQ(filtered->messages.size(), 1u) << "only the message without a port";
    EXPECT_EQ(filtered->messages[0].m_port, -1);
}

} // namespace
