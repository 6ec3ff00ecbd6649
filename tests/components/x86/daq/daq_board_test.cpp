// The board objects over the fake board library: what each operation sends, what it
// stores, and which results count.
#include "components/hardware/VendorLibrary.h"
#include "components/x86/daq/CMCDAQBoard.h"
#include "tests/components/x86/daq/FakeCbw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
// Appears as the first argument of the logged calls.
constexpr int kBoard = 2;

class DaqBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake_cbw_reset();
        SetVendorLibraryFiles(VendorFamily::daq, {CORVANE_FAKE_CBW});
    }
    // Restores the library choice too, which matters after the test that replaces it with a path
    // that does not exist.
    void TearDown() override
    {
        fake_cbw_reset();
        ResetVendorLibraryFiles(VendorFamily::daq);
    }
    // The fake must know the board before any call is made to it, since it answers 1 for an
    // unknown number.
    template <class Board>
    void OnBoard(Board& board, int kind)
    {
        fake_cbw_add_board(kBoard, kind);
        board.SetBoardNum(kBoard);
    }
};

// The same range code for each of the eight channels, for tests in which the ranges do not matter.
constexpr CMCDAQBoard::Ranges kWide{1, 1, 1, 1, 1, 1, 1, 1};

// Pins the exact order of one poll on the board with two ports. The fake's raw reading of channel
// c is c + 1, which is why the conversion calls end in 1 to 8.
TEST_F(DaqBoardTest, APollReadsPortsThenChannelsThenTheCounter)
{
    CMCDAQBoard1208FS board;
    OnBoard(board, 1208);
    fake_cbw_set_port(kBoard, 10, 0x1A5);
    fake_cbw_set_port(kBoard, 11, 0x0003);
    fake_cbw_set_channel(kBoard, 7, 2.5f);
    // The highest 16-bit count must come back as 65535 and not as a negative number.
    fake_cbw_set_counter(kBoard, 65535);
    board.Poll();
    Log expected{"cbDIn 2 10", "cbDIn 2 11"};
    for (int c = 0; c < 8; ++c) {
        expected.push_back("cbAIn 2 " + std::to_string(c) + " 1");
        expected.push_back("cbToEngUnits 2 1 " + std::to_string(c + 1));
    }
    expected.push_back("cbCIn 2 1");
    EXPECT_EQ(FakeCbwLog(), expected);
    const uint8_t lines[16] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    for (int line = 0; line < 16; ++line) {
        // Starts at a value no line can have, so a getter that succeeds without writing would be
        // noticed.
        uint8_t value = 9;
        ASSERT_TRUE(board.GetDigitalValue(line, value));
        EXPECT_EQ(value, lines[line]) << line;
    }
    float volts = 0;
    EXPECT_TRUE(board.GetAnalogValue(7, volts));
    EXPECT_EQ(volts, 2.5f);
    EXPECT_EQ(board.Counter(), 65535);
    EXPECT_EQ(board.LastError(), 0);
    uint8_t unused = 0;
    // Indexes just outside the 16 lines and 8 channels are refused by the return value.
    EXPECT_FALSE(board.GetDigitalValue(16, unused));
    EXPECT_FALSE(board.GetAnalogValue(8, volts));
    EXPECT_FALSE(board.GetAnalogValue(-1, volts));
}

// Values are clamped to 0 to 4095 before sending, so -5 goes out as 0 and 5000 as 4095. A channel
// other than 0 or 1 sends nothing at all.
TEST_F(DaqBoardTest, AnalogOutputCodesAreHeldToTheirRangeAndOnlyTwoChannelsExist)
{
    CMCDAQBoard1208FS board;
    OnBoard(board, 1208);
    const struct {
        int channel;
        int value;
        Log sent;
    } cases[] = {
        {0, -5, {"cbAOut 2 0 114 0"}},
        {1, 5000, {"cbAOut 2 1 114 4095"}},
        {1, 4095, {"cbAOut 2 1 114 4095"}},
        {0, 17, {"cbAOut 2 0 114 17"}},
        {2, 100, {}},
        {-1, 100, {}},
    };
    for (const auto& c : cases) {
        fake_cbw_clear_log();
        board.WriteAnalogOutput(c.channel, c.value);
        EXPECT_EQ(FakeCbwLog(), c.sent) << c.channel << " " << c.value;
    }
}

