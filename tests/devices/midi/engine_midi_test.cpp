// The engine's MIDI tables over the device layer and the fake port library: the entries of
// each run mode, ownership, delivery to the owner, the controller-120 reset, sending, the
// computer keyboard, and reopening after a load.
#include "devices/midi/MidiDeviceLayer.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "engine/protocol/CMidiMessage.h"
#include "tests/support/ScopedFakeMidiPorts.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <condition_variable>
#include <mutex>

namespace {

// Drives a real CSynth over fake ports and records what its listeners are told. A test picks the
// run mode, builds the synth, then builds listeners that register themselves and hand back their
// entries when destroyed, so a listener must be declared after its synth. Events fed to a port
// arrive on another thread, so tests call WaitFor before reading Messages. Change and close
// notices are counted without waiting, because the tests expect them within the synth call that
// causes them. Entry numbers are positions in the engine's table, which shift against port numbers
// when a built-in entry comes first.
class TestInputListener final : public IMidiInputListener {
public:
    explicit TestInputListener(CSynth* synth) : IMidiInputListener(synth) { Register(); }
    ~TestInputListener() override
    {
        // Unregistering comes before the release, because giving up an owned entry announces a
        // change and this object is already on its way out. Both run in the destructor body, while
        // the lock and the message list still exist.
        Unregister();
        GetListenerSynth()->ReleaseMidiInDevices(this); // no delivery reaches it after this
    }

    void OnMidiIn(CMidiMessage* message) override
    {
        // Port events arrive on a delivery thread while the test thread reads the list, so both
        // sides take this lock.
        std::lock_guard<std::mutex> lock(m_lock);
        // The message is stored by value, so the record does not depend on how long the caller
        // keeps its own.
        m_messages.push_back(*message);
        m_arrived.notify_all();
    }
    void OnMidiInDevicesChanged() override { ++changes; }
    // The index is the entry in the engine's table, not the port number: with the computer
    // keyboard at entry 0, port 1 is reported as 2.
    void OnMidiInDeviceClosed(int index) override { closed.push_back(index); }

    // Waits until the total since construction reaches count, not for that many new messages. The
    // condition is tested before sleeping, so messages that came earlier count. Returns false
    // after ten seconds.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_messages.size() >= count; });
    }
    // Returns a copy taken under the lock, so a test can index it while further deliveries come
    // in.
    std::vector<CMidiMessage> Messages()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_messages;
    }

    int changes = 0;
    std::vector<int> closed;

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<CMidiMessage> m_messages;
};

// The output side has no deliveries to record, so it needs no lock. It has the same lifetime rule
// as the input listener: its synth must outlive it.
class TestOutputListener final : public IMidiOutputListener {
public:
    explicit TestOutputListener(CSynth* synth) : IMidiOutputListener(synth) { Register(); }
    ~TestOutputListener() override
    {
        // Same order as on the input side: stop listening first, then give the entries back.
        Unregister();
        GetListenerSynth()->ReleaseMidiOutDevices(this);
    }
    void OnMidiOutDevicesChanged() override { ++changes; }
    void OnMidiOutDeviceClosed(int index) override { closed.push_back(index); }
    int changes = 0;
    std::vector<int> closed;
};

class EngineMidiTest : public ::testing::Test {
protected:
    // Port 0 is "Keys In" and port 1 is "Pads In"; the single output makes output port 1 the first
    // invalid one.
    ScopedFakeMidiPorts fake{{"Keys In", "Pads In"}, {"Synth Out"}};
    // Must stay below the fake, since members are initialised in declaration order and this
    // reference is taken from it.
    FakeMidiBackend::Control& ports = fake.Control();
};

// The plugin modes list ports alone, the editor and the executable put the computer keyboard
// before the inputs, and the two FL Studio modes put the host first on both sides. So "Keys In" is
// entry 0 in the first group and entry 1 in the others.
TEST_F(EngineMidiTest, TheTablesOfEachRunMode)
{
    struct Case {
        int runMode;
        std::vector<CString> inputs;
        std::vector<CString> outputs;
    };
    const Case cases[] = {
        {kRunModeVst3, {"Keys In", "Pads In"}, {"Synth Out"}},
        {kRunModeVst2, {"Keys In", "Pads In"}, {"Synth Out"}},
        {kRunModeEditor, {"PC Keyboard", "Keys In", "Pads In"}, {"Synth Out"}},
        {kRunModeExecutable, {"PC Keyboard", "Keys In", "Pads In"}, {"Synth Out"}},
        {kRunModeFLStudio, {"FL Studio", "Keys In", "Pads In"}, {"FL Studio", "Synth Out"}},
        {kRunModeFLStudioAlt, {"FL Studio", "Keys In", "Pads In"}, {"FL Studio", "Synth Out"}},
    };
    for (const Case& c : cases) {
        // Declared before the synth, so the mode is in force while the synth is built and until
        // after it is destroyed.
        ScopedRunMode mode(c.runMode);
        CSynth synth;
        std::vector<CString> inputs, outputs;
        synth.GetMidiInDeviceList(inputs);
        synth.GetMidiOutDeviceList(outputs);
        EXPECT_EQ(inputs, c.inputs) << c.runMode;
        EXPECT_EQ(outputs, c.outputs) << c.runMode;
        EXPECT_EQ(synth.GetMidiInDeviceCount(), int(c.inputs.size()));
    }
}

