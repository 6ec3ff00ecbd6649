// The U3 device over the fake UD library, and the line and timer texts of its
// components: what reaches the driver for each text and value.
#include "components/hardware/labjack/LabJackConfig.h"
#include "tests/components/hardware/LabJackBench.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace labjack_test;
using Log = std::vector<std::string>;

class LabJackDeviceTest : public LabJackBench {
protected:
    // A failing ASSERT_TRUE leaves only this function, so the test body would carry on with a
    // closed device. The log is cleared so that tests do not see the open and its pin reset.
    void OpenDevice(CLabJackDevice& device)
    {
        fake_lj_add("320012345");
        ASSERT_TRUE(device.Open(""));
        fake_lj_clear_log();
    }
};

TEST_F(LabJackDeviceTest, TheEmptyAddressOpensTheFirstFoundAndEveryOpenResetsThePins)
{
    CLabJackDevice device(true);
    EXPECT_FALSE(device.Open("")) << "no U3 present";
    fake_lj_add("320012345");
    fake_lj_clear_log();
    ASSERT_TRUE(device.Open(""));
    // The empty address asks for the first device found, shown by the last two numbers 1 1. With
    // an address these become the address and 0, as in the failed open of 999 below.
    EXPECT_EQ(FakeLabJackLog(), (Log{"OpenLabJack 3 1 1 1", "ePut 2017 0 0 0"}));
    fake_lj_clear_log();
    // The address is ignored while a device is open. To move to another device, Close has to come
    // first.
    ASSERT_TRUE(device.Open("anything")) << "already open: only the reset";
    EXPECT_EQ(FakeLabJackLog(), (Log{"ePut 2017 0 0 0"}));

    device.Close();
    fake_lj_clear_log();
    EXPECT_FALSE(device.Open("999"));
    // A failed open sends no pin reset, so the log ends with the attempt.
    EXPECT_EQ(FakeLabJackLog(), (Log{"OpenLabJack 3 1 999 0"}));
    EXPECT_TRUE(device.Open("320012345"));
}

TEST_F(LabJackDeviceTest, OutputsAreKeptInRangeAndGoOnlyToOutputLines)
{
    CLabJackDevice device(false);
    device.SetDac(0, 1.0f);
    EXPECT_TRUE(FakeLabJackLog().empty()) << "nothing reaches the driver before an open";
    OpenDevice(device);
    device.SetDigitalOut(6, true);
    EXPECT_TRUE(FakeLabJackLog().empty()) << "every line starts as an input";

    device.SetAnalogConfig(0, CLabJackDevice::kAllInputs & ~(1 << 6), {});
    fake_lj_clear_log();
    for (int line : {6, 7, -1, 40, 19})
        device.SetDigitalOut(line, true);
    // Values are limited to 0 to 5: 7.5 is sent as 5, -1 as 0, and 2.5 passes unchanged.
    device.SetDac(0, 7.5f);
    device.SetDac(1, -1.0f);
    device.SetDac(0, 2.5f);
    EXPECT_EQ(FakeLabJackLog(), (Log{"eDO 6 1", "eDAC 0 5 0", "eDAC 1 0 0", "eDAC 0 2.5 0"}));
}

TEST_F(LabJackDeviceTest, APollReadsEveryInputLineInOneBatch)
{
    CLabJackDevice device(true);
    OpenDevice(device);
    // Lines 0 to 3 analog (5 single-ended against 31, 2 against channel 3), 6 an output.
    std::array<int16_t, 16> negative;
    negative.fill(31);
    negative[2] = 3;
    device.SetAnalogConfig(0xF, CLabJackDevice::kAllInputs & ~(1 << 6), negative);
    fake_lj_set_analog(2, 1.25);
    fake_lj_set_analog(7, 4.0);
    fake_lj_set_digital(7, 1);
    fake_lj_set_digital(8, 2) /* not 1.0: read as 0 */;
    fake_lj_set_kelvin(298.15);
    fake_lj_clear_log();
    device.Poll();

    const Log requests = FakeLabJackLog("AddRequest");
    // 20 lines less the one output make 19, and the temperature is the twentieth request.
    ASSERT_EQ(requests.size(), 20u) << "19 lines and the temperature";
    EXPECT_EQ(requests[2], "AddRequest 15 2 3");
    EXPECT_EQ(requests[6], "AddRequest 30 7 0") << "line 6, an output, is not read";
    EXPECT_EQ(requests.back(), "AddRequest 10 30 0");
    float analog = 0;
    EXPECT_TRUE(device.GetAnalog(2, analog));
    EXPECT_FLOAT_EQ(analog, 1.25f);
    EXPECT_FALSE(device.GetAnalog(7, analog)) << "a digital line has no analog value";
    bool digital = false;
    EXPECT_TRUE(device.GetDigital(7, digital));
    EXPECT_TRUE(digital);
    EXPECT_TRUE(device.GetDigital(8, digital));
    EXPECT_FALSE(digital);
    EXPECT_FALSE(device.GetDigital(6, digital)) << "an output line";
    EXPECT_FALSE(device.GetDigital(2, digital)) << "an analog line";
    EXPECT_NEAR(device.GetTemperature(), 25.15f, 1e-4f);
    EXPECT_TRUE(FakeLabJackLog("eTCValues").empty()) << "no timers, no timer read";
}

