// The MIDI device layer over the fake port library: slots, opens by the names seen at
// first use, delivery from the port's thread to the receiver, SysEx pieces, sends and
// their failure box.
#include "devices/midi/MidiDeviceLayer.h"
#include "engine/synth/MidiDeviceOperations.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"
#include "tests/support/ScopedFakeMidiPorts.h"
#include "tests/support/RecordingMidiReceiver.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Exercises the device layer through its free functions, where a slot index is the only handle.
// The port list is fixed at the first use, and later opens look the port up by the name seen then.
// Incoming events pass from the port callback through a ring to a delivery thread that calls the
// receiver, so tests wait for a message count before reading. Sends answer at once, but their
// failure box appears only when the UI thread's queue is drained. This helper builds SysEx dumps
// whose inner bytes stay below 0x80, so none can be taken for a status.
std::vector<uint8_t> Sysex(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i % 0x80);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// Copies the piece out by its length, so that it can be compared as a vector. The message must be
// a SysEx.
std::vector<uint8_t> BytesOf(const CMidiMessage& message)
{
    return std::vector<uint8_t>(message.m_sysex, message.m_sysex + message.m_sysexLength);
}

class MidiDeviceLayerTest : public ::testing::Test {
protected:
    // The second input has a non-ASCII name in UTF-8, so lookups by name also cover the conversion
    // between the two encodings.
    ScopedFakeMidiPorts fake{{"Keys In", "Pads \xC3\xA9"}, {"Synth Out", "Drums Out"}};
    FakeMidiBackend::Control& ports = fake.Control();
};

TEST_F(MidiDeviceLayerTest, CountsAndNamesAreThoseOfTheFirstUse)
{
    EXPECT_EQ(MidiDevices_InputCount(), 2);
    EXPECT_EQ(MidiDevices_OutputCount(), 2);
    // A port that appears after the first use does not join the list, so indexes already given out
    // keep their meaning.
    ports.AddInput("Late In");
    EXPECT_EQ(MidiDevices_InputCount(), 2);
    EXPECT_EQ(MidiDevices_InputName(0), CString("Keys In"));
    // Names are UTF-8 on the port side and Windows-1252 text here.
    EXPECT_EQ(MidiDevices_InputName(1), CString("Pads \xE9"));
    EXPECT_EQ(MidiDevices_OutputName(1), CString("Drums Out"));
    // An index outside the list gives an empty name; 2 is the first one past the end.
    for (int index : {-1, 2, 100})
        EXPECT_TRUE(MidiDevices_InputName(index).IsEmpty()) << index;
}

TEST_F(MidiDeviceLayerTest, OpensAndSendsOutsideTheSlotsOrThePortsAnswerFalse)
{
    RecordingMidiReceiver receiver;
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    struct Case {
        int index;
        const char* why;
    };
    for (const Case& c : {Case{-1, "negative"}, Case{2, "beyond the count"}, Case{100, "beyond the slots"},
                          Case{1000, "far beyond"}}) {
        EXPECT_FALSE(MidiDevices_OpenInput(&receiver, c.index)) << c.why;
        EXPECT_FALSE(MidiDevices_OpenOutput(c.index)) << c.why;
        EXPECT_FALSE(MidiDevices_Send(c.index, note)) << c.why;
    }
    // The index is valid here, unlike in the cases above; what is missing is the open.
    EXPECT_FALSE(MidiDevices_Send(0, note)) << "an output never opened";
}

TEST_F(MidiDeviceLayerTest, AnOpenFindsItsPortByNameAndAGonePortFails)
{
    RecordingMidiReceiver receiver;
    // Reading a name fixes the list, with "Keys In" in slot 0, before the ports are rearranged.
    ASSERT_EQ(MidiDevices_InputName(0), CString("Keys In")); // the first use
    ports.RemoveInput("Keys In");
    ports.AddInput("Keys In"); // renumbered: now after "Pads"
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    ASSERT_TRUE(ports.Feed("Keys In", {0x93, 60, 100}));
    ASSERT_TRUE(receiver.WaitFor(1));
    // The receiver is told the slot, which is still 0 although the port now has another number in
    // the system.
    EXPECT_EQ(receiver.Messages()[0].device, 0);

    ports.RemoveInput("Pads \xC3\xA9");
    EXPECT_FALSE(MidiDevices_OpenInput(&receiver, 1));
    ports.RemoveOutput("Drums Out");
    EXPECT_FALSE(MidiDevices_OpenOutput(1));
    // The loss of one output leaves the other slot usable.
    EXPECT_TRUE(MidiDevices_OpenOutput(0));
}