// An engine reaches the port system only when something asks for its ports: building
// it, sending, closing and releasing leave the system alone, and the built-in entries
// are there before.
TEST(EngineMidiPortsTest, ThePortsAreTakenAtTheFirstAskNotWhenTheEngineIsBuilt)
{
    using Ask = std::function<void(CSynth&, TestInputListener&, TestOutputListener&)>;
    // Each case holds one call that has to reach the port system by itself. The label goes into
    // the trace, since the failing line is the same for every case.
    struct Case {
        const char* what;
        Ask ask;
    };
    // Filled by the two list cases through their reference captures and used again for the final
    // check, so it must outlive the lambdas.
    std::vector<CString> names;
    // Input cases use entry 1 because entry 0 is the computer keyboard in editor mode; outputs
    // have no built-in entry there, so entry 0 is already a port.
    const Case cases[] = {
        {"input list", [&](CSynth& s, auto&, auto&) { s.GetMidiInDeviceList(names); }},
        {"output list", [&](CSynth& s, auto&, auto&) { s.GetMidiOutDeviceList(names); }},
        {"input count", [](CSynth& s, auto&, auto&) { s.GetMidiInDeviceCount(); }},
        {"output count", [](CSynth& s, auto&, auto&) { s.GetMidiOutDeviceCount(); }},
        {"free input", [](CSynth& s, auto&, auto&) { s.IsMidiInDeviceFree(1); }},
        {"free output", [](CSynth& s, auto&, auto&) { s.IsMidiOutDeviceFree(0); }},
        {"input open", [](CSynth& s, auto& in, auto&) { EXPECT_TRUE(s.OpenMidiInDevice(1, &in)); }},
        {"output open", [](CSynth& s, auto&, auto& out) { EXPECT_TRUE(s.OpenMidiOutDevice(0, &out)); }},
    };
    ScopedRunMode mode(kRunModeEditor);
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A first ask can be seen once per engine, so each case gets its own ports and synth, and
        // the use counter starts again. This is also why the test does without the fixture, whose
        // fake would live through all the cases.
        ScopedFakeMidiPorts fake({"Keys In"}, {"Synth Out"});
        CSynth synth;
        TestInputListener in(&synth);
        TestOutputListener out(&synth);
        // None of these calls may build the port part of the table. They answer false because
        // there is no open port or owned entry, and the counter must still be zero after them.
        EXPECT_FALSE(synth.SendMidiOut(0, note));
        EXPECT_FALSE(synth.CloseMidiInDevice(1, &in));
        EXPECT_FALSE(synth.ReleaseMidiOutDevices(&out));
        synth.ReopenMidiDevices();
        EXPECT_EQ(fake.Control().SystemUses(), 0);
        c.ask(synth, in, out);
        EXPECT_GT(fake.Control().SystemUses(), 0);
        // Whichever call came first, the table is complete afterwards, with the built-in entry
        // still in front.
        synth.GetMidiInDeviceList(names);
        EXPECT_EQ(names, (std::vector<CString>{"PC Keyboard", "Keys In"}));
    }
}

// The same port is entry 0 in a plugin and entry 1 in the editor, so delivery has to add the
// offset of the built-in entry to find the owner.
TEST_F(EngineMidiTest, PortZeroReachesTheOwnerOfItsEntry)
{
    struct Case {
        int runMode;
        int entry;
    };
    for (const Case c : {Case{kRunModeVst3, 0}, Case{kRunModeEditor, 1}}) {
        ScopedRunMode mode(c.runMode);
        CSynth synth;
        TestInputListener owner(&synth);
        ASSERT_TRUE(synth.OpenMidiInDevice(c.entry, &owner));
        ports.Feed("Keys In", {0x93, 60, 100});
        // A fatal check, because the next line indexes the first message.
        ASSERT_TRUE(owner.WaitFor(1)) << c.runMode;
        // Channels count from 1 in the message fields: the low nibble of 0x93 is 3, giving channel
        // 4.
        EXPECT_EQ(owner.Messages()[0].m_channel, 4);
    }
}

