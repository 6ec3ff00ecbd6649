// The camera component over captures the test provides (there is no camera here): frames
// of numbered picture files read by the module's own capture, and a fake capture whose
// frames take the size its properties ask for. Opening, closing, grabbing, the mirror,
// and the reopen of the first camera there is when a capture gives no frame.
#include "components/x86/vision/CInstWebCam.h"
#include "components/x86/vision/CameraCapture.h"
#include "engine/events/ThreadActivity.h"
#include "platform/win/UiThread.h"
#include "tests/components/x86/vision/VisionBench.h"
#include "tests/support/ScratchFolder.h"

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr int16_t kOpen = 1, kClose = 2, kGrab = 3;

// What the fake captures were asked: the indexes opened, each capture's properties.
struct CaptureLog {
    std::vector<int> opened;
    std::vector<std::pair<int, double>> properties;
};

// Gives `frames` frames of one colour, at 320 x 240 until properties 3 and 4 say
// otherwise, then none.
class FakeCapture final : public CameraCapture {
public:
    FakeCapture(CaptureLog& log, int frames) : m_log(log), m_frames(frames) {}
    void SetProperty(int property, double value) override
    {
        m_log.properties.emplace_back(property, value);
        if (property == 3)
            m_width = int(value);
        if (property == 4)
            m_height = int(value);
    }
    bool Read(cv::Mat* frame) override
    {
        if (m_frames-- <= 0)
            return false;
        frame->create(m_height, m_width, CV_8UC3);
        frame->setTo(cv::Scalar(10, 20, 30));
        return true;
    }

private:
    CaptureLog& m_log;
    int m_frames;
    int m_width = 320, m_height = 240;
};

class CameraTest : public VisionTest {
protected:
    void SetUp() override
    {
        VisionTest::SetUp();
        camera = bench.Make<CInstWebCam>(648);
        index = bench.Value(camera, 0);
        mirror = bench.Value(camera, 4);
        log = bench.Create<CVisionLog>(kOutputLog);
        Link(camera, 0, log, 0);
    }
    void TearDown() override
    {
        SetCameraOpenerForTests({});
        VisionTest::TearDown();
    }
    // Each index opens a fake capture of that many frames; a count below 0: no camera.
    void UseFakes(std::vector<std::pair<int, int>> framesByIndex)
    {
        SetCameraOpenerForTests([this, framesByIndex](int i) -> std::unique_ptr<CameraCapture> {
            captures.opened.push_back(i);
            for (const auto& [at, frames] : framesByIndex)
                if (at == i && frames >= 0)
                    return std::make_unique<FakeCapture>(captures, frames);
            return nullptr;
        });
    }
    void Fire(int16_t input) { camera->L2R_TriggerId(camera->NextTriggerId(), input); }
    cv::Mat* Frame() { return camera->R2L_GetMat(camera->NextTriggerId(), 0); }
    Gdiplus::Bitmap* Bitmap() { return camera->R2L_GetBitmap(camera->NextTriggerId(), 0); }

    CInstWebCam* camera = nullptr;
    CValueInst* index = nullptr;
    CValueInst* mirror = nullptr;
    CVisionLog* log = nullptr;
    CaptureLog captures;
};

TEST_F(CameraTest, AGrabBeforeAnyOpenDoesNothing)
{
    UseFakes({{0, 5}});
    Fire(kGrab);
    EXPECT_TRUE(captures.opened.empty());
    EXPECT_EQ(TriggersAt(*log, 0), 0);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(Bitmap(), nullptr);
}

TEST_F(CameraTest, ASecondOpenIsIgnoredUntilAClose)
{
    UseFakes({{0, 5}, {1, 5}});
    Fire(kOpen);
    EXPECT_EQ(captures.properties, (std::vector<std::pair<int, double>>{{16, 1.0}})) << "frames in RGB";
    index->intValue = 1;
    Fire(kOpen);
    EXPECT_EQ(captures.opened, std::vector<int>{0});
    Fire(kClose);
    Fire(kOpen);
    EXPECT_EQ(captures.opened, (std::vector<int>{0, 1}));
}

TEST_F(CameraTest, AGrabHandsOnTheFrameAndAfterACloseNothingIsLeft)
{
    UseFakes({{0, 5}});
    Fire(kOpen);
    Fire(kGrab);
    EXPECT_EQ(TriggersAt(*log, 0), 1);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->size(), cv::Size(320, 240));
    ASSERT_NE(Bitmap(), nullptr);
    EXPECT_EQ(Bitmap()->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    EXPECT_EQ(cv::norm(PixelsOf(*Bitmap()), *Frame(), cv::NORM_INF), 0.0);
    Fire(kClose);
    EXPECT_EQ(TriggersAt(*log, 0), 1) << "closing fires nothing";
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(Bitmap(), nullptr);
    Fire(kGrab);
    EXPECT_EQ(TriggersAt(*log, 0), 1);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(Bitmap(), nullptr);
}

