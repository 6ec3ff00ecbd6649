// The text-message component stepped by the alarm box component's tick against the box
// simulator: a full send, a reception in parts, error answers, a box that falls silent,
// and the component's own queue and lists.
#include "tests/components/hardware/AlarmBoxBench.h"
#include "tests/components/hardware/AlarmBoxSimulator.h"
#include "tests/components/hardware/HidBench.h"

#include "components/hardware/alarmbox/CInstEmacsys.h"
#include "components/hardware/alarmbox/CInstEmacsysGSM.h"

#include <chrono>
#include <string>

namespace {

using namespace hid_test;
using namespace alarm_box_test;

constexpr int kGsmProbeType = 944;

std::string TextOf(const AlarmBoxSimulator::Report& report)
{
    return std::string(report.begin(), report.end());
}

class AlarmBoxGsmTest : public HidBench {
protected:
    void SetUp() override
    {
        HidBench::SetUp();
        DefineAlarmBoxTypes(m_bench.Catalogue());
        m_bench.Catalogue().Define(kGsmProbeType, {ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger},
                                   {});
        m_sim.SetFinalStatus(5);
        m_sim.Plug();
        m_box = MakeComponent<CInstEmacsys>(kBoxType);
        m_gsm = MakeComponent<CInstEmacsysGSM>(kGsmType);
        Link(m_box, 25, m_gsm, 0);
        m_text = LinkString(m_gsm, 1, "");
        m_number = LinkString(m_gsm, 2, "");
        m_probe = m_bench.Make<CProbeInst>(kGsmProbeType);
        for (int k = 0; k < 6; ++k)
            Link(m_gsm, k, m_probe, k);
        TriggerInput(m_box, 0);
    }
    // One tick, then until the box answered what the steps wrote (briefly when silent).
    void Step()
    {
        m_box->Tick();
        CEmacsysDevice& box = m_box->Box();
        const auto settled = [&] {
            const int send = box.SendPhase();
            const int receive = box.ReceivePhase();
            return send != 2 && send != 4 && send != 6 && send != 9999 && receive != 1 && receive != 4 &&
                   receive != 9999 && !box.StatusPending() && !box.SignalPending() && !box.IOPending();
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_silent ? 0 : 2000);
        while (!settled() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Steps until done holds, at most the given number of steps; the steps taken.
    int StepUntil(const std::function<bool()>& done, int most = 1000)
    {
        int steps = 0;
        while (!done() && steps < most) {
            Step();
            ++steps;
        }
        return steps;
    }
    void Queue(const std::string& text, const std::string& number)
    {
        m_text->stringValue = text.c_str();
        m_number->stringValue = number.c_str();
        TriggerInput(m_gsm, 3);
    }
    int Out(int output) { return m_gsm->R2L_GetInt(0, int16_t(output)); }
    bool SendingEnded() { return Out(2) != 1 && m_sim.SentStartingWith("KD").size() > 0; }

    AlarmBoxSimulator m_sim;
    CInstEmacsys* m_box = nullptr;
    CInstEmacsysGSM* m_gsm = nullptr;
    CValueInst* m_text = nullptr;
    CValueInst* m_number = nullptr;
    CProbeInst* m_probe = nullptr;
    bool m_silent = false;
};

TEST_F(AlarmBoxGsmTest, SendsAMessageThroughTheWholeSequence)
{
    Step();
    EXPECT_EQ(Out(0), 1); // open; registration comes with the first status answer
    StepUntil([&] { return Out(0) == 2; });
    ASSERT_EQ(Out(0), 2);
    Queue(std::string(120, 'm'), "+4915112345");
    EXPECT_EQ(Out(3), 1);
    Fired(m_probe);
    StepUntil([&] { return SendingEnded(); });

    std::vector<std::string> heads;
    for (const AlarmBoxSimulator::Report& report : m_sim.Sent()) {
        const std::string text = TextOf(report);
        if (text[0] != 'K' || text[1] == 'A' || text[1] == 'B')
            continue;
        const size_t first = text.find(',');
        const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
        const size_t end = second == std::string::npos ? text.find('\0') : second + 1;
        heads.push_back(text.substr(0, std::min<size_t>(end, 10)));
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"KD", "KT+4915112", "KM0,50,", "KM50,50,", "KM100,21,", "KS"}));
    EXPECT_EQ(Out(2), 5);
    EXPECT_EQ(Out(3), 0);
    EXPECT_EQ(m_box->Box().SendPhase(), 0);
}

TEST_F(AlarmBoxGsmTest, WaitsFiftyOneStepsBeforeTheNumber)
{
    StepUntil([&] { return Out(0) == 2; });
    Queue("hi", "123");
    StepUntil([&] { return m_box->Box().SendPhase() == 3; });
    const int waited = StepUntil([&] { return !m_sim.SentStartingWith("KT").empty(); });
    EXPECT_EQ(waited, 52); // 51 waiting steps, then the one that writes the number
}

TEST_F(AlarmBoxGsmTest, ReceivesAMessageInPartsAndDeletesIt)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += char('A' + i % 26);
    m_sim.SetIncoming(text, "+3312345");
    StepUntil([&] { return !m_gsm->R2L_GetStringArray(0, 4)->empty() && m_box->Box().ReceivePhase() == 0; });
    ASSERT_EQ(m_gsm->R2L_GetStringArray(0, 4)->size(), 1u);
    EXPECT_EQ(std::string((*m_gsm->R2L_GetStringArray(0, 4))[0].GetString()), text);
    EXPECT_EQ(std::string((*m_gsm->R2L_GetStringArray(0, 5))[0].GetString()), "+3312345");
    EXPECT_EQ(m_sim.SentStartingWith("KN").size(), 3u);
    EXPECT_EQ(m_sim.SentStartingWith("KC1").size(), 1u);
    EXPECT_FALSE(m_box->Box().MessageWaiting());

