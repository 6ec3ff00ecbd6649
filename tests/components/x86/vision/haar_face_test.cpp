// The object detector with a cascade the test writes: one stage whose one stump every
// window passes, so every image gives detections.
#include "components/x86/vision/CInstHaarFace.h"
#include "tests/components/x86/vision/VisionBench.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A cascade of the current format: one stage of one stump over the sum of the 12 x 12
// window, whose leaves give below and at or above the threshold.
std::string Cascade(const char* threshold, const char* leaves)
{
    // The node's numbers are its left link, right link, feature index and threshold. The links 0
    // and -1 stand for leaves 0 and 1: a feature value below the threshold adds the first leaf,
    // any other the second. The stage passes when that sum reaches the stage threshold 0, so
    // leaves "1. 1." give 1 either way, while "-1. 1." needs a value at or above the threshold.
    // The second rectangle has weight 0 and adds nothing to the window's sum.
    return std::string(R"(<?xml version="1.0"?>
<opencv_storage>
<cascade>
  <stageType>BOOST</stageType>
  <featureType>HAAR</featureType>
  <height>12</height>
  <width>12</width>
  <stageParams>
    <boostType>GAB</boostType>
    <minHitRate>0.995</minHitRate>
    <maxFalseAlarm>0.5</maxFalseAlarm>
    <weightTrimRate>0.95</weightTrimRate>
    <maxDepth>1</maxDepth>
    <maxWeakCount>1</maxWeakCount></stageParams>
  <featureParams>
    <maxCatCount>0</maxCatCount>
    <featSize>1</featSize>
    <mode>BASIC</mode></featureParams>
  <stageNum>1</stageNum>
  <stages>
    <_>
      <maxWeakCount>1</maxWeakCount>
      <stageThreshold>0.</stageThreshold>
      <weakClassifiers>
        <_>
          <internalNodes>0 -1 0 )") +
           threshold + R"(</internalNodes>
          <leafValues>)" + leaves + R"(</leafValues></_></weakClassifiers></_></stages>
  <features>
    <_>
      <rects>
        <_>0 0 12 12 1.</_>
        <_>0 0 6 12 0.</_></rects></_></features></cascade>
</opencv_storage>
)";
}

// Every window passes its one stump.
const std::string kPassEverything = Cascade("0.", "1. 1.");
// Windows with light in them pass: two light squares far apart are two objects.
const std::string kLightPatches = Cascade("1.", "-1. 1.");

