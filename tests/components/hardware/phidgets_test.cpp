// The Phidgets base and the interface kits against the fake Phidgets library: the
// address forms, the attach and detach events, the settings sent again at each attach,
// removal and destruction, and what the six kits report; and the library missing.
#include "tests/components/hardware/PhidgetBench.h"

#include "components/hardware/DriverProbes.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"
#include "tests/support/EngineBench.h"

#include <gmock/gmock.h>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;
using PhidgetsTest = PhidgetBench;

// Runs the interface kits through opening, attaching, detaching, removal and a missing library. A
// trigger on input 0 opens the device at the linked address; the fake then attaches a device id,
// and Deliver brings the event to the component, which accepts or closes it and sends its
// settings. Output 0 tells whether a device is attached. The checks compare ordered call lists and
// probe firings, so the log and the probe are emptied before a step whose effect is to be seen
// alone.
TEST_F(PhidgetsTest, AnAddressOpensLocallyByServerIdOrByAddressAndPort)
{
    struct Case {
        const char* address;
        const char* call;
    };
    // Parts are split at commas or line breaks and trimmed. A second part of four dotted numbers
    // is an address and takes a port, while "1.2.3" has three and counts as a server id. A missing
    // password is sent as empty text, and parts after the password are dropped. An empty address
    // gives -1, but text that is no number gives 0.
    const Case cases[] = {
        {"", "CPhidget_open(-1)"},
        {"12345", "CPhidget_open(12345)"},
        {"12345,srv", "CPhidget_openRemote(12345, \"srv\", \"\")"},
        {"12345,1.2.3,pw", "CPhidget_openRemote(12345, \"1.2.3\", \"pw\")"},
        {"12345,1.22.3.4,5001", "CPhidget_openRemoteIP(12345, \"1.22.3.4\", 5001, \"\")"},
        {" 77 , 10.0.0.1 , 80 , secret , more", "CPhidget_openRemoteIP(77, \"10.0.0.1\", 80, \"secret\")"},
        {"5\r\nsrv", "CPhidget_openRemote(5, \"srv\", \"\")"},
        {"abc", "CPhidget_open(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared before the kit is made, so the handlers it registers are part of the expected
        // list.
        fake_phidget::Reset();
        auto* kit = Make<CInstPhidgets0_0_4>(566);
        LinkString(kit, 1, c.address);
        TriggerInput(kit, 0);
        // Every open starts from a closed handle.
        EXPECT_THAT(Calls("CPhidget_"), ElementsAre("CPhidget_set_OnAttach_Handler(handler, &)",
                                                    "CPhidget_set_OnDetach_Handler(handler, &)",
                                                    "CPhidget_close()", c.call));
    }
}

TEST_F(PhidgetsTest, ASupportedModelAttachesAndAnUnsupportedOneIsClosed)
{
    auto* kit = Make<CInstPhidgets8_8_8>(645);
    CProbeInst* probe = Probe(kit, 1);
    PhidgetHandle handle = Attached(kit, 125);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(kit->R2L_GetBoolean(0, 0));
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 0})); // the open, the attach

    fake_phidget::Reset();
    fake_phidget::Attach(handle, 130, 1); // a device of another model
    Deliver();
    EXPECT_FALSE(kit->R2L_GetBoolean(0, 0));
    // The underscore in the head keeps out class calls such as those of CPhidgetInterfaceKit. The
    // model is asked first and the handle closed because of the answer; pointers are logged as &.
    EXPECT_THAT(Calls("CPhidget_"), ElementsAre("CPhidget_getDeviceID(&)", "CPhidget_close()"));
    EXPECT_EQ(Fired(probe), std::vector<int>{0});

    // A second open while attached: false at once, true at the next attach.
    fake_phidget::Attach(handle, 69, 1);
    Deliver();
    ASSERT_TRUE(kit->R2L_GetBoolean(0, 0));
    Fired(probe);
    // The output must drop at once, because the open closes the handle first and the old device no
    // longer counts.
    TriggerInput(kit, 0);
    EXPECT_FALSE(kit->R2L_GetBoolean(0, 0));
    EXPECT_EQ(Fired(probe), std::vector<int>{0});
    fake_phidget::Attach(handle, 69, 1);
    Deliver();
    EXPECT_TRUE(kit->R2L_GetBoolean(0, 0));
}

