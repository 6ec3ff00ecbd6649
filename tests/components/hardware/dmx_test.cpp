// The DMX component and its sender over the fake libftdi1: the frame texts, connecting
// and its failures, the frames on the wire and closing at any moment of the sender.
#include "tests/components/hardware/DmxBench.h"

#include <string>

namespace {

using namespace dmx_test;
using Calls = std::vector<std::string>;

const Calls kOpenAndConfigure = {
    "ftdi_new 0",       "ftdi_usb_find_all 0",      "ftdi_usb_open_dev 0", "ftdi_usb_reset 0",
    "ftdi_set_baudrate 250000", "ftdi_set_line_property 820", "ftdi_setflowctrl 0",  "ftdi_setrts 0",
    "ftdi_tcioflush 0",
};

CDmxSender::Frame FrameOf(std::initializer_list<uint8_t> first)
{
    CDmxSender::Frame frame{};
    std::copy(first.begin(), first.end(), frame.begin());
    return frame;
}

TEST(DmxFrameText, EachWholePairOfDigitsIsOneSlot)
{
    std::string full(1024, '0');
    for (size_t i = 1; i < full.size(); i += 2)
        full[i] = '1';
    CDmxSender::Frame ones;
    ones.fill(1);
    struct Case {
        std::string text;
        CDmxSender::Frame frame;
    };
    const Case cases[] = {
        {"FF00", FrameOf({255, 0})},
        {"", FrameOf({})},
        {"ABC", FrameOf({0xAB})},
        {"0a7f", FrameOf({10, 127})},
        {full + "FFFFFF", ones},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 8) + " (" + std::to_string(c.text.size()) + " characters)");
        EXPECT_EQ(CInstDMX::FrameOfText(CString(c.text.c_str())), c.frame);
    }
}

class DmxTest : public DmxBench {};

TEST_F(DmxTest, ConnectOpensTheNthAdapterAndConfiguresItForDmx)
{
    CInstDMX* dmx = MakeDmx(2, 1);
    CProbeInst* probe = Probe(dmx);
    EXPECT_EQ(Status(dmx), CString("Not Connected"));
    TriggerInput(dmx, 1);
    EXPECT_EQ(Status(dmx), CString("Connected"));
    EXPECT_EQ(Fired(probe).size(), 1u);
    Calls expected = kOpenAndConfigure;
    expected[2] = "ftdi_usb_open_dev 1";
    EXPECT_EQ(FakeFtdiCalls(), expected);

    TriggerInput(dmx, 1);
    EXPECT_EQ(Status(dmx), CString("Connected")) << "connecting again closes and reopens";
    EXPECT_EQ(fake_ftdi_open_adapters(), 1);
    EXPECT_EQ(fake_ftdi_live_contexts(), 1);
    EXPECT_EQ(Fired(probe).size(), 1u);

    TriggerInput(dmx, 2);
    EXPECT_EQ(Status(dmx), CString("Not Connected"));
    EXPECT_EQ(fake_ftdi_open_adapters(), 0);
    EXPECT_EQ(fake_ftdi_live_contexts(), 0);
    EXPECT_EQ(fake_ftdi_calls_after_close(), 0);
}

TEST_F(DmxTest, AnAdapterMissingOrRefusingAStepLeavesNothingOpen)
{
    struct Case {
        const char* refused;
        int adapters;
        int number;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"", 1, 1},
        {"", 1, -1},
        {"ftdi_new", 1, 0},
        {"ftdi_usb_find_all", 1, 0},
        {"ftdi_usb_open_dev", 1, 0},
        {"ftdi_usb_reset", 1, 0},
        {"ftdi_set_baudrate", 1, 0},
        {"ftdi_set_line_property", 1, 0},
        {"ftdi_setflowctrl", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + " adapters " + std::to_string(c.adapters) + " number " +
                     std::to_string(c.number));
        fake_ftdi_reset();
        fake_ftdi_refuse(c.refused);
        CInstDMX* dmx = MakeDmx(c.adapters, c.number);
        TriggerInput(dmx, 1);
        EXPECT_EQ(Status(dmx), CString("Not found or In Use"));
        EXPECT_EQ(fake_ftdi_open_adapters(), 0);
        EXPECT_EQ(fake_ftdi_live_contexts(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const std::string& call : FakeFtdiCalls())
            EXPECT_NE(call.rfind("ftdi_set_line_property2", 0), 0u) << "no sender ran";
    }
}