// Walks one entry through open, repeated open, foreign open, close and release. The change
// counters show which calls altered the table: a refused call or one without effect must leave
// them as they were.
TEST_F(EngineMidiTest, OwnershipOfEntries)
{
    ScopedRunMode mode(kRunModeVst3);
    CSynth synth;
    TestInputListener first(&synth);
    TestInputListener second(&synth);
    ASSERT_TRUE(synth.OpenMidiInDevice(0, &first));
    EXPECT_EQ(second.changes, 1) << "every listener hears of the change";
    EXPECT_FALSE(synth.IsMidiInDeviceFree(0));
    EXPECT_TRUE(synth.IsMidiInDeviceFree(1));
    EXPECT_TRUE(synth.OpenMidiInDevice(0, &first)) << "already its own";
    EXPECT_EQ(second.changes, 1) << "an open of its own entry changes nothing";
    EXPECT_FALSE(synth.OpenMidiInDevice(0, &second)) << "owned by another";
    // Two inputs and no built-in entry in this mode make 0 and 1 the valid range.
    EXPECT_FALSE(synth.OpenMidiInDevice(2, &second)) << "beyond the count";
    EXPECT_FALSE(synth.OpenMidiInDevice(-1, &second));
    EXPECT_FALSE(synth.CloseMidiInDevice(0, &second)) << "not its owner";
    EXPECT_FALSE(synth.ReleaseMidiInDevices(&second)) << "owns nothing";
    EXPECT_EQ(first.changes, 1) << "a release of nothing tells nobody";
    EXPECT_TRUE(synth.CloseMidiInDevice(0, &first));
    EXPECT_TRUE(synth.IsMidiInDeviceFree(0));
    // One notice for the open and one for the close; the refused calls in between added none.
    EXPECT_EQ(second.changes, 2);

    // A released owner is never called again.
    ASSERT_TRUE(synth.OpenMidiInDevice(1, &second));
    // A release names no entry: it gives back whatever the listener owns, and answers true here
    // because there was something to give.
    EXPECT_TRUE(synth.ReleaseMidiInDevices(&second));
    ASSERT_TRUE(synth.OpenMidiInDevice(0, &first));
    // The released entry's port is fed first, so its event is already on the way when the wait on
    // the other entry begins.
    ports.Feed("Pads In", {0x90, 1, 1});
    ports.Feed("Keys In", {0x90, 2, 1});
    ASSERT_TRUE(first.WaitFor(1));
    EXPECT_TRUE(second.Messages().empty());

    TestOutputListener out(&synth);
    EXPECT_TRUE(synth.OpenMidiOutDevice(0, &out));
    // The listener that opens an entry is told of the change as well, not just the others.
    EXPECT_EQ(out.changes, 1);
    EXPECT_FALSE(synth.OpenMidiOutDevice(1, &out));
}

// The reset is part of receiving, not of delivery to an owner, so it must happen even when nobody
// owns the entry. The entry itself must exist, though: index 5 changes nothing.
TEST_F(EngineMidiTest, ControllerOneTwentyResetsTheDspStateAlsoOnAnUnownedEntry)
{
    ScopedRunMode mode(kRunModeVst3);
    CSynth synth;
    TestInputListener owner(&synth);
    ASSERT_TRUE(synth.OpenMidiInDevice(0, &owner));
    ASSERT_TRUE(synth.CloseMidiInDevice(0, &owner)); // the port stays open, unowned
    // Clears the reset mark, as the next line confirms, so that a true value later can come only
    // from the message.
    synth.ResetVoiceAllocFlag();
    ASSERT_FALSE(synth.GetRegistry()->m_dspResetDone);
    CMidiMessage allSoundOff;
    // 0xB3 is a control change on channel 4, so the reset is not tied to the first channel.
    allSoundOff.InitShort(0xB3, 120, 0);
    // Called directly instead of feeding the port, which keeps it on this thread and lets the flag
    // be read at once.
    synth.ReceiveMidi(0, &allSoundOff);
    EXPECT_TRUE(synth.GetRegistry()->m_dspResetDone);

    synth.ResetVoiceAllocFlag();
    CMidiMessage other;
    // The neighbouring controller number shows that 120 alone triggers the reset, not the whole
    // range of mode messages.
    other.InitShort(0xB3, 121, 0);
    synth.ReceiveMidi(0, &other);
    synth.ReceiveMidi(5, &allSoundOff); // no such entry
    EXPECT_FALSE(synth.GetRegistry()->m_dspResetDone);
    EXPECT_TRUE(owner.Messages().empty());
}