// Opening a slot again closes what it held before the new open is tried. A refusal therefore
// leaves no port open, instead of the old one, and a later open starts afresh.
TEST_F(MidiDeviceLayerTest, ARefusedOpenEmptiesTheSlot)
{
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    ports.FailOpens(true);
    EXPECT_FALSE(MidiDevices_OpenInput(&receiver, 0));
    EXPECT_EQ(ports.OpenInputCount("Keys In"), 0);
    ports.FailOpens(false);
    EXPECT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    EXPECT_EQ(ports.OpenInputCount("Keys In"), 1);
}

TEST_F(MidiDeviceLayerTest, AShortMessageArrivesAsItsFields)
{
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 1));
    ports.Feed("Pads \xC3\xA9", {0x93, 60, 100});
    // A message of a single byte arrives with no data bytes expected.
    ports.Feed("Pads \xC3\xA9", {0xF8});
    ASSERT_TRUE(receiver.WaitFor(2));
    const auto messages = receiver.Messages();
    EXPECT_EQ(messages[0].device, 1);
    EXPECT_EQ(messages[0].message.m_status, 0x90);
    // The low nibble 3 becomes channel 4, and the status field keeps 0x90 alone.
    EXPECT_EQ(messages[0].message.m_channel, 4);
    EXPECT_EQ(messages[0].message.m_data1, 60);
    EXPECT_EQ(messages[0].message.m_data2, 100);
    EXPECT_EQ(messages[1].message.GetStatusByte(), 0xF8);
    EXPECT_FALSE(messages[1].error);
}

// A slot has one receiver. A second open replaces the first and leaves one port connection, so no
// event is delivered twice.
TEST_F(MidiDeviceLayerTest, TheLastOpenerReceives)
{
    RecordingMidiReceiver first;
    RecordingMidiReceiver second;
    ASSERT_TRUE(MidiDevices_OpenInput(&first, 0));
    ASSERT_TRUE(MidiDevices_OpenInput(&second, 0));
    EXPECT_EQ(ports.OpenInputCount("Keys In"), 1) << "the slot's port is opened again, not twice";
    ports.Feed("Keys In", {0x90, 64, 1});
    ASSERT_TRUE(second.WaitFor(1));
    EXPECT_TRUE(first.Messages().empty());
}

TEST_F(MidiDeviceLayerTest, ARemovedReceiverGetsNothingAndThePortStaysOpen)
{
    RecordingMidiReceiver receiver;
    RecordingMidiReceiver other;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    ASSERT_TRUE(MidiDevices_OpenInput(&other, 1));
    // Removal works by receiver, not by slot: it detaches this one wherever it is set and leaves
    // the port connected.
    MidiDevices_RemoveReceiver(&receiver);
    EXPECT_TRUE(ports.Feed("Keys In", {0x90, 60, 1})) << "the port stays open";
    ports.Feed("Pads \xC3\xA9", {0x90, 61, 1});
    ASSERT_TRUE(other.WaitFor(1)) << "another slot's receiver is kept";
    // Deliveries run in order per slot: one fed after the drop shows the drop was seen.
    ASSERT_TRUE(MidiDevices_OpenInput(&other, 0));
    ports.Feed("Keys In", {0x90, 62, 1});
    // The total covers both slots: note 61 from the pads and note 62 after the new open.
    ASSERT_TRUE(other.WaitFor(2));
    EXPECT_TRUE(receiver.Messages().empty());
}