// The squares cover columns 10 to 33 and 120 to 143. The 86 dark columns between them are far
// wider than a 12 pixel window, so hits on the two are not grouped into one object.
cv::Mat TwoLightSquares()
{
    cv::Mat bgr(60, 160, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::rectangle(bgr, cv::Rect(10, 18, 24, 24), cv::Scalar(255, 255, 255), cv::FILLED);
    cv::rectangle(bgr, cv::Rect(120, 18, 24, 24), cv::Scalar(255, 255, 255), cv::FILLED);
    return bgr;
}

class HaarFaceTest : public VisionTest {
protected:
    void SetUp() override
    {
        VisionTest::SetUp();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("corvane-haar-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        picture = BitmapOf(TestPicture(64, 48));
        source = bench.Source(picture.get());
        detector = bench.Make<CInstHaarFace>(596);
        Link(source, 0, detector, 0);
        path = bench.Value(detector, 1);
        minSize = bench.Value(detector, 2);
        pruning = bench.Value(detector, 3);
        biggest = bench.Value(detector, 4);
        rough = bench.Value(detector, 5);
        log = bench.Create<CVisionLog>(kOutputLog);
        Link(detector, 0, log, 0);
        Link(detector, 1, log, 1);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        VisionTest::TearDown();
    }
    CString Write(const char* name, const std::string& text)
    {
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the path is handed to a detector.
        std::ofstream(folder / name) << text;
        return (folder / name).string().c_str();
    }
    void Detect() { detector->L2R_TriggerId(detector->NextTriggerId(), 0); }
    int Count() { return detector->R2L_GetInt(detector->NextTriggerId(), 1); }
    Gdiplus::RectF* Area() { return detector->R2L_GetArea(detector->NextTriggerId(), 0); }

    std::filesystem::path folder;
    std::unique_ptr<Gdiplus::Bitmap> picture;
    CValueInst* source = nullptr;
    CInstHaarFace* detector = nullptr;
    CValueInst *path = nullptr, *minSize = nullptr, *pruning = nullptr, *biggest = nullptr, *rough = nullptr;
    CVisionLog* log = nullptr;
};

TEST_F(HaarFaceTest, ACascadeGivesDetectionsAndTheBiggestOnlyGivesOne)
{
    auto squares = BitmapOf(TwoLightSquares());
    source->bitmap = squares.get();
    path->stringValue = Write("light.xml", kLightPatches);
    std::vector<int> counts;
    // Both flags change together, so there is one detection with both off and one with both on;
    // the counts are compared after the loop.
    for (bool flag : {false, true}) {
        pruning->boolValue = flag;
        rough->boolValue = flag;
        Detect();
        counts.push_back(Count());
        ASSERT_NE(Area(), nullptr);
    }
    EXPECT_GE(counts[0], 2) << "at least one object for each square";
    EXPECT_EQ(counts[1], counts[0]) << "the pruning and rough search flags change nothing";
    biggest->boolValue = true;
    Detect();
    EXPECT_EQ(Count(), 1);
    ASSERT_NE(Area(), nullptr);
    // Two detections in the loop and one with the biggest flag: each sends both outputs once,
    // however many objects it finds.
    EXPECT_EQ(TriggersAt(*log, 0), 3);
    EXPECT_EQ(TriggersAt(*log, 1), 3);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(HaarFaceTest, EveryImageGivesAnObjectOfAtLeastTheMinimumSize)
{
    path->stringValue = Write("all.xml", kPassEverything);
    Detect();
    EXPECT_GE(Count(), 1);
    // 40 still fits the 64 x 48 picture from SetUp, so a window of the minimum size exists.
    minSize->intValue = 40;
    Detect();
    // Asserted and not just expected, since the area read next is null when nothing was found.
    ASSERT_GE(Count(), 1);
    EXPECT_GE(Area()->Width, 40.0f);
}

// The packaged frontal-face cascade (Debian's opencv-data, which the build installs) sees
// no face in a picture without any structure.
TEST_F(HaarFaceTest, ThePackagedFrontalFaceCascadeFindsNothingInFlatGrey)
{
    const char* cascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";
    // A missing file would give a count of 0 as well, so its presence is checked before the count
    // is given any meaning.
    ASSERT_TRUE(std::filesystem::exists(cascade)) << "opencv-data is installed by the build";
    auto grey = BitmapOf(cv::Mat(240, 320, CV_8UC3, cv::Scalar(128, 128, 128)));
    source->bitmap = grey.get();
    path->stringValue = cascade;
    Detect();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Area(), nullptr);
    EXPECT_EQ(TriggersAt(*log, 0), 1);
    EXPECT_EQ(TriggersAt(*log, 1), 1);
    EXPECT_TRUE(boxes.Texts().empty());
    // It did load: a cascade that passes everything, given after it, is not taken.
    path->stringValue = Write("all.xml", kPassEverything);
    Detect();
    EXPECT_EQ(Count(), 0);
}

TEST_F(HaarFaceTest, APathThatDoesNotLoadCountsNothingAndIsTriedAgain)
{
    std::filesystem::create_directories(folder / "folder.xml");
    const std::string missing = (folder / "later.xml").string();
    // The four ways to fail are an empty path, a folder, a file that is no cascade and a file not
    // yet there. The missing one has to stay last: the path input still holds it after the loop,
    // and the retry below relies on that.
    for (const CString& given : {CString(), CString((folder / "folder.xml").string().c_str()),
                                 Write("text.xml", "just some words"), CString(missing.c_str())}) {
        SCOPED_TRACE(given.GetString());
        path->stringValue = given;
        Detect();
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(Area(), nullptr);
    }
    // One trigger for each of the four paths: a failed load still sends both outputs.
    EXPECT_EQ(TriggersAt(*log, 0), 4);
    EXPECT_EQ(TriggersAt(*log, 1), 4);
    // Only the file appears; the path input is not touched, so the detector itself has to try the
    // same path again.
    Write("later.xml", kPassEverything);
    Detect();
    EXPECT_GT(Count(), 0) << "loaded at a later step once the file exists";
    // A new path after a load changes nothing.
    path->stringValue = Write("other.xml", "not a cascade");
    // Had the detector taken the new path, the text that is no cascade would have left it with a
    // count of 0.
    Detect();
    EXPECT_GT(Count(), 0);
}

TEST_F(HaarFaceTest, WithoutAnImageNothingIsSent)
{
    // The cascade is a good one, so the image is the only thing lacking. Unlike a failed load,
    // this sends neither output.
    path->stringValue = Write("all.xml", kPassEverything);
    source->bitmap = nullptr;
    Detect();
    EXPECT_TRUE(log->triggers.empty());
}

} // namespace
