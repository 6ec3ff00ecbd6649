#pragma once
// The I/O board component over the fake HID library, against board simulators.
#include "tests/components/hardware/HidBench.h"
#include "tests/components/hardware/TessboardSimulator.h"

#include "components/hardware/tessboard/CInstTessboard.h"

#include <memory>
#include <string>

namespace hid_test {

constexpr int kSerialType = 586;
const Gdiplus::RectF kBoardBody(0, 0, 10, 16);

class TessboardBench : public HidBench {
protected:
    void SetUp() override
    {
        HidBench::SetUp();
        DefineBoard(kBoardBody);
        using Ct = std::initializer_list<int>;
        m_bench.Catalogue().Define(kSerialType,
                                   Ct{ctInt, ctInt, ctInt, ctInt, ctInt, ctTrigger, ctTrigger, ctString, ctInt,
                                      ctTrigger, ctBoolean, ctBoolean, ctTrigger, ctBoolean, ctTrigger, ctTrigger},
                                   Ct{ctBoolean, ctString, ctTrigger, ctString, ctIntArray, ctBoolean, ctInt});
    }

    // The board's catalogue row with a body; components made afterwards take it.
    void DefineBoard(const Gdiplus::RectF& body)
    {
        std::vector<TestConnectorEntry> boardInputs, boardOutputs;
        for (int type : {ctTrigger, ctString, ctBoolean, ctBoolean, ctBoolean, ctBoolean, ctInt, ctInt, ctInt, ctInt,
                         ctInt, ctInt, ctInt, ctInt, ctInt})
            boardInputs.push_back({type});
        for (int type : {ctBoolean, ctString, ctBoolean, ctBoolean, ctBoolean, ctBoolean, ctInt, ctInt, ctInt, ctInt,
                         ctBoolean, ctBoolean, ctBoolean, ctBoolean, ctInvisible, ctInt, ctInt, ctInt, ctInt})
            boardOutputs.push_back({type});
        boardOutputs[1].name = "Unique ID"; // integer reads give the status output's link code
        m_bench.Catalogue().Define(CInstTessboard::kTypeId, boardInputs, boardOutputs).SetBounds(body);
    }

    TessboardSimulator& Simulate(const char* path, const wchar_t* product = L"Tessboard Lab")
    {
        m_simulators.push_back(std::make_unique<TessboardSimulator>(path, product));
        m_simulators.back()->Plug();
        m_simulators.back()->StartStreaming(); // a live board for the watchdog
        return *m_simulators.back();
    }
    CInstTessboard* MakeBoard(const char* name)
    {
        auto* board = MakeComponent<CInstTessboard>(CInstTessboard::kTypeId);
        LinkString(board, 1, name);
        return board;
    }
    // Ticks until the simulator got count commands (each answered before the next goes).
    bool TickUntil(CInstTessboard* board, const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            board->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A poll once the board sent a report since the last one: the watchdog, which counts
    // polls without a report, never takes a board that is slow to be scheduled for gone.
    static bool PollWithProgress(CInstTessboard* board)
    {
        const int before = board->Device().GetReadCount();
        const bool progressed = WaitFor([&] { return board->Device().GetReadCount() > before; });
        board->Tick();
        return progressed;
    }
    // Waits for two more reads: a report queued before then has been written by then (one
    // goes out before each read, once the last write was answered).
    static bool QueuedReportsWritten(CInstTessboard* board)
    {
        const int before = board->Device().GetReadCount();
        return WaitFor([&] { return board->Device().GetReadCount() >= before + 2; });
    }
    // Ticks once the device holds the report sent.
    void Deliver(CInstTessboard* board, TessboardSimulator& simulator, const std::string& packets)
    {
        simulator.Send(packets);
        ASSERT_TRUE(WaitFor([&] {
            const CString report = board->Device().GetLastReport();
            return std::string_view(report.GetString(), size_t(report.GetLength())).starts_with(packets);
        }));
        board->Tick();
    }
    static std::string Status(CInstTessboard* board)
    {
        const CString text = board->R2L_GetString(0, 1);
        return std::string(text.GetString(), size_t(text.GetLength()));
    }

    // A board connected over USB to a simulator, registered and past its revision query.
    CInstTessboard* ConnectedBoard(TessboardSimulator& simulator)
    {
        CInstTessboard* board = MakeBoard("");
        TriggerInput(board, 0);
        EXPECT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2348") == 1; }));
        return board;
    }

    std::vector<std::unique_ptr<TessboardSimulator>> m_simulators;
};

} // namespace hid_test