TEST_F(EngineMidiTest, SendingGoesToThePortOrInRunModesFourAndFiveEntryZeroToTheHost)
{
    CMidiMessage note;
    note.InitShort(0x91, 64, 90);
    {
        ScopedRunMode mode(kRunModeVst3);
        CSynth synth;
        TestOutputListener out(&synth);
        EXPECT_FALSE(synth.SendMidiOut(0, note)) << "the port is not open";
        ASSERT_TRUE(synth.OpenMidiOutDevice(0, &out));
        EXPECT_TRUE(synth.SendMidiOut(0, note));
        EXPECT_FALSE(synth.SendMidiOut(1, note));
        // Exactly one message on the wire: the sends refused before the open and at entry 1 left
        // nothing behind.
        ASSERT_EQ(ports.Sent("Synth Out").size(), 1u);
    }
    for (int runMode : {kRunModeFLStudio, kRunModeFLStudioAlt}) {
        ScopedRunMode mode(runMode);
        CSynth synth;
        // Entry 0 belongs to the host in these modes, so without a callback there is nowhere to
        // send.
        EXPECT_FALSE(synth.SendMidiOut(0, note)) << "no host callback";
        // Static so that the callback can use them without a capture; a lambda without captures
        // converts to a plain function pointer. They outlive each pass of the loop and are
        // therefore cleared at its start.
        static std::vector<int> codes;
        static std::vector<BYTE> statuses;
        codes.clear();
        statuses.clear();
        synth.SetHostCallback(
            [](intptr_t, int code, void* data) -> intptr_t {
                codes.push_back(code);
                // The callback's data pointer is the message itself. Its status byte is rebuilt
                // from status and channel: 0x90 on channel 2 gives 0x91 again.
                statuses.push_back(static_cast<CMidiMessage*>(data)->GetStatusByte());
                return 0;
            },
            1);
        EXPECT_TRUE(synth.SendMidiOut(0, note));
        EXPECT_EQ(codes, std::vector<int>{1});
        EXPECT_EQ(statuses, std::vector<BYTE>{0x91});
        EXPECT_FALSE(synth.SendMidiOut(1, note)) << "no port entries before the table is asked for";
        // Asking for the count is what adds the port entries, so it has to come before the send to
        // entry 1. The host's entry plus one port make 2.
        ASSERT_EQ(synth.GetMidiOutDeviceCount(), 2); // as a selector asks before it sends
        EXPECT_TRUE(synth.SendMidiOut(1, note)) << "port 0";
    }
}

struct KeyCase {
    unsigned key;
    int note; // -1: plays nothing
};

// The bottom row starts at Z = 48 and ends at M = 59, and the Q row starts at 60 and ends at I =
// 72. Digits give black keys, such as 2 = 61, while 4 lies where the scale has none.
TEST_F(EngineMidiTest, TheComputerKeyboardPlaysTwoOctaves)
{
    ScopedRunMode mode(kRunModeEditor);
    // The options are shared beyond this synth, so the last line of the test sets the channel back
    // to 1.
    GetOptions().pcKeyboardMidiChannel = 3;
    CSynth synth;
    TestInputListener owner(&synth);
    ASSERT_TRUE(synth.OpenMidiInDevice(0, &owner));
    EXPECT_TRUE(synth.IsKeyboardMidiOpen());
    const KeyCase cases[] = {{'Z', 48}, {'M', 59}, {'Q', 60}, {'2', 61}, {'I', 72},
                             {'4', -1}, {'L', -1}, {'O', -1}, {'P', -1}, {'A', -1}};
    for (const KeyCase& c : cases) {
        // The owner keeps messages from all earlier keys, so each case is measured from the
        // current size.
        const size_t before = owner.Messages().size();
        synth.OnKeyDown(c.key, 1, 0);
        // A held key repeats its key-down. It must not start the note again, so down, down, up
        // gives two messages, not three.
        synth.OnKeyDown(c.key, 1, 0); // key repeat
        synth.OnKeyUp(c.key, 1, 0);
        const auto messages = owner.Messages();
        if (c.note < 0) {
            EXPECT_EQ(messages.size(), before) << char(c.key);
            continue;
        }
        // No wait is needed: keyboard notes reach the owner inside OnKeyDown and OnKeyUp, on this
        // thread.
        ASSERT_EQ(messages.size(), before + 2) << char(c.key);
        EXPECT_EQ(messages[before].m_status, 0x90);
        EXPECT_EQ(messages[before].m_channel, 3);
        EXPECT_EQ(messages[before].m_data1, c.note);
        EXPECT_EQ(messages[before].m_data2, 127);
        // The release is a true note-off, not a note-on with velocity 0.
        EXPECT_EQ(messages[before + 1].m_status, 0x80);
        EXPECT_EQ(messages[before + 1].m_data1, c.note);
    }
    GetOptions().pcKeyboardMidiChannel = 1;
}

