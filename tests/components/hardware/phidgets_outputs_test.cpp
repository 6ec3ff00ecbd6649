// The analogue outputs and the LED controller against the fake library: the values they
// clamp and send only while attached, the linked ones sent again at an attach, and the
// selected LED's brightness read back.
#include "tests/components/hardware/PhidgetBench.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;
using PhidgetsOutputsTest = PhidgetBench;

TEST_F(PhidgetsOutputsTest, AnalogVoltagesAreLimitedAndSentOnlyWhileAttached)
{
    auto* analog = Make<CInstPhidgetsAnalog>(kAnalogType);
    CValueInst* voltage = LinkInt(analog, 3, 12);
    CValueInst* last = LinkInt(analog, 9, -15);
    LinkBool(analog, 8, true);
    TriggerInput(analog, 3);
    EXPECT_TRUE(fake_phidget::Calls("CPhidgetAnalog_set").empty()); // no device yet
    Attached(analog, 55, "Analog");
    EXPECT_THAT(Calls("CPhidgetAnalog_set"), ElementsAre("CPhidgetAnalog_setVoltage(0, 10)",
                                                         "CPhidgetAnalog_setEnabled(3, 1)",
                                                         "CPhidgetAnalog_setVoltage(3, -10)"));
    fake_phidget::Reset();
    voltage->intValue = -3;
    last->intValue = 4;
    TriggerInput(analog, 3);
    TriggerInput(analog, 9);
    TriggerInput(analog, 4); // unlinked enable: false
    EXPECT_THAT(Calls("CPhidgetAnalog_set"), ElementsAre("CPhidgetAnalog_setVoltage(0, -3)",
                                                         "CPhidgetAnalog_setVoltage(3, 4)",
                                                         "CPhidgetAnalog_setEnabled(1, 0)"));
}

TEST_F(PhidgetsOutputsTest, TheLedControllerLimitsItsSettingsAndReadsTheSelectedBrightness)
{
    auto* led = Make<CInstPhidgetsLED>(kLedType);
    CProbeInst* probe = Probe(led, 3);
    PhidgetHandle handle = Opened(led, "LED");
    fake_phidget::Store(handle, "LEDCount", 64);
    fake_phidget::Store(handle, "Brightness7", 42.5);
    fake_phidget::Attach(handle, 76, 1);
    Deliver();
    EXPECT_EQ(led->R2L_GetInt(0, 1), 64);
    EXPECT_THAT(Fired(probe), ElementsAre(0, 0, 1));

    CValueInst* index = LinkInt(led, 2, 7);
    TriggerInput(led, 2);
    EXPECT_EQ(led->R2L_GetInt(0, 2), 42);
    EXPECT_THAT(Fired(probe), ElementsAre(2));

    struct Case {
        int input;
        int value;
        std::string call;
        int brightness; // -1: not a brightness
    };
    const Case cases[] = {
        {3, 150, "CPhidgetLED_setBrightness(7, 100)", 100}, {3, -5, "CPhidgetLED_setBrightness(7, 0)", 0},
        {4, 0, "CPhidgetLED_setVoltage(1)", -1},           {4, 3, "CPhidgetLED_setVoltage(4)", -1},
        {4, 7, "CPhidgetLED_setVoltage(4)", -1},           {4, -2, "CPhidgetLED_setVoltage(1)", -1},
        {5, 0, "CPhidgetLED_setCurrentLimit(1)", -1},      {5, 7, "CPhidgetLED_setCurrentLimit(4)", -1},
    };
    std::map<int, CValueInst*> values;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        if (!values.count(c.input))
            values[c.input] = LinkInt(led, c.input, 0);
        values[c.input]->intValue = c.value;
        fake_phidget::Reset();
        TriggerInput(led, c.input);
        EXPECT_THAT(Calls("CPhidgetLED_set"), ElementsAre(c.call));
        if (c.brightness >= 0) {
            EXPECT_EQ(led->R2L_GetInt(0, 2), c.brightness);
        }
    }
    values[3]->intValue = 150;
    TriggerInput(led, 3);
    index->intValue = 3; // an LED whose brightness cannot be read: the stored one stays
    TriggerInput(led, 2);
    EXPECT_EQ(led->R2L_GetInt(0, 2), 100);
}

} // namespace