TEST_F(DmxTest, WithoutTheLibraryTriggersChangeNothing)
{
    SetVendorLibraryFiles(VendorFamily::ftdi, {"/nonexistent/libftdi1.so.2"});
    CInstDMX* dmx = MakeDmx(1);
    CProbeInst* probe = Probe(dmx);
    for (int input : {1, 4, 2})
        TriggerInput(dmx, input);
    EXPECT_EQ(Status(dmx), CString("Not Connected"));
    EXPECT_TRUE(Fired(probe).empty());
    EXPECT_TRUE(FakeFtdiCalls().empty());
}

TEST_F(DmxTest, EveryFrameIsBreakStartCodeAndTheNewestSlotsAfterTheSettlingWait)
{
    CInstDMX* dmx = MakeDmx(1);
    Send(dmx, "FF00") /* set before connecting: sent once connected */;
    const auto connected = std::chrono::steady_clock::now();
    TriggerInput(dmx, 1);
    ASSERT_TRUE(WaitFor([] { return fake_ftdi_frame_count() >= 2; }));
    Send(dmx, "0102");
    ASSERT_TRUE(WaitFor([] { return !FakeFtdiFrames().empty() && FakeFtdiFrames().back()[0] == 1; }));
    TriggerInput(dmx, 2);

    const auto frames = FakeFtdiFrames();
    EXPECT_EQ(frames[0], FrameOf({255, 0}));
    EXPECT_EQ(frames.back(), FrameOf({1, 2}));
    for (const auto& frame : frames)
        EXPECT_TRUE(frame == FrameOf({255, 0}) || frame == FrameOf({1, 2}));
    EXPECT_EQ(fake_ftdi_malformed(), 0);
    EXPECT_EQ(fake_ftdi_calls_after_close(), 0);

    // The first break comes a second after the connect, the next frames 30 ms apart.
    std::vector<long long> breaks;
    char name[64];
    long long argument = 0;
    for (int i = 0; i < fake_ftdi_log_count(); ++i) {
        const long long ns = fake_ftdi_log_entry(i, name, int(sizeof name), &argument);
        if (std::string(name) == "ftdi_set_line_property2" && argument == 1)
            breaks.push_back(ns);
    }
    ASSERT_GE(breaks.size(), 2u);
    const long long connectNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(connected.time_since_epoch()).count();
    EXPECT_GE(breaks[0] - connectNs, 1'000'000'000LL);
    for (size_t i = 1; i < breaks.size(); ++i)
        EXPECT_GE(breaks[i] - breaks[i - 1], 30'000'000LL);
}

TEST_F(DmxTest, ACloseInterruptsTheSettlingWaitAndWaitsForAFrameInProgress)
{
    CInstDMX* dmx = MakeDmx(1);
    TriggerInput(dmx, 1);
    const auto before = std::chrono::steady_clock::now();
    TriggerInput(dmx, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(fake_ftdi_frame_count(), 0);
    EXPECT_EQ(fake_ftdi_calls_after_close(), 0);

    fake_ftdi_set_write_delay_us(200'000);
    TriggerInput(dmx, 1);
    ASSERT_TRUE(WaitFor([] { return fake_ftdi_writes_started() > 0; }));
    TriggerInput(dmx, 2) /* while the start code is being written */;
    EXPECT_EQ(Status(dmx), CString("Not Connected"));
    EXPECT_EQ(fake_ftdi_calls_after_close(), 0);
    EXPECT_EQ(fake_ftdi_open_adapters(), 0);
    const Calls calls = FakeFtdiCalls();
    EXPECT_EQ(calls[calls.size() - 2], "ftdi_usb_close 0");
    EXPECT_EQ(calls.back(), "ftdi_free 0");
}

TEST_F(DmxTest, UnregisterClosesAndKeepsTheStatus)
{
    CInstDMX* dmx = MakeDmx(1);
    TriggerInput(dmx, 1);
    dmx->Unregister();
    EXPECT_EQ(Status(dmx), CString("Connected"));
    EXPECT_EQ(fake_ftdi_open_adapters(), 0);
    EXPECT_FALSE(dmx->WantsValueOnLink(1));
}

TEST_F(DmxTest, TheRealLibraryWithoutAnAdapterAnswersNotFound)
{
    ResetVendorLibraryFiles(VendorFamily::ftdi);
    if (!LoadVendorLibrary(VendorFamily::ftdi))
        GTEST_SKIP() << "libftdi1 is not installed here";
    CInstDMX* dmx = MakeDmx(0);
    TriggerInput(dmx, 1);
    EXPECT_EQ(Status(dmx), CString("Not found or In Use"));
    TriggerInput(dmx, 2);
    EXPECT_EQ(Status(dmx), CString("Not Connected"));
}

} // namespace
