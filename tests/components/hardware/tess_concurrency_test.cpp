// Peripherals triggered from a scheduler thread while the UI thread ticks, reconnects,
// unplugs and destroys their board: they reach it only through its number, under the
// board list's lock, so a destroyed board is never reached.
#include "tests/components/hardware/TessboardBench.h"

#include "components/hardware/tessboard/TessPeripherals.h"
#include "components/hardware/tessboard/TessProtocol.h"
#include "engine/protocol/CConnectorIn.h"

#include "engine/protocol/services/EngineLock.h"

#include <atomic>

namespace {

using namespace hid_test;

class TessConcurrencyTest : public TessboardBench {};

TEST_F(TessConcurrencyTest, PeripheralsOnAnotherThreadSurviveTheirBoardGoing)
{
    m_bench.Catalogue().Define(1079, {ctInt, ctInt, ctBoolean}, {ctFloat});
    m_bench.Catalogue().Define(1080, {ctInt, ctInt, ctInt, ctTrigger}, {ctBoolean});
    auto* led = MakeComponent<CInstTess7SegLED>(1079);
    auto* buzzer = MakeComponent<CInstTessBuzzer>(1080);
    // The link codes of spurs 1 and 3 of board 1, whichever board holds that number.
    LinkInt(led, 0, tess::LinkCode(1, 1));
    LinkInt(buzzer, 0, tess::LinkCode(1, 3));
    LinkInt(buzzer, 1, 440);

    std::atomic<bool> stop{false};
    std::thread scheduler([&] {
        while (!stop) {
            TriggerInput(led, 0);
            TriggerInput(led, 1);
            TriggerInput(buzzer, 0);
            TriggerInput(buzzer, 1);
        }
    });
    for (int round = 0; round < 20; ++round) {
        TessboardSimulator simulator("/dev/hidraw0");
        simulator.Plug();
        auto* board = m_bench.Make<CInstTessboard>(CInstTessboard::kTypeId);
        LinkString(board, 1, "");
        TriggerInput(board, 0);
        for (int tick = 0; tick < 20; ++tick)
            board->Tick();
        TriggerInput(board, 0); // reconnect
        simulator.Unplug();
        WaitFor([&] { return board->Device().GetReadCount() > 0; });
        board->Tick(); // the read failed: disconnected
        m_bench.Top()->GetContents().RemoveComponent(board);
        delete board;
    }
    stop = true;
    scheduler.join();
    TriggerInput(led, 0); // no board holds the number now
    TriggerInput(buzzer, 0);
    EXPECT_FALSE(led->IsLinked());
    EXPECT_FALSE(buzzer->IsLinked());
}

// The peripheral's input 0 linked straight to a spur output: it reads its link code
// through the link on its own thread while the UI thread destroys the board. Links are
// made under the engine lock, as any edit while chains run on other threads must be; the
// board takes its links away under it before anything of it goes.
TEST_F(TessConcurrencyTest, APeripheralLinkedToABoardBeingDestroyedNeverReachesIt)
{
    m_bench.Catalogue().Define(1079, {ctInt, ctInt, ctBoolean}, {ctFloat});
    auto* led = MakeComponent<CInstTess7SegLED>(1079);

    std::atomic<bool> stop{false};
    std::atomic<int> linkedReads{0};
    std::thread scheduler([&] {
        while (!stop) {
            TriggerInput(led, 0);
            TriggerInput(led, 1);
            if (led->IsLinked())
                ++linkedReads;
        }
    });
    for (int round = 0; round < 20; ++round) {
        TessboardSimulator simulator("/dev/hidraw0");
        simulator.Plug();
        auto* board = m_bench.Make<CInstTessboard>(CInstTessboard::kTypeId);
        LinkString(board, 1, "");
        {
            EngineLockScope lock;
            Link(board, 15, led, 0);
        }
        TriggerInput(board, 0);
        for (int tick = 0; tick < 20; ++tick)
            board->Tick();
        m_bench.Top()->GetContents().RemoveComponent(board);
        delete board;
    }
    stop = true;
    scheduler.join();
    EXPECT_TRUE(led->GetInputConnector(0)->GetLinks().empty());
    TriggerInput(led, 0);
    EXPECT_FALSE(led->IsLinked());
    EXPECT_GT(linkedReads.load(), 0); // the reads did reach live boards
}

} // namespace