TEST_F(PhidgetsTest, EachAttachSendsTheLinkedSettingsInInputOrder)
{
    auto* kit = Make<CInstPhidgets8_8_8>(645);
    // Input 4 is linked before input 2 on purpose: the calls below come in the order of inputs,
    // not of linking.
    CValueInst* third = LinkBool(kit, 4, true);
    LinkBool(kit, 2, false);
    TriggerInput(kit, 3); // unlinked, and before any attach: no call
    PhidgetHandle handle = Attached(kit, 69);
    // Input 2 sets output state 0, so input 4 sets state 2. Input 3 is absent because an attach
    // skips unlinked inputs.
    const std::vector<std::string> sent = {"CPhidgetInterfaceKit_setOutputState(0, 0)",
                                           "CPhidgetInterfaceKit_setOutputState(2, 1)"};
    EXPECT_EQ(Calls("CPhidgetInterfaceKit_setOutputState"), sent);

    fake_phidget::Reset();
    fake_phidget::Detach(handle);
    Deliver();
    EXPECT_FALSE(kit->R2L_GetBoolean(0, 0));
    TriggerInput(kit, 4); // detached: nothing sent
    EXPECT_TRUE(Calls("CPhidgetInterfaceKit_setOutputState").empty());
    // Changed while nothing is attached. The next attach must read the link again and send 0, not
    // repeat the 1 sent before.
    third->boolValue = false;
    fake_phidget::Attach(handle, 69, 1);
    Deliver();
    EXPECT_THAT(Calls("CPhidgetInterfaceKit_setOutputState"),
                ElementsAre("CPhidgetInterfaceKit_setOutputState(0, 0)", "CPhidgetInterfaceKit_setOutputState(2, 0)"));
    // The eight sensors get their change trigger on each attach, before the event.
    EXPECT_EQ(Calls("CPhidgetInterfaceKit_setSensorChangeTrigger").size(), 8u);
    // Clears the calls of the attach, so the one from the trigger stands alone.
    fake_phidget::Reset();
    TriggerInput(kit, 3); // attached: an unlinked input sends false
    EXPECT_THAT(Calls("CPhidgetInterfaceKit_setOutputState"), ElementsAre("CPhidgetInterfaceKit_setOutputState(1, 0)"));
}

TEST_F(PhidgetsTest, ALinkToTheOpenInputOpensNothingAndRemovalClosesWithoutFiring)
{
    auto* kit = Make<CInstPhidgets2_2_2>(1026);
    // Input 0 acts on a trigger. Linking a value to it must not count as one, or editing a program
    // would open devices.
    Value(kit, 0, 0);
    EXPECT_TRUE(fake_phidget::Calls("CPhidget").empty());
    EXPECT_EQ(kit->GetRequiredLibraryMask(), 0x02);

    CProbeInst* probe = Probe(kit, 1);
    Attached(kit, 54);
    ASSERT_TRUE(kit->R2L_GetBoolean(0, 0));
    Fired(probe);
    fake_phidget::Reset();
    // Removal closes the device but leaves the component alive, so it can still be read and added
    // again below.
    m_bench.Top()->GetContents().RemoveComponent(kit);
    EXPECT_THAT(Calls("CPhidget_"), ElementsAre("CPhidget_close()"));
    EXPECT_FALSE(kit->R2L_GetBoolean(0, 0));
    // The state has gone to false without a firing, so removing a component starts no chain.
    EXPECT_TRUE(Fired(probe).empty());
    m_bench.Top()->GetContents().AddComponent(kit);
    kit->OnReinsert();
    // Going back in does not reopen the device; that takes a new trigger. The head also matches
    // the two remote forms of open.
    EXPECT_TRUE(Calls("CPhidget_open").empty());
}

