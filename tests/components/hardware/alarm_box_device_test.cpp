// The alarm box's access object against the box simulator: finding it by hardware id, the
// IO exchange both ways, the time-outs of a silent box, an unplugged box, the send and
// receive sequences, and the decoder on reports of any content.
#include "tests/components/hardware/AlarmBoxSimulator.h"
#include "tests/components/hardware/HidBench.h"

#include "components/hardware/VendorLibrary.h"
#include "components/hardware/alarmbox/CEmacsysDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hid_test::WaitFor;
using Report = AlarmBoxSimulator::Report;

// Keeps the report's 0 bytes, so a 64-byte report gives 64 characters and the tests can check
// where a text ends.
std::string TextOf(const Report& report)
{
    return std::string(report.begin(), report.end());
}

// Pads the letters with zeros up to the length, which lets a test place the report's end exactly
// where it wants the decoder to stop.
Report Response(const std::string& letters, size_t length = 64)
{
    Report report(letters.begin(), letters.end());
    report.resize(length, 0);
    return report;
}

class AlarmBoxDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake_hid_reset();
        SetVendorLibraryFiles(VendorFamily::hidapi, {CORVANE_FAKE_HIDAPI});
    }
    void TearDown() override
    {
        // The box lets go of its handles while the fake library is still in place; only then are
        // the fake's state and the library choice reset.
        m_box.Close();
        fake_hid_reset();
        ResetVendorLibraryFiles(VendorFamily::hidapi);
    }
    // Runs the decoder directly on the test's thread, with neither an open box nor a simulator
    // needed.
    void Decode(const Report& report) { m_box.DecodeResponse(report.data(), report.size()); }
    // Starts the box against a plugged-in simulator and waits until it is registered.
    void StartRegistered()
    {
        m_sim.Plug();
        ASSERT_TRUE(m_box.Start());
        ASSERT_TRUE(m_box.QueryStatus());
        // The status answer arrives asynchronously, so Registered is checked only once the query
        // is no longer pending.
        ASSERT_TRUE(WaitFor([&] { return !m_box.StatusPending(); }));
        ASSERT_TRUE(m_box.Registered());
    }

    AlarmBoxSimulator m_sim;
    CEmacsysDevice m_box;
};

