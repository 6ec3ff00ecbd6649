// The four ZigBee device kinds over the fake network: the values a report reads, the
// commands and report settings they send, and their values without an end point.
#include "tests/components/x86/zigbee/ZigBeeBench.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using namespace zigbee_test;
using Log = std::vector<std::string>;
using ::testing::ElementsAre;

class ZigBeeKindsTest : public ZigBeeBench {
protected:
    // Brings a device of the given kind to Connected and clears the log, so a test sees only the
    // calls it causes itself. The node is added before the find; otherwise the find would start a
    // search and the status would be Searching.
    template <class T>
    T* Connected(int type)
    {
        NetworkUp();
        fake_zb_add_node(kAddress, 1);
        T* device = MakeDevice<T>(type);
        Press(device, 1);
        EXPECT_EQ(device->GetStatus(), CString("Connected"));
        fake_zb_clear_log();
        return device;
    }
    void Report()
    {
        fake_zb_report_here(kAddress);
        // A report only posts a request to the component; the values are read and the outputs fire
        // in this drain.
        Drain();
    }
};

TEST_F(ZigBeeKindsTest, AZoneDeviceKeepsItsLastKnownTypeAndCountsOnlyOnesAsFlags)
{
    auto* alarm = Connected<CInstNetvoxAlarmSecurity>(kAlarmType);
    CProbeInst* probe = Probe(alarm, 7);
    fake_zb_set_value(kAddress, "zone_type", 1);
    fake_zb_set_value(kAddress, "alarm1", 1);
    // Only a word of exactly 1 counts as set, so 2 reads as false while alarm1 and trouble read as
    // true.
    fake_zb_set_value(kAddress, "tamper", 2);
    fake_zb_set_value(kAddress, "trouble", 1);
    fake_zb_set_value(kAddress, "power_level", 200);
    fake_zb_set_value(kAddress, "heartbeat", 3600);
    Report();
    EXPECT_EQ(alarm->R2L_GetString(0, 2), CString("Motion Sensor"));
    EXPECT_TRUE(alarm->R2L_GetBoolean(0, 4));
    EXPECT_FALSE(alarm->R2L_GetBoolean(0, 5)) << "a word of 2 is not set";
    EXPECT_TRUE(alarm->R2L_GetBoolean(0, 6));
    EXPECT_EQ(alarm->R2L_GetInt(0, 1), 200);
    EXPECT_EQ(alarm->R2L_GetInt(0, 3), 3600);
    // One report fires all seven outputs under a single call id, unlike the light sensor below,
    // which uses two.
    ASSERT_EQ(probe->triggers.size(), 7u);
    for (const ProbeTrigger& trigger : probe->triggers)
        EXPECT_EQ(trigger.id, probe->triggers[0].id);
    // Type 13 has no text of its own here, so the text from type 1 stays.
    fake_zb_set_value(kAddress, "zone_type", 13);
    Report();
    EXPECT_EQ(alarm->R2L_GetString(0, 2), CString("Motion Sensor"));
    // The heartbeat write goes to the device on the UI thread.
    LinkInt(alarm, 3, 90);
    fake_zb_clear_log();
    // Input 3 is both the value and the trigger: a trigger arriving there sends the linked 90.
    Press(alarm, 3);
    EXPECT_EQ(FakeZigBeeLog("zb_ias_write"), Log{"zb_ias_write_heartbeat_period 90"});
}

TEST_F(ZigBeeKindsTest, ALightRefreshFiresTheSharedOutputsAndItsOwnWithTwoCallIds)
{
    auto* light = Connected<CInstNetvoxLightSensor>(kLightType);
    CProbeInst* probe = Probe(light, 3);
    fake_zb_set_value(kAddress, "brightness", 345);
    Report();
    ASSERT_EQ(probe->triggers.size(), 3u);
    EXPECT_EQ(probe->triggers[0].id, probe->triggers[1].id);
    // Outputs 0 and 1 come from the part the device kinds share and carry one id; the brightness
    // output fires under an id of its own.
    EXPECT_NE(probe->triggers[2].id, probe->triggers[0].id);
    EXPECT_EQ(light->R2L_GetInt(0, 2), 345);
}

