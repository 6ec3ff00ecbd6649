// The colour tracker: starting from an area, following a disc, reset, the mask bounds and
// a change of image size.
#include "components/x86/vision/CInstCamShift.h"
#include "tests/components/x86/vision/VisionBench.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A saturated red disc of radius 15 on a dull grey-blue ground.
cv::Mat DiscAt(int width, int height, int x, int y)
{
    // The scalars are in BGR order. In HSV the ground has a saturation of 15/110 x 255, about 35,
    // and the disc 200/230 x 255, about 222, so the minimum of 60 from SetUp keeps the disc and
    // drops the ground. The value minimum of 40 alone would not part them, at 110 and 230.
    cv::Mat bgr(height, width, CV_8UC3, cv::Scalar(110, 100, 95));
    cv::circle(bgr, cv::Point(x, y), 15, cv::Scalar(30, 40, 230), cv::FILLED);
    return bgr;
}

class CamShiftTest : public VisionTest {
protected:
    void SetUp() override
    {
        VisionTest::SetUp();
        // Show makes the source on its first call, so it comes before the Link that needs it.
        Show(DiscAt(160, 120, 30, 60));
        tracker = bench.Make<CInstCamShift>(597);
        Link(source, 0, tracker, 0);
        area = bench.Value(tracker, 1);
        // The square around the first disc: centre (30, 60) less the radius 15 gives (15, 45),
        // with sides of 30.
        area->area = Gdiplus::RectF(15, 45, 30, 30);
        saturationMin = bench.Value(tracker, 4);
        valueMin = bench.Value(tracker, 5);
        saturationMin->intValue = 60;
        valueMin->intValue = 40;
        log = bench.Create<CVisionLog>(kOutputLog);
        for (int i = 0; i < 3; ++i)
            Link(tracker, i, log, i);
    }
    void Show(const cv::Mat& bgr)
    {
        // The source holds a plain pointer, so the bitmaps shown are kept here for the whole test;
        // when the vector grows it moves the owners and not the bitmaps.
        frames.push_back(BitmapOf(bgr));
        if (!source)
            source = bench.Source(frames.back().get());
        source->bitmap = frames.back().get();
    }
    void Track() { tracker->L2R_TriggerId(tracker->NextTriggerId(), 2); }
    void Reset() { tracker->L2R_TriggerId(tracker->NextTriggerId(), 3); }
    Gdiplus::RectF* Box() { return tracker->R2L_GetArea(tracker->NextTriggerId(), 0); }
    float Angle() { return tracker->R2L_GetFloat(tracker->NextTriggerId(), 1); }
    bool Tracking() { return tracker->R2L_GetBoolean(tracker->NextTriggerId(), 2); }

    std::vector<std::unique_ptr<Gdiplus::Bitmap>> frames;
    CValueInst* source = nullptr;
    CInstCamShift* tracker = nullptr;
    CValueInst *area = nullptr, *saturationMin = nullptr, *valueMin = nullptr;
    CVisionLog* log = nullptr;
};

TEST_F(CamShiftTest, StartingGivesTheAreaAsItIsAndAngleZero)
{
    area->area = Gdiplus::RectF(10.7f, 20.2f, 30.9f, 40.5f);
    EXPECT_FALSE(Tracking());
    Track();
    ASSERT_TRUE(Tracking());
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->Equals(Gdiplus::RectF(10.7f, 20.2f, 30.9f, 40.5f)));
    EXPECT_EQ(Angle(), 0.0f);
    for (int output = 0; output < 3; ++output)
        EXPECT_EQ(TriggersAt(*log, output), 1);
}

TEST_F(CamShiftTest, ADiscMovingFivePixelsAFrameIsFollowed)
{
    Track();
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        // The centre runs from 35 to 130, so the disc reaches column 145 at most and stays whole
        // in the 160 wide image.
        const int x = 30 + 5 * frame;
        Show(DiscAt(160, 120, x, 60));
        Track();
        ASSERT_TRUE(Tracking());
        Gdiplus::RectF* box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->X + box->Width / 2, x, 2.0);
        EXPECT_NEAR(box->Y + box->Height / 2, 60, 2.0);
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(CamShiftTest, ResetStopsKeepsTheAngleAndTheNextTrackStartsFromTheArea)
{
    Track();
    Show(DiscAt(160, 120, 36, 63));
    Track();
    // Taken after a second step, because the starting step by itself gives 0.
    const float angle = Angle();
    Reset();
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Angle(), angle);
    EXPECT_EQ(TriggersAt(*log, 2), 3) << "reset sends its outputs";
    // Fits the disc now shown at (36, 63), again less 15 on both axes.
    area->area = Gdiplus::RectF(21, 48, 30, 30);
    Track();
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->Equals(Gdiplus::RectF(21, 48, 30, 30)));
    EXPECT_EQ(Angle(), 0.0f);
}

// A saturation minimum of 256 empties the mask; a value minimum above the maximum (256)
// is swapped with it, which empties it as well: tracking goes on over nothing, unharmed.
TEST_F(CamShiftTest, MinimumsThatEmptyTheMaskTrackOverAnEmptyBackProjection)
{
    struct Case {
        int saturation, value;
    };
    for (const Case& c : {Case{256, 40}, Case{60, 300}}) {
        SCOPED_TRACE(c.saturation);
        // Without the reset the second case would go on from the first one's window instead of
        // starting from the area.
        Reset();
        saturationMin->intValue = c.saturation;
        valueMin->intValue = c.value;
        // This first Track only takes the area as it is; the one after the next Show has to search
        // with the emptied mask.
        Track();
        Show(DiscAt(160, 120, 35, 60));
        Track();
        EXPECT_TRUE(Tracking());
    }
}

TEST_F(CamShiftTest, AnImageOfAnotherSizeStartsAgainFromTheArea)
{
    Track();
    Show(DiscAt(160, 120, 35, 60));
    Track();
    Show(DiscAt(200, 150, 80, 70));
    area->area = Gdiplus::RectF(65, 55, 30, 30);
    // A step that went on searching would not be bound to return the area exactly, so the equality
    // below shows a fresh start.
    Track();
    ASSERT_TRUE(Tracking());
    EXPECT_TRUE(Box()->Equals(Gdiplus::RectF(65, 55, 30, 30)));
    Show(DiscAt(200, 150, 85, 70));
    Track();
    ASSERT_NE(Box(), nullptr);
    EXPECT_NEAR(Box()->X + Box()->Width / 2, 85, 2.0);
    // The text is streamed only when the check fails, so the first element is not read from an
    // empty list.
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
}

TEST_F(CamShiftTest, NoImageOrNoAreaChangesNothingButSendsTheOutputs)
{
    area->area.reset();
    Track();
    EXPECT_FALSE(Tracking());
    source->bitmap = nullptr;
    Track();
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(TriggersAt(*log, 0), 2);
    // X is not a number, Y lies far outside the image and the width is negative, while the image
    // is valid again, so the area is the only thing wrong.
    area->area = Gdiplus::RectF(std::nanf(""), 1e30f, -5, 30);
    source->bitmap = frames.back().get();
    Track();
    EXPECT_EQ(TriggersAt(*log, 0), 3) << "a senseless area is an error reported, never a crash";
}

} // namespace
