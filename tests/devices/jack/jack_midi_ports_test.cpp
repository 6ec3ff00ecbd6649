// The MIDI device layer on RtMidi's JACK back end, against a JACK server of the test's own
// and a client that offers the ports: listing, delivery, sending, ports that go or come.
#include "devices/midi/MidiDeviceLayer.h"
#include "devices/midi/RtMidiBackend.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "tests/support/JackMidiClient.h"
#include "tests/support/JackServer.h"
#include "tests/support/RecordingMidiReceiver.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <jack/jack.h>

namespace {

// Builds a sysex message of the given total length, with both framing bytes counted in it. The
// filler stays below 0x80, so no data byte can be read as a status byte: index 18 gives 126 and
// index 19 gives 133 % 128 = 5. The size must be at least 2 for both ends to fit, since front()
// and back() are undefined on an empty vector.
std::vector<uint8_t> Sysex(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t((i * 7) % 0x80);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// Copies the message's sysex bytes, so the result stays valid after the message is gone.
std::vector<uint8_t> BytesOf(const CMidiMessage& message)
{
    return std::vector<uint8_t>(message.m_sysex, message.m_sysex + message.m_sysexLength);
}

// Each test gets its own server and far client. The server is constructed before SetUp runs and,
// as the first member, is destroyed last.
class JackMidiPortsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsReady()) << "jackd did not start";
        InstallMidiDevices();
        // Directions are seen from the far side: its two outputs are what the layer lists as
        // inputs, and its one input is the layer's single output. The ports must exist before the
        // layer lists them, because an index is not added later.
        far = std::make_unique<JackMidiClient>("far", std::vector<std::string>{"keys", "pads"}, "synth");
        ASSERT_TRUE(far->IsOpen());
        MidiDevices_ResetForTests(MakeRtMidiBackend(MidiPortSystem::Jack));
    }
    void TearDown() override
    {
        // Replaces the back end while the server and the far ports still exist. This also runs
        // when an assertion in SetUp failed, when far may be null.
        MidiDevices_ResetForTests(MakeRtMidiBackend(MidiPortSystem::Jack));
        far.reset();
    }

    JackServer server;
    std::unique_ptr<JackMidiClient> far;
};

// Passes what the synth delivers to a recording receiver, which the test can wait on. The
// destructor calls into the synth, so an owner must be destroyed before its synth.
class OwnerListener final : public IMidiInputListener {
public:
    explicit OwnerListener(CSynth* synth) : IMidiInputListener(synth) {}
    // As components do: a released owner is never called again.
    ~OwnerListener() override { GetListenerSynth()->ReleaseMidiInDevices(this); }
    void OnMidiIn(CMidiMessage* message) override { m_receiver.ReceiveMidi(0, message); }
    RecordingMidiReceiver m_receiver;
};

TEST_F(JackMidiPortsTest, TheTestsPortsAreTheEntriesOfEachRunMode)
{
    ASSERT_EQ(MidiDevices_InputCount(), 2) << "our own ports are never listed";
    EXPECT_EQ(MidiDevices_OutputCount(), 1);
    {
        // In this run mode the list holds just the two ports, in the order the far client made
        // them.
        ScopedRunMode mode(kRunModeVst3);
        CSynth synth;
        std::vector<CString> names;
        synth.GetMidiInDeviceList(names);
        EXPECT_EQ(names, (std::vector<CString>{CString(far->OutputName(0).c_str()),
                                               CString(far->OutputName(1).c_str())}));
    }
    ScopedRunMode mode(kRunModeEditor);
    CSynth synth;
    std::vector<CString> names;
    synth.GetMidiInDeviceList(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], CString("PC Keyboard"));
    OwnerListener owner(&synth);
    // The PC Keyboard row takes index 0 in the editor, so index 1 here is far output 0.
    ASSERT_TRUE(synth.OpenMidiInDevice(1, &owner));
    // JACK carries events only between connected ports, so a note played before the connection
    // stands would be lost.
    ASSERT_TRUE(far->WaitForOutputConnection(0));
    far->Play(0, {0x93, 60, 100});
    ASSERT_TRUE(owner.m_receiver.WaitFor(1));
    const auto messages = owner.m_receiver.Messages();
    const CMidiMessage& note = messages[0].message;
    // The status byte 0x93 is split: the high nibble stays as 0x90, and the low nibble 3 becomes
    // channel 4, counted from one.
    EXPECT_EQ(note.m_status, 0x90);
    EXPECT_EQ(note.m_channel, 4);
    EXPECT_EQ(note.m_data1, 60);
    EXPECT_EQ(note.m_data2, 100);
}

// The pieces are joined in order of arrival and compared with the whole dump, so a lost, repeated
// or swapped piece fails. How long each piece is remains unchecked.
TEST_F(JackMidiPortsTest, ALongSysexArrivesInThreeMessages)
{
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 1));
    ASSERT_TRUE(far->WaitForOutputConnection(1));
    const std::vector<uint8_t> dump = Sysex(2500);
    far->Play(1, dump);
    ASSERT_TRUE(receiver.WaitFor(3));
    const auto messages = receiver.Messages();
    std::vector<uint8_t> joined;
    for (const auto& m : messages) {
        EXPECT_FALSE(m.error);
        const auto piece = BytesOf(m.message);
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(joined, dump);
}

