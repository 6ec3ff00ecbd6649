// The VLC audio ring paced by its feed, as a host that plays no faster than libVLC
// delivers has it: a block waits until the feed has written half the block beyond what
// was read; without a feed, or once the feed ended, nothing waits.
#include "components/x86/video/VlcAudioRing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Only a hang reaches it.
constexpr auto kNoLimit = 20s;
// A wait that nothing can end but its limit: no other thread writes.
constexpr auto kNothingComes = 1ms;

void Feed(VlcAudioRing& ring, int32_t frames)
{
    const std::vector<int16_t> samples(size_t(2 * frames), 100);
    ring.Write(samples.data(), 2, frames);
}

TEST(VlcAudioRingPacing, ABlockWaitsForHalfItsFramesBeyondWhatWasRead)
{
    VlcAudioRing ring;
    ring.Resize(11025);
    EXPECT_TRUE(ring.WaitForBlock(512, kNoLimit)) << "no feed: no wait";
    ring.StartFeed();
    Feed(ring, 256);
    EXPECT_TRUE(ring.WaitForBlock(512, kNothingComes));
    std::vector<float> left(512), right(512);
    ring.Read(left.data(), right.data(), 512);
    // The next block needs 512 + 256 frames written.
    Feed(ring, 511);
    EXPECT_FALSE(ring.WaitForBlock(512, kNothingComes)) << "one frame short";
    EXPECT_TRUE(ring.WaitForBlock(512, kNoLimit)) << "a feed that did not deliver has ended";
    // A new start counts afresh; a write releases a waiting block.
    ring.StartFeed();
    bool answer = false;
    std::thread reader([&] { answer = ring.WaitForBlock(8192, kNoLimit); });
    Feed(ring, 4095);
    Feed(ring, 1);
    reader.join();
    EXPECT_TRUE(answer);
}

TEST(VlcAudioRingPacing, TheFeedsEndReleasesAWaitingBlock)
{
    VlcAudioRing ring;
    ring.Resize(11025);
    ring.StartFeed();
    bool answer = false;
    std::thread reader([&] { answer = ring.WaitForBlock(512, kNoLimit); });
    ring.EndFeed();
    reader.join();
    EXPECT_TRUE(answer);
    // An empty ring never waits.
    VlcAudioRing empty;
    empty.StartFeed();
    EXPECT_TRUE(empty.WaitForBlock(512, kNoLimit));
}

} // namespace
