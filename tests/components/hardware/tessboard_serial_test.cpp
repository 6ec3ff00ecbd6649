// The I/O board component over its hidden serial port, against the board simulator on a
// pseudo-terminal: port names, the paced commands with their end markers, and what the
// zero bytes of a reply do on this transport.
#include "tests/components/hardware/SerialBench.h"
#include "tests/components/hardware/TessboardBench.h"

#include "engine/events/SyncEventQueue.h"

namespace {

using namespace hid_test;

class TessboardSerialTest : public TessboardBench {
protected:
    void SetUp() override
    {
        TessboardBench::SetUp();
        SyncEventQueue::Get().Drain();
        SetSerialPortSource([this] { return m_ports; });
    }
    void TearDown() override
    {
        m_simulator.StopSerial();
        TessboardBench::TearDown();
        SyncEventQueue::Get().Drain();
        SetSerialPortSource(nullptr);
    }
    // A board on port number, served by the simulator; connected once its port is open.
    CInstTessboard* SerialBoard(const char* name, int number, bool connects = true)
    {
        m_ports.push_back({number, m_pty.Path()});
        m_simulator.ServeSerial(m_pty.Master());
        CInstTessboard* board = MakeBoard(name);
        TriggerInput(board, 0);
        if (connects)
            Run(board, [&] { return board->R2L_GetBoolean(0, 0); });
        return board;
    }
    // Ticks, with the port's events delivered, until done.
    bool Run(CInstTessboard* board, const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            SyncEventQueue::Get().Drain();
            board->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    serial_test::Pty m_pty;
    TessboardSimulator m_simulator{"serial"};
    std::vector<SerialPortEntry> m_ports;
};

TEST_F(TessboardSerialTest, PortNamesSelectTheSerialTransport)
{
    struct Case {
        const char* name;
        int number;
        bool connects;
    };
    const Case cases[] = {{"COM7", 7, true}, {"COM", 0, true}, {"com7", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_simulator.StopSerial();
        m_ports.clear();
        CInstTessboard* board = SerialBoard(c.name, c.number, c.connects);
        EXPECT_EQ(board->IsSerial(), c.connects);
        EXPECT_EQ(board->R2L_GetBoolean(0, 0), c.connects);
        if (c.connects) {
            EXPECT_EQ(board->R2L_GetString(0, 1),
                      CString("Bluetooth Acquired (no other version info available when using Bluetooth)"));
        }
        // destroyed, it frees the port for the next case
        m_bench.Top()->GetContents().RemoveComponent(board);
        std::erase(m_made, board);
        delete board;
    }
}

TEST_F(TessboardSerialTest, RegistrationGoesOutOneCommandEveryFourthTick)
{
    m_simulator.SetSilent(true); // records without answering
    CInstTessboard* board = SerialBoard("COM3", 3);
    ASSERT_TRUE(board->R2L_GetBoolean(0, 0));
    // Four mask commands replace one another in the queue, which only one command
    // leaves every fourth tick.
    ASSERT_TRUE(Run(board, [&] { return m_simulator.Commands().size() >= 5; }));
    std::vector<std::string> heads;
    for (const std::string& command : m_simulator.Commands())
        heads.push_back(command.substr(0, 8));
    EXPECT_EQ(heads, (std::vector<std::string>{"2356", "2352", "234C00", "23500063", "23500063"}));
    EXPECT_EQ(m_simulator.Commands()[3].size(), size_t(8 + 8 * 10)); // the end marker is not kept

    const size_t sent = m_simulator.Commands().size();
    for (int n = 0; n < 3; ++n)
        board->L2R_TriggerId(board->NextTriggerId(), 14); // three value commands queued
    for (int tick = 0; tick < 8; ++tick) {
        SyncEventQueue::Get().Drain();
        board->Tick();
    }
    ASSERT_TRUE(WaitFor([&] { return m_simulator.Commands().size() == sent + 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(m_simulator.Commands().size(), sent + 2); // eight ticks, two commands
}

TEST_F(TessboardSerialTest, TheZeroBytesOfAVersionReplyVanishAndCutThePacket)
{
    // Over this transport a 0 byte ends a chunk and is dropped: the version reply
    // 01 02 04 00 00 arrives as 01 02 04, too short for its packet, so the board asks
    // for no revision. When a second reply joins the first before a poll, the packet
    // reads on into the end marker and the next reply.
    struct Case {
        std::vector<const char*> chunks;
        bool revisionAsked;
    };
    const Case cases[] = {
        {{"2356010204", "", "2345"}, false},
        {{"2356010204", "", "2345", "2356010204", "", "2345"}, true},
    };
    m_simulator.SetSilent(true);
    CInstTessboard* board = SerialBoard("COM3", 3);
    ASSERT_TRUE(Run(board, [&] { return m_simulator.Commands().size() >= 5; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunks.size());
        const int asked = m_simulator.CountCommands("2348");
        for (const char* chunk : c.chunks)
            board->AppendReceived(chunk);
        for (int tick = 0; tick < 12; ++tick) {
            SyncEventQueue::Get().Drain();
            board->Tick();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(m_simulator.CountCommands("2348") > asked, c.revisionAsked);
    }
}

TEST_F(TessboardSerialTest, ASilentSerialBoardIsReconnected)
{
    m_simulator.SetSilent(true);
    CInstTessboard* board = SerialBoard("COM3", 3);
    ASSERT_TRUE(board->R2L_GetBoolean(0, 0));
    CProbeInst* probe = Probe(board, 1);
    for (int poll = 0; poll < 202; ++poll) {
        SyncEventQueue::Get().Drain();
        board->Tick();
    }
    EXPECT_FALSE(Fired(probe).empty()); // output 0 fell
    EXPECT_TRUE(Run(board, [&] { return board->R2L_GetBoolean(0, 0); })); // and came back
}

} // namespace
