// The edge, blur and colour detection components against OpenCV called directly on the
// same picture.
#include "components/x86/vision/CInstCannyEdge.h"
#include "components/x86/vision/CInstColourDetect.h"
#include "components/x86/vision/CInstGaussianBlur.h"
#include "tests/components/x86/vision/VisionBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using FilterTest = VisionTest;

cv::Mat Grey(const cv::Mat& bgr)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Mat ResultOf(CInstOpenCVProcessor* processor)
{
    // A step without a result gives a null pointer, returned as an empty matrix. Otherwise the
    // copy shares its pixels with the processor's own matrix, so a caller that compares across
    // steps has to clone it.
    cv::Mat* mat = processor->R2L_GetMat(processor->NextTriggerId(), 0);
    return mat ? *mat : cv::Mat();
}

TEST_F(FilterTest, CannySelectorsPickTheirApertures)
{
    const cv::Mat pixels = TestPicture(40, 30);
    auto picture = BitmapOf(pixels);
    CValueInst* source = bench.Source(picture.get());
    auto* edges = bench.Make<CInstCannyEdge>(650);
    Link(source, 0, edges, 0);
    bench.Value(edges, 1)->floatValue = 40;
    bench.Value(edges, 2)->floatValue = 120;
    CValueInst* selector = bench.Value(edges, 3);
    // The selector is held to 0 to 2 and then gives 2 x selector + 3: 1 gives 5, while -5 counts
    // as 0 and gives 3, and 9 counts as 2 and gives 7.
    for (auto [given, aperture] : {std::pair{-5, 3}, {0, 3}, {1, 5}, {2, 7}, {9, 7}}) {
        SCOPED_TRACE(given);
        EXPECT_EQ(CInstCannyEdge::ApertureForSelector(given), aperture);
        selector->intValue = given;
        Trigger(source);
        cv::Mat expected;
        cv::Canny(Grey(pixels), expected, 40, 120, aperture, false);
        const cv::Mat result = ResultOf(edges);
        // cv::norm needs two matrices of the same type, so a wrong type stops the test here with a
        // clear message. A largest difference of 0 then means that all pixels agree.
        ASSERT_EQ(result.type(), CV_8UC1);
        EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0.0);
    }
}

