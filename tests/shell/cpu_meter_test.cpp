#include "base/CCpuMeter.h"

#include <gtest/gtest.h>

namespace {

struct MeterCase {
    const char* what;
    int blocks;          // blocks of 0.1 s of audio, 0.02 s busy each
    bool resetAfter;     // Reset after those blocks
    int blocksAfter;     // further blocks after the reset
    float load;          // expected reading
};

const MeterCase kMeterCases[] = {
    {"nothing measured yet", 0, false, 0, -1.0f},
    {"half a second is not past the window", 5, false, 0, -1.0f},
    {"the sixth block measures 0.12 x 0.25 / 0.6", 6, false, 0, 0.05f},
    {"the load holds until the next window", 10, false, 0, 0.05f},
    {"a reset forgets the load", 6, true, 0, -1.0f},
    {"a reset also forgets the window in progress", 4, true, 5, -1.0f},
    {"after a reset a full window measures again", 6, true, 6, 0.05f},
};

TEST(CpuMeter, LoadOverBlocksOfFourProcessors)
{
    for (const MeterCase& c : kMeterCases) {
        CCpuMeter meter(4);
        for (int i = 0; i < c.blocks; ++i)
            meter.Add(0.02f, 0.1f);
        if (c.resetAfter)
            meter.Reset();
        for (int i = 0; i < c.blocksAfter; ++i)
            meter.Add(0.02f, 0.1f);
        EXPECT_NEAR(meter.Load(), c.load, 1e-6f) << c.what;
    }
}

TEST(CpuMeter, TimesRestartAfterEachMeasurement)
{
    CCpuMeter meter(1);
    for (int i = 0; i < 6; ++i)
        meter.Add(0.06f, 0.1f);
    EXPECT_NEAR(meter.Load(), 0.6f, 1e-6f);
    // The next window is only these blocks: the first window's time is not carried in.
    for (int i = 0; i < 6; ++i)
        meter.Add(0.03f, 0.1f);
    EXPECT_NEAR(meter.Load(), 0.3f, 1e-6f);
}

TEST(CpuMeter, NoProcessorCountStillGivesAFiniteScale)
{
    CCpuMeter meter(0);
    meter.Add(0.3f, 0.6f);
    EXPECT_NEAR(meter.Load(), 0.5f, 1e-6f);
}

} // namespace