TEST_F(AlarmBoxDeviceTest, FindsTheBoxByItsHardwareIdWhateverTheKeysCase)
{
    // The release has to agree with the key as well: kHardwareKey opens a box of release 0x1000
    // but not one of 0x1001.
    struct Case {
        unsigned short release;
        const char* key;
        bool opens;
    } const cases[] = {
        {0x1000, CEmacsysDevice::kHardwareKey, true},
        {0x1000, "VID_04D8&PID_FD37&REV_1000", true},
        {0x1001, CEmacsysDevice::kHardwareKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        fake_hid_reset();
        AlarmBoxSimulator sim("/dev/hidraw-case", c.release);
        sim.Plug();
        CEmacsysDevice box;
        EXPECT_EQ(box.OpenByHardwareId(c.key), c.opens);
        EXPECT_EQ(box.IsOpen(), c.opens);
        // An open box holds two handles on its path. A refused one must hold none, so a failed
        // search leaks nothing.
        EXPECT_EQ(fake_hid_open_handles("/dev/hidraw-case"), c.opens ? 2 : 0);
        box.Close();
        EXPECT_EQ(fake_hid_open_handles("/dev/hidraw-case"), 0);
    }
}

TEST_F(AlarmBoxDeviceTest, NoBoxPresentLeavesItClosed)
{
    // The simulator is never plugged in here, so Start finds nothing, and the later requests must
    // report failure on a closed box.
    EXPECT_FALSE(m_box.Start());
    EXPECT_FALSE(m_box.IsOpen());
    EXPECT_FALSE(m_box.QuerySignal());
    EXPECT_FALSE(m_box.DeleteMessage(true));
}

TEST_F(AlarmBoxDeviceTest, ExchangesTheOutputMaskForInputBitsAndValues)
{
    m_sim.SetInputs(0x8001); // byte 4 0x80, byte 5 0x01
    m_sim.SetValue(0, 0x1234);
    m_sim.SetValue(7, 0xFFFE);
    m_sim.Plug();
    ASSERT_TRUE(m_box.Start());
    // The mask travels low byte first, 0x01 in byte 2 and 0x80 in byte 3, whereas the input bits
    // come back high byte first.
    m_box.ExchangeIO(0x8001); // inputs 1 and 16 of the component
    ASSERT_TRUE(WaitFor([&] { return !m_box.IOPending(); }));

    const std::vector<Report> sent = m_sim.Sent();
    // Start has already sent a report of its own, the one beginning with 'S', so the exchange is
    // the second.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 'S');
    Report expected(64, 0);
    expected[0] = 'B';
    expected[1] = 'B';
    expected[2] = 0x01;
    expected[3] = 0x80;
    EXPECT_EQ(sent[1], expected);
    for (int i = 0; i < CEmacsysDevice::kInputCount; ++i)
        EXPECT_EQ(m_box.InputBit(i), i == 0 || i == 15) << i;
    EXPECT_EQ(m_box.Value(0), 0x1234);
    // 0xFFFE must read as 65534; a signed 16-bit reading would give -2.
    EXPECT_EQ(m_box.Value(7), 0xFFFE);
    EXPECT_EQ(m_box.Value(3), 0);
}

TEST_F(AlarmBoxDeviceTest, ASilentBoxExpiresEachQueryAfterItsAttempts)
{
    struct Case {
        const char* name;
        int kind;
        int attempts; // further attempts that clear the pending flag
    } const cases[] = {
        {"io", CEmacsysDevice::kOpIO, 11},
        {"status", CEmacsysDevice::kOpStatus, 6},
        {"signal", CEmacsysDevice::kOpSignal, 11},
    };
    StartRegistered(); // signal queries need a registered modem
    // Silence starts only after registration, which itself needs an answered status query.
    m_sim.SetSilent(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pending = [&] {
            return c.kind == CEmacsysDevice::kOpIO       ? m_box.IOPending()
                   : c.kind == CEmacsysDevice::kOpStatus ? m_box.StatusPending()
                                                         : m_box.SignalPending();
        };
        ASSERT_TRUE(m_box.BeginOperation(c.kind)); // makes it the last kind begun
        if (c.kind == CEmacsysDevice::kOpIO) {
            m_box.ExchangeIO(0); // begins again and marks the exchange pending
        } else {
            ASSERT_TRUE(c.kind == CEmacsysDevice::kOpStatus ? m_box.QueryStatus() : m_box.QuerySignal());
        }
        // While the query is pending, further attempts of the same kind are refused and counted.
        // For status, five refusals leave the flag set and the sixth clears it, though that call
        // still returns false.
        for (int n = 1; n < c.attempts; ++n)
            EXPECT_FALSE(m_box.BeginOperation(c.kind));
        EXPECT_TRUE(pending());
        EXPECT_FALSE(m_box.BeginOperation(c.kind));
        EXPECT_FALSE(pending());
    }
}

TEST_F(AlarmBoxDeviceTest, AnUnpluggedBoxClosesAtTheNextExchange)
{
    m_sim.Plug();
    ASSERT_TRUE(m_box.Start());
    m_sim.Unplug();
    ASSERT_TRUE(WaitFor([&] { return m_box.ReadFailed(); }));
    // A failed read alone does not close the box: it stays open until the next exchange notices
    // the failure and releases the handles.
    EXPECT_TRUE(m_box.IsOpen());
    m_box.ExchangeIO(0);
    EXPECT_FALSE(m_box.IsOpen());
    EXPECT_EQ(fake_hid_open_handles(m_sim.Path().c_str()), 0);
}

TEST_F(AlarmBoxDeviceTest, SendsALongTextInPartsOfFifty)
{
    StartRegistered();
    const std::string text(120, 'x');
    ASSERT_TRUE(m_box.StartSend(text.c_str(), "+4915112345"));
    // Phase 5 is what the "RKT" answer decodes to. The first part waits for it, and so does each
    // one after.
    ASSERT_TRUE(WaitFor([&] { return m_box.SendPhase() == 5; }));
    while (m_box.HasOutgoingText()) {
        ASSERT_TRUE(m_box.SendNextPart());
        ASSERT_TRUE(WaitFor([&] { return m_box.SendPhase() == 5; }));
    }
    const std::vector<Report> number = m_sim.SentStartingWith("KT");
    ASSERT_EQ(number.size(), 1u);
    // "KT" and the 11 characters of the number make 13, and the 14th must be the 0 byte that ends
    // it.
    EXPECT_EQ(TextOf(number[0]).substr(0, 14), std::string("KT+4915112345") + '\0');

    const std::vector<Report> parts = m_sim.SentStartingWith("KM");
    ASSERT_EQ(parts.size(), 3u);
    // The heads give offset and count. The last part holds 20 characters but announces 21, which
    // counts the closing 0 byte; the full parts announce 50 although a 0 byte follows them too.
    const std::string heads[] = {"KM0,50,", "KM50,50,", "KM100,21,"};
    const size_t chars[] = {50, 50, 20};
    for (size_t i = 0; i < 3; ++i) {
        const std::string sent = TextOf(parts[i]);
        EXPECT_EQ(sent.substr(0, heads[i].size()), heads[i]);
        EXPECT_EQ(sent.substr(heads[i].size(), chars[i]), std::string(chars[i], 'x'));
        EXPECT_EQ(sent[heads[i].size() + chars[i]], '\0');
    }
    EXPECT_EQ(m_box.SentPartCounter(), 3);
}

TEST_F(AlarmBoxDeviceTest, CutsNumbersAndTextsToWhatTheBoxTakes)
{
    StartRegistered();
    const std::string number(70, '7');
    ASSERT_TRUE(m_box.StartSend(std::string(200, 'y').c_str(), number.c_str()));
    const std::string sent = TextOf(m_sim.SentStartingWith("KT").at(0));
    // A report has 64 bytes, so after "KT" 62 of the 70 digits fit, with no room left for a
    // closing 0 byte.
    EXPECT_EQ(sent, "KT" + std::string(62, '7'));
    int parts = 0;
    // The bound of 10 keeps the loop finite should the outgoing text never run out.
    while (m_box.HasOutgoingText() && parts < 10) {
        ASSERT_TRUE(WaitFor([&] { return m_box.SendPhase() == 5; }));
        ASSERT_TRUE(m_box.SendNextPart());
        ++parts;
    }
    EXPECT_EQ(parts, 4); // 160 characters: offsets 0, 50, 100, 150
    // At offset 150, 10 of the 160 characters remain, announced as 11 with the 0 byte.
    EXPECT_EQ(TextOf(m_sim.SentStartingWith("KM150,").at(0)).substr(0, 9), "KM150,11,");
}

TEST_F(AlarmBoxDeviceTest, AnEmptyNumberOrAClosedBoxWritesNothing)
{
    StartRegistered();
    EXPECT_FALSE(m_box.StartSend("hello", ""));
    EXPECT_EQ(m_box.SendPhase(), -1);
    EXPECT_TRUE(m_sim.SentStartingWith("KT").empty());
    m_box.Close();
    // Close sets the phase back from -1 to 0, so the -1 checked next can only come from FinishSend
    // on the closed box.
    EXPECT_EQ(m_box.SendPhase(), 0);
    EXPECT_FALSE(m_box.FinishSend());
    EXPECT_EQ(m_box.SendPhase(), -1);
    EXPECT_FALSE(m_box.StartReceive());
    EXPECT_EQ(m_box.ReceivePhase(), -1);
    EXPECT_TRUE(m_sim.SentStartingWith("KS").empty());
    EXPECT_TRUE(m_sim.SentStartingWith("KN").empty());
}

TEST_F(AlarmBoxDeviceTest, FetchesAHundredCharacterMessageInThreeRequests)
{
    std::string text;
    // The alphabet repeats every 26 characters and parts are 40 long, so the parts start with 'a',
    // 'o' and 'c'; a swapped or repeated part would change the text.
    for (int i = 0; i < 100; ++i)
        text += char('a' + i % 26);
    // Set before registering, so that the status answer already announces the waiting message.
    m_sim.SetIncoming(text, "+3312345");
    StartRegistered();
    EXPECT_TRUE(m_box.MessageWaiting());
    ASSERT_TRUE(m_box.StartReceive());
    for (int guard = 0; guard < 5; ++guard) {
        // Phase 1 lasts while a request is unanswered, 2 means another part is to be fetched, and
        // 3 that the text is complete. The third part brings only 20 characters and ends the loop.
        ASSERT_TRUE(WaitFor([&] { return m_box.ReceivePhase() != 1; }));
        if (m_box.ReceivePhase() != 2)
            break;
        ASSERT_TRUE(m_box.RequestMessagePart());
    }
    EXPECT_EQ(m_box.ReceivePhase(), 3);
    const std::vector<Report> requests = m_sim.SentStartingWith("KN");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(TextOf(requests[0]).substr(0, 8), std::string("KN0,40,") + '\0');
    EXPECT_EQ(TextOf(requests[1]).substr(0, 9), std::string("KN40,40,") + '\0');
    // The last request still asks for 40 characters although 20 are left.
    EXPECT_EQ(TextOf(requests[2]).substr(0, 9), std::string("KN80,40,") + '\0');
    EXPECT_EQ(std::string(m_box.MessageText().GetString()), text);

    ASSERT_TRUE(m_box.RequestSender());
    ASSERT_TRUE(WaitFor([&] { return m_box.ReceivePhase() == 1111; }));
    EXPECT_EQ(std::string(m_box.Sender().GetString()), "+3312345");
    ASSERT_TRUE(m_box.DeleteMessage(true));
    ASSERT_TRUE(WaitFor([&] { return m_box.ReceivePhase() == 0 && !m_box.MessageWaiting(); }));
    EXPECT_EQ(TextOf(m_sim.SentStartingWith("KC").at(0)).substr(0, 3), "KC1");
}

TEST_F(AlarmBoxDeviceTest, DecodesResponsesIntoTheirFields)
{
    struct Case {
        const char* name;
        Report report;
        int sendPhase;
        int receivePhase;
    } const cases[] = {
        {"prepared", Response("RKD"), 3, 0},
        {"prepared, no group", Response(std::string("R\0D", 3)), 3, 0},
        {"number taken", Response("RKT"), 5, 0},
        {"sent", Response("RKS"), 1111, 0},
        {"send error", Response("EKM"), -1, 0},
        {"receive error", Response("EKP"), 0, -1},
        {"delete error", Response("EKC"), 0, -1},
        {"unknown", Response("RZZ"), 0, 0},
        {"too short", Response("R", 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both phases start at 0 in each row, so a 0 afterwards shows that the report left that
        // phase alone. "EKM" touches only the send phase, "EKP" and "EKC" only the receive phase.
        m_box.SetSendPhase(0);
        m_box.SetReceivePhase(0);
        Decode(c.report);
        EXPECT_EQ(m_box.SendPhase(), c.sendPhase);
        EXPECT_EQ(m_box.ReceivePhase(), c.receivePhase);
    }
}

TEST_F(AlarmBoxDeviceTest, ReadsTextsAndNumbersOnlyInsideTheReport)
{
    // A status report of only its first 10 bytes: the status code would start past it.
    Decode(Response("RKB1", 9));
    // Byte 3, the '1', lies inside the report and is read; the fields beyond its end keep 0 and
    // false.
    EXPECT_TRUE(m_box.Registered());
    EXPECT_EQ(m_box.StatusCode(), 0);
    EXPECT_FALSE(m_box.MessageWaiting());
    // Two signal digits at the report's very end.
    Report signal = Response("RKA", 5);
    signal[3] = '4';
    signal[4] = '2';
    Decode(signal);
    EXPECT_EQ(m_box.Signal(), 42);
    // A sender filling the report with no 0 byte ends at the report's end.
    Report sender = Response("RKP", 64);
    std::fill(sender.begin() + 3, sender.end(), '5');
    Decode(sender);
    // 64 bytes less the three letters leave 61 digits.
    EXPECT_EQ(std::string(m_box.Sender().GetString()), std::string(61, '5'));
    // A message part without commas is taken whole, cut to 40 characters.
    Report part = Response("RKN", 64);
    std::fill(part.begin() + 3, part.end(), 'q');
    Decode(part);
    EXPECT_EQ(std::string(m_box.MessageText().GetString()), std::string(40, 'q'));
    // A part of the full 40 characters leaves open whether more follows, hence phase 2 and not 3.
    EXPECT_EQ(m_box.ReceivePhase(), 2);
    EXPECT_EQ(m_box.PartCounter(), 1);
}

TEST_F(AlarmBoxDeviceTest, ErrorAnswersEndTheSendSequence)
{
    StartRegistered();
    // Errors are switched on after registration, which needs a proper status answer.
    m_sim.SetErrors(true);
    ASSERT_TRUE(m_box.PrepareSend());
    ASSERT_TRUE(WaitFor([&] { return m_box.SendPhase() == -1; }));
    ASSERT_TRUE(m_box.QueryStatus());
    // With errors still switched on, a status query must nevertheless stop being pending.
    ASSERT_TRUE(WaitFor([&] { return !m_box.StatusPending(); }));
}

} // namespace
