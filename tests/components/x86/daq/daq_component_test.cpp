// The measurement-board components over the fake board library: the configuration text
// and the connector types it gives, writes carried out on the UI thread's queue, the
// values and status a tick publishes.
#include "tests/components/x86/daq/DaqBench.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace daq_test;
using Log = std::vector<std::string>;
using DaqComponentTest = DaqBench;

// The board that the components address when no number is linked to input 0; the fake must know it
// before a poll can succeed.
constexpr int kBoard = 0;

// On the 1208FS, digital line n is written through input 5 + n and read at output 9 + n, and
// analog channel c stands at output 1 + c. A grey type marks a connector the current configuration
// doesn't use, so with both ports as inputs the write side is grey and the read side is live.
TEST_F(DaqComponentTest, AnEmptyTextGivesInputPortsAndSingleEndedChannels)
{
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "");
    const CMCDAQBoard1208FS& board = daq->GetBoard();
    EXPECT_TRUE(board.IsPortAIn());
    EXPECT_TRUE(board.IsPortBIn());
    EXPECT_TRUE(board.IsSingleEnded());
    EXPECT_EQ(board.GetRanges(), (CMCDAQBoard::Ranges{1, 1, 1, 1, 1, 1, 1, 1}));
    for (int line = 0; line < 16; ++line) {
        EXPECT_EQ(InType(daq, 5 + line), ctGreyBoolean) << line;
        EXPECT_EQ(OutType(daq, 9 + line), ctBoolean) << line;
    }
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(OutType(daq, 1 + channel), ctFloat) << channel;
}

