// The servo, stepper and DC motor controllers and the encoder reader against the fake
// library: the selected motor's values only, what selecting refreshes, the stopped state,
// the stepper's zero position, limited braking, the encoder's reported time and
// selection, and the motor counts after a detach.
#include "tests/components/hardware/PhidgetBench.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;
using PhidgetsMotionTest = PhidgetBench;

template <class Handler, class... A>
void FireOn(PhidgetHandle handle, const char* event, A... args)
{
    fake_phidget::Fire(handle, event, [=](void* handler, void* context) {
        reinterpret_cast<Handler>(handler)(handle, context, args...);
    });
}

TEST_F(PhidgetsMotionTest, TheServoReadsItsRangesAtATypeAndTellsWhenItStops)
{
    auto* servo = Make<CInstPhidgetsAdvServo>(kServoType);
    CProbeInst* probe = Probe(servo, 11);
    PhidgetHandle handle = Attached(servo, 58, "AdvancedServo");
    Fired(probe);
    fake_phidget::Store(handle, "VelocityMin0", 1.5);
    fake_phidget::Store(handle, "AccelerationMin0", 20);
    fake_phidget::Store(handle, "PositionMax0", 233);
    fake_phidget::Reset();
    TriggerInput(servo, 3); // unlinked: servo type 1
    EXPECT_THAT(Calls("CPhidgetAdvancedServo_setServoType"), ElementsAre("CPhidgetAdvancedServo_setServoType(0, 1)"));
    EXPECT_EQ(Fired(probe), (std::vector<int>{5, 6, 7, 8, 9, 10}));
    // One shared value: a failing read repeats the one before it.
    const std::vector<float> ranges = {1.5f, 1.5f, 20, 20, 20, 233};
    for (int output = 5; output <= 10; ++output)
        EXPECT_FLOAT_EQ(servo->R2L_GetFloat(0, int16_t(output)), ranges[size_t(output - 5)]);

    FireOn<PhidgetIntDoubleHandler>(handle, "OnVelocityChange", 0, 3.0);
    Deliver();
    EXPECT_EQ(Fired(probe), std::vector<int>{4}); // still not stopped
    fake_phidget::Store(handle, "Stopped0", 1);
    FireOn<PhidgetIntDoubleHandler>(handle, "OnVelocityChange", 0, 0.0);
    Deliver();
    EXPECT_EQ(Fired(probe), (std::vector<int>{4, 2}));
    EXPECT_TRUE(servo->R2L_GetBoolean(0, 2));

    FireOn<PhidgetIntDoubleHandler>(handle, "OnPositionChange", 1, 90.0); // another motor
    Deliver();
    EXPECT_TRUE(Fired(probe).empty());
    LinkInt(servo, 2, 1);
    TriggerInput(servo, 2); // selects without reading anything
    EXPECT_TRUE(Fired(probe).empty());
    FireOn<PhidgetIntDoubleHandler>(handle, "OnPositionChange", 1, 90.0);
    Deliver();
    EXPECT_EQ(Fired(probe), std::vector<int>{3});
    EXPECT_FLOAT_EQ(servo->R2L_GetFloat(0, 3), 90.0f);
}

