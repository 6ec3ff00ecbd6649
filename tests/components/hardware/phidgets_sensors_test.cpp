// The measuring Phidgets against the fake library: the settings each sends (change
// triggers, data rates, gain, filter and thermocouple codes), the values its events
// bring to its outputs, the frequency counter's reset, the GPS position and fix, and the
// getters that ask the device when pulled.
#include "tests/components/hardware/PhidgetBench.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;

// Drives four measuring Phidgets, plus the GPS, through the real component code while a fake
// library records their calls and plays the device. Settings go in through linked values and
// triggers and come out as logged calls. Measurements go the other way: a fired event or a stored
// device value, then Deliver, then the firings on a probe and the component's getters. The tests
// clear the call log and the probe between steps, because both keep what setup left there, and the
// exact lists they compare would otherwise include it.
class PhidgetsSensorsTest : public PhidgetBench {
protected:
    // Each setting value through one value component per input, the calls it made.
    std::vector<std::string> Send(CInst* component, int input, int value, const std::string& head)
    {
        // The link is made on first use and kept, so later cases for the same input change the
        // value behind it instead of linking again.
        if (!m_values.count({component, input}))
            m_values[{component, input}] = LinkInt(component, input, 0);
        m_values[{component, input}]->intValue = value;
        // The log is cleared after the linking and just before the trigger, so the returned calls
        // belong to this trigger alone. Clearing does not detach the device or drop the values
        // stored in the fake.
        fake_phidget::Reset();
        TriggerInput(component, input);
        return Calls(head);
    }

    // Keyed by component and input together, as inputs of different components share numbers:
    // input 4 belongs to the accelerometer, the bridge and the counter alike.
    std::map<std::pair<CInst*, int>, CValueInst*> m_values;
};

