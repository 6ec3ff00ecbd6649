/*
 * Checks that AllocateSamples gives zeroed memory aligned to 16 bytes, and null for a count of 0
 * or one above the limit.
 */
#include "components/shared/samples/SampleBuffer.h"
#include "tests/components/system/waves/SampleAllocations.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(SampleBuffer, IsZeroedAlignedAndNullForNothingOrMoreThanABlockHolds)
{
    SampleBuffer samples(AllocateSamples(5));
    ASSERT_TRUE(samples);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(samples.get()) % 16, 0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(samples[i], 0.0f);
    EXPECT_EQ(AllocateSamples(0), nullptr);
    // Forgets the earlier calls, so the 0 below speaks of the refused one.
    SampleAllocations::Reset();
    EXPECT_EQ(AllocateSamples(kMaxSampleBufferFloats + 1), nullptr);
    EXPECT_EQ(SampleAllocations::Largest(), 0u) << "refused before asking for memory";
}
