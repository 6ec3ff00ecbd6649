// The spatial sensor against the fake library: the orientation of its records to five
// decimals (the family's constants are not pi), field readings out of range, tilts that
// are not numbers, headings through north, the data rates it sends, only the first
// record of a callback used, and the axis counts read at attach.
#include "tests/components/hardware/PhidgetBench.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;

// Feeds made-up records to the spatial sensor and checks the raw readings, the tilts and the
// heading it derives from them. A record goes through the fake library's callback and Deliver
// before the outputs are read. The sensor averages its angles over recent records, so the order
// and number of records sent to one sensor are part of what a test checks, and a fresh sensor is
// needed for an unmixed result.
PhidgetSpatialRecord Record(std::array<double, 3> acceleration, std::array<double, 3> field, double rate = 0)
{
    // The braces zero the whole record, so members not set below hold no stray values.
    PhidgetSpatialRecord record{};
    for (int k = 0; k < 3; ++k) {
        record.acceleration[k] = acceleration[size_t(k)];
        record.angularRate[k] = rate;
        record.magneticField[k] = field[size_t(k)];
    }
    return record;
}

class PhidgetsSpatialTest : public PhidgetBench {
protected:
    // Also points m_handle at the new device, so Send talks to the sensor made last and needs this
    // call first.
    CInstPhidgetsSpatial* Sensor()
    {
        auto* spatial = Make<CInstPhidgetsSpatial>(kSpatialType);
        m_handle = Attached(spatial, 127, "Spatial");
        return spatial;
    }
    // All records given here arrive in a single callback; separate callbacks take separate calls.
    void Send(std::vector<PhidgetSpatialRecord> records)
    {
        FireSpatial(m_handle, std::move(records));
        Deliver();
    }
    static float Out(CInst* spatial, int output) { return spatial->R2L_GetFloat(0, int16_t(output)); }

    PhidgetHandle m_handle = nullptr;
};

TEST_F(PhidgetsSpatialTest, TiltsAndHeadingOfARecord)
{
    struct Case {
        std::array<double, 3> acceleration;
        std::array<double, 3> field;
        double tiltX, tiltY, heading;
    };
    // With z at 1 the heading runs from the y axis towards x: a field along x gives 90. With z at
    // -1 it is mirrored to 360 minus that, so 0 becomes 360 and 90 becomes 270. Results such as
    // 30.00002 and 45.00004 are the values the component must keep, so rounding them to 30 and 45
    // would fail the tolerances.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, 0, 0, 0},
        {{0, 0, 1}, {1, 0, 0}, 0, 0, 90},
        {{0, 0, 1}, {0, -1, 0}, 0, 0, 180},
        {{0, 0, 1}, {-1, 0, 0}, 0, 0, 270},
        {{0, 0, 1}, {0.5, 0.5, 0}, 0, 0, 45.00004},
        {{0, 0, -1}, {0, 1, 0}, 0, 0, 360},
        {{0, 0, -1}, {1, 0, 0}, 0, 0, 270},
        {{0.5, 0, 0.8660254}, {0, 1, 0}, 30.00002, 0, 0},
        {{0, 0.5, 0.8660254}, {0, 1, 0}, 0, 30.00002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.acceleration[0] << "," << c.acceleration[1] << "," << c.acceleration[2]
                                          << " / " << c.field[0] << "," << c.field[1] << "," << c.field[2]);
        // A new sensor for each case, since the angles of the previous record would otherwise
        // enter the mean.
        CInstPhidgetsSpatial* spatial = Sensor();
        Send({Record(c.acceleration, c.field)});
        EXPECT_NEAR(Out(spatial, 13), c.tiltX, 5e-6);
        EXPECT_NEAR(Out(spatial, 14), c.tiltY, 5e-6);
        EXPECT_NEAR(Out(spatial, 15), c.heading, 5e-5);
    }
}

