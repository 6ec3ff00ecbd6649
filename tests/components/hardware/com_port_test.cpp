// The serial component over pseudo-terminals: what it receives and sends in text and hex
// mode, its log texts, its refusals, the port settings that reach the terminal, exclusive
// use, a close or a destruction while the connect thread is held, and a device that
// hangs up under the reader.
#include "tests/components/hardware/SerialBench.h"

#include "components/hardware/IComPortBoard.h"

#include <ctime>
#include <termios.h>

namespace {

using namespace serial_test;
using ComPortTest = SerialBench;

TEST_F(ComPortTest, ZeroBytesEndTextsWhileTheTerminatorInputIsUnlinked)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    ASSERT_TRUE(Open(port, pty, 3));
    EXPECT_TRUE(LogHas(port, "Trying to connect to COM3\r\nCOM3:Open\r\n"));
    pty.Send({0x41, 0x42, 0x00, 0x43, 0x44});
    ASSERT_TRUE(WaitFor([&] { return !port->received.empty(); }));
    EXPECT_EQ(port->received, std::vector<std::string>{"AB"});
    EXPECT_EQ(port->R2L_GetString(0, 1), CString("AB"));
    EXPECT_TRUE(LogHas(port, "Received 2 bytes : \"AB\"\r\n"));
    pty.Send({0x00});
    ASSERT_TRUE(WaitFor([&] { return port->received.size() == 2; }));
    EXPECT_EQ(port->received[1], "CD"); // kept until its terminator came
}

TEST_F(ComPortTest, EveryByteIsItsOwnTextWhileTheTerminatorInputIsLinked)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    LinkInt(port, 8, 13); // its value is never read
    ASSERT_TRUE(Open(port, pty, 3));
    pty.Send({0x41, 0x42, 0x00, 0x43, 0xE9});
    ASSERT_TRUE(WaitFor([&] { return port->received.size() == 5; }));
    EXPECT_EQ(port->received, (std::vector<std::string>{"A", "B", std::string(1, '\0'), "C", "\xE9"}));
    EXPECT_TRUE(LogHas(port, std::string("Received 1 byte : \"\0\"\r\n", 23)));
}

TEST_F(ComPortTest, HexModeReceivesPairsAndSendsTheirBytes)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    LinkInt(port, 8, 0);
    LinkBool(port, 10, true);
    port->OnAttach();
    ASSERT_TRUE(Open(port, pty, 3));
    pty.Send({0x0A});
    ASSERT_TRUE(WaitFor([&] { return !port->received.empty(); }));
    EXPECT_EQ(port->received[0], "0A");
    EXPECT_TRUE(LogHas(port, "Received 1 byte of hex : \"0A\"\r\n"));

    LinkString(port, 7, "0d0a");
    TriggerInput(port, 9);
    EXPECT_EQ(pty.Receive(2), (std::vector<uint8_t>{0x0D, 0x0A}));
    EXPECT_TRUE(WaitFor([&] { return LogHas(port, "Sent 2 bytes of hex : \"0d0a\"\r\n"); }));
}

TEST_F(ComPortTest, TextModeSendsATrailingZeroUnlessSwitchedOff)
{
    struct Case {
        bool noTrailingZero;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{false, {'h', 'i', 0}}, Case{true, {'h', 'i'}}}) {
        SCOPED_TRACE(c.noTrailingZero);
        Pty pty;
        CRecordingPort* port = MakePort();
        if (c.noTrailingZero) {
            LinkBool(port, 13, true);
            TriggerInput(port, 13);
        }
        ASSERT_TRUE(Open(port, pty, 3));
        CValueInst* text = LinkString(port, 7, "hi");
        TriggerInput(port, 9);
        EXPECT_EQ(pty.Receive(c.bytes.size()), c.bytes);
        EXPECT_TRUE(WaitFor([&] { return LogHas(port, "Sent 2 bytes : \"hi\"\r\n"); }));
        // Nothing more came after them: the next text's first byte is the next byte.
        text->stringValue = "!";
        TriggerInput(port, 9);
        const std::vector<uint8_t> next = pty.Receive(1);
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next[0], '!');
        EXPECT_EQ(port->R2L_GetInt(0, 6), 0);
        TriggerInput(port, 6);
        m_ports.clear();
    }
}

