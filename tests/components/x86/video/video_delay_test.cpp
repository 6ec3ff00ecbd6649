// The video delay: the image of n - 1 images before, its own copy of each, the input's
// pixels themselves without a delay, a lowered delay dropping the oldest at the next image,
// and the memory bound of its queue.
#include "components/x86/video/CInstVideoDelay.h"
#include "tests/components/x86/vision/VisionBench.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kDelayType = 602;

// A picture of one colour, told apart by k.
cv::Mat Solid(int k, int width = 8, int height = 6)
{
    // The three channels differ, so swapped channels would show as well. Above 253 the values
    // saturate at 255 and pictures stop being distinct.
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(k, k + 1, k + 2));
}

class VideoDelayTest : public VisionTest {
protected:
    VideoDelayTest()
    {
        bench.Catalogue().Define(kDelayType, {ctBitmap, ctInt}, {ctBitmap});
        delay = bench.Make<CInstVideoDelay>(kDelayType);
        source = bench.Create<CValueInst>(kImageSource);
        frames = bench.Value(delay, 1);
        Link(source, 0, delay, 0);
    }
    // Sends the picture through the delay.
    void Feed(cv::Mat& picture)
    {
        // Only the address is kept, so the picture has to live as long as the source may be asked
        // for it.
        source->mat = &picture;
        Trigger(source);
    }
    cv::Mat* Shown() { return delay->R2L_GetMat(delay->NextTriggerId(), 0); }
    // The largest difference of any channel; 0 means the pictures are identical. Both need the
    // same size and type.
    static bool Same(const cv::Mat& a, const cv::Mat& b) { return cv::norm(a, b, cv::NORM_INF) == 0.0; }

    CInstVideoDelay* delay = nullptr;
    CValueInst* source = nullptr;
    CValueInst* frames = nullptr;
};

TEST_F(VideoDelayTest, ADelayOfThreeShowsTheFirstImageUntilTheFourth)
{
    std::vector<cv::Mat> images = {Solid(10), Solid(40), Solid(70), Solid(100)};
    frames->intValue = 3;
    // The index of the image expected after each feed. With a delay of 3 the image two before is
    // shown, so the fourth feed (index 3) shows index 1, and until then the oldest one, index 0.
    const std::vector<int> shown = {0, 0, 0, 1};
    for (size_t i = 0; i < images.size(); ++i) {
        Feed(images[i]);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_TRUE(Same(*Shown(), images[size_t(shown[i])])) << "image " << i;
    }
    EXPECT_EQ(delay->QueuedFrames(), 3u);
}

TEST_F(VideoDelayTest, OneFrameIsACopyAndNoDelayTheInputsOwnPixelsWithTheQueueKept)
{
    cv::Mat first = Solid(20);
    cv::Mat second = Solid(50);
    frames->intValue = 1;
    Feed(first);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(Same(*Shown(), first));
    EXPECT_NE(Shown()->data, first.data) << "a copy in pixels of its own";
    first.setTo(cv::Scalar(0, 0, 0));
    EXPECT_TRUE(Same(*Shown(), Solid(20))) << "the copy does not follow the input";
    for (int none : {0, -4}) {
        SCOPED_TRACE(none);
        frames->intValue = none;
        Feed(second);
        EXPECT_EQ(Shown()->data, second.data) << "the input's pixels are shown";
        EXPECT_EQ(delay->QueuedFrames(), 1u) << "the queue is kept";
    }
}

TEST_F(VideoDelayTest, LoweringTheDelayDropsTheOldestAtTheNextImage)
{
    std::vector<cv::Mat> images;
    for (int k = 0; k < 6; ++k)
        images.push_back(Solid(30 * k));
    frames->intValue = 5;
    for (int k = 0; k < 5; ++k)
        Feed(images[size_t(k)]);
    EXPECT_EQ(delay->QueuedFrames(), 5u);
    frames->intValue = 2;
    EXPECT_EQ(delay->QueuedFrames(), 5u) << "the delay is read with the next image";
    Feed(images[5]);
    EXPECT_EQ(delay->QueuedFrames(), 2u) << "four dropped, the new one added";
    // After the drop the queue holds images 4 and 5, and the older of them is shown.
    EXPECT_TRUE(Same(*Shown(), images[4]));
}

// The queue holds at most 256 MiB of frames: of 4096 x 4096 pixels of four bytes, four.
TEST_F(VideoDelayTest, TheQueueStopsAtItsMemoryBound)
{
    struct Case {
        int wanted;
        uint64_t frameBytes;
        int used;
    };
    const uint64_t mib = uint64_t(1) << 20;
    // The bound divides 256 MiB by the frame size: 64 MiB frames give 4, and 921600 bytes give
    // 268435456 / 921600 = 291. A frame of 300 MiB is over the bound by itself, yet one is still
    // allowed.
    for (const Case& c : {Case{3, 1, 3}, Case{100, 64 * mib, 4}, Case{4, 64 * mib, 4}, Case{2, 300 * mib, 1},
                          Case{0x7FFFFFFF, 921600, 291}}) {
        EXPECT_EQ(CInstVideoDelay::BoundedDelay(c.wanted, c.frameBytes), c.used) << c.wanted << " " << c.frameBytes;
    }
    cv::Mat big(4096, 4096, CV_8UC4);
    frames->intValue = 10;
    for (int k = 1; k <= 6; ++k) {
        big.setTo(cv::Scalar(k, k, k, k));
        // The same Mat is refilled for each feed, so the check at the end also depends on the
        // queue holding copies.
        Feed(big);
    }
    // Ten were asked for, but each frame takes 4096 × 4096 × 4 bytes = 64 MiB. Frames 3 to 6
    // remain and the oldest, 3, is shown.
    EXPECT_EQ(delay->QueuedFrames(), 4u);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->at<cv::Vec4b>(100, 100), cv::Vec4b(3, 3, 3, 3)) << "three images before the sixth";
}

} // namespace