TEST_F(ZigBeeKindsTest, ReportSettingsCarryTheirIntervalsCutTo16BitsAndTheChange)
{
    struct Case {
        int type;
        const char* sent;
    };
    const Case cases[] = {
        {kLightType, "zb_endpoint_configure_report 1024 1 type 33 min 4464 max 60 change 5"},
        {kTempType, "zb_endpoint_configure_report 1026 1 type 41 min 4464 max 60 change 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cast gives both branches the common base type, which the conditional operator cannot
        // work out from two sibling pointers.
        CInstNetvox* sensor = c.type == kLightType ? static_cast<CInstNetvox*>(Connected<CInstNetvoxLightSensor>(c.type))
                                                   : Connected<CInstNetvoxTempSensor>(c.type);
        LinkInt(sensor, 3, 70000);
        LinkInt(sensor, 4, 60);
        LinkInt(sensor, 5, 5);
        fake_zb_clear_log();
        Press(sensor, 4);
        EXPECT_EQ(FakeZigBeeLog("zb_endpoint_configure"), Log{c.sent});
        // The sensor goes while the fake still has its node, so it can remove its callback there.
        // Only then is the fake emptied for the next case.
        DestroyOwned();
        fake_zb_reset();
    }
}

TEST_F(ZigBeeKindsTest, TheOutletSwitchesOnCommandButShowsOnlyWhatTheDeviceReports)
{
    auto* outlet = Connected<CInstNetvoxPowerOutlet>(kOutletType);
    fake_zb_set_value(kAddress, "outlet_status", 1);
    fake_zb_set_value(kAddress, "current", 120);
    fake_zb_set_value(kAddress, "voltage", 230);
    fake_zb_set_value(kAddress, "power", 27);
    fake_zb_set_value(kAddress, "energy", 1.5);
    Report();
    ASSERT_TRUE(outlet->R2L_GetBoolean(0, 2));
    LinkBool(outlet, 3, false);
    fake_zb_clear_log();
    Press(outlet, 3);
    EXPECT_EQ(FakeZigBeeLog("zb_outlet"), Log{"zb_outlet_turn_off"});
    // The command does not touch the stored state. Output 2 stays true after the turn-off was sent
    // and changes only with the report of outlet_status 0 below.
    EXPECT_TRUE(outlet->R2L_GetBoolean(0, 2)) << "until the device reports";
    EXPECT_EQ(outlet->R2L_GetInt(0, 3), 120);
    EXPECT_EQ(outlet->R2L_GetInt(0, 4), 230);
    EXPECT_EQ(outlet->R2L_GetInt(0, 5), 27);
    // 1.5 is exact in binary floating point, so comparing for equality holds after the narrowing
    // to float.
    EXPECT_EQ(outlet->R2L_GetFloat(0, 6), 1.5f);
    fake_zb_set_value(kAddress, "outlet_status", 0);
    Report();
    EXPECT_FALSE(outlet->R2L_GetBoolean(0, 2));
}

TEST_F(ZigBeeKindsTest, WithoutAnEndPointCommandsCallNothingAndARefreshResetsTheValues)
{
    NetworkUp();
    auto* outlet = MakeDevice<CInstNetvoxPowerOutlet>(kOutletType);
    // The network is up but no find has run, so the outlet has no end point and its command is
    // dropped before the library.
    Press(outlet, 4);
    EXPECT_EQ(FakeZigBeeLog(), Log{});

    auto* alarm = Connected<CInstNetvoxAlarmSecurity>(kAlarmType);
    fake_zb_set_value(kAddress, "zone_type", 3);
    fake_zb_set_value(kAddress, "alarm1", 1);
    fake_zb_set_value(kAddress, "heartbeat", 5);
    Report();
    ASSERT_EQ(alarm->R2L_GetString(0, 2), CString("Fire Sensor"));
    // The device leaves the network: a search drops the end point.
    fake_zb_reset();
    // The find no longer meets the node in the emptied fake, so the alarm lets go of its old end
    // point.
    Press(alarm, 1);
    ASSERT_EQ(alarm->GetEndPoint(), nullptr);
    CProbeInst* probe = Probe(alarm, 7);
    CInstNetvox::DeviceCallback(nullptr, 0, 0, 0, 0);
    // Without an end point the library has nothing to report through, so the request is handed
    // straight to the component. The temporary unique_ptr lives to the end of the statement, which
    // keeps the request valid during the call.
    alarm->OnSyncEvent(std::make_unique<ZigBeeRequest>(CInstNetvox::kTagReport, 0).get());
    // Losing the end point resets the type to Unknown, while an unlisted type from a connected
    // device keeps the last text.
    EXPECT_EQ(alarm->R2L_GetString(0, 2), CString("Unknown"));
    EXPECT_FALSE(alarm->R2L_GetBoolean(0, 4));
    EXPECT_EQ(alarm->R2L_GetInt(0, 3), 0);
    // Every output fires on the reset, so whatever is linked to them sees the cleared values.
    EXPECT_EQ(Fired(probe).size(), 7u);

    // Connected brings the network up and adds the node again, which the reset above had removed.
    auto* temp = Connected<CInstNetvoxTempSensor>(kTempType);
    fake_zb_set_value(kAddress, "temperature", 21.5);
    Report();
    ASSERT_EQ(temp->R2L_GetFloat(0, 2), 21.5f);
    fake_zb_reset();
    Press(temp, 1);
    temp->OnSyncEvent(std::make_unique<ZigBeeRequest>(CInstNetvox::kTagReport, 0).get());
    // The temperature falls back to 0 instead of holding the last reading of 21.5.
    EXPECT_EQ(temp->R2L_GetFloat(0, 2), 0.0f);
}

} // namespace
