// The measurement-board components across threads: writes, board numbers and
// configurations triggered on another thread reach the board on the UI thread (the
// queue's runner), in the order they were triggered.
#include "tests/components/x86/daq/DaqBench.h"

#include <pthread.h>

#include <string>
#include <thread>

namespace {

using namespace daq_test;
using Log = std::vector<std::string>;
using DaqComponentTest = DaqBench;

constexpr int kBoard = 0;

TEST_F(DaqComponentTest, WritesFromOtherThreadsReachTheBoardOnTheUiThreadInOrder)
{
    fake_cbw_add_board(kBoard, kFake1208FS);
    fake_cbw_add_board(3, kFake1208FS);
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "AO");
    CValueInst* dac = LinkInt(daq, 3, 100);
    CValueInst* bit = LinkBool(daq, 5, true);
    CValueInst* number = LinkInt(daq, 0, 3);
    std::thread audio([&] {
        TriggerInput(daq, 3);
        TriggerInput(daq, 5);
        dac->intValue = 9000;
        TriggerInput(daq, 3);
        TriggerInput(daq, 0);
        bit->boolValue = false;
        TriggerInput(daq, 5);
        m_text->stringValue = "AI";
        TriggerInput(daq, 2);
        TriggerInput(daq, 5);
        number->intValue = 0;
        TriggerInput(daq, 0);
    });
    audio.join();
    EXPECT_EQ(FakeCbwLog(), Log{});
    UiThread::RunOneDrain();
    EXPECT_EQ(FakeCbwLog(), (Log{"cbAOut 0 0 114 100", "cbDBitOut 0 10 0 1", "cbAOut 0 0 114 4095",
                                 "cbDBitOut 3 10 0 0", "cbDConfigPort 3 10 2"}));
    for (int i = 0; i < fake_cbw_log_count(); ++i)
        EXPECT_EQ(fake_cbw_log_thread(i), (unsigned long)pthread_self()) << i;
    EXPECT_EQ(daq->GetBoard().BoardNum(), 0);
}

} // namespace
