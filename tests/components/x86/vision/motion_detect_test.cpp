// The motion detector on drawn frames, its clock a fake one that moves 0.1 s a frame.
#include "components/x86/vision/CInstMotionDetect.h"
#include "tests/components/x86/vision/VisionBench.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A width and height of 0 draw nothing, which the tests use for an all-black frame.
cv::Mat SquareAt(int x, int y, int width, int height, int grey = 255)
{
    cv::Mat bgr(240, 320, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::rectangle(bgr, cv::Rect(x, y, width, height), cv::Scalar(grey, grey, grey), cv::FILLED);
    return bgr;
}

class MotionTest : public VisionTest {
protected:
    void SetUp() override
    {
        VisionTest::SetUp();
        SetClock(&clock);
        Show(SquareAt(0, 0, 0, 0));
        detector = bench.Make<CInstMotionDetect>(599);
        Link(source, 0, detector, 0);
        log = bench.Create<CVisionLog>(kOutputLog);
        for (int i = 0; i < 7; ++i)
            Link(detector, i, log, i);
    }
    void TearDown() override
    {
        // The clock is a member of the fixture, so the pointer to it is withdrawn before the
        // fixture goes.
        SetClock(nullptr);
        VisionTest::TearDown();
    }
    void Show(const cv::Mat& bgr)
    {
        frames.push_back(BitmapOf(bgr));
        if (!source)
            source = bench.Source(frames.back().get());
        source->bitmap = frames.back().get();
    }
    // One frame 0.1 s after the one before.
    void Step(const cv::Mat& bgr)
    {
        // The clock counts microseconds, so this is 0.1 s. It moves before the trigger, so that
        // the step sees the new time.
        clock.now += 100'000;
        Show(bgr);
        Trigger(source);
    }
    std::vector<float> Array(int output) { return *detector->R2L_GetFloatArray(detector->NextTriggerId(), int16_t(output)); }
    size_t Regions()
    {
        // Outputs 2 to 6 are parallel arrays with one entry for each region, and output 1 has to
        // be true exactly when they are not empty.
        const size_t n = Array(2).size();
        for (int output = 3; output <= 6; ++output)
            EXPECT_EQ(Array(output).size(), n) << "the five arrays have one length";
        EXPECT_EQ(detector->R2L_GetBoolean(detector->NextTriggerId(), 1), n > 0);
        return n;
    }
    cv::Vec4b PictureAt(int x, int y)
    {
        return detector->R2L_GetMat(detector->NextTriggerId(), 0)->at<cv::Vec4b>(y, x);
    }

    ManualClock clock;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> frames;
    CValueInst* source = nullptr;
    CInstMotionDetect* detector = nullptr;
    CVisionLog* log = nullptr;
};

TEST_F(MotionTest, ASquareMovingRightThenLeftGivesOneRegionEachOppositeWays)
{
    std::vector<float> directions;
    for (int phase = 0; phase < 2; ++phase) {
        // Eight frames move the square from 40 to 96, then from 240 back to 184, so it stays whole
        // in the 320 wide frame.
        const int dx = phase == 0 ? 8 : -8;
        const int start = phase == 0 ? 40 : 240;
        size_t found = 0;
        for (int frame = 0; frame < 8; ++frame) {
            Step(SquareAt(start + dx * frame, 100, 40, 40));
            // Overwritten at each frame, so the check after the loop is on the last one, when the
            // motion has built up.
            found = Regions();
        }
        ASSERT_EQ(found, 1u) << phase;
        directions.push_back(Array(6)[0]);
        // Still frames until the history has faded.
        for (int frame = 0; frame < 15; ++frame)
            Step(SquareAt(start + dx * 7, 100, 40, 40));
        EXPECT_EQ(Regions(), 0u);
    }
    // remainder folds the difference into -180 to 180, so that angles on both sides of 0 compare
    // rightly: 5 and 355 give 10 apart and not 350.
    const double apart = std::fabs(std::remainder(directions[0] - directions[1], 360.0));
    EXPECT_NEAR(apart, 180.0, 15.0) << directions[0] << " and " << directions[1];
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(MotionTest, ARegionIsReportedFromAWidthAndHeightOfOneHundred)
{
    struct Case {
        int width, height;
        size_t regions;
    };
    // The width and height are added: 50 + 49 = 99 is too little and 50 + 50 = 100 is just enough.
    for (const Case& c : {Case{50, 49, 0}, Case{50, 50, 1}}) {
        SCOPED_TRACE(c.height);
        // Fifteen black frames take 1.5 s, longer than the default duration of 1 s, so nothing of
        // the case before is left in the history.
        for (int frame = 0; frame < 15; ++frame)
            Step(SquareAt(0, 0, 0, 0));
        Step(SquareAt(100, 80, c.width, c.height));
        EXPECT_EQ(Regions(), c.regions);
    }
}

TEST_F(MotionTest, UnlinkedInputsUseTheirDefaultsAndALinkedZeroIsZero)
{
    // Grey 20 differs from black by less than the default threshold 30.
    Step(SquareAt(100, 80, 50, 50, 20));
    EXPECT_EQ(PictureAt(120, 100)[0], 0);
    // Grey 40 differs by more, against the black frames three steps before.
    Step(SquareAt(100, 80, 50, 50, 40));
    Step(SquareAt(100, 80, 50, 50, 40));
    EXPECT_EQ(PictureAt(120, 100), cv::Vec4b(255, 0, 0, 0)) << "the newest motion is brightest, in blue";
    // Half the default duration of 1 s later the motion shows at half brightness.
    for (int frame = 0; frame < 5; ++frame)
        Step(SquareAt(100, 80, 50, 50, 40));
    // Five steps are 0.5 s, and 255 x 0.5 = 127.5; the tolerance leaves room for rounding.
    EXPECT_NEAR(PictureAt(120, 100)[0], 128, 2);
    // This links the input for the first time. Its 0 has to be taken as it is and not replaced by
    // the default of 30.
    bench.Value(detector, 1)->intValue = 0;
    // A grey of 3 over black would be lost under the default threshold, but differs by more than
    // 0.
    Step(SquareAt(200, 150, 50, 50, 3));
    Step(SquareAt(200, 150, 50, 50, 3));
    EXPECT_EQ(PictureAt(220, 170)[0], 255) << "a linked threshold of 0 keeps any difference";
    EXPECT_EQ(TriggersAt(*log, 1), TriggersAt(*log, 0));
    EXPECT_EQ(TriggersAt(*log, 6), TriggersAt(*log, 0));
}

} // namespace