TEST_F(DaqComponentTest, DifferentialModeGreysTheOddChannelsAndReadsChannelOneWithItsRange)
{
    // Channel c holds 0.5 + c, so each output's value tells which channel it was read from.
    fake_cbw_add_board(kBoard, kFake1208FS);
    for (int c = 0; c < 8; ++c)
        fake_cbw_set_channel(kBoard, c, 0.5f + float(c));
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "D,R1=BIP5VOLTS");
    EXPECT_FALSE(daq->GetBoard().IsSingleEnded());
    daq->Tick();
    // The entries read board, channel, range. Differential mode polls four channels instead of
    // eight, and only channel 1 has the range code 0 that BIP5VOLTS gives.
    EXPECT_EQ(FakeCbwLog("cbAIn"), (Log{"cbAIn 0 0 1", "cbAIn 0 1 0", "cbAIn 0 2 1", "cbAIn 0 3 1"}));
    // Differential channel c is published at output 1 + 2c, which leaves outputs 2, 4, 6 and 8
    // grey and at zero.
    for (int output : {2, 4, 6, 8}) {
        EXPECT_EQ(OutType(daq, output), ctGreyFloat) << output;
        EXPECT_EQ(daq->R2L_GetFloat(0, int16_t(output)), 0.0f) << output;
    }
    for (int output : {1, 3, 5, 7})
        EXPECT_EQ(OutType(daq, output), ctFloat) << output;
    EXPECT_EQ(daq->R2L_GetFloat(0, 3), 1.5f) << "differential channel 1 at output 3";

    // The same R1 piece has no effect in single-ended mode: channel 1 goes back to range 1 too.
    Apply(daq, "S,R1=BIP5VOLTS");
    EXPECT_TRUE(daq->GetBoard().IsSingleEnded());
    EXPECT_EQ(daq->GetBoard().GetRanges(), (CMCDAQBoard::Ranges{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(OutType(daq, 2), ctFloat);
}

TEST_F(DaqComponentTest, AnOutputPortTakesItsLinesWritesAndReadsZero)
{
    fake_cbw_add_board(kBoard, kFake1208FS);
    // Port type 10 is port A. All its lines are high, so a zero read later comes from the
    // configuration and not from the fake.
    fake_cbw_set_port(kBoard, 10, 0xFF);
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "");
    daq->Tick();
    EXPECT_TRUE(daq->R2L_GetBoolean(0, 9));
    CValueInst* line0 = LinkBool(daq, 5, true);
    // Input 13 is 5 + 8, the first line of port B, which stays an input; its trigger must not lead
    // to a write.
    LinkBool(daq, 13, true);
    Apply(daq, "AO,BI");
    EXPECT_EQ(InType(daq, 5), ctBoolean);
    EXPECT_EQ(OutType(daq, 9), ctGreyBoolean);
    EXPECT_EQ(InType(daq, 13), ctGreyBoolean);
    EXPECT_FALSE(daq->R2L_GetBoolean(0, 9)) << "an output port's lines read 0 at once";
    fake_cbw_clear_log();
    TriggerInput(daq, 5);
    TriggerInput(daq, 13);
    // The value changes between two triggers with no drain in between. The log must show 1 and
    // then 0, so each write carries the value it had when it was triggered.
    line0->boolValue = false;
    TriggerInput(daq, 5);
    EXPECT_EQ(FakeCbwLog(), Log{}) << "writes wait for the UI thread";
    UiThread::RunOneDrain();
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDBitOut 0 10 0 1", "cbDBitOut 0 10 0 0"}));
    // The fake's port A still holds 0xFF, so this poll must not bring the lines back.
    daq->Tick();
    EXPECT_FALSE(daq->R2L_GetBoolean(0, 9));
}

TEST_F(DaqComponentTest, The1608FSTakesOneDirectionPerLineAndAnEmptyTextReturnsThem)
{
    fake_cbw_add_board(kBoard, kFake1608FS);
    auto* daq = MakeAttached<CInstMCDAQ1608FS>(k1608FSType, "");
    Apply(daq, "DO2,DI-1,DI9");
    // Just one line changes, so one call goes out: port type 1, bit 2, direction 1 for output. The
    // pieces for lines -1 and 9 name no line of the board.
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDConfigBit 0 1 2 1"}));
    EXPECT_EQ(InType(daq, 5), ctBoolean);
    EXPECT_EQ(OutType(daq, 11), ctGreyBoolean);
    for (int line : {0, 1, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(InType(daq, 3 + line), ctGreyBoolean) << line;
        EXPECT_EQ(OutType(daq, 9 + line), ctBoolean) << line;
    }
    Apply(daq, "DO5,DO6");
    fake_cbw_clear_log();
    Apply(daq, "");
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDConfigBit 0 1 2 2", "cbDConfigBit 0 1 5 2", "cbDConfigBit 0 1 6 2"}));
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(InType(daq, 3 + line), ctGreyBoolean) << line;
        EXPECT_EQ(OutType(daq, 9 + line), ctBoolean) << line;
    }
}

TEST_F(DaqComponentTest, TheUsbTempReadsItsScalesAndVoltageChannels)
{
    fake_cbw_add_board(kBoard, kFakeUsbTemp);
    // V switches channels 4 to 7 to voltage, R5 gives channel 5 range code 0, and SK0 gives
    // channel 0 scale code 2. The other channels keep range 1 and scale 0.
    auto* daq = MakeAttached<CInstMCDAQUSBTEMP>(kUsbTempType, "V,R5=BIP5VOLTS,SK0");
    daq->Tick();
    EXPECT_EQ(FakeCbwLog("cb"), (Log{"cbDIn 0 1", "cbTIn 0 0 2 0", "cbTIn 0 1 0 0", "cbTIn 0 2 0 0",
                                     "cbTIn 0 3 0 0", "cbVIn 0 4 1 0", "cbVIn 0 5 0 0", "cbVIn 0 6 1 0",
                                     "cbVIn 0 7 1 0"}));
    // A text without V ends the voltage mode, and a range piece for channel 2 leaves its
    // temperature read unchanged.
    Apply(daq, "R2=BIP5VOLTS");
    fake_cbw_clear_log();
    daq->Tick();
    EXPECT_EQ(FakeCbwLog("cbTIn 0 2"), (Log{"cbTIn 0 2 0 0"}));
    EXPECT_EQ(FakeCbwLog("cbVIn").size(), 0u) << "only the text turns the voltage channels on";
}

TEST_F(DaqComponentTest, TheStatusTrailsThePollByOneTickAndChangesOnlyWithTheCode)
{
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "");
    // Input 0 takes the board number. The fake has no board 4, so the polls answer code 1, shown
    // as NOBOARD.
    LinkInt(daq, 0, 4);
    TriggerInput(daq, 0);
    UiThread::RunOneDrain();
    CProbeInst* probe = ProbeAll(daq);
    // This tick meets the failure but still publishes the status from before it; the next tick
    // shows the failure.
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetString(0, 0), CString("OK"));
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetString(0, 0), CString("NOBOARD"));
    EXPECT_EQ(daq->R2L_GetInt(0, 0), 1);
    const std::vector<int> fired = Fired(probe);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 0), 1);
    daq->Tick();
    const std::vector<int> again = Fired(probe);
    EXPECT_EQ(std::count(again.begin(), again.end(), 0), 0) << "the same status fires once";
    fake_cbw_add_board(4, kFake1208FS);
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetString(0, 0), CString("NOBOARD")) << "the good poll shows one tick later";
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetString(0, 0), CString("OK"));
    // An error on one channel of eight is enough to set the status. The first tick below meets
    // code 5, the second publishes it.
    fake_cbw_set_result("cbAIn", 7, 5);
    daq->Tick();
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetString(0, 0), CString("ERROR (5)"));
    EXPECT_EQ(daq->R2L_GetInt(0, 0), 5);
    EXPECT_EQ(daq->R2L_GetString(0, 1), CString());
}