TEST_F(PhidgetsSensorsTest, SettingsAreSentAsTheirCodes)
{
    auto* accel = Make<CInstPhidgetsAccel>(kAccelType);
    Attached(accel, 126, "Accelerometer");
    auto* bridge = Make<CInstPhidgetsBridge>(kBridgeType);
    Attached(bridge, 59, "Bridge");
    auto* counter = Make<CInstPhidgetsFreqCtr>(kFreqType);
    Attached(counter, 53, "FrequencyCounter");
    auto* temp = Make<CInstPhidgetsTemp>(kTempType);
    Attached(temp, 112, "TemperatureSensor");

    // Drops what opening and attaching logged, so the exact list below covers just the three
    // triggers that follow.
    fake_phidget::Reset();
    TriggerInput(accel, 3); // unlinked at 0: the device keeps its own trigger
    TriggerInput(temp, 7);
    TriggerInput(counter, 4); // an unlinked timeout sends 1000
    // The head "CPhidget" matches the calls of all device classes, so this one entry also proves
    // that the accelerometer and temperature triggers sent nothing.
    EXPECT_THAT(Calls("CPhidget"), ElementsAre("CPhidgetFrequencyCounter_setTimeout(0, 1000)"));

    struct Case {
        CInst* component;
        int input;
        int value;
        std::vector<std::string> calls;
    };
    const std::string accelTrigger = "CPhidgetAccelerometer_setAccelerationChangeTrigger";
    // Calls take the index of a channel, worked out from the input: the accelerometer's input 4 is
    // axis 2, the bridge's gain inputs 4, 6, 8 and 10 are bridges 0 to 3, and the counter repeats
    // its inputs in steps of four, so timeout input 4 is counter 0 and 8 is counter 1. Bridge
    // rates become multiples of 8 within 8 to 1000: 12 gives 16, 2000 gives 1000, -5 gives 8.
    // Filter values are sent plus one and held to 1 to 3: -1 gives 1 and 7 gives 3. A negative
    // acceleration trigger sends nothing.
    const Case cases[] = {
        {accel, 3, 0, {accelTrigger + "(1, 0)"}},
        {accel, 4, 2, {accelTrigger + "(2, 2)"}},
        {accel, 4, -1, {}},
        {bridge, 2, 12, {"CPhidgetBridge_setDataRate(16)"}},
        {bridge, 2, 2000, {"CPhidgetBridge_setDataRate(1000)"}},
        {bridge, 2, 0, {"CPhidgetBridge_setDataRate(8)"}},
        {bridge, 2, -5, {"CPhidgetBridge_setDataRate(8)"}},
        {bridge, 4, 4, {"CPhidgetBridge_setGain(0, 1)"}},
        {bridge, 6, 5, {"CPhidgetBridge_setGain(1, 2)"}},
        {bridge, 8, 12, {"CPhidgetBridge_setGain(2, 3)"}},
        {bridge, 10, 100, {"CPhidgetBridge_setGain(3, 6)"}},
        {bridge, 9, 1, {"CPhidgetBridge_setEnabled(3, 1)"}},
        {counter, 3, 1, {"CPhidgetFrequencyCounter_setFilter(0, 2)"}},
        {counter, 3, 0, {"CPhidgetFrequencyCounter_setFilter(0, 1)"}},
        {counter, 7, -1, {"CPhidgetFrequencyCounter_setFilter(1, 1)"}},
        {counter, 7, 2, {"CPhidgetFrequencyCounter_setFilter(1, 3)"}},
        {counter, 7, 7, {"CPhidgetFrequencyCounter_setFilter(1, 3)"}},
        {counter, 8, 250, {"CPhidgetFrequencyCounter_setTimeout(1, 250)"}},
        {counter, 6, 1, {"CPhidgetFrequencyCounter_setEnabled(1, 1)"}},
        {temp, 9, 0, {"CPhidgetTemperatureSensor_setTemperatureChangeTrigger(3, 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.component->GetTypeId() << " input " << c.input << " = " << c.value);
        // The whole list is compared, so a call too many fails as well as a wrong one, and an
        // empty list means that the value is not sent.
        EXPECT_EQ(Send(c.component, c.input, c.value, "CPhidget"), c.calls);
    }

    struct Thermocouple {
        const char* text;
        int code;
    };
    CValueInst* type = LinkString(temp, 3, "");
    // The match is on the exact capital letter: "j" gets code 1 like "K" and the empty text, while
    // "J" gets 2. Input 3 addresses thermocouple 1, hence the fixed first argument.
    for (const Thermocouple& t : {Thermocouple{"J", 2}, Thermocouple{"E", 3}, Thermocouple{"T", 4},
                                  Thermocouple{"j", 1}, Thermocouple{"K", 1}, Thermocouple{"", 1}}) {
        SCOPED_TRACE(t.text);
        type->stringValue = t.text;
        fake_phidget::Reset();
        TriggerInput(temp, 3);
        EXPECT_THAT(Calls("CPhidget"), ElementsAre("CPhidgetTemperatureSensor_setThermocoupleType(1, " +
                                                   std::to_string(t.code) + ")"));
    }
}

TEST_F(PhidgetsSensorsTest, MeasurementsReachTheirOutputs)
{
    struct Case {
        int typeId;
        int deviceId;
        const char* deviceClass;
        const char* event;
        int index;
        int output; // -1: ignored
    };
    // Accelerometer and bridge channels start at output 1, so index 3 of the bridge reaches output
    // 4. Thermocouples start at output 2, because output 1 is the ambient temperature. The rows
    // with -1 use the first index past the channels of the model or class and must fire nothing.
    const Case cases[] = {
        {kAccelType, 113, "Accelerometer", "OnAccelerationChange", 1, 2},
        {kAccelType, 113, "Accelerometer", "OnAccelerationChange", 3, -1},
        {kBridgeType, 59, "Bridge", "OnBridgeData", 3, 4},
        {kBridgeType, 59, "Bridge", "OnBridgeData", 4, -1},
        {kTempType, 50, "TemperatureSensor", "OnTemperatureChange", 0, 2},
        {kTempType, 60, "TemperatureSensor", "OnTemperatureChange", 3, 5},
        {kTempType, 60, "TemperatureSensor", "OnTemperatureChange", 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.event << " " << c.index);
        // The three classes are unrelated pointer types to the conditional operator, so each
        // branch is cast to the shared base.
        CInstPhidgets* sensor = c.typeId == kAccelType    ? static_cast<CInstPhidgets*>(Make<CInstPhidgetsAccel>(c.typeId))
                                : c.typeId == kBridgeType ? static_cast<CInstPhidgets*>(Make<CInstPhidgetsBridge>(c.typeId))
                                                          : static_cast<CInstPhidgets*>(Make<CInstPhidgetsTemp>(c.typeId));
        // The probe covers all outputs of the component, so a value that lands on a wrong output
        // shows up as well.
        CProbeInst* probe = Probe(sensor, sensor->GetOutputCount());
        PhidgetHandle handle = Attached(sensor, c.deviceId, c.deviceClass);
        // Reading the firings also empties the probe. Here that discards those of the open and the
        // attach.
        Fired(probe);
        FireMeasure(handle, c.event, c.index, 2.75);
        Deliver();
        if (c.output < 0) {
            EXPECT_TRUE(Fired(probe).empty());
            continue;
        }
        EXPECT_EQ(Fired(probe), std::vector<int>{c.output});
        // 2.75 has an exact float form, so passing from the library's double to the float output
        // loses nothing.
        EXPECT_FLOAT_EQ(sensor->R2L_GetFloat(0, int16_t(c.output)), 2.75f);
    }
}

TEST_F(PhidgetsSensorsTest, AResetCounterReportsItsTotalsAndAPulledFrequencyAsksTheDevice)
{
    auto* counter = Make<CInstPhidgetsFreqCtr>(kFreqType);
    CProbeInst* probe = Probe(counter, 7);
    PhidgetHandle handle = Attached(counter, 53, "FrequencyCounter");
    Fired(probe);
    // The values must be stored before the trigger, since the reset reads the totals back from the
    // device and reports them.
    fake_phidget::Store(handle, "TotalCount1", 77);
    fake_phidget::Store(handle, "TotalTime1", 5000);
    fake_phidget::Store(handle, "Frequency1", 12.5);
    fake_phidget::Reset();
    // Input 9 is the reset of counter 1, four inputs after that of counter 0.
    TriggerInput(counter, 9);
    EXPECT_THAT(Calls("CPhidgetFrequencyCounter_reset"), ElementsAre("CPhidgetFrequencyCounter_reset(1)"));
    Deliver();
    // Three outputs belong to a counter, in the order frequency, time and total, so counter 1 has
    // 4, 5 and 6 and counter 0 has 1, 2 and 3.
    EXPECT_EQ(Fired(probe), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(counter->R2L_GetInt(0, 5), 5000);
    EXPECT_EQ(counter->R2L_GetInt(0, 6), 77);
    EXPECT_FLOAT_EQ(counter->R2L_GetFloat(0, 4), 12.5f); // asked when pulled

    // A count event on the fake's thread reads the frequency there first.
    fake_phidget::Store(handle, "Frequency0", 3.5);
    // The fake hands over the registered handler as an untyped pointer. The cast must name the
    // signature it was registered with, as calling it through another function type is undefined.
    fake_phidget::Fire(handle, "OnCount", [=](void* handler, void* context) {
        reinterpret_cast<PhidgetIntIntIntHandler>(handler)(handle, context, 0, 10, 20);
    });
    Deliver();
    EXPECT_EQ(Fired(probe), (std::vector<int>{1, 2, 3}));
}

TEST_F(PhidgetsSensorsTest, TheGpsReportsItsFixAndItsPositionWithOneCallId)
{
    auto* gps = Make<CInstPhidgetsGPS>(kGpsType);
    CProbeInst* probe = Probe(gps, 7);
    PhidgetHandle handle = Attached(gps, 121, "GPS");
    Fired(probe);
    fake_phidget::Fire(handle, "OnPositionFixStatusChange", [=](void* handler, void* context) {
        reinterpret_cast<PhidgetIntHandler>(handler)(handle, context, 1);
    });
    Deliver();
    EXPECT_TRUE(gps->R2L_GetBoolean(0, 1));
    EXPECT_EQ(Fired(probe), std::vector<int>{1});

    fake_phidget::Fire(handle, "OnPositionChange", [=](void* handler, void* context) {
        reinterpret_cast<PhidgetPositionHandler>(handler)(handle, context, 51.5, -0.125, 35);
    });
    Deliver();
    // The size is asserted before front() is used, which is undefined on an empty vector. The
    // triggers are read directly here, ahead of Fired, which empties them.
    ASSERT_EQ(probe->triggers.size(), 5u);
    // The five outputs of one position carry the same call id, so whatever is downstream can treat
    // them as one event.
    for (const ProbeTrigger& trigger : probe->triggers)
        EXPECT_EQ(trigger.id, probe->triggers.front().id);
    EXPECT_EQ(Fired(probe), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 2), 51.5f);
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 3), -0.125f);
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 4), 35.0f);
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 5), 0.0f); // the device gave no velocity
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 6), 0.0f); // nor a heading

    // With both values in place, the same kind of event now brings them along. They are read from
    // the device when a position arrives, not passed to the handler.
    fake_phidget::Store(handle, "Heading", 90);
    fake_phidget::Store(handle, "Velocity", 4.5);
    fake_phidget::Fire(handle, "OnPositionChange", [=](void* handler, void* context) {
        reinterpret_cast<PhidgetPositionHandler>(handler)(handle, context, 1, 2, 3);
    });
    Deliver();
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 5), 4.5f);
    EXPECT_FLOAT_EQ(gps->R2L_GetFloat(0, 6), 90.0f);
}

TEST_F(PhidgetsSensorsTest, TheAmbientTemperatureIsAskedOnlyOfAnAttachedDevice)
{
    auto* temp = Make<CInstPhidgetsTemp>(kTempType);
    // Nothing is attached yet, so the getter returns 0 without a device to ask.
    EXPECT_FLOAT_EQ(temp->R2L_GetFloat(0, 1), 0.0f);
    PhidgetHandle handle = Attached(temp, 50, "TemperatureSensor");
    fake_phidget::Store(handle, "AmbientTemperature", 21.5);
    EXPECT_FLOAT_EQ(temp->R2L_GetFloat(0, 1), 21.5f);
    fake_phidget::Detach(handle);
    Deliver();
    // Cleared after the detach, so the log holds just what the next getter does. The fake was
    // given 21.5 and never told otherwise, yet the result is 0 and the log stays empty: the
    // component stops asking once it knows of the detach.
    fake_phidget::Reset();
    EXPECT_FLOAT_EQ(temp->R2L_GetFloat(0, 1), 0.0f);
    EXPECT_TRUE(fake_phidget::Log().empty());
}

} // namespace