// A long SysEx is cut into pieces of at most 1000 bytes, and the receiver has to join them. One
// without its closing F7 is passed on with the error mark instead of being dropped.
TEST_F(MidiDeviceLayerTest, SysexComesInPiecesAndAnIncompleteOneGoesToTheErrorSide)
{
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    // 2500 bytes give pieces of 1000, 1000 and 500. With the broken dump and the short one after
    // it, five messages are expected.
    const std::vector<uint8_t> dump = Sysex(2500);
    std::vector<uint8_t> broken = {0xF0, 0x7E, 0x01};
    ports.Feed("Keys In", dump);
    ports.Feed("Keys In", broken);
    ports.Feed("Keys In", {0xF0, 0x7E, 0x02, 0xF7});
    ASSERT_TRUE(receiver.WaitFor(5));
    const auto messages = receiver.Messages();
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(messages[i].error);
        const auto piece = BytesOf(messages[i].message);
        EXPECT_EQ(piece.size(), i < 2 ? 1000u : 500u);
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    // Joined in order, the pieces equal the dump: no F0 or F7 is added at the cuts.
    EXPECT_EQ(joined, dump);
    EXPECT_TRUE(messages[3].error);
    EXPECT_EQ(BytesOf(messages[3].message), broken);
    EXPECT_FALSE(messages[4].error) << "SysEx input goes on after an incomplete one";
    EXPECT_EQ(BytesOf(messages[4].message), (std::vector<uint8_t>{0xF0, 0x7E, 0x02, 0xF7}));
}

TEST_F(MidiDeviceLayerTest, BytesWithoutAStatusGiveNothing)
{
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    ports.Feed("Keys In", {});
    ports.Feed("Keys In", {0x40, 0x40});
    // Fed last into the same slot, so once it has arrived the two events before it have been
    // handled, and a single message proves they gave nothing.
    ports.Feed("Keys In", {0xC2}); // a program change cut short still arrives
    ASSERT_TRUE(receiver.WaitFor(1));
    const auto messages = receiver.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.m_status, 0xC0);
    EXPECT_EQ(messages[0].message.m_channel, 3);
}

// The length on the wire follows from the status, not from whether a data byte is zero: 0xC1 and
// 0xF3 send two bytes, 0xF8 one and 0xF2 three.
TEST_F(MidiDeviceLayerTest, SentMessagesCarryTheBytesTheirStatusNeeds)
{
    ASSERT_TRUE(MidiDevices_OpenOutput(0));
    struct Case {
        uint8_t status, data1, data2;
        std::vector<uint8_t> wire;
    };
    const Case cases[] = {
        {0x93, 60, 100, {0x93, 60, 100}},
        {0xC1, 5, 0, {0xC1, 5}},
        {0xD0, 40, 0, {0xD0, 40}},
        {0xF8, 0, 0, {0xF8}},
        {0xF2, 1, 2, {0xF2, 1, 2}},
        {0xF3, 7, 0, {0xF3, 7}},
    };
    for (const Case& c : cases) {
        CMidiMessage message;
        message.InitShort(c.status, c.data1, c.data2);
        EXPECT_TRUE(MidiDevices_Send(0, message));
    }
    const auto sent = ports.Sent("Synth Out");
    // A fatal check, since the loop below uses the number of sent messages to index the cases.
    ASSERT_EQ(sent.size(), std::size(cases));
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], cases[i].wire) << i;
}

// The message goes out of scope before the port's record is read, so the send must not leave the
// port pointing at the message's bytes.
TEST_F(MidiDeviceLayerTest, ASysexSentAndFreedAtOnceArrivesWhole)
{
    ASSERT_TRUE(MidiDevices_OpenOutput(1));
    const std::vector<uint8_t> dump = Sysex(1000);
    {
        CMidiMessage message;
        auto* bytes = new BYTE[dump.size()];
        std::copy(dump.begin(), dump.end(), bytes);
        message.InitSysex(bytes, DWORD(dump.size()));
        EXPECT_TRUE(MidiDevices_Send(1, message));
    }
    ASSERT_EQ(ports.Sent("Drums Out").size(), 1u);
    EXPECT_EQ(ports.Sent("Drums Out")[0], dump);
}