TEST_F(JackMidiPortsTest, SentMessagesArriveByteExact)
{
    ASSERT_TRUE(MidiDevices_OpenOutput(0));
    ASSERT_TRUE(far->WaitForInputConnection());
    CMidiMessage note;
    note.InitShort(0x92, 61, 99);
    CMidiMessage clock;
    // A clock message has no data bytes: the two zeros must not be sent, and one byte is expected
    // at the far end.
    clock.InitShort(0xF8, 0, 0);
    const std::vector<uint8_t> dump = Sysex(1000);
    CMidiMessage sysex;
    auto* bytes = new BYTE[dump.size()];
    std::copy(dump.begin(), dump.end(), bytes);
    sysex.InitSysex(bytes, DWORD(dump.size()));
    EXPECT_TRUE(MidiDevices_Send(0, note));
    EXPECT_TRUE(MidiDevices_Send(0, clock));
    EXPECT_TRUE(MidiDevices_Send(0, sysex));
    // A true result from the send does not show that the bytes arrived, so the test waits for all
    // three and then checks their order too.
    const auto received = far->WaitForReceived(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], (std::vector<uint8_t>{0x92, 61, 99}));
    EXPECT_EQ(received[1], (std::vector<uint8_t>{0xF8}));
    EXPECT_EQ(received[2], dump);

    // What JACK's output ring of RtMidi would lose without a word is refused.
    CMidiMessage huge;
    const std::vector<uint8_t> big = Sysex(16380);
    auto* hugeBytes = new BYTE[big.size()];
    std::copy(big.begin(), big.end(), hugeBytes);
    huge.InitSysex(hugeBytes, DWORD(big.size()));
    EXPECT_FALSE(MidiDevices_Send(0, huge));
}

TEST_F(JackMidiPortsTest, APortGoneAfterTheFirstUseFailsToOpen)
{
    // Counting first makes the layer take its list while both ports exist; the removal then leaves
    // entry 0 without a port behind it.
    ASSERT_EQ(MidiDevices_InputCount(), 2);
    far->RemoveOutput(0);
    RecordingMidiReceiver receiver;
    EXPECT_FALSE(MidiDevices_OpenInput(&receiver, 0));
    EXPECT_TRUE(MidiDevices_OpenInput(&receiver, 1)) << "the other port keeps its entry";
}

TEST_F(JackMidiPortsTest, APortAddedLaterIsNotListedAndMovesNoIndex)
{
    ASSERT_EQ(MidiDevices_InputCount(), 2);
    // Added after the count above, so the list is already fixed: the count stays 2 and index 1
    // still names and opens the second port.
    const std::string late = far->AddOutput("late");
    EXPECT_EQ(MidiDevices_InputCount(), 2);
    EXPECT_EQ(MidiDevices_InputName(1), CString(far->OutputName(1).c_str()));
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 1));
    ASSERT_TRUE(far->WaitForOutputConnection(1));
    far->Play(1, {0x90, 1, 2});
    ASSERT_TRUE(receiver.WaitFor(1));
}

TEST(JackWithoutServerTest, CountsAreZeroAndNoServerIsStarted)
{
    // The process id keeps the name apart from servers that other test processes run.
    const std::string name = "corvane-absent-" + std::to_string(getpid());
    // Set before the back end is made, so that its JACK clients look for the absent server. The
    // variable below is only set if the environment has no value for it yet.
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 0);
    InstallMidiDevices();
    MidiDevices_ResetForTests(MakeRtMidiBackend(MidiPortSystem::Jack));
    EXPECT_EQ(MidiDevices_InputCount(), 0);
    EXPECT_EQ(MidiDevices_OutputCount(), 0);
    // This open may not start a server itself, so a null client shows that the counts above
    // started none under this name.
    jack_client_t* probe = jack_client_open("probe", JackNoStartServer, nullptr);
    EXPECT_EQ(probe, nullptr) << "a server was started";
    if (probe)
        jack_client_close(probe);
    MidiDevices_ResetForTests(MakeRtMidiBackend(MidiPortSystem::Jack));
    unsetenv("JACK_DEFAULT_SERVER");
}

TEST(AlsaSequencerAbsentTest, CountsAreZero)
{
    // These machines have no sound device: the sequencer cannot be opened.
    InstallMidiDevices();
    // With null the layer uses its own back end instead of one chosen by the test.
    MidiDevices_ResetForTests(nullptr);
    EXPECT_EQ(MidiDevices_InputCount(), 0);
    EXPECT_EQ(MidiDevices_OutputCount(), 0);
    RecordingMidiReceiver receiver;
    // With an empty list even index 0 is out of range, and the open reports failure.
    EXPECT_FALSE(MidiDevices_OpenInput(&receiver, 0));
}

} // namespace