// Sensor and digital-input reports of each kit: the outputs they reach, or none for an
// index the model does not have; a state other than 1 shows as false.
TEST_F(PhidgetsTest, TheKitsReportTheirSensorsAndInputsOnTheirOutputs)
{
    struct Report {
        const char* event;
        int index;
        int value;
        int output; // -1: ignored
    };
    struct Case {
        int typeId;
        int deviceId;
        std::vector<Report> reports;
    };
    // Sensors come first and digital inputs follow: type 645 has eight sensors on outputs 1 to 8,
    // so its input 1 is output 10. Type 564 has no sensors and starts its sixteen inputs at 1.
    // Type 568 is the other way round, with inputs on 1 and 2 and the sensor on 3. Type 566
    // reports neither, so both events are ignored.
    const Case cases[] = {
        {645, 69, {{"OnSensorChange", 3, 500, 4}, {"OnSensorChange", 8, 1, -1}, {"OnInputChange", 1, 1, 10},
                   {"OnInputChange", 7, 2, 16}, {"OnInputChange", 8, 1, -1}}},
        {1026, 54, {{"OnSensorChange", 1, 999, 2}, {"OnSensorChange", 2, 1, -1}, {"OnInputChange", 0, 1, 3}}},
        {564, 68, {{"OnInputChange", 15, 1, 16}, {"OnInputChange", 16, 1, -1}, {"OnSensorChange", 0, 5, -1}}},
        {568, 118, {{"OnSensorChange", 0, 42, 3}, {"OnSensorChange", 1, 7, -1}, {"OnInputChange", 1, 1, 2}}},
        {566, 64, {{"OnSensorChange", 0, 1, -1}, {"OnInputChange", 0, 1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        CInstPhidgetsIfKit* kit = MakeKit(c.typeId);
        CProbeInst* probe = Probe(kit, kit->GetOutputCount());
        PhidgetHandle handle = Attached(kit, c.deviceId);
        // Asserted, since a kit that did not attach would make the rows that expect no firing pass
        // for the wrong reason.
        ASSERT_TRUE(kit->R2L_GetBoolean(0, 0));
        Fired(probe);
        for (const Report& r : c.reports) {
            SCOPED_TRACE(std::string(r.event) + " " + std::to_string(r.index));
            FireSensor(handle, r.event, r.index, r.value);
            Deliver();
            if (r.output < 0) {
                EXPECT_TRUE(Fired(probe).empty());
                continue;
            }
            EXPECT_EQ(Fired(probe), std::vector<int>{r.output});
            // Sensor values are read as numbers and digital inputs as true or false, so the getter
            // depends on the event.
            if (std::string(r.event) == "OnSensorChange")
                EXPECT_EQ(kit->R2L_GetInt(0, int16_t(r.output)), r.value);
            else
                EXPECT_EQ(kit->R2L_GetBoolean(0, int16_t(r.output)), r.value == 1);
        }
    }
}

TEST_F(PhidgetsTest, WithoutTheLibraryNoHandleIsMadeAndTheMessageShowsOnceAtTheDrain)
{
    SetVendorLibraryFiles(VendorFamily::phidgets, {"/nonexistent/corvane/libphidget21.so.0"});
    // The warning shows once until it is reset. Without this, an earlier test could have used it
    // up; the reset at the end does the same for later tests.
    ResetDriverProbeWarnings();
    // Lets out what is already queued before the capture starts, so its texts are not counted
    // here.
    UiThread::RunOneDrain();
    MessageBoxCapture boxes;
    const std::vector<CInstPhidgets*> kits = MakeEveryClass();
    // Goes two past the last input, so numbers the component does not have are tried too.
    for (CInstPhidgets* kit : kits)
        for (int16_t input = 0; input < kit->GetInputCount() + 2; ++input)
            TriggerInput(kit, input);
    // The failed load merely queues the message; it appears at the next drain, not in the middle
    // of a trigger.
    EXPECT_TRUE(boxes.Texts().empty());
    UiThread::RunOneDrain();
    EXPECT_EQ(boxes.Texts().size(), 1u);
    // A second round over all kits must not bring the message back.
    for (CInstPhidgets* kit : kits)
        for (int16_t input = 0; input < kit->GetInputCount(); ++input)
            TriggerInput(kit, input);
    UiThread::RunOneDrain();
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(fake_phidget::Log().empty());
    for (CInstPhidgets* kit : kits) {
        EXPECT_FALSE(kit->R2L_GetBoolean(0, 0));
        // One past the last output, to cover a number that does not exist.
        for (int16_t output = 0; output < kit->GetOutputCount() + 1; ++output) {
            kit->R2L_GetFloat(0, output); // getters that ask the device ask nothing
            kit->R2L_GetInt(0, output);
        }
    }
    EXPECT_TRUE(fake_phidget::Log().empty());
    ResetDriverProbeWarnings();
}

} // namespace