TEST_F(FilterTest, CannyOfAnEdgeImageNeedsNoConversion)
{
    const cv::Mat pixels = TestPicture(40, 30);
    auto picture = BitmapOf(pixels);
    CValueInst* source = bench.Source(picture.get());
    auto* first = bench.Make<CInstCannyEdge>(650);
    auto* second = bench.Make<CInstCannyEdge>(650);
    Link(source, 0, first, 0);
    Link(first, 0, second, 0);
    // Only the two thresholds are given. The aperture selector stays unlinked, and the expected
    // images use 3, the aperture of selector 0.
    for (CInst* edges : {first, second}) {
        bench.Value(edges, 1)->floatValue = 40;
        bench.Value(edges, 2)->floatValue = 120;
    }
    Trigger(source);
    cv::Mat once, twice;
    cv::Canny(Grey(pixels), once, 40, 120, 3, false);
    // The first result has one channel already, so the expected image goes straight into Canny
    // without the grey conversion.
    cv::Canny(once, twice, 40, 120, 3, false);
    EXPECT_EQ(cv::norm(ResultOf(second), twice, cv::NORM_INF), 0.0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FilterTest, BlurKernelsAreOddAtLeastOneAndNegativeSigmasActAsZero)
{
    const cv::Mat pixels = TestPicture(40, 30);
    auto picture = BitmapOf(pixels);
    CValueInst* source = bench.Source(picture.get());
    auto* blur = bench.Make<CInstGaussianBlur>(595);
    Link(source, 0, blur, 0);
    CValueInst* width = bench.Value(blur, 1);
    CValueInst* height = bench.Value(blur, 2);
    CValueInst* sigmaX = bench.Value(blur, 3);
    CValueInst* sigmaY = bench.Value(blur, 4);
    struct Case {
        int width, height;
        float sigmaX, sigmaY;
        cv::Size kernel;
        double expectedX, expectedY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An even size goes up to the next odd one (4 to 5, 6 to 7), and 0 or less becomes 1. Huge
    // sizes stop at the largest odd number within the 40 x 30 picture, 39 and 29; 2147483647 also
    // shows that nothing overflows on the way. Negative and NaN sigmas become 0, for which OpenCV
    // works out a sigma itself: from the kernel size, or for Y from a sigma X that is given.
    for (const Case& c : {Case{0, 0, 0, 0, {1, 1}, 0, 0}, Case{4, 6, 0, 0, {5, 7}, 0, 0},
                          Case{-3, 3, 0, 0, {1, 3}, 0, 0}, Case{4, 6, -2, -1, {5, 7}, 0, 0},
                          Case{5, 5, 1.5f, nan, {5, 5}, 1.5, 0},
                          Case{1000000, 2147483647, 0, 0, {39, 29}, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        width->intValue = c.width;
        height->intValue = c.height;
        sigmaX->floatValue = c.sigmaX;
        sigmaY->floatValue = c.sigmaY;
        Trigger(source);
        cv::Mat expected;
        // The border mode matters for the comparison, as it decides the pixels near the edges.
        cv::GaussianBlur(pixels, expected, c.kernel, c.expectedX, c.expectedY, cv::BORDER_REFLECT_101);
        const cv::Mat result = ResultOf(blur);
        ASSERT_EQ(result.type(), CV_8UC3);
        EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0.0);
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

class ColourDetectTest : public VisionTest {
protected:
    void SetUp() override
    {
        VisionTest::SetUp();
        // In BGR order, this ground has a hue of 210 degrees, 105 on OpenCV's halved scale, and a
        // value of 90. It fails the bounds below both in hue and in value, while pure red has hue
        // 0 and saturation and value 255 and passes.
        cv::Mat pixels(120, 160, CV_8UC3, cv::Scalar(90, 60, 30));
        cv::rectangle(pixels, cv::Rect(20, 30, 40, 40), cv::Scalar(0, 0, 255), cv::FILLED);
        cv::rectangle(pixels, cv::Rect(120, 90, 10, 10), cv::Scalar(0, 0, 255), cv::FILLED);
        picture = BitmapOf(pixels);
        source = bench.Source(picture.get());
        colour = bench.Make<CInstColourDetect>(598);
        Link(source, 0, colour, 0);
        lower = bench.Value(colour, 1);
        upper = bench.Value(colour, 2);
        minArea = bench.Value(colour, 3);
        lower->floats = std::vector<float>{0, 100, 100};
        upper->floats = std::vector<float>{20, 255, 255};
        log = bench.Create<CVisionLog>(kOutputLog);
        for (int i = 0; i < 5; ++i)
            Link(colour, i, log, i);
    }
    int Int(int output) { return colour->R2L_GetInt(colour->NextTriggerId(), int16_t(output)); }
    Gdiplus::RectF* Box() { return colour->R2L_GetArea(colour->NextTriggerId(), 1); }

    std::unique_ptr<Gdiplus::Bitmap> picture;
    CValueInst* source = nullptr;
    CInstColourDetect* colour = nullptr;
    CValueInst *lower = nullptr, *upper = nullptr, *minArea = nullptr;
    CVisionLog* log = nullptr;
};

TEST_F(ColourDetectTest, TheLargestBlobGivesTheBoxAndItsOutlinesMeanTheCentre)
{
    // The small square has 100 pixels and the large one 1600, so 200 lies between them.
    minArea->intValue = 200;
    Trigger(source);
    EXPECT_EQ(Int(2), 1) << "the small square is below the minimum area";
    Gdiplus::RectF* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Equals(Gdiplus::RectF(20, 30, 40, 40)));
    // The outline of the 40 x 40 square is symmetric about (39.5, 49.5).
    EXPECT_EQ(Int(3), 39);
    EXPECT_EQ(Int(4), 49);
    const cv::Mat result = ResultOf(colour);
    ASSERT_EQ(result.type(), CV_8UC4);
    // The indices are row first, then column: (50, 40) lies in the large square and (95, 125) in
    // the small one. The fourth byte stays 0 even where a blob is drawn.
    EXPECT_EQ(result.at<cv::Vec4b>(50, 40), cv::Vec4b(255, 255, 255, 0));
    EXPECT_EQ(result.at<cv::Vec4b>(95, 125), cv::Vec4b(0, 0, 0, 0)) << "a blob left out is not drawn";
    EXPECT_EQ(result.at<cv::Vec4b>(5, 5), cv::Vec4b(0, 0, 0, 0));
    for (int output = 0; output < 5; ++output)
        EXPECT_EQ(TriggersAt(*log, output), 1) << output;
}

TEST_F(ColourDetectTest, BlobsAllBelowTheMinimumGiveNothingButStillFireTheOutputs)
{
    // The first step finds the large square, so the second has a box, a count and a centre to
    // clear.
    minArea->intValue = 200;
    Trigger(source);
    // The large square has 1600 pixels and its outline encloses 39 x 39 = 1521, so 2000 leaves it
    // out by either measure.
    minArea->intValue = 2000;
    Trigger(source);
    EXPECT_EQ(Int(2), 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Int(3), 0);
    EXPECT_EQ(Int(4), 0);
    // countNonZero takes one channel only, so the four channels are laid out as one.
    EXPECT_EQ(cv::countNonZero(ResultOf(colour).reshape(1)), 0) << "an all-black image";
    for (int output = 1; output < 5; ++output)
        EXPECT_EQ(TriggersAt(*log, output), 2) << output;
}

TEST_F(ColourDetectTest, ABoundOfTwoValuesOnlyClearsTheCountAndTheCentre)
{
    minArea->intValue = 200;
    Trigger(source);
    // Cloned because ResultOf shares the processor's pixels; without it the comparison below could
    // set the image against itself.
    const cv::Mat before = ResultOf(colour).clone();
    upper->floats = std::vector<float>{20, 255};
    Trigger(source);
    EXPECT_EQ(Int(2), 0);
    EXPECT_EQ(Int(3), 0);
    EXPECT_EQ(Int(4), 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(cv::norm(ResultOf(colour), before, cv::NORM_INF), 0.0) << "the image stays as it was";
    for (int output = 1; output < 5; ++output)
        EXPECT_EQ(TriggersAt(*log, output), 1) << "outputs 1 to 4 are not fired: " << output;
    EXPECT_EQ(TriggersAt(*log, 0), 2);
}

TEST_F(ColourDetectTest, BoundsAreHalvedInHueRaisedAtTheTopAndClampedToAByte)
{
    struct Case {
        float given[3];
        bool upper;
        double bounds[3];
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The hue is halved and an upper bound then goes up by one: 20 gives 10 + 1 = 11 and 255 gives
    // 256. Results are held to 0 to 256, so 1e30 gives 256 and -5 gives 0, and NaN counts as 0.
    for (const Case& c : {Case{{0, 100, 100}, false, {0, 100, 100}}, Case{{20, 255, 255}, true, {11, 256, 256}},
                          Case{{nan, -5, 1e30f}, false, {0, 0, 256}}, Case{{1e9f, 300, -1}, true, {256, 256, 0}}}) {
        double bounds[3];
        CInstColourDetect::Bounds(c.given, c.upper, bounds);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bounds[i], c.bounds[i]) << i;
    }
}

TEST_F(ColourDetectTest, AnImageOfAnotherSizeRemakesTheBlobImage)
{
    minArea->intValue = 200;
    // This step makes a blob image of 160 x 120 first, so that the next one has an old size to
    // replace.
    Trigger(source);
    cv::Mat larger(200, 240, CV_8UC3, cv::Scalar(90, 60, 30));
    // The square starts at (180, 150), wholly outside the first image, so a blob image of the old
    // size could not hold any of it.
    cv::rectangle(larger, cv::Rect(180, 150, 40, 40), cv::Scalar(0, 0, 255), cv::FILLED);
    auto grown = BitmapOf(larger);
    source->bitmap = grown.get();
    Trigger(source);
    const cv::Mat result = ResultOf(colour);
    EXPECT_EQ(result.size(), cv::Size(240, 200));
    EXPECT_EQ(Int(2), 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->Equals(Gdiplus::RectF(180, 150, 40, 40))) << "a blob beyond the first size is not clipped";
    EXPECT_EQ(result.at<cv::Vec4b>(170, 200), cv::Vec4b(255, 255, 255, 0));
}

} // namespace