TEST_F(MidiDeviceLayerTest, FailingSendsAnswerFalseWithOneBoxPending)
{
    std::vector<std::string> boxes;
    // Replaces the real box with a recorder that also answers OK. It refers to the local list, so
    // the previous handler has to be put back before the test ends.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    ASSERT_TRUE(MidiDevices_OpenOutput(0));
    ports.FailSends(true);
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    // One hundred failures in a row share a single box, because while one is waiting no other is
    // queued.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(MidiDevices_Send(0, note));
    // The box is queued for the UI thread and not shown inside the send, so nothing is recorded
    // until this drain.
    UiThread::RunOneDrain();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "fake port: send refused");

    // A SysEx the port cannot carry whole is refused rather than lost on the way.
    ports.FailSends(false);
    ports.SetMaxSysexBytes(100);
    CMidiMessage sysex;
    // One byte over the limit set above, the smallest size that must be refused.
    const std::vector<uint8_t> dump = Sysex(101);
    auto* bytes = new BYTE[dump.size()];
    std::copy(dump.begin(), dump.end(), bytes);
    sysex.InitSysex(bytes, DWORD(dump.size()));
    EXPECT_FALSE(MidiDevices_Send(0, sysex));
    EXPECT_TRUE(ports.Sent("Synth Out").empty());
    UiThread::RunOneDrain();
    EXPECT_EQ(boxes.size(), 2u) << "the box of the first failure was shown, a new one may wait";
    SetMessageBoxHandler(previous);
}

// Holding the receiver stops the delivery thread, so events pile up in the ring. Once it is full,
// further ones are counted as dropped and the feeding side is not blocked.
TEST_F(MidiDeviceLayerTest, AFullRingDropsTheNewestAndCountsIt)
{
    // The receiver holds the delivery thread, so the ring fills behind it.
    class BlockingReceiver final : public IMIDIInReceiver {
    public:
        void ReceiveMidi(int, CMidiMessage*) override
        {
            std::unique_lock<std::mutex> lock(m_lock);
            ++m_count;
            // Waiting gives up the lock, which lets Release take it. The flag stays set, so
            // deliveries after the release pass straight through.
            m_released.wait(lock, [&] { return m_open; });
        }
        void Release()
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_open = true;
            m_released.notify_all();
        }
        std::mutex m_lock;
        std::condition_variable m_released;
        bool m_open = false;
        int m_count = 0;
    } receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    const std::vector<uint8_t> dump = Sysex(1000);
    // 200 dumps of 1000 bytes come to 200000 bytes, more than the ring holds.
    for (int i = 0; i < 200; ++i)
        ports.Feed("Keys In", dump);
    EXPECT_GT(MidiDevices_InputDropCount(0), 0u);
    // The release comes before the removal: until then the delivery thread is parked inside this
    // receiver, which lives on the test's stack.
    receiver.Release();
    MidiDevices_RemoveReceiver(&receiver);
}

} // namespace

#include "tests/shell/plugin/AllocationCount.h"

namespace {

// The port's callback thread must not wait for the heap, so feeding a short message and a long
// SysEx has to leave the allocation count at 0.
TEST_F(MidiDeviceLayerTest, ThePortCallbackAllocatesNothing)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "the sanitizers keep their own allocator";
#else
    RecordingMidiReceiver receiver;
    ASSERT_TRUE(MidiDevices_OpenInput(&receiver, 0));
    // Both events are built before counting starts, so their own storage is not counted.
    const std::vector<uint8_t> note = {0x90, 60, 100};
    const std::vector<uint8_t> dump = Sysex(2500);
    allocation_count::t_allocations = 0;
    allocation_count::t_counting = true;
    ports.Feed("Keys In", note);
    ports.Feed("Keys In", dump);
    allocation_count::t_counting = false;
    EXPECT_EQ(allocation_count::t_allocations, 0);
    // One note and three SysEx pieces. This proves the events really went through, since a
    // callback that did nothing would also allocate nothing.
    EXPECT_TRUE(receiver.WaitFor(4));
#endif
}

} // namespace