TEST_F(ComPortTest, RefusalsWhileAPortIsOpenOrClosed)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    TriggerInput(port, 9);
    EXPECT_EQ(LogOf(port), "Cannot send data as port is not open\r\n");
    TriggerInput(port, 12);
    m_ports.push_back({3, pty.Path()});
    CValueInst* number = LinkInt(port, 0, 3);
    TriggerInput(port, 5);
    ASSERT_TRUE(WaitFor([&] { return IsOpen(port); }));
    TriggerInput(port, 5);
    EXPECT_TRUE(LogHas(port, "COM3 already open\r\n"));
    number->intValue = 4;
    TriggerInput(port, 5);
    EXPECT_TRUE(LogHas(port, "Close COM3 before opening COM4\r\n"));
    EXPECT_TRUE(IsOpen(port));
    TriggerInput(port, 6);
    EXPECT_TRUE(LogHas(port, "Trying to close COM3\r\nCOM3:Closed\r\n"));
    EXPECT_FALSE(IsOpen(port));
    TriggerInput(port, 6);
    EXPECT_TRUE(LogHas(port, "Trying to close but No COM port open\r\n"));
}

TEST_F(ComPortTest, LoggingOffLeavesTheLogEmptyAndChangesNothingElse)
{
    Pty pty;
    CRecordingPort* port = MakePort(false);
    ASSERT_TRUE(Open(port, pty, 3));
    pty.Send({'x', 0});
    ASSERT_TRUE(WaitFor([&] { return !port->received.empty(); }));
    EXPECT_EQ(port->received[0], "x");
    EXPECT_EQ(LogOf(port), "");
}

TEST_F(ComPortTest, EveryPullListsThePortsAfresh)
{
    CRecordingPort* port = MakePort();
    EXPECT_TRUE(port->R2L_GetIntArray(0, 4)->empty());
    Pty a, b;
    m_ports = {{101, a.Path()}, {3, b.Path()}};
    EXPECT_EQ(*port->R2L_GetIntArray(0, 4), (std::vector<int>{3, 101}));
    m_ports.pop_back();
    EXPECT_EQ(*port->R2L_GetIntArray(0, 4), std::vector<int>{101});
}

TEST_F(ComPortTest, AMissingPortFailsToConnect)
{
    CRecordingPort* port = MakePort();
    LinkInt(port, 0, 9);
    TriggerInput(port, 5);
    ASSERT_TRUE(WaitFor([&] { return !IsConnecting(port); }));
    EXPECT_TRUE(LogHas(port, "Connect Failed on COM9\r\n"));
    EXPECT_FALSE(IsOpen(port));
}

TEST_F(ComPortTest, BaudRateAndStopBitsReachTheTerminal)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    LinkInt(port, 1, 115200);
    LinkInt(port, 2, 2);
    ASSERT_TRUE(Open(port, pty, 3));
    termios settings{};
    ASSERT_EQ(tcgetattr(pty.Master(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), speed_t(B115200));
    EXPECT_NE(settings.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(settings.c_lflag & ICANON, 0u);
}

TEST_F(ComPortTest, AConfigurationTheTerminalCannotExpressIsRefused)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    LinkInt(port, 4, 9);
    m_ports.push_back({3, pty.Path()});
    LinkInt(port, 0, 3);
    TriggerInput(port, 5);
    ASSERT_TRUE(WaitFor([&] { return !IsConnecting(port); }));
    EXPECT_TRUE(LogHas(port, "Failed to set configuration for port\r\n"));
    EXPECT_FALSE(IsOpen(port));
}

TEST_F(ComPortTest, ASecondComponentOnTheSamePortFailsWhileTheFirstWorks)
{
    Pty pty;
    CRecordingPort* first = MakePort();
    CRecordingPort* second = MakePort();
    ASSERT_TRUE(Open(first, pty, 3));
    EXPECT_FALSE(Open(second, pty, 3));
    EXPECT_TRUE(LogHas(second, "Connect Failed on COM3\r\n"));
    pty.Send({'o', 'k', 0});
    ASSERT_TRUE(WaitFor([&] { return !first->received.empty(); }));
    EXPECT_EQ(first->received[0], "ok");
}