// Differential mode pairs the inputs, leaving four channels. Channel 1 is stored at index 2, and
// odd indexes have no value, so asking for index 1 is refused.
TEST_F(DaqBoardTest, DifferentialChannelKIsReadWithItsRangeAndStoredAtTwoK)
{
    CMCDAQBoard1208FS board;
    OnBoard(board, 1208);
    fake_cbw_set_channel(kBoard, 1, 1.25f);
    // The first two flags make the ports inputs, and the third selects single-ended mode. Only the
    // mode differs from a new board's state, so one call is sent. Of the eight ranges, the first
    // four are used.
    board.Configure(true, true, false, {1, 0, 4, 16, 1, 1, 1, 1});
    EXPECT_EQ(FakeCbwLog(), (Log{"cbSetConfig 2 2 0 7 4"}));
    fake_cbw_clear_log();
    board.Poll();
    EXPECT_EQ(FakeCbwLog("cbAIn"), (Log{"cbAIn 2 0 1", "cbAIn 2 1 0", "cbAIn 2 2 4", "cbAIn 2 3 16"}));
    float value = 0;
    EXPECT_FALSE(board.GetAnalogValue(1, value));
    EXPECT_TRUE(board.GetAnalogValue(2, value));
    EXPECT_EQ(value, 1.25f);
}

TEST_F(DaqBoardTest, AnOutputPortReadsZeroAndTakesWritesWhileAnInputPortRefusesThem)
{
    CMCDAQBoard1208FS board;
    OnBoard(board, 1208);
    fake_cbw_set_port(kBoard, 10, 0xFF);
    fake_cbw_set_port(kBoard, 11, 0xFF);
    board.Poll();
    fake_cbw_clear_log();
    board.Configure(false, true, true, kWide);
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDConfigPort 2 10 1"}));
    // Checked before the next poll: the lines of a port turned into an output drop to 0 at once,
    // while port B keeps its polled ones.
    for (int line = 0; line < 16; ++line)
        EXPECT_EQ(board.DigitalIn(line), line < 8 ? 0 : 1) << line;
    fake_cbw_clear_log();
    board.WriteDigitalBit(3, true);
    board.WriteDigitalBit(9, true);
    board.Poll();
    EXPECT_EQ(FakeCbwLog("cbD"), (Log{"cbDBitOut 2 10 3 1", "cbDIn 2 11"}));
    // Lines of port B go out on the first port too, numbered 8..15.
    board.Configure(false, false, true, kWide);
    fake_cbw_clear_log();
    board.WriteDigitalBit(9, false);
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDBitOut 2 10 9 0"}));
}

// The request is only noted and takes effect in the next poll, where loading zero takes the place
// of the read. The poll after that reads normally, which shows that the request is used up.
TEST_F(DaqBoardTest, APendingCounterResetLoadsZeroInsteadOfReadingOnce)
{
    CMCDAQBoard1608FS board;
    OnBoard(board, 1608);
    fake_cbw_set_counter(kBoard, 40);
    board.Poll();
    EXPECT_EQ(board.Counter(), 40);
    board.RequestCounterReset();
    fake_cbw_clear_log();
    board.Poll();
    EXPECT_EQ(FakeCbwLog("cbC"), (Log{"cbCLoad 2 1 0"}));
    EXPECT_EQ(board.Counter(), 0);
    fake_cbw_set_counter(kBoard, 3);
    fake_cbw_clear_log();
    board.Poll();
    EXPECT_EQ(FakeCbwLog("cbC"), (Log{"cbCIn 2 1"}));
    EXPECT_EQ(board.Counter(), 3);
}

TEST_F(DaqBoardTest, TheSameConfigurationTwiceWritesNothingTheSecondTime)
{
    CMCDAQBoard1208FS fs1208;
    OnBoard(fs1208, 1208);
    // A new board counts as having both ports as inputs and being single-ended, so three false
    // flags change three settings and send three calls.
    fs1208.Configure(false, false, false, kWide);
    EXPECT_EQ(FakeCbwLog().size(), 3u);
    fake_cbw_clear_log();
    fs1208.Configure(false, false, false, kWide);
    EXPECT_EQ(FakeCbwLog(), Log{});

    // The second board takes over the same number with another kind.
    CMCDAQBoard1608FS fs1608;
    OnBoard(fs1608, 1608);
    const CMCDAQBoard::LineFlags lines{true, false, true, true, true, true, true, false};
    fake_cbw_clear_log();
    fs1608.Configure(lines, kWide);
    EXPECT_EQ(FakeCbwLog(), (Log{"cbDConfigBit 2 1 1 1", "cbDConfigBit 2 1 7 1"}));
    fake_cbw_clear_log();
    fs1608.Configure(lines, kWide);
    EXPECT_EQ(FakeCbwLog(), Log{});
    EXPECT_TRUE(fs1608.IsSingleEnded());
}