// Frames of picture files, read by the module's own capture: the mirror turns each one
// left to right where the capture put it.
TEST_F(CameraTest, TheMirrorPutsTheSourcesLastColumnFirst)
{
    ScratchFolder folder;
    const cv::Mat source = TestPicture(40, 30);
    for (const char* name : {"frame00.png", "frame01.png"})
        ASSERT_TRUE(cv::imwrite(folder / name, source));
    const std::string pattern = folder / "frame%02d.png";
    SetCameraOpenerForTests([&](int) { return OpenCaptureFile(pattern.c_str()); });
    Fire(kOpen);
    ASSERT_TRUE(camera->IsOpen());
    Fire(kGrab);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(cv::norm(*Frame(), source, cv::NORM_INF), 0.0) << "the file's pixels as they are";
    mirror->boolValue = true;
    Fire(kGrab);
    ASSERT_NE(Frame(), nullptr);
    const cv::Mat frame = *Frame();
    for (int y = 0; y < source.rows; ++y) {
        ASSERT_EQ(frame.at<cv::Vec3b>(y, 0), source.at<cv::Vec3b>(y, source.cols - 1)) << "row " << y;
        ASSERT_EQ(frame.at<cv::Vec3b>(y, source.cols - 1), source.at<cv::Vec3b>(y, 0)) << "row " << y;
    }
    EXPECT_EQ(cv::norm(PixelsOf(*Bitmap()), frame, cv::NORM_INF), 0.0) << "the bitmap shows the mirrored frame";
    EXPECT_EQ(TriggersAt(*log, 0), 2);
}

// The capture gives no frame: the first camera there is takes its place at 640 x 480.
TEST_F(CameraTest, ACaptureThatFailsReopensAnyCameraAt640By480)
{
    UseFakes({{0, 1}, {-1, 5}});
    Fire(kOpen);
    Fire(kGrab);
    EXPECT_EQ(Frame()->size(), cv::Size(320, 240));
    captures.properties.clear();
    Fire(kGrab);
    EXPECT_EQ(captures.opened, (std::vector<int>{0, -1}));
    EXPECT_EQ(captures.properties, (std::vector<std::pair<int, double>>{{16, 1.0}, {3, 640.0}, {4, 480.0}}));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->size(), cv::Size(640, 480));
    EXPECT_EQ(TriggersAt(*log, 0), 2);
}

// ... and when there is none, the capture is closed: grabs do nothing until an open.
TEST_F(CameraTest, ACaptureThatFailsWithNoOtherCameraCloses)
{
    UseFakes({{0, 1}});
    Fire(kOpen);
    Fire(kGrab);
    Fire(kGrab);
    EXPECT_EQ(captures.opened, (std::vector<int>{0, -1}));
    EXPECT_FALSE(camera->IsOpen());
    EXPECT_EQ(TriggersAt(*log, 0), 1);
    EXPECT_EQ(Bitmap(), nullptr);
    Fire(kGrab);
    EXPECT_EQ(captures.opened.size(), 2u) << "nothing is tried again";
    EXPECT_EQ(TriggersAt(*log, 0), 1);
    Fire(kOpen);
    EXPECT_TRUE(camera->IsOpen());
}

// Inside an audio block the camera is neither opened nor read: the UI thread does both,
// with the grab's call id.
TEST_F(CameraTest, AnAudioBlockLeavesOpeningAndGrabbingToTheUiThread)
{
    UseFakes({{0, 5}});
    CallId grab = 0;
    {
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        Fire(kOpen);
        grab = camera->NextTriggerId();
        camera->L2R_TriggerId(grab, kGrab);
        EXPECT_TRUE(captures.opened.empty());
        EXPECT_EQ(TriggersAt(*log, 0), 0);
    }
    UiThread::RunOneDrain();
    EXPECT_EQ(captures.opened, std::vector<int>{0});
    ASSERT_EQ(TriggersAt(*log, 0), 1);
    EXPECT_EQ(log->triggers.back().id, grab);
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(CameraTest, WithTheLibraryMissingNothingOpens)
{
    SetOpenCvModuleImageForTests(NotALibrary());
    UseFakes({{0, 5}});
    Fire(kOpen);
    Fire(kGrab);
    EXPECT_TRUE(captures.opened.empty());
    EXPECT_EQ(TriggersAt(*log, 0), 0);
    EXPECT_EQ(boxes.Texts().size(), 1u) << "the one missing-library message";
}

} // namespace