TEST_F(DaqComponentTest, WithoutTheLibraryTheStatusReadsErrorMinusOne)
{
    // The path doesn't exist, so no call reaches the fake, not even the one DO1 would cause, and
    // the log stays empty.
    SetVendorLibraryFiles(VendorFamily::daq, {"/nonexistent/libcbw.so.1"});
    auto* daq = MakeAttached<CInstMCDAQ1608FS>(k1608FSType, "DO1");
    daq->Tick();
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetString(0, 0), CString("ERROR (-1)"));
    EXPECT_EQ(daq->R2L_GetInt(0, 0), -1);
    EXPECT_EQ(FakeCbwLog(), Log{});
}

TEST_F(DaqComponentTest, ATickFiresEachChangedValueOnceWithOneCallId)
{
    fake_cbw_add_board(kBoard, kFake1208FS);
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "");
    CProbeInst* probe = ProbeAll(daq);
    fake_cbw_set_channel(kBoard, 2, 1.0f);
    fake_cbw_set_port(kBoard, 11, 0x2);
    fake_cbw_set_counter(kBoard, 7);
    daq->Tick();
    // Stops the test here on a wrong count, since the lines below index the list. The order is
    // part of the check: counter, then analog channel, then digital line.
    ASSERT_EQ(probe->triggers.size(), 3u);
    EXPECT_EQ(probe->triggers[0].input, 25);
    EXPECT_EQ(probe->triggers[1].input, 3);
    EXPECT_EQ(probe->triggers[2].input, 18);
    EXPECT_EQ(probe->triggers[0].id, probe->triggers[2].id);
    EXPECT_EQ(probe->triggers[1].id, probe->triggers[2].id);
    probe->triggers.clear();
    daq->Tick();
    EXPECT_EQ(Fired(probe), std::vector<int>{});
    EXPECT_EQ(daq->R2L_GetInt(0, 25), 7);
    EXPECT_EQ(daq->R2L_GetFloat(0, 3), 1.0f);
    EXPECT_TRUE(daq->R2L_GetBoolean(0, 18));
}

TEST_F(DaqComponentTest, TheCounterResetInputZeroesTheCounterAtTheNextTick)
{
    fake_cbw_add_board(kBoard, kFake1608FS);
    auto* daq = MakeAttached<CInstMCDAQ1608FS>(k1608FSType, "");
    fake_cbw_set_counter(kBoard, 12);
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetInt(0, 17), 12);
    CProbeInst* probe = ProbeAll(daq);
    // Input 11 is the counter reset of the 1608FS, and output 17 its counter.
    TriggerInput(daq, 11);
    UiThread::RunOneDrain();
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetInt(0, 17), 0);
    EXPECT_EQ(Fired(probe), std::vector<int>{17});
    // The reset must act once: if it were repeated at each tick, this new count would read 0.
    fake_cbw_set_counter(kBoard, 1);
    daq->Tick();
    EXPECT_EQ(daq->R2L_GetInt(0, 17), 1);
}

TEST_F(DaqComponentTest, AValueThatStaysNaNFiresOnEveryTick)
{
    fake_cbw_add_board(kBoard, kFakeUsbTemp);
    // NaN compares unequal even to itself, so a comparison with the last value finds a change each
    // time. Channel 3 stands at output 4.
    fake_cbw_set_channel(kBoard, 3, std::numeric_limits<float>::quiet_NaN());
    auto* daq = MakeAttached<CInstMCDAQUSBTEMP>(kUsbTempType, "");
    CProbeInst* probe = ProbeAll(daq);
    for (int tick = 0; tick < 3; ++tick) {
        daq->Tick();
        EXPECT_EQ(Fired(probe), std::vector<int>{4}) << tick;
    }
    EXPECT_TRUE(std::isnan(daq->R2L_GetFloat(0, 4)));
}

TEST_F(DaqComponentTest, AttachingAppliesTheTextAndFiresEveryOutputWithOneCallId)
{
    fake_cbw_add_board(kBoard, kFake1608FS);
    // Made without being attached, so that the text and the probe are linked before OnAttach runs.
    auto* daq = MakeOwned<CInstMCDAQ1608FS>(k1608FSType);
    m_text = LinkString(daq, 1, "DO0");
    CProbeInst* probe = ProbeAll(daq);
    daq->OnAttach();
    // The 18 outputs are the status, eight channels, eight lines and the counter. They fire in
    // index order, although no value has been polled yet.
    ASSERT_EQ(probe->triggers.size(), 18u);
    for (size_t k = 0; k < probe->triggers.size(); ++k) {
        EXPECT_EQ(probe->triggers[k].input, int(k));
        EXPECT_EQ(probe->triggers[k].id, probe->triggers[0].id);
    }
    // Attaching only queues the board's configuration; the call goes out when the queue is
    // drained.
    UiThread::RunOneDrain();
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDConfigBit 0 1 0 1"}));
    EXPECT_EQ(InType(daq, 3), ctBoolean);
}

} // namespace