// Channels 0 to 3 are read with their scale codes 2, 1, 0 and 5. Channels 4 to 7 are read as
// voltages with the ranges at their own indexes, 1, 0, 2 and 3.
TEST_F(DaqBoardTest, TheUsbTempReadsTemperaturesInTheirScalesAndHighChannelsAsVolts)
{
    CMCDAQBoardUSBTEMP board;
    OnBoard(board, 1);
    const CMCDAQBoardUSBTEMP::Scales scales{2, 1, 0, 5, 4, 4, 4, 4};
    const CMCDAQBoard::Ranges ranges{1, 1, 1, 1, 1, 0, 2, 3};
    const CMCDAQBoard::LineFlags allIn{true, true, true, true, true, true, true, true};
    for (int c = 0; c < 8; ++c)
        fake_cbw_set_channel(kBoard, c, 20.0f + float(c));
    board.Configure(allIn, scales, ranges, true);
    // The lines are inputs already, and scales and ranges travel with each later read, so
    // configuring sends nothing.
    EXPECT_EQ(FakeCbwLog(), Log{});
    board.Poll();
    EXPECT_EQ(FakeCbwLog("cb"), (Log{"cbDIn 2 1", "cbTIn 2 0 2 0", "cbTIn 2 1 1 0", "cbTIn 2 2 0 0",
                                     "cbTIn 2 3 5 0", "cbVIn 2 4 1 0", "cbVIn 2 5 0 0", "cbVIn 2 6 2 0",
                                     "cbVIn 2 7 3 0"}));
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(board.AnalogIn(c), 20.0f + float(c));
    // No counter call appears in the poll above, so the value stays at its initial 0.
    EXPECT_EQ(board.Counter(), 0);
}

// Of the calls in a poll, the conversions and the counter read do not touch the stored code. That
// is why the counter's 9 never shows.
TEST_F(DaqBoardTest, TheStoredCodeIsThatOfTheLastRecordedCall)
{
    CMCDAQBoard1208FS board;
    OnBoard(board, 1208);
    fake_cbw_set_channel(kBoard, 0, 3.0f);
    fake_cbw_set_result("cbAIn", 0, 5);
    fake_cbw_set_result("cbCIn", -1, 9);
    board.Poll();
    EXPECT_EQ(board.LastError(), 0) << "a later success overwrites the early failure";
    // The failed read converts its raw 0.
    EXPECT_EQ(board.AnalogIn(0), kFakeCbwRawZeroValue);
    // Channel 7 is the last one read, so no later read replaces its code 6. The conversion that
    // follows succeeds, yet does not clear it.
    fake_cbw_set_result("cbAIn", 7, 6);
    board.Poll();
    EXPECT_EQ(board.LastError(), 6);
    // This number was never added to the fake, which therefore answers 1.
    board.SetBoardNum(kBoard + 1);
    board.Poll();
    EXPECT_EQ(board.LastError(), 1) << "no board of that number";
}

TEST_F(DaqBoardTest, WithoutTheLibraryEveryRecordedCallStoresMinusOneAndNothingElseChanges)
{
    // Replaces the fake chosen in SetUp with a path that cannot be loaded.
    SetVendorLibraryFiles(VendorFamily::daq, {"/nonexistent/libcbw.so.1"});
    CMCDAQBoard1608FS board;
    // Even with a reset pending, the poll must leave the analog values and the counter at their
    // initial zeros.
    board.RequestCounterReset();
    board.Poll();
    EXPECT_EQ(board.LastError(), -1);
    EXPECT_EQ(board.AnalogIn(0), 0.0f);
    EXPECT_EQ(board.Counter(), 0);
    CMCDAQBoard1208FS fs1208;
    fs1208.Configure(false, true, false, kWide);
    fs1208.WriteAnalogOutput(0, 5);
    fs1208.WriteDigitalBit(0, true);
    EXPECT_EQ(fs1208.LastError(), 0) << "configuration and writes are not recorded";
    fs1208.Poll();
    EXPECT_EQ(fs1208.LastError(), -1);
    // Confirms that no call reached the fake library by another way.
    EXPECT_EQ(FakeCbwLog(), Log{});
}

} // namespace