// Collects the lines read by the last poll from the log. Channels from 20 up are left out because
// the temperature request uses channel 30, which is not a line.
std::vector<int> RequestedLines()
{
    std::vector<int> lines;
    for (const std::string& request : FakeLabJackLog("AddRequest ")) {
        int type = 0, channel = 0, x1 = 0;
        if (std::sscanf(request.c_str(), "AddRequest %d %d %d", &type, &channel, &x1) == 3 && channel < 20)
            lines.push_back(channel);
    }
    return lines;
}

TEST_F(LabJackDeviceTest, TimerLinesLeaveTheReadsAndTheirValuesLandInTheirSlots)
{
    // The setup fields are, in order, timers, counters, pin offset, clock base, divisor, modes,
    // values and counter1Only. The slots are timer 0, timer 1, counter 0 and counter 1, and taken
    // lists the lines they occupy.
    struct Case {
        const char* name;
        LabJackTimerSetup setup;
        int analogAfter;
        const char* config;
        const char* read;
        std::array<int, 4> slots;
        std::vector<int> taken;
    };
    // Applying timers removes their lines from the analog mask. From 0xFFFF, two timers and two
    // counters at offset 4 clear bits 4 to 7 and leave 0xFF0F, and counter 1 alone at offset 6
    // clears bit 6 and leaves 0xFFBF.
    const Case cases[] = {
        {"two timers, two counters", {2, 2, 4, 21, 0, {0, 1}, {100, 0}, false}, 0xFF0F,
         "eTCConfig 1,1 1,1 4 21 0 0,1 100,0", "eTCValues 1,1 0,0 1,1 ", {10, 11, 12, 13}, {4, 5, 6, 7}},
        {"counter 1 alone", {0, 1, 6, 20, 0, {}, {}, true}, 0xFFBF, "eTCConfig 0,0 0,1 6 20 0 0,0 0,0",
         "eTCValues 0,0 0,0 0,1 ", {0, 0, 0, 13}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh fake, since OpenDevice adds the device again.
        fake_lj_reset();
        CLabJackDevice device(false);
        OpenDevice(device);
        device.SetAnalogConfig(0xFFFF, CLabJackDevice::kAllInputs, {});
        fake_lj_clear_log();
        device.ConfigureTimers(c.setup);
        // The fraction shows that values are truncated and not rounded: slot 0 holds 10.75 and
        // must read 10.
        for (int slot = 0; slot < 4; ++slot)
            fake_lj_set_timer_counter(slot, 10 + slot + 0.75);
        EXPECT_EQ(FakeLabJackLog("ePut"), (Log{"ePut 2015 0 " + std::to_string(c.analogAfter) + " 16"}));
        EXPECT_EQ(FakeLabJackLog("eTCConfig"), (Log{c.config}));
        // The last argument is the reset of counter 1. It is kept until the next poll, which sends
        // it as the closing pair 0,1, and the second poll must send 0,0 again.
        device.RequestReset(false, false, false, true);
        fake_lj_clear_log();
        device.Poll();
        EXPECT_EQ(FakeLabJackLog("eTCValues"), (Log{std::string(c.read) + "0,1"}));
        for (int line : RequestedLines())
            EXPECT_EQ(std::count(c.taken.begin(), c.taken.end(), line), 0) << "line " << line << " read";
        EXPECT_EQ(RequestedLines().size(), 20 - c.taken.size());
        for (int slot = 0; slot < 4; ++slot) {
            // Starts at -1 so that a slot not in use has to be written as 0 and cannot pass by
            // being left alone.
            int value = -1;
            EXPECT_TRUE(device.GetTimerCounter(slot, value));
            EXPECT_EQ(value, c.slots[size_t(slot)]) << "slot " << slot;
        }
        fake_lj_clear_log();
        device.Poll();
        EXPECT_EQ(FakeLabJackLog("eTCValues"), (Log{std::string(c.read) + "0,0"})) << "a reset is taken once";
    }
    int value = 0;
    CLabJackDevice device(false);
    // Valid slots are 0 to 3, so 4 must be refused.
    EXPECT_FALSE(device.GetTimerCounter(4, value));
}

// ---- The line text ----------------------------------------------------------------------

struct LineCase {
    const char* text;
    bool hv;
    int analog;
    int inputs;
    // Only the lines whose negative channel differs from the starting 31.
    std::vector<std::pair<int, int>> negative; // line, channel
};

TEST(LabJackLineText, EachTokenSetsItsLineAndNothingElse)
{
    constexpr int all = CLabJackDevice::kAllInputs;
    const LineCase cases[] = {
        {"AI4,AI5-SE,DO6,DI7", true, 0x3F, all & ~(1 << 6), {{5, 31}}},
        {"AI20-SE", false, 1 << 15, all, {{15, 31}}},
        {"AI3-SP, AI2-VR ,AI1-7", false, 0xE, all, {{3, 32}, {2, 30}, {1, 7}}},
        {"AI20", false, 0, all, {}},
        {"", true, 0xF, all, {}},
        {"", false, 0, all, {}},
        {"DO40,DI-3,DO-1,DO31", false, 0, all, {}},
        {"DO0", false, 0, all & ~1, {}},
        {"DO19", true, 0xF, all & ~(1 << 19), {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        LabJackLineConfig current{c.hv ? 0xF : 0, all, {}};
        // The braces above leave the channels at zero, which is a real channel, so they are set to
        // the single-ended default first.
        current.negative.fill(31);
        const LabJackLineConfig config = ParseLabJackLineConfig(c.text, current, c.hv);
        EXPECT_EQ(config.analogMask, c.analog);
        EXPECT_EQ(config.inputMask, c.inputs);
        std::array<int16_t, 16> expected = current.negative;
        for (auto [line, channel] : c.negative)
            expected[size_t(line)] = int16_t(channel);
        // Comparing the whole array also catches a token that changes the channel of another line.
        EXPECT_EQ(config.negative, expected);
    }
}

TEST(LabJackLineText, TheEmptyTextRestoresTheDefaultsFromAnyConfiguration)
{
    // Both masks differ from the defaults, so a restore that missed one would show. The variant
    // decides the analog default: 0xF for HV, 0 for LV.
    const LabJackLineConfig changed{0x30, 0x0F0F0, {}};
    EXPECT_EQ(ParseLabJackLineConfig("", changed, true).analogMask, 0xF);
    // A text of separators and spaces is not the empty text: it has no tokens to apply, so the
    // current masks stay.
    EXPECT_EQ(ParseLabJackLineConfig(" , ", changed, false).inputMask, changed.inputMask)
        << "empty tokens change nothing";
    EXPECT_EQ(ParseLabJackLineConfig("", changed, false).inputMask, CLabJackDevice::kAllInputs);
}

// ---- The timer text ---------------------------------------------------------------------

struct TimerCase {
    const char* text;
    int counters;
    int pinOffset;
    LabJackTimerSetup expected;
};

TEST(LabJackTimerText, TimersClockAndCountersFollowTheText)
{
    // The text is timer count, clock with optional divisor, then a mode and value per timer. Pin
    // offsets are kept within 4 to 8 (2 becomes 4, 12 becomes 8) and divisors within 0 to 255. An
    // unknown mode becomes 0 and an unknown clock 20. The second case asks for two timers but
    // describes one, so it gets one. Both 48/10 and 1/300 lower two counters to one and set
    // counter1Only.
    const TimerCase cases[] = {
        {"2,48/10,PWM16,32768,FIRMCOUNTERDEBOUNCE,5", 2, 4, {2, 1, 4, 26, 10, {0, 6}, {32768, 5}, true}},
        {"2,4,PWM8,100", 0, 4, {1, 0, 4, 20, 0, {1, 0}, {100, 0}, false}},
        {"1,12,FIRMCOUNTER,3", 1, 2, {1, 1, 4, 21, 0, {5, 0}, {3, 0}, false}},
        {"1,12/,QUAD,0", 2, 12, {1, 2, 8, 25, 0, {8, 0}, {0, 0}, false}},
        {"1,1/300,NOTAMODE,7", 2, 5, {1, 1, 5, 23, 255, {0, 0}, {7, 0}, true}},
        {"1,4/-5,FREQOUT,1", 0, 4, {1, 0, 4, 24, 0, {7, 0}, {1, 0}, true}},
        {"1,9,SYSTIMERHIGH,2", 0, 4, {1, 0, 4, 20, 0, {11, 0}, {2, 0}, false}},
        {"1", 3, 4, {0, 2, 4, 20, 0, {}, {}, false}},
        {"", -1, 4, {0, 0, 4, 20, 0, {}, {}, false}},
        {"-4,48/3", 0, 4, {0, 0, 4, 20, 0, {}, {}, false}},
        {"0,48/3,PWM8,1", 2, 4, {0, 2, 4, 20, 0, {}, {}, false}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Without a timer the clock part is ignored: "0,48/3,PWM8,1" keeps clock base 20, divisor
        // 0 and both counters. The counter number itself is limited to 0 to 2.
        const LabJackTimerSetup setup = ParseLabJackTimerConfig(c.text, c.counters, c.pinOffset);
        EXPECT_EQ(setup.timers, c.expected.timers);
        EXPECT_EQ(setup.counters, c.expected.counters);
        EXPECT_EQ(setup.pinOffset, c.expected.pinOffset);
        EXPECT_EQ(setup.clockBase, c.expected.clockBase);
        EXPECT_EQ(setup.divisor, c.expected.divisor);
        EXPECT_EQ(setup.modes, c.expected.modes);
        EXPECT_EQ(setup.values, c.expected.values);
        EXPECT_EQ(setup.counter1Only, c.expected.counter1Only);
    }
}

} // namespace
