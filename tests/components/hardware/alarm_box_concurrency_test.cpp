// A text-message component stepping its box on a thread of its own while, on this thread,
// the box ticks, is unplugged, leaves the list and is destroyed, and the box's reader
// decodes meanwhile: the component's reference keeps the box alive, closed, until its
// step ends.
#include "tests/components/hardware/AlarmBoxBench.h"
#include "tests/components/hardware/AlarmBoxSimulator.h"
#include "tests/components/hardware/HidBench.h"

#include "components/hardware/alarmbox/CInstEmacsys.h"
#include "components/hardware/alarmbox/CInstEmacsysGSM.h"
#include "components/hardware/alarmbox/EmacsysBoxList.h"

#include <atomic>
#include <thread>

namespace {

using namespace hid_test;
using namespace alarm_box_test;

class AlarmBoxConcurrencyTest : public HidBench {
protected:
    void SetUp() override
    {
        HidBench::SetUp();
        DefineAlarmBoxTypes(m_bench.Catalogue());
    }
};

TEST_F(AlarmBoxConcurrencyTest, ABoxLeavesAndDiesWhileAComponentStepsIt)
{
    AlarmBoxSimulator sim;
    sim.SetIncoming(std::string(90, 'z'), "+1555");
    sim.Plug();
    auto* box = new CInstEmacsys(kBoxType, &m_bench.Synth(), m_bench.Top(), 0, 0);
    TriggerInput(box, 0);
    ASSERT_TRUE(box->Box().IsOpen());
    auto* gsm = MakeComponent<CInstEmacsysGSM>(kGsmType);
    LinkInt(gsm, 0, 1);
    LinkString(gsm, 1, "a message");
    LinkString(gsm, 2, "+4912345");

    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    std::thread stepper([&] {
        while (!stop.load()) {
            TriggerInput(gsm, 0);
            TriggerInput(gsm, 3);
            steps.fetch_add(1);
        }
    });
    const auto waitSteps = [&](int more) {
        const int until = steps.load() + more;
        ASSERT_TRUE(WaitFor([&] { return steps.load() >= until; }));
    };
    for (int i = 0; i < 200; ++i)
        box->Tick();
    waitSteps(50);
    sim.Unplug();
    for (int i = 0; i < 20; ++i)
        box->Tick();
    box->Unregister();
    waitSteps(50);
    delete box;
    waitSteps(50);
    stop.store(true);
    stepper.join();
    EXPECT_EQ(EmacsysBoxList::Get().Count(), 0u);
    EXPECT_EQ(gsm->R2L_GetInt(0, 0), 0);
}

} // namespace
