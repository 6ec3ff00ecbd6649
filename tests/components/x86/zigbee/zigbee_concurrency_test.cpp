// The ZigBee device base across threads: triggers from other threads, retries due on the
// scheduler's thread and reports from the library's own thread all reach the library and
// the outputs on the UI thread (the drain's), and a report after the component has gone
// is dropped.
#include "tests/components/x86/zigbee/ZigBeeBench.h"

#include <gmock/gmock.h>

#include <pthread.h>

#include <string>

namespace {

using namespace zigbee_test;
using Log = std::vector<std::string>;
using ::testing::ElementsAre;
using ZigBeeDeviceTest = ZigBeeBench;

TEST_F(ZigBeeDeviceTest, RetriesDueOnTheSchedulersThreadSearchOnTheUiThread)
{
    NetworkUp();
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    for (int retry = 1; retry <= 3; ++retry)
        RunDue(1e9, true);
    EXPECT_EQ(light->GetSearchCount(), 3);
    fake_zb_add_node(kAddress, 1);
    RunDue(1e9, true);
    EXPECT_EQ(light->GetStatus(), CString("Connected"));
    ASSERT_GT(fake_zb_log_count(), 4);
    for (int i = 0; i < fake_zb_log_count(); ++i)
        EXPECT_EQ(fake_zb_log_thread(i), (unsigned long)pthread_self()) << i;
}

TEST_F(ZigBeeDeviceTest, AReportFromTheLibrarysThreadFiresTheOutputsOnceOnTheUiThread)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 1);
    fake_zb_set_value(kAddress, "node_power", 7);
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    CProbeInst* probe = Probe(light, 3);
    ASSERT_EQ(fake_zb_report(kAddress), 1);
    EXPECT_TRUE(probe->triggers.empty()) << "the report only posts";
    Drain();
    ASSERT_EQ(probe->triggers.size(), 3u);
    EXPECT_EQ(probe->triggers[0].input, 0);
    EXPECT_EQ(probe->triggers[1].input, 1);
    EXPECT_EQ(probe->triggers[0].id, probe->triggers[1].id);
    EXPECT_NE(probe->triggers[2].id, probe->triggers[1].id);
    EXPECT_EQ(probe->triggers[0].thread, std::this_thread::get_id());
    EXPECT_EQ(light->R2L_GetInt(0, 1), 7);
    // The getters of other indexes.
    EXPECT_EQ(light->R2L_GetInt(0, 0), 0);
    EXPECT_EQ(light->R2L_GetString(0, 1), CString());
}

TEST_F(ZigBeeDeviceTest, AReportAfterTheComponentHasGoneIsDropped)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 1);
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    ASSERT_EQ(fake_zb_callback_count(kAddress), 1);
    // A report already queued when the component goes, and one a library might still send.
    fake_zb_report(kAddress);
    DestroyOwned();
    EXPECT_EQ(fake_zb_callback_count(kAddress), 0);
    Drain();
    CInstNetvox::DeviceCallback(reinterpret_cast<void*>(uintptr_t(1)), 0, 0, 0, 0);
    CInstNetvox::DeviceCallback(nullptr, 0, 0, 0, 0);
    Drain();
    SUCCEED();
}

TEST_F(ZigBeeDeviceTest, EveryLibraryCallOfTriggersFromOtherThreadsRunsOnTheUiThread)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 1);
    auto* outlet = MakeDevice<CInstNetvoxPowerOutlet>(kOutletType);
    CValueInst* on = LinkBool(outlet, 3, true);
    std::thread audio([&] {
        TriggerInput(outlet, 2);
        TriggerInput(outlet, 3);
        TriggerInput(outlet, 4);
        on->boolValue = false;
        TriggerInput(outlet, 3);
    });
    audio.join();
    EXPECT_EQ(FakeZigBeeLog(), Log{});
    Drain();
    EXPECT_THAT(FakeZigBeeLog("zb_outlet"), ElementsAre("zb_outlet_turn_on", "zb_outlet_toggle", "zb_outlet_turn_off"));
    ASSERT_GT(fake_zb_log_count(), 3);
    for (int i = 0; i < fake_zb_log_count(); ++i)
        EXPECT_EQ(fake_zb_log_thread(i), (unsigned long)pthread_self()) << i;
}

} // namespace
