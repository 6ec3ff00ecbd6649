// The ZigBee device base over the fake network: the search with its retries, the alive
// check, and the status text's road.
#include "tests/components/x86/zigbee/ZigBeeBench.h"

#include <gmock/gmock.h>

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
        // Output 0 fires on the second find too, although the text is the same. A repeated find on
        // a connected device fires nothing, as TheSameStatusTwiceFiresOnce shows.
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
    // TakeDue removes the event from the scheduler so its time and kind can be read. It is posted
    // back below, otherwise the search would stop here with no retry pending.
    auto due = TakeDue(1e9);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0]->GetTime(), m_bench.Synth().GetEventTime() + 1.0);
    EXPECT_EQ(due[0]->GetKind(), 4);
    Scheduler().Post(due[0].release());
    // Further finds during the search admit nothing and post nothing.
    fake_zb_clear_log();
    // Had this find posted a second retry, the loop below would count two steps for a single
    // RunDue.
    Press(light, 1);
    EXPECT_EQ(FakeZigBeeLog("zb_add_device_by_ieee"), Log{});
    // The limit of 1e9 lies far past the one second delay, so each call runs the one pending
    // retry, which posts the next. Retries 1 to 30 keep searching and the 31st gives up.
    for (int retry = 1; retry <= 30; ++retry) {
        RunDue(1e9);
        EXPECT_EQ(light->GetStatus(), CString("Searching")) << retry;
        EXPECT_EQ(light->GetSearchCount(), retry);
    }
    RunDue(1e9);
    EXPECT_EQ(light->GetStatus(), CString("Not Found"));
    EXPECT_TRUE(TakeDue(1e9).empty()) << "the 31st retry ends the search";
    // The log was last cleared before the repeated find, so neither that find nor any of the 31
    // retries asked the library to add the device again.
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
    // The node appears after retry 1, so retry 2 finds it. Connecting sets the count back to 0,
    // registers one callback and leaves no retry behind.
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
    // The address is known but has 0 end points. That ends the find at once, with no retry posted,
    // whereas an unknown address starts a search.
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
    // Input 2 asks for a refresh, which checks that the device is alive first. A dead device
    // changes the status and the read is never sent.
    Press(temp, 2);
    EXPECT_EQ(temp->GetStatus(), CString("Lost Connection"));
    EXPECT_NE(temp->GetEndPoint(), nullptr) << "the end point stays held";
    EXPECT_EQ(FakeZigBeeLog("zb_endpoint_second_operation"), Log{});

    CProbeInst* probe = Probe(temp, 1);
    // The first round fails and drops the end point that was still held, so the second round has
    // to get one afresh. Both rounds pass through Reconnecting, so even the failed one, which ends
    // on the text it began with, fires twice.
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
    // With the device alive again, the same trigger that sent nothing above now reaches the
    // library.
    EXPECT_EQ(FakeZigBeeLog("zb_endpoint_second_operation"), Log{std::string("zb_endpoint_second_operation ") + kAddress + " 0"});
    EXPECT_EQ(temp->GetStatus(), CString("Connected"));
}



TEST_F(ZigBeeDeviceTest, TheSameStatusTwiceFiresOnce)
{
    NetworkUp();
    fake_zb_add_node(kAddress, 1);
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType);
    Press(light, 1);
    // The probe is linked after the first find, so it sees only what the second one fires.
    CProbeInst* probe = Probe(light, 1);
    Press(light, 1);
    EXPECT_EQ(light->GetStatus(), CString("Connected"));
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(ZigBeeDeviceTest, TheAddressIsCutToWhatTheLibrarysBufferHolds)
{
    NetworkUp();
    // 300 characters go in and the library is given the first 64. The network has to be up,
    // because a find without one never calls the library.
    const std::string longAddress(300, 'A');
    auto* light = MakeDevice<CInstNetvoxLightSensor>(kLightType, longAddress.c_str());
    Press(light, 1);
    EXPECT_THAT(FakeZigBeeLog("zb_add_device_by_ieee"),
                ElementsAre("zb_add_device_by_ieee " + std::string(64, 'A')));
}

} // namespace