TEST_F(ComPortTest, ACloseWhileConnectingSupersedesTheConnect)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    ASSERT_TRUE(StartHeldConnect(port, pty, 3));
    TriggerInput(port, 6);
    EXPECT_TRUE(LogHas(port, "Trying to close but No COM port open\r\n"));
    m_gate.Open();
    ASSERT_TRUE(WaitFor([&] { return !IsConnecting(port); }));
    EXPECT_TRUE(LogHas(port, "Ignored: connect success COM3\r\n"));
    EXPECT_FALSE(IsOpen(port));
    // Its port was closed: another component gets it.
    CRecordingPort* other = MakePort();
    EXPECT_TRUE(Open(other, pty, 3));
}

TEST_F(ComPortTest, DestroyedWhileConnectingItGetsNothingPostedAndThePortIsFreed)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    ASSERT_TRUE(StartHeldConnect(port, pty, 3));
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_gate.Open();
    });
    m_made.clear();
    m_bench.Top()->GetContents().RemoveComponent(port);
    delete port; // waits for the connect thread
    opener.join();
    EXPECT_EQ(SyncEventQueue::Get().PendingCount(), 0u);
    CRecordingPort* other = MakePort();
    EXPECT_TRUE(Open(other, pty, 3));
}

TEST_F(ComPortTest, AHungUpDeviceNeitherSpinsTheReaderNorClosesThePort)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    ASSERT_TRUE(Open(port, pty, 3));
    pty.CloseMaster();
    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
    EXPECT_LT(cpuMs, 150.0); // a spinning reader would use the whole 300 ms
    SyncEventQueue::Get().Drain();
    EXPECT_TRUE(IsOpen(port));
    EXPECT_TRUE(port->received.empty());
    TriggerInput(port, 6);
    EXPECT_TRUE(LogHas(port, "COM3:Closed\r\n"));
}

struct RecordingBoard final : IComPortBoard {
    void AppendReceived(const CString& text) override { texts.push_back(text); }
    std::vector<CString> texts;
};

TEST_F(ComPortTest, AnOwningBoardGetsTheTextsInsteadOfOutputOne)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    auto* probe = m_bench.Make<CProbeInst>(kProbeType);
    Link(port, 1, probe, 0);
    RecordingBoard board;
    port->SetBoard(&board);
    port->SetDefaultBaudRate(115200);
    ASSERT_TRUE(Open(port, pty, 3));
    termios settings{};
    ASSERT_EQ(tcgetattr(pty.Master(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), speed_t(B115200));
    probe->triggers.clear();
    pty.Send({'4', '2', 0});
    ASSERT_TRUE(WaitFor([&] { return !board.texts.empty(); }));
    EXPECT_EQ(board.texts[0], CString("42"));
    EXPECT_TRUE(probe->triggers.empty());
}

// Sends the port a close once its open flag fires: the close comes back into the port
// while it is closing.
class CCloseOnChange : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override
    {
        if (target && !target->R2L_GetBoolean(id, 0) && !done) {
            done = true;
            target->L2R_TriggerId(id, 6);
        }
    }
    CInst* target = nullptr;
    bool done = false;
};

TEST_F(ComPortTest, ACloseThatComesBackFromItsOwnOutputFindsThePortClosed)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    ASSERT_TRUE(Open(port, pty, 3));
    auto* back = m_bench.Make<CCloseOnChange>(kFlagProbeType);
    back->target = port;
    Link(port, 0, back, 0);
    TriggerInput(port, 6);
    EXPECT_TRUE(back->done);
    EXPECT_TRUE(LogHas(port, "Trying to close COM3\r\nTrying to close but No COM port open\r\nCOM3:Closed\r\n"));
}

TEST_F(ComPortTest, RemovingTheComponentClosesItsPort)
{
    Pty pty;
    CRecordingPort* port = MakePort();
    ASSERT_TRUE(Open(port, pty, 3));
    m_bench.Top()->GetContents().RemoveComponent(port);
    EXPECT_FALSE(IsOpen(port));
    m_bench.Top()->GetContents().InsertComponent(port);
    EXPECT_FALSE(IsOpen(port));
}

} // namespace
