// The ZigBee device base over the fake network: the search with its retries, the alive
// check, reports from the library's thread, and the status text's road.
#include "tests/components/x86/zigbee/ZigBeeBench.h"

#include <gmock/gmock.h>

#include <pthread.h>

#include <string>

namespace {

using namespace zigbee_test;
using Log = std::vector<std::string>;
using ::testing::ElementsAre;
using ZigBeeDeviceTest = ZigBeeBench;

TEST_F(ZigBeeDeviceTest, AFindWithoutANetworkShowsNoNetworkFoundAndCallsNothing)
{
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    CProbeInst* probe = Probe(light, 3);
    for (int find = 0; find < 2; ++find) {
        Press(light, 1);
        EXPECT_EQ(light->GetStatus(), CString("No Network Found"));
        EXPECT_EQ(light->R2L_GetInt(0, 1), 0);
        EXPECT_THAT(Fired(probe), ElementsAre(0));
    }
    EXPECT_EQ(FakeZigBeeLog(), Log{});
}

TEST_F(ZigBeeDeviceTest, AnUnknownAddressSearchesOnceAndRetriesEverySecondUntilNotFound)
{
    NetworkUp();
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    EXPECT_EQ(light->GetStatus(), CString("Searching"));
    EXPECT_EQ(FakeZigBeeLog("zb_add_device_by_ieee"), Log{std::string("zb_add_device_by_ieee ") + kAddress});
    auto due = TakeDue(1e9);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0]->GetTime(), m_bench.Synth().GetEventTime() + 1.0);
    EXPECT_EQ(due[0]->GetKind(), 4);
    Scheduler().Post(due[0].release());
    // Further finds during the search admit nothing and post nothing.
    fake_zb_clear_log();
    Press(light, 1);
    EXPECT_EQ(FakeZigBeeLog("zb_add_device_by_ieee"), Log{});
    for (int retry = 1; retry <= 30; ++retry) {
        RunDue(1e9);
        EXPECT_EQ(light->GetStatus(), CString("Searching")) << retry;
        EXPECT_EQ(light->GetSearchCount(), retry);
    }
    RunDue(1e9);
    EXPECT_EQ(light->GetStatus(), CString("Not Found"));
    EXPECT_TRUE(TakeDue(1e9).empty()) << "the 31st retry ends the search";
    // The retries fell due on the scheduler's thread and searched on the UI thread.
    ASSERT_GT(fake_zb_log_count(), 30);
    for (int i = 0; i < fake_zb_log_count(); ++i)
        EXPECT_EQ(fake_zb_log_thread(i), (unsigned long)pthread_self()) << i;
    EXPECT_EQ(FakeZigBeeLog("zb_add_device_by_ieee"), Log{});
    // A new find starts over.
    Press(light, 1);
    EXPECT_EQ(light->GetStatus(), CString("Searching"));
    EXPECT_EQ(light->GetSearchCount(), 0);
    EXPECT_EQ(TakeDue(1e9).size(), 1u);
}

TEST_F(ZigBeeDeviceTest, ADeviceAppearingMidSearchConnectsAtTheNextRetry)
{
    NetworkUp();
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    RunDue(1e9);
    EXPECT_EQ(light->GetSearchCount(), 1);
    fake_zb_add_node(kAddress, 1);
    RunDue(1e9);
    EXPECT_EQ(light->GetStatus(), CString("Connected"));
    EXPECT_EQ(light->GetSearchCount(), 0);
    EXPECT_NE(light->GetEndPoint(), nullptr);
    EXPECT_TRUE(TakeDue(1e9).empty());
    EXPECT_EQ(fake_zb_callback_count(kAddress), 1);
}

TEST_F(ZigBeeDeviceTest, ANodeWithoutEndPointsIsNotFound)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 0);
    auto* outlet = MakeDevice<CInstNetvoxPowerOutlet>(kOutletType);
    Press(outlet, 1);
    EXPECT_EQ(outlet->GetStatus(), CString("Not Found"));
    EXPECT_EQ(outlet->GetEndPoint(), nullptr);
    EXPECT_EQ(FakeZigBeeLog("zb_endpoint_add_callback"), Log{});
    EXPECT_TRUE(TakeDue(1e9).empty());
}

TEST_F(ZigBeeDeviceTest, ALostDeviceReconnectsOrStaysLost)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 1);
    auto* temp = MakeDevice<CInstNetvoxTempSensor>(kTempType);
    Press(temp, 1);
    ASSERT_EQ(temp->GetStatus(), CString("Connected"));
    fake_zb_set_alive(kAddress, 0);
    fake_zb_clear_log();
    Press(temp, 2);
    EXPECT_EQ(temp->GetStatus(), CString("Lost Connection"));
    EXPECT_NE(temp->GetEndPoint(), nullptr) << "the end point stays held";
    EXPECT_EQ(FakeZigBeeLog("zb_endpoint_second_operation"), Log{});

    CProbeInst* probe = Probe(temp, 1);
    for (bool answers : {false, true}) {
        SCOPED_TRACE(answers);
        fake_zb_set_alive(kAddress, answers ? 1 : 0);
        Press(temp, 1);
        EXPECT_EQ(Fired(probe).size(), 2u) << "Reconnecting, then the outcome";
        EXPECT_EQ(temp->GetStatus(), CString(answers ? "Connected" : "Lost Connection"));
        EXPECT_EQ(temp->GetEndPoint() != nullptr, answers);
    }
    fake_zb_clear_log();
    Press(temp, 2);
    EXPECT_EQ(FakeZigBeeLog("zb_endpoint_second_operation"), Log{std::string("zb_endpoint_second_operation ") + kAddress + " 0"});
    EXPECT_EQ(temp->GetStatus(), CString("Connected"));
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

TEST_F(ZigBeeDeviceTest, TheSameStatusTwiceFiresOnce)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 1);
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    CProbeInst* probe = Probe(light, 1);
    Press(light, 1);
    EXPECT_EQ(light->GetStatus(), CString("Connected"));
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(ZigBeeDeviceTest, TheAddressIsCutToWhatTheLibrarysBufferHolds)
{
    NetworkUp();
    const std::string longAddress(300, 'A');
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType, longAddress.c_str());
    Press(light, 1);
    EXPECT_THAT(FakeZigBeeLog("zb_add_device_by_ieee"),
                ElementsAre("zb_add_device_by_ieee " + std::string(64, 'A')));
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
