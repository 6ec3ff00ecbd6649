// Connect, send, close and destroy cycles of serial components while the device end
// writes without pause: for the address and thread checkers.
#include "tests/components/hardware/SerialBench.h"

#include <atomic>

namespace {

using namespace serial_test;
using ComPortCycles = SerialBench;

TEST_F(ComPortCycles, TwoHundredCyclesUnderTraffic)
{
    Pty pty;
    m_ports.push_back({3, pty.Path()});
    std::atomic<bool> running{true};
    std::thread device([&] {
        const uint8_t bytes[] = {'a', 0, 0xFF, 'b', 0};
        while (running) {
            (void)!write(pty.Master(), bytes, sizeof bytes);
            uint8_t sink[512];
            (void)!read(pty.Master(), sink, sizeof sink);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int opened = 0;
    for (int cycle = 0; cycle < 200; ++cycle) {
        auto* port = m_bench.Make<CRecordingPort>(kPortType);
        LinkBool(port, 11, true);
        LinkBool(port, 10, cycle % 2 == 0);
        LinkString(port, 7, "0102");
        LinkInt(port, 0, 3);
        port->OnAttach();
        TriggerInput(port, 5);
        if (cycle % 3 != 0) {
            // Wait for the connect, send, and sometimes close before destroying.
            ASSERT_TRUE(WaitFor([&] { return !IsConnecting(port); }));
            opened += IsOpen(port) ? 1 : 0;
            TriggerInput(port, 9);
            SyncEventQueue::Get().Drain();
            if (cycle % 2)
                TriggerInput(port, 6);
        }
        // Destroyed while connecting (every third cycle), open or closed.
        m_bench.Top()->GetContents().RemoveComponent(port);
        delete port;
        SyncEventQueue::Get().Drain();
    }
    running = false;
    device.join();
    EXPECT_GT(opened, 0);
}

} // namespace