TEST_F(PhidgetsSpatialTest, AnOutOfRangeFieldKeepsTheLastOneAndEveryReadingOutputFires)
{
    CInstPhidgetsSpatial* spatial = Sensor();
    CProbeInst* probe = Probe(spatial, 16);
    Send({Record({0, 0, 1}, {1, 0, 0}, 0.25)});
    EXPECT_THAT(Fired(probe), ElementsAre(4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    // The field of 1000 is refused on its own: the acceleration and rates of the same record still
    // count, and the field outputs fire again with the old value.
    Send({Record({0.5, 0, 0.8660254}, {1000, 0, 0}, 0.5)});
    EXPECT_THAT(Fired(probe), ElementsAre(4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    EXPECT_FLOAT_EQ(Out(spatial, 4), 0.5f);
    EXPECT_FLOAT_EQ(Out(spatial, 7), 0.5f);
    EXPECT_FLOAT_EQ(Out(spatial, 10), 1.0f); // the previous field
    EXPECT_NEAR(Out(spatial, 13), 15.00001, 5e-5); // the mean of 0 and 30.00002
}

TEST_F(PhidgetsSpatialTest, TiltsThatAreNotNumbersStayUntilTwentyRecordsPushThemOut)
{
    CInstPhidgetsSpatial* spatial = Sensor();
    // No acceleration at all leaves the tilt without a direction, and the result is not a number.
    Send({Record({0, 0, 0}, {0, 1, 0})});
    EXPECT_TRUE(std::isnan(Out(spatial, 13)));
    // A mean with one such value in it is itself not a number. After these 19 records the window
    // of 20 still holds the first one; the next record pushes it out and the mean is 0 again.
    for (int record = 0; record < 19; ++record)
        Send({Record({0, 0, 1}, {0, 1, 0})});
    EXPECT_TRUE(std::isnan(Out(spatial, 13)));
    Send({Record({0, 0, 1}, {0, 1, 0})});
    EXPECT_FLOAT_EQ(Out(spatial, 13), 0.0f);
    EXPECT_FLOAT_EQ(Out(spatial, 14), 0.0f);
}

TEST_F(PhidgetsSpatialTest, AHeadingThroughNorthPassesSmoothlyThroughZero)
{
    CInstPhidgetsSpatial* spatial = Sensor();
    for (int record = 0; record < 3; ++record)
        Send({Record({0, 0, 1}, {-0.01, 1, 0})}); // just west of north
    EXPECT_NEAR(Out(spatial, 15), 359.4271, 1e-3);
    // The readings are about 0.573 degrees either side of north. Taken around the newest one, the
    // mean is (3 × -0.573 + 0.573) / 4, about -0.29. A plain mean of 359.43 and 0.57 would point
    // far away from north.
    Send({Record({0, 0, 1}, {0.01, 1, 0})}); // just east of it: the mean goes just below 0
    EXPECT_LT(Out(spatial, 15), 0);
    EXPECT_GT(Out(spatial, 15), -1);
    // Five readings east against three west give 2 × 0.573 / 8, about 0.14.
    for (int record = 0; record < 4; ++record)
        Send({Record({0, 0, 1}, {0.01, 1, 0})});
    EXPECT_GT(Out(spatial, 15), 0);
    EXPECT_LT(Out(spatial, 15), 1);
    Send({Record({0, 0, 1}, {-0.01, 1, 0})}); // and back west: up past 360 rather than down to 0
    EXPECT_GT(Out(spatial, 15), 359);
}

TEST_F(PhidgetsSpatialTest, DataRatesAreMultiplesOfEightAndOnlyTheFirstRecordOfACallbackCounts)
{
    CInstPhidgetsSpatial* spatial = Sensor();
    CValueInst* rate = LinkInt(spatial, 2, 0);
    fake_phidget::Reset();
    // Rates go to the nearest multiple of 8, halves upwards, and never below 8: 11 gives 8, 12
    // gives 16, 4 gives 8, and 3 and -5 are raised to 8. 20000 is 2500 × 8 and passes unchanged,
    // with no cap at 1000 as on the bridge.
    for (int ms : {11, 12, 4, 3, -5, 20000}) {
        rate->intValue = ms;
        TriggerInput(spatial, 2);
    }
    TriggerInput(spatial, 3);
    EXPECT_THAT(Calls("CPhidgetSpatial_"),
                ElementsAre("CPhidgetSpatial_setDataRate(8)", "CPhidgetSpatial_setDataRate(16)",
                            "CPhidgetSpatial_setDataRate(8)", "CPhidgetSpatial_setDataRate(8)",
                            "CPhidgetSpatial_setDataRate(8)", "CPhidgetSpatial_setDataRate(20000)",
                            "CPhidgetSpatial_zeroGyro()"));

    // Both records travel in one callback. Using the last would show 0.875, and averaging them
    // 0.5.
    Send({Record({0.125, 0, 1}, {0, 1, 0}), Record({0.875, 0, 1}, {0, 1, 0})});
    EXPECT_FLOAT_EQ(Out(spatial, 4), 0.125f);
}

TEST_F(PhidgetsSpatialTest, TheAxisCountsAreReadAtAttach)
{
    auto* spatial = Make<CInstPhidgetsSpatial>(kSpatialType);
    CProbeInst* probe = Probe(spatial, 4);
    // Opened but not yet attached, which leaves room to store the counts that the attach will
    // read.
    PhidgetHandle handle = Opened(spatial, "Spatial");
    fake_phidget::Store(handle, "AccelerationAxisCount", 3);
    fake_phidget::Store(handle, "GyroAxisCount", 2);
    fake_phidget::Attach(handle, 51, 7);
    Deliver();
    EXPECT_EQ(spatial->R2L_GetInt(0, 1), 3);
    EXPECT_EQ(spatial->R2L_GetInt(0, 2), 2);
    EXPECT_EQ(spatial->R2L_GetInt(0, 3), 0); // that call failed: unchanged
    // The first 0 comes from the open and the second from the attach. Output 3 fires although its
    // count could not be read.
    EXPECT_THAT(Fired(probe), ElementsAre(0, 0, 1, 2, 3));
}

} // namespace