TEST_F(PhidgetsMotionTest, TheStepperRefreshesTheSelectedMotorAndZeroesWithTheTriggersCallId)
{
    auto* stepper = Make<CInstPhidgetsStepper>(kStepperType);
    CProbeInst* probe = Probe(stepper, 17);
    PhidgetHandle handle = Attached(stepper, 123, "Stepper");
    Fired(probe);
    FireOn<PhidgetIntInt64Handler>(handle, "OnPositionChange", 1, int64_t(500));
    Deliver();
    EXPECT_TRUE(Fired(probe).empty()); // motor 1 is not selected

    fake_phidget::Store(handle, "CurrentPosition1", 4294967296.0 + 77); // the low 32 bits count
    fake_phidget::Store(handle, "PositionMin1", -1e12);
    fake_phidget::Store(handle, "PositionMax1", 1e12);
    LinkInt(stepper, 2, 1);
    TriggerInput(stepper, 2);
    EXPECT_EQ(Fired(probe), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(stepper->R2L_GetInt(0, 3), 77);
    EXPECT_EQ(stepper->R2L_GetInt(0, 11), std::numeric_limits<int>::min());
    EXPECT_EQ(stepper->R2L_GetInt(0, 12), std::numeric_limits<int>::max());

    const CallId id = stepper->NextTriggerId();
    stepper->L2R_TriggerId(id, 8);
    EXPECT_THAT(Calls("CPhidgetStepper_setCurrentPosition"), ElementsAre("CPhidgetStepper_setCurrentPosition(1, 0)"));
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(probe->triggers[0].id, id);
    EXPECT_EQ(stepper->R2L_GetInt(0, 3), 0);

    FireOn<PhidgetIntIntHandler>(handle, "OnInputChange", 2, 1);
    Deliver();
    Fired(probe);
    EXPECT_TRUE(stepper->R2L_GetBoolean(0, 15));
}

TEST_F(PhidgetsMotionTest, TheMotorControllerLimitsBrakingAndReportsItsEncoder)
{
    auto* motor = Make<CInstPhidgetsMotorControl>(kMotorType);
    PhidgetHandle handle = Attached(motor, 88, "MotorControl");
    CValueInst* braking = LinkInt(motor, 5, 0);
    for (int value : {-5, 150, 40}) {
        braking->intValue = value;
        TriggerInput(motor, 5);
    }
    EXPECT_THAT(Calls("CPhidgetMotorControl_setBraking"),
                ElementsAre("CPhidgetMotorControl_setBraking(0, 0)", "CPhidgetMotorControl_setBraking(0, 100)",
                            "CPhidgetMotorControl_setBraking(0, 40)"));
    fake_phidget::Store(handle, "EncoderPosition0", 321);
    FireOn<PhidgetIntIntIntHandler>(handle, "OnEncoderPositionChange", 0, 5, 9);
    FireOn<PhidgetIntIntHandler>(handle, "OnSensorUpdate", 1, 512);
    FireOn<PhidgetIntIntHandler>(handle, "OnSensorUpdate", 2, 1); // no such sensor
    FireOn<PhidgetIntDoubleHandler>(handle, "OnBackEMFUpdate", 1, 2.5);
    Deliver();
    EXPECT_EQ(motor->R2L_GetInt(0, 11), 321);
    EXPECT_EQ(motor->R2L_GetInt(0, 10), 512);
    EXPECT_FLOAT_EQ(motor->R2L_GetFloat(0, 12), 2.5f);
}

TEST_F(PhidgetsMotionTest, AnEncoderEventSelectsItsEncoderAndALongPauseReadsAsZero)
{
    auto* encoder = Make<CInstPhidgetsEncoder>(kEncoderType);
    CProbeInst* probe = Probe(encoder, 11);
    PhidgetHandle handle = Attached(encoder, 79, "Encoder");
    Fired(probe);
    fake_phidget::Store(handle, "Position2", 1234);
    struct Case {
        int time;
        int reported;
    };
    for (const Case& c : {Case{600001, 0}, Case{600000, 600000}, Case{15, 15}}) {
        FireOn<PhidgetIntIntIntHandler>(handle, "OnPositionChange", 2, c.time, -3);
        Deliver();
        EXPECT_EQ(encoder->R2L_GetInt(0, 5), c.reported);
        EXPECT_EQ(Fired(probe), (std::vector<int>{2, 3, 4, 5, 6}));
    }
    EXPECT_EQ(encoder->R2L_GetInt(0, 2), 2);
    EXPECT_EQ(encoder->R2L_GetInt(0, 3), 1234);
    EXPECT_EQ(encoder->R2L_GetInt(0, 4), -3);
}

TEST_F(PhidgetsMotionTest, AfterADetachOnlyTheServosMotorCountIsZero)
{
    struct Case {
        CInstPhidgets* component;
        int deviceId;
        const char* deviceClass;
        const char* countKey;
        int countAfter;
    };
    const Case cases[] = {
        {Make<CInstPhidgetsAdvServo>(kServoType), 130, "AdvancedServo", "MotorCount", 0},
        {Make<CInstPhidgetsStepper>(kStepperType), 122, "Stepper", "MotorCount", 4},
        {Make<CInstPhidgetsMotorControl>(kMotorType), 62, "MotorControl", "MotorCount", 4},
        {Make<CInstPhidgetsEncoder>(kEncoderType), 128, "Encoder", "EncoderCount", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceClass);
        PhidgetHandle handle = Opened(c.component, c.deviceClass);
        fake_phidget::Store(handle, c.countKey, 4);
        fake_phidget::Attach(handle, c.deviceId, 1);
        Deliver();
        EXPECT_EQ(c.component->R2L_GetInt(0, 1), 4);
        fake_phidget::Detach(handle);
        Deliver();
        EXPECT_EQ(c.component->R2L_GetInt(0, 1), c.countAfter);
    }
}

} // namespace
