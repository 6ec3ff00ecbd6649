// The alarm box component against the box simulator: connecting with the output mask of
// its inputs, the IO exchange on its tick, an unplugged box, and the box numbers of the
// process's box list.
#include "tests/components/hardware/AlarmBoxBench.h"
#include "tests/components/hardware/AlarmBoxSimulator.h"
#include "tests/components/hardware/HidBench.h"

#include "components/hardware/alarmbox/CInstEmacsys.h"
#include "components/hardware/alarmbox/EmacsysBoxList.h"

#include <gtest/gtest.h>

namespace {

using namespace hid_test;
using namespace alarm_box_test;

constexpr int kBoxProbeType = 943;

class AlarmBoxComponentTest : public HidBench {
protected:
    void SetUp() override
    {
        HidBench::SetUp();
        DefineAlarmBoxTypes(m_bench.Catalogue());
        m_bench.Catalogue().Define(kBoxProbeType, std::vector<TestConnectorEntry>(kBoxOutputs, {ctTrigger}), {});
        m_sim.Plug();
    }
    CInstEmacsys* MakeBox() { return MakeComponent<CInstEmacsys>(kBoxType); }
    CProbeInst* BoxProbe(CInst* box)
    {
        auto* probe = m_bench.Make<CProbeInst>(kBoxProbeType);
        for (int k = 0; k < kBoxOutputs; ++k)
            Link(box, k, probe, k);
        return probe;
    }
    // A tick whose exchange the box answers once the tick is over, and the wait for that
    // answer: the tick shows what the box held before.
    void TickAnswered(CInstEmacsys* box)
    {
        m_sim.HoldAnswers();
        box->Tick();
        m_sim.ReleaseAnswers();
        ASSERT_TRUE(WaitFor([&] { return !box->Box().IOPending(); }));
    }

    AlarmBoxSimulator m_sim;
};

TEST_F(AlarmBoxComponentTest, ConnectTakesTheMaskFromTheInputsAsTheyAreNow)
{
    CInstEmacsys* box = MakeBox();
    LinkBool(box, 1, true);
    CValueInst* second = LinkBool(box, 2, true);
    LinkBool(box, 16, true);
    TriggerInput(box, 2);
    second->boolValue = false; // changed without a trigger
    CProbeInst* probe = BoxProbe(box);
    TriggerInput(box, 0);
    EXPECT_EQ(Fired(probe), std::vector<int>{0});
    EXPECT_TRUE(box->R2L_GetBoolean(0, 0));
    EXPECT_EQ(box->OutputMask(), 0x8001);

    TickAnswered(box);
    const std::vector<AlarmBoxSimulator::Report> exchanges = m_sim.SentStartingWith("BB");
    ASSERT_EQ(exchanges.size(), 1u);
    AlarmBoxSimulator::Report expected(64, 0);
    expected[0] = 'B';
    expected[1] = 'B';
    expected[2] = 0x01;
    expected[3] = 0x80;
    EXPECT_EQ(exchanges[0], expected);
}

TEST_F(AlarmBoxComponentTest, TicksFireTheNumberAndTheInputsThatChanged)
{
    m_sim.SetInputs(0x8001);
    m_sim.SetValue(2, 300);
    CInstEmacsys* box = MakeBox();
    TriggerInput(box, 0);
    CProbeInst* probe = BoxProbe(box);
    TickAnswered(box);
    m_sim.HoldAnswers();
    box->Tick();
    // Each tick fires the number, sends the exchange and then shows the bits it holds: the
    // first tick's answer comes after it, so the changes come with the second, once.
    EXPECT_EQ(Fired(probe), (std::vector<int>{25, 25, 1, 16, 19}));
    EXPECT_TRUE(box->R2L_GetBoolean(0, 1));
    EXPECT_TRUE(box->R2L_GetBoolean(0, 16));
    EXPECT_FALSE(box->R2L_GetBoolean(0, 2));
    EXPECT_EQ(box->R2L_GetInt(0, 19), 300);
    EXPECT_EQ(box->R2L_GetInt(0, 25), 1);
}

TEST_F(AlarmBoxComponentTest, AnUnpluggedBoxShowsClosedOnTheNextTick)
{
    CInstEmacsys* box = MakeBox();
    TriggerInput(box, 0);
    TickAnswered(box);
    CProbeInst* probe = BoxProbe(box);
    m_sim.Unplug();
    ASSERT_TRUE(WaitFor([&] { return box->Box().ReadFailed(); }));
    box->Tick(); // the exchange closes the box
    box->Tick();
    EXPECT_EQ(Fired(probe), (std::vector<int>{25, 0, 25}));
    EXPECT_FALSE(box->R2L_GetBoolean(0, 0));
    box->Tick();
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(AlarmBoxComponentTest, BoxesKeepTheirNumbersAndAReconnectStandsOnce)
{
    CInstEmacsys* first = MakeBox();
    CInstEmacsys* second = MakeBox();
    TriggerInput(first, 0);
    TriggerInput(second, 0);
    EXPECT_EQ(first->R2L_GetInt(0, 25), 1);
    EXPECT_EQ(second->R2L_GetInt(0, 25), 2);

    first->Unregister();
    EXPECT_EQ(first->R2L_GetInt(0, 25), 0);
    EXPECT_EQ(second->R2L_GetInt(0, 25), 2);
    EXPECT_EQ(EmacsysBoxList::Get().Find(2).get(), &second->Box());
    EXPECT_EQ(EmacsysBoxList::Get().Find(1), nullptr);
    CInstEmacsys* third = MakeBox();
    TriggerInput(third, 0);
    EXPECT_EQ(third->R2L_GetInt(0, 25), 1);

    // The second box is lost and connects again: one entry, the same number.
    second->Box().Close();
    second->Tick();
    TriggerInput(second, 0);
    EXPECT_EQ(second->R2L_GetInt(0, 25), 2);
    EXPECT_EQ(EmacsysBoxList::Get().Count(), 2u);
}

TEST_F(AlarmBoxComponentTest, ADestroyedBoxLeavesTheListButStaysValidForItsHolders)
{
    auto* box = new CInstEmacsys(kBoxType, &m_bench.Synth(), m_bench.Top(), 0, 0);
    TriggerInput(box, 0);
    std::shared_ptr<CEmacsysDevice> held = EmacsysBoxList::Get().Find(1);
    ASSERT_EQ(held.get(), &box->Box());
    delete box;
    EXPECT_EQ(EmacsysBoxList::Get().Count(), 0u);
    EXPECT_FALSE(held->IsOpen());
    EXPECT_FALSE(held->QueryStatus());
}

} // namespace