// Entry 0 is a port or the host in these modes, so key presses must not be delivered to its owner
// as if it were the keyboard's entry.
TEST_F(EngineMidiTest, TheKeyboardNeverPlaysInThePluginAndHostRunModes)
{
    for (int runMode : {kRunModeVst2, kRunModeVst3, kRunModeFLStudio, kRunModeFLStudioAlt}) {
        ScopedRunMode mode(runMode);
        CSynth synth;
        TestInputListener owner(&synth);
        synth.OpenMidiInDevice(0, &owner); // a port, or the host's entry
        synth.OnKeyDown('Z', 1, 0);
        synth.OnKeyUp('Z', 1, 0);
        EXPECT_TRUE(owner.Messages().empty()) << runMode;
        // Fails only when the keyboard counts as open in one of the two VST modes; the FL Studio
        // modes may answer either way.
        EXPECT_FALSE(synth.IsKeyboardMidiOpen() && (runMode == kRunModeVst2 || runMode == kRunModeVst3));
    }
}

TEST_F(EngineMidiTest, ToggleKeyboardMidiGivesTheEntryBack)
{
    ScopedRunMode mode(kRunModeEditor);
    CSynth synth;
    TestInputListener owner(&synth);
    ASSERT_TRUE(synth.OpenMidiInDevice(0, &owner));
    // With an owner present, toggling takes the entry away and tells the owner through the close
    // notice.
    synth.ToggleKeyboardMidi();
    EXPECT_EQ(owner.closed, std::vector<int>{0});
    // Without an owner and without a MIDI input selector in the schematic: nothing.
    ASSERT_TRUE(synth.CloseMidiInDevice(0, &owner));
    synth.ToggleKeyboardMidi();
    EXPECT_FALSE(synth.IsKeyboardMidiOpen());
}

// Two conditions must hold before the entry is given back: the index is 0 and the run mode has the
// computer keyboard there. In VST3 entry 0 is "Keys In", so the same call leaves its owner alone.
TEST_F(EngineMidiTest, TheEditorsEnterHandsOnlyTheKeyboardsEntryBackAndNothingInThePlugins)
{
    for (int runMode : {kRunModeEditor, kRunModeVst3}) {
        ScopedRunMode mode(runMode);
        CSynth synth;
        TestInputListener owner(&synth);
        ASSERT_TRUE(synth.OpenMidiInDevice(0, &owner)) << runMode;
        synth.DeliverKeyboardMidi(1); // only the computer keyboard's entry
        EXPECT_TRUE(owner.closed.empty());
        synth.DeliverKeyboardMidi(0);
        EXPECT_EQ(owner.closed, runMode == kRunModeEditor ? std::vector<int>{0} : std::vector<int>{}) << runMode;
    }
}

TEST_F(EngineMidiTest, AReopenWhosePortHasGoneTellsTheOwner)
{
    ScopedRunMode mode(kRunModeEditor);
    CSynth synth;
    TestInputListener keys(&synth);
    TestInputListener pads(&synth);
    TestOutputListener out(&synth);
    ASSERT_TRUE(synth.OpenMidiInDevice(0, &keys)); // the keyboard: no port to reopen
    // Entry 2 is port 1 here, because the keyboard takes entry 0.
    ASSERT_TRUE(synth.OpenMidiInDevice(2, &pads));
    ASSERT_TRUE(synth.OpenMidiOutDevice(0, &out));
    // Removed while open, so the loss shows only when the reopen looks for the ports again.
    ports.RemoveInput("Pads In");
    ports.RemoveOutput("Synth Out");
    synth.ReopenMidiDevices();
    EXPECT_TRUE(keys.closed.empty());
    // The owner is told its entry number, 2, not the port number, 1.
    EXPECT_EQ(pads.closed, std::vector<int>{2});
    EXPECT_EQ(out.closed, std::vector<int>{0});
}

} // namespace
