// The U3 components over the fake UD library: connecting, the line and timer texts and
// the connector types they give, outputs written on triggers and the values a tick
// announces.
#include "tests/components/hardware/LabJackBench.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <memory>

namespace {

using namespace labjack_test;
using Log = std::vector<std::string>;

enum { inConnect = 0, inAddress = 1, inLines = 2, inApplyLines = 3, inPinOffset = 4, inTimers = 5,
       inCounters = 6, inApplyTimers = 7, inReset = 8, inDac0 = 9, inDac1 = 10, inFirstLine = 11 };

class LabJackComponentTest : public LabJackBench {
protected:
    // Adds a device to the fake first, because a connect trigger without one leaves the component
    // disconnected. The log is cleared at the end, so tests see only the driver calls made after
    // connecting.
    template <class T = CInstLabJack>
    T* MakeConnected(int type = kHvType)
    {
        fake_lj_add("320012345");
        auto* labJack = Make<T>(type);
        TriggerInput(labJack, inConnect);
        EXPECT_TRUE(labJack->R2L_GetBoolean(0, 0));
        fake_lj_clear_log();
        return labJack;
    }
    // Links the text input once and afterwards only changes the value of that source, so a test
    // can apply several texts in a row. The text takes effect on the trigger.
    void ApplyLines(CInstLabJack* labJack, const char* text)
    {
        if (!m_lines)
            m_lines = LinkString(labJack, inLines, text);
        m_lines->stringValue = text;
        TriggerInput(labJack, inApplyLines);
    }
    // Makes new links on each call, unlike ApplyLines. The log is cleared just before the trigger
    // so that it holds what applying the timers sends.
    void ApplyTimers(CInstLabJack* labJack, const char* text, int counters, int pinOffset)
    {
        LinkString(labJack, inTimers, text);
        LinkInt(labJack, inCounters, counters);
        LinkInt(labJack, inPinOffset, pinOffset);
        fake_lj_clear_log();
        TriggerInput(labJack, inApplyTimers);
    }
    // The input and output connector types of a line.
    static std::pair<int, int> TypesOf(CInstLabJack* labJack, int line)
    {
        const int first = labJack->Device().IsHvVariant() ? 4 : 0;
        return {labJack->GetInputConnector(int16_t(inFirstLine + line - first))->GetType(),
                labJack->GetOutputConnector(int16_t(2 + line))->GetType()};
    }
    // Source of the line text; null until the first ApplyLines of a test.
    CValueInst* m_lines = nullptr;
};

TEST_F(LabJackComponentTest, ConnectOpensOnceAndReplaysTheOutputInputs)
{
    fake_lj_add("320012345");
    auto* labJack = Make<CInstLabJack>(kHvType);
    CProbeInst* probe = Probe(labJack);
    // Set above the output range and before connecting, so the replay has to both send it and
    // limit it to 5.
    LinkFloat(labJack, inDac0, 7.5f);
    LinkInt(labJack, inConnect, 1);
    EXPECT_TRUE(FakeLabJackLog("OpenLabJack").empty()) << "a link never connects";
    TriggerInput(labJack, inDac1);
    EXPECT_TRUE(FakeLabJackLog("eDAC").empty()) << "disconnected: triggers are ignored";

    TriggerInput(labJack, inConnect);
    EXPECT_TRUE(labJack->R2L_GetBoolean(0, 0));
    // Order matters here: open, reset of the pins, then the outputs, since a reset after the
    // outputs could undo them. DAC 0 is sent as 5 instead of 7.5, and the unlinked DAC 1 as 0.
    EXPECT_EQ(FakeLabJackLog(), (Log{"OpenLabJack 3 1 1 1", "ePut 2017 0 0 0", "eDAC 0 5 0", "eDAC 1 0 0"}))
        << "the digital line inputs start grey: nothing written to them";
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    fake_lj_clear_log();
    TriggerInput(labJack, inConnect);
    EXPECT_TRUE(FakeLabJackLog().empty()) << "connected already";

    LinkFloat(labJack, inDac1, 3.0f);
    TriggerInput(labJack, inDac1);
    EXPECT_EQ(FakeLabJackLog(), (Log{"eDAC 1 3 0"}));
    // A link change pulls every input again except connect.
    EXPECT_FALSE(labJack->WantsValueOnLink(inConnect));
    // Connect is the exception because pulling it on a link would open the device without a
    // trigger.
    EXPECT_TRUE(labJack->WantsValueOnLink(inDac0));
    EXPECT_TRUE(labJack->WantsValueOnLink(inApplyLines));
}

TEST_F(LabJackComponentTest, AMissingDriverOrDeviceLeavesItDisconnected)
{
    auto* labJack = Make<CInstLabJack>(kHvType);
    CProbeInst* probe = Probe(labJack);
    TriggerInput(labJack, inConnect);
    EXPECT_FALSE(labJack->R2L_GetBoolean(0, 0)) << "no U3 present";
    // The fake device is added after the library path is broken, so the second failure comes from
    // the driver alone. The empty log shows that no driver call was made.
    SetVendorLibraryFiles(VendorFamily::labJack, {"/nonexistent/liblabjackud.so.0"});
    fake_lj_add("320012345");
    fake_lj_clear_log();
    TriggerInput(labJack, inConnect);
    EXPECT_FALSE(labJack->R2L_GetBoolean(0, 0));
    EXPECT_TRUE(FakeLabJackLog().empty());
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(LabJackComponentTest, TheLineTextRetypesTheConnectorsOfEachLine)
{
    auto* labJack = MakeConnected();
    ApplyLines(labJack, "AI4,AI5-SE,DO6,DI7");
    EXPECT_EQ(FakeLabJackLog("ePut"), (Log{"ePut 2015 0 63 16"}));
    // An analog line has a live float output and a greyed input. A digital output is the reverse,
    // with a live boolean input and a greyed output.
    const std::pair<int, int> analog{ctGreyFloat, ctFloat};
    EXPECT_EQ(TypesOf(labJack, 4), analog);
    EXPECT_EQ(TypesOf(labJack, 5), analog);
    EXPECT_EQ(TypesOf(labJack, 6), std::make_pair(int(ctBoolean), int(ctGreyBoolean)));
    EXPECT_EQ(TypesOf(labJack, 7), std::make_pair(int(ctGreyBoolean), int(ctBoolean)));

    LinkBool(labJack, inFirstLine + 2, true);
    LinkBool(labJack, inFirstLine + 3, true);
    TriggerInput(labJack, inFirstLine + 2);
    TriggerInput(labJack, inFirstLine + 3);
    EXPECT_EQ(FakeLabJackLog("eDO"), (Log{"eDO 6 1"})) << "line 7 is an input: nothing written";

    fake_lj_clear_log();
    ApplyLines(labJack, "DO40");
    EXPECT_TRUE(FakeLabJackLog().empty());
    EXPECT_EQ(TypesOf(labJack, 6), std::make_pair(int(ctBoolean), int(ctGreyBoolean)));

    ApplyLines(labJack, "AI5-12");
    EXPECT_TRUE(FakeLabJackLog("ePut").empty()) << "the masks did not change";
    labJack->Tick();
    const Log requests = FakeLabJackLog("AddRequest 15 5 ");
    EXPECT_EQ(requests, (Log{"AddRequest 15 5 12"})) << "but the poll reads with the new channel";

    fake_lj_clear_log();
    ApplyLines(labJack, "");
    EXPECT_EQ(FakeLabJackLog("ePut"), (Log{"ePut 2015 0 15 16"}));
    for (int line = 4; line < 20; ++line)
        EXPECT_EQ(TypesOf(labJack, line), std::make_pair(int(ctGreyBoolean), int(ctBoolean))) << line;
}

TEST_F(LabJackComponentTest, TheTimerTextTakesItsLinesAndLabelsThem)
{
    auto* labJack = MakeConnected<CInstLabJackLV>(kLvType);
    CProbeInst* probe = Probe(labJack);
    ApplyTimers(labJack, "2,48/10,PWM16,32768,FIRMCOUNTERDEBOUNCE,5", 2, 4);
    EXPECT_EQ(FakeLabJackLog("eTCConfig"), (Log{"eTCConfig 1,1 0,1 4 26 10 0,6 32768,5"}));
    const std::vector<CString> labels = {labJack->TabLabelOf(3), labJack->TabLabelOf(4), labJack->TabLabelOf(5),
                                         labJack->TabLabelOf(6), labJack->TabLabelOf(7)};
    EXPECT_EQ(labels, (std::vector<CString>{"", "TIM0", "TIM1", "CTR1", ""}));
    for (int line = 4; line <= 6; ++line)
        EXPECT_EQ(TypesOf(labJack, line), std::make_pair(int(ctGreyBoolean), int(ctInt))) << line;
    EXPECT_EQ(TypesOf(labJack, 7), std::make_pair(int(ctGreyBoolean), int(ctBoolean)));

    // The first tick sets the baseline and its announcements are discarded, so the next list holds
    // only what changed between the two ticks.
    labJack->Tick();
    Fired(probe);
    fake_lj_set_timer_counter(0, 40);
    fake_lj_set_timer_counter(3, 9);
    labJack->Tick();
    EXPECT_EQ(Fired(probe), (std::vector<int>{2 + 4, 2 + 6}));
    EXPECT_EQ(labJack->R2L_GetInt(0, 2 + 4), 40);
    EXPECT_EQ(labJack->R2L_GetInt(0, 2 + 6), 9) << "counter 1 alone";
    EXPECT_EQ(labJack->R2L_GetInt(0, 2 + 7), 0);

    // Reset value 4 selects the counter behind the two timers. The last pair of the next timer
    // read becomes 0,1, and the timers are read without a reset.
    LinkInt(labJack, inReset, 4);
    TriggerInput(labJack, inReset);
    fake_lj_clear_log();
    labJack->Tick();
    EXPECT_EQ(FakeLabJackLog("eTCValues"), (Log{"eTCValues 1,1 0,0 0,1 0,1"}));
}

TEST_F(LabJackComponentTest, ATickAnnouncesEachChangedValueOnce)
{
    auto* labJack = MakeConnected<CInstLabJackLV>(kLvType);
    ApplyLines(labJack, "AI0,DO1");
    // Attached after connecting and applying the lines, so it records only what the ticks fire.
    CProbeInst* probe = Probe(labJack);
    fake_lj_set_kelvin(298.15);
    fake_lj_set_analog(0, 1.5);
    fake_lj_set_digital(3, 1);
    fake_lj_set_digital(1, 1) /* an output: never read */;
    labJack->Tick();
    EXPECT_EQ(Fired(probe), (std::vector<int>{1, 2 + 0, 2 + 3}));
    // The driver reports kelvin and the component shows Celsius: 298.15 - 273 = 25.15.
    EXPECT_NEAR(labJack->R2L_GetFloat(0, 1), 25.15f, 1e-4f);
    EXPECT_FLOAT_EQ(labJack->R2L_GetFloat(0, 2 + 0), 1.5f);
    EXPECT_TRUE(labJack->R2L_GetBoolean(0, 2 + 3));
    labJack->Tick();
    EXPECT_TRUE(Fired(probe).empty()) << "nothing changed";

    labJack->Unregister();
    EXPECT_TRUE(Fired(probe).empty()) << "closing fires nothing";
    EXPECT_FALSE(labJack->R2L_GetBoolean(0, 0));
    fake_lj_set_digital(3, 0);
    fake_lj_clear_log();
    labJack->Tick();
    EXPECT_TRUE(FakeLabJackLog().empty());
}

TEST_F(LabJackComponentTest, EachLineShowsABlockOverItsDeadSideAndTimersATab)
{
    // GDI+ has to be running before any bitmap or graphics object is created.
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    constexpr float kZoom = 10;
    constexpr float kWidth = 12;
    // The bounds have to be defined before the component is made. At zoom 10 they cover 120 by 460
    // pixels, which fits the bitmap of 200 by 500.
    m_bench.Catalogue().Define(kLvType, Entries(LabJackInputs(20)), Entries(LabJackOutputs(false)))
        .SetBounds(Gdiplus::RectF(0, 0, kWidth, 46));
    auto* labJack = MakeConnected<CInstLabJackLV>(kLvType);
    ApplyLines(labJack, "DO9");
    ApplyTimers(labJack, "1,4,PWM8,1", 0, 4);
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(200, 500, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(bitmap.get());
    labJack->Draw(&graphics, 0, 0, kZoom, 0);
    // Pending drawing has to be finished before GetPixel reads the bitmap directly.
    graphics.Flush(Gdiplus::FlushIntentionSync);
    // A line's row is its output's; the left block covers x 0 to 5, the output block
    // 5 to 10, the tab 7 to 12 with its label about its middle.
    auto at = [&](float x, int line) {
        Gdiplus::Color pixel;
        const float y = float(labJack->GetOutputConnector(int16_t(2 + line))->GetYOffset());
        bitmap->GetPixel(int(x * kZoom), int(y * kZoom), &pixel);
        return pixel.GetValue();
    };
    // The bitmap stores premultiplied channels: a translucent grey comes back within one.
    auto near = [](Gdiplus::ARGB a, Gdiplus::ARGB b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    // Expected colours at three places in the row of one line: the input side, the output side and
    // the right edge where a timer tab sits.
    struct Case {
        int line;
        Gdiplus::ARGB left, output, tab;
    };
    constexpr Gdiplus::ARGB block = 0xA0606060, none = 0, grey = 0xFF808080;
    const Case cases[] = {
        {3, block, none, none},  // a digital input: its input side is dead
        {4, block, grey, grey},  // timer 0: the tab from 7 on
        {9, none, block, none},  // a digital output: its output side is dead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        EXPECT_TRUE(near(at(2.5f, c.line), c.left)) << std::hex << at(2.5f, c.line);
        // A tab covers the output side, so a timer line is sampled at 7.5, inside the tab but left
        // of its label. Other lines have no label and are sampled at 9, well inside the output
        // block.
        EXPECT_TRUE(near(at(c.tab == grey ? 7.5f : 9.0f, c.line), c.output)) << std::hex << at(9.0f, c.line);
        EXPECT_TRUE(near(at(kWidth - 0.5f, c.line), c.tab)) << std::hex << at(kWidth - 0.5f, c.line);
    }
}

} // namespace