    Fired(m_probe);
    TriggerInput(m_gsm, 4);
    EXPECT_EQ(Fired(m_probe), (std::vector<int>{4, 5}));
    TriggerInput(m_gsm, 4); // none left: nothing fires
    TriggerInput(m_gsm, 5);
    EXPECT_TRUE(Fired(m_probe).empty());
}

TEST_F(AlarmBoxGsmTest, ErrorAnswersEndASendWithStatusTwoAndAReceptionWithAnErrorEntry)
{
    StepUntil([&] { return Out(0) == 2; });
    m_sim.SetErrors(true);
    Queue("hello", "123");
    StepUntil([&] { return SendingEnded(); });
    EXPECT_EQ(Out(2), 2);
    EXPECT_EQ(Out(3), 1); // refused before it was taken off the queue, it waits on

    m_box->Box().DecodeResponse(reinterpret_cast<const unsigned char*>("RKB1     0,1"), 12); // a message waits
    StepUntil([&] { return !m_gsm->R2L_GetStringArray(0, 4)->empty(); }, 50);
    ASSERT_FALSE(m_gsm->R2L_GetStringArray(0, 4)->empty());
    EXPECT_EQ(CString((*m_gsm->R2L_GetStringArray(0, 4))[0]).Left(6), CString("ERROR:"));
    EXPECT_EQ(CString((*m_gsm->R2L_GetStringArray(0, 5))[0]).Left(6), CString("ERROR:"));
}

TEST_F(AlarmBoxGsmTest, ABoxFallingSilentMidSendTimesOutWithStatusTwo)
{
    StepUntil([&] { return Out(0) == 2; });
    Queue("first", "123");
    Queue("second", "456");
    // The gate counts its refusals from the send's start, the waiting steps included.
    int steps = StepUntil([&] { return !m_sim.SentStartingWith("KT").empty(); });
    m_sim.SetSilent(true);
    m_silent = true;
    steps += StepUntil([&] { return Out(2) != 1; });
    EXPECT_GT(steps, 100);
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(Out(2), 2);
    EXPECT_EQ(m_box->Box().SendPhase(), 0);
    EXPECT_EQ(Out(3), 1); // the second message still waits
}

TEST_F(AlarmBoxGsmTest, QueueAndOutputsWithoutABoxOrWithEmptyTexts)
{
    // No box selected yet: queueing needs one.
    Queue("text", "123");
    EXPECT_EQ(Out(3), 0);
    Step();
    Fired(m_probe);
    struct Case {
        const char* text;
        const char* number;
    } const empties[] = {{"", "123"}, {"text", ""}, {"", ""}};
    for (const Case& c : empties) {
        Queue(c.text, c.number);
        EXPECT_EQ(Out(3), 0) << c.text << "/" << c.number;
    }
    EXPECT_TRUE(Fired(m_probe).empty());
    EXPECT_EQ(Out(1), -1); // before any signal answer
}

TEST_F(AlarmBoxGsmTest, ABoxNumberNamingNoBoxShowsZeroAndRunsNoStep)
{
    auto* gsm = MakeComponent<CInstEmacsysGSM>(kGsmType);
    LinkInt(gsm, 0, 7);
    const size_t sent = m_sim.Sent().size();
    TriggerInput(gsm, 0);
    EXPECT_EQ(gsm->R2L_GetInt(0, 0), 0);
    EXPECT_EQ(m_sim.Sent().size(), sent);
}

} // namespace
