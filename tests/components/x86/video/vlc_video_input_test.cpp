// The VLC video input over the fake libVLC: the probed size and its clamp, one probe per
// new path on a thread of its own while the UI thread goes on, frames handed over through
// the memory video callbacks into the bitmap and the image (and on to an image component),
// step mode, and many cycles of open, play, step and stop.
#include "components/x86/video/CInstVideoDelay.h"
#include "components/x86/video/CInstVlcVideoStreamIn.h"
#include "components/x86/video/VlcChecks.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/components/x86/video/FakeVlc.h"
#include "tests/components/x86/vision/VisionBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace vlc_test;

constexpr int kVideoType = CInstVlcVideoStreamIn::kTypeId;
constexpr int kLogType = 9310;
constexpr int kDelayType = 602;

class VlcVideoInputTest : public VisionTest {
protected:
    VlcVideoInputTest()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kVideoType, {ctString, ctInt, ctInt, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctBoolean, ctTrigger,
                              ctBoolean},
                 {ctBitmap, ctInt, ctFloat});
        c.Define(kLogType, {ctBitmap, ctInt, ctFloat}, {});
        c.Define(kDelayType, {ctBitmap, ctInt}, {ctBitmap});
    }
    void SetUp() override
    {
        VisionTest::SetUp();
        ResetFakeVlc();
        SetVlcApiForTests(&FakeVlcApi());
        ResetVlcCheckWarnings();
        SyncEventQueue::Get().Drain();
        video = bench.Make<CInstVlcVideoStreamIn>(kVideoType);
        path = bench.Value(video, 0);
        stepMode = bench.Value(video, 7);
        log = bench.Make<CProbeInst>(kLogType);
        for (int k = 0; k < 3; ++k)
            Link(video, k, log, k);
    }
    void TearDown() override
    {
        SyncEventQueue::Get().Drain();
        SetVlcApiForTests(nullptr);
        VisionTest::TearDown();
    }
    static void Trigger(CInst* component, int input)
    {
        component->L2R_TriggerId(component->NextTriggerId(), int16_t(input));
    }
    static void Drain() { SyncEventQueue::Get().Drain(); }
    // Input 3 on the path, with the media reporting that size; the probe's result is
    // waited for and delivered.
    void Open(const char* location, unsigned width = 640, unsigned height = 480)
    {
        SetVideoSize(width, height);
        path->stringValue = location;
        Trigger(video, 3);
        video->WaitForProbe();
        Drain();
    }
    // The probes so far: each plays a location, the player opens a path.
    static int Probes()
    {
        return int(std::count_if(Fake().locations.begin(), Fake().locations.end(),
                                 [](const std::string& l) { return l.rfind("path:", 0) != 0; }));
    }
    int Shown() const { return TriggersAt(*log, 0); }
    // The first pixel of the bitmap output, as its blue value.
    int BitmapValue()
    {
        Gdiplus::Bitmap* bitmap = video->R2L_GetBitmap(video->NextTriggerId(), 0);
        if (!bitmap)
            return -1;
        Gdiplus::Color colour;
        bitmap->GetPixel(0, 0, &colour);
        return colour.GetB();
    }

    CInstVlcVideoStreamIn* video = nullptr;
    CValueInst* path = nullptr;
    CValueInst* stepMode = nullptr;
    CProbeInst* log = nullptr;
};

TEST_F(VlcVideoInputTest, TheProbedSizeIsClampedEachDimensionOnItsOwn)
{
    struct Case {
        unsigned width, height;
        int32_t playedWidth, playedHeight;
    };
    const Case cases[] = {{1920, 1080, 1600, 1080}, {640, 480, 640, 480}, {100000, 90000, 1600, 1200}, {1, 4000, 1, 1200}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Open(("/videos/clip" + std::to_string(k++) + ".avi").c_str(), c.width, c.height);
        ASSERT_TRUE(video->IsOpen());
        EXPECT_EQ(video->Width(), c.playedWidth);
        EXPECT_EQ(video->Height(), c.playedHeight);
        EXPECT_EQ(Fake().chroma, "RV32");
        EXPECT_EQ(Fake().formatWidth, unsigned(c.playedWidth));
        EXPECT_EQ(Fake().formatHeight, unsigned(c.playedHeight));
        EXPECT_EQ(Fake().formatPitch, unsigned(c.playedWidth) * 4);
        Gdiplus::Bitmap* bitmap = video->R2L_GetBitmap(video->NextTriggerId(), 0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(int(bitmap->GetWidth()), c.playedWidth);
        EXPECT_EQ(int(bitmap->GetHeight()), c.playedHeight);
    }
}

TEST_F(VlcVideoInputTest, ASizeOfZeroOrAMediaThatDoesNotOpenLeavesNoPlayer)
{
    Open("/videos/sound-only.wav", 0, 480);
    EXPECT_FALSE(video->HasPlayer());
    EXPECT_EQ(Probes(), 1);
    Fake().refuseMedia = true;
    Open("/videos/missing.avi");
    EXPECT_FALSE(video->HasPlayer());
    EXPECT_EQ(Fake().liveInstances, 0);
    EXPECT_EQ(Fake().livePlayers, 0);
    EXPECT_EQ(BitmapValue(), -1);
}

TEST_F(VlcVideoInputTest, OnePathIsProbedOnceAndANewPathAgain)
{
    Open("/videos/a.avi");
    Open("/videos/a.avi");
    EXPECT_EQ(Probes(), 1);
    EXPECT_EQ(Fake().plays, 3) << "the probe's play and two of the player";
    Open("/videos/b.avi", 320, 240);
    EXPECT_EQ(Probes(), 2);
    EXPECT_EQ(video->Width(), 320);
    EXPECT_EQ(Fake().locations.back(), "path:/videos/b.avi");
    EXPECT_TRUE(Fake().instanceArguments.front() == (std::vector<std::string>{"-I", "dummy", "--ignore-config"}));
}

TEST_F(VlcVideoInputTest, TheUiThreadGoesOnDuringAProbeAndANewOpenEndsIt)
{
    path->stringValue = "/videos/slow.avi";
    Trigger(video, 3); // the media reports no size yet
    EXPECT_TRUE(video->IsProbing());
    EXPECT_FALSE(video->HasPlayer());
    for (int tick = 0; tick < 5; ++tick) {
        Drain();
        Trigger(video, 6);
        Trigger(video, 8);
    }
    EXPECT_FALSE(video->HasPlayer());
    // A new open ends the first probe; only the second one's result opens.
    SetVideoSize(800, 600);
    path->stringValue = "/videos/next.avi";
    Trigger(video, 3);
    video->WaitForProbe();
    Drain();
    ASSERT_TRUE(video->IsOpen());
    EXPECT_EQ(Fake().locations.back(), "path:/videos/next.avi");
    EXPECT_EQ(video->Width(), 800);
    EXPECT_EQ(Fake().liveInstances, 1) << "the probes' instances are gone";
}

TEST_F(VlcVideoInputTest, TheDestructorEndsARunningProbe)
{
    path->stringValue = "/videos/never.avi";
    Trigger(video, 3);
    ASSERT_TRUE(video->IsProbing());
    bench.Top()->GetContents().RemoveComponent(video);
    delete video; // waits for the probe, which ends without a size
    video = nullptr;
    Drain();
    EXPECT_EQ(Fake().liveInstances, 0);
    EXPECT_EQ(Fake().livePlayers, 0);
}

TEST_F(VlcVideoInputTest, FramesReachTheBitmapTheImageAndAnImageComponent)
{
    auto* delay = bench.Make<CInstVideoDelay>(kDelayType);
    Link(video, 0, delay, 0);
    Open("/videos/a.avi", 16, 8);
    ASSERT_TRUE(DeliverFrame(77));
    Drain();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(BitmapValue(), 77);
    cv::Mat* image = video->R2L_GetMat(video->NextTriggerId(), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rows, 8);
    EXPECT_EQ(image->cols, 16);
    EXPECT_EQ(image->channels(), 4);
    EXPECT_EQ(cv::norm(*image, cv::Mat(8, 16, CV_8UC4, cv::Scalar(77, 77, 77, 255)), cv::NORM_INF), 0.0)
        << "the frame's colour, opaque";
    cv::Mat* passed = delay->R2L_GetMat(delay->NextTriggerId(), 0);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->data, image->data) << "without a delay the component shares the frame's pixels";
}

TEST_F(VlcVideoInputTest, AShownFrameIsNeverTwoPicturesWhileTheVideoThreadDecodes)
{
    Open("/videos/a.avi", 640, 480);
    Fake().state = libvlc_Playing;
    std::atomic<bool> done{false};
    std::thread decoder([&done] {
        for (int k = 0; k < 300; ++k)
            DeliverFrame(uint8_t(k));
        done = true;
    });
    int checked = 0;
    for (bool last = false; !last;) {
        last = done.load();
        Drain();
        cv::Mat* image = video->R2L_GetMat(video->NextTriggerId(), 0);
        // The colour bytes; the fourth is made opaque.
        cv::Mat colours;
        cv::cvtColor(*image, colours, cv::COLOR_BGRA2BGR);
        double low = 0, high = 0;
        cv::minMaxLoc(colours.reshape(1), &low, &high);
        ASSERT_EQ(low, high) << "after " << checked << " checks";
        ++checked;
    }
    decoder.join();
    Drain();
    EXPECT_GT(Shown(), 0);
}

TEST_F(VlcVideoInputTest, StepModeShowsOneFramePerStepAndNextFrameShowsOneToo)
{
    Trigger(video, 8); // not open: nothing is pending
    stepMode->boolValue = true;
    Open("/videos/a.avi");
    EXPECT_TRUE(DeliverFrame(10));
    Drain();
    EXPECT_EQ(Shown(), 0) << "hidden frames post nothing";
    for (int value : {20, 30}) {
        Trigger(video, 8);
        DeliverFrame(uint8_t(value));
        DeliverFrame(uint8_t(value + 1)); // decoded out of sight
        Drain();
        EXPECT_EQ(BitmapValue(), value);
    }
    EXPECT_EQ(Shown(), 2);
    Trigger(video, 4);
    EXPECT_EQ(Fake().nextFrames, 1);
    DeliverFrame(40);
    DeliverFrame(41);
    Drain();
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(BitmapValue(), 40);
    // Step mode off: every frame shows while playing.
    stepMode->boolValue = false;
    Trigger(video, 7);
    Fake().state = libvlc_Playing;
    DeliverFrame(50);
    Drain();
    DeliverFrame(60);
    Drain();
    EXPECT_EQ(Shown(), 5);
    EXPECT_EQ(BitmapValue(), 60);
}

TEST_F(VlcVideoInputTest, InputsOneAndTwoAndALinkChangeNothing)
{
    bench.Value(video, 1);
    bench.Value(video, 2);
    Trigger(video, 1);
    Trigger(video, 2);
    EXPECT_TRUE(Fake().locations.empty());
    Open("/videos/a.avi");
    const int plays = Fake().plays, stops = Fake().stops, pauses = Fake().pauses;
    log->triggers.clear();
    Trigger(video, 1);
    Trigger(video, 2);
    Drain();
    EXPECT_EQ(Fake().plays, plays);
    EXPECT_EQ(Fake().stops, stops);
    EXPECT_EQ(Fake().pauses, pauses);
    EXPECT_TRUE(log->triggers.empty());
}

TEST_F(VlcVideoInputTest, StateAndPositionFollowThePlayer)
{
    Open("/videos/a.avi");
    EXPECT_EQ(video->R2L_GetInt(video->NextTriggerId(), 1), 1);
    Fake().position = 0.25f;
    DeliverFrame(1);
    Drain();
    EXPECT_FLOAT_EQ(video->R2L_GetFloat(video->NextTriggerId(), 2), 25.0f);
    Trigger(video, 5);
    EXPECT_EQ(video->R2L_GetInt(video->NextTriggerId(), 1), 2);
    Trigger(video, 6);
    EXPECT_EQ(video->R2L_GetInt(video->NextTriggerId(), 1), 0);
    EXPECT_FALSE(video->IsOpen());
    DeliverFrame(2);
    Drain();
    EXPECT_EQ(BitmapValue(), 1) << "no frame reaches the display buffer after the stop";
}

TEST_F(VlcVideoInputTest, ASyncEventAfterThePlayerWasDroppedDoesNoHarm)
{
    Open("/videos/a.avi");
    DeliverFrame(5); // its event is still queued
    Fake().refuseMedia = true;
    Open("/videos/gone.avi");
    EXPECT_FALSE(video->HasPlayer());
    Drain();
    DeliverFrame(6);
    Drain();
    EXPECT_FALSE(video->HasPlayer());
}

TEST_F(VlcVideoInputTest, ManyCyclesOfOpenPlayStepAndStopHoldNothingBack)
{
    for (int cycle = 0; cycle < 200; ++cycle) {
        stepMode->boolValue = cycle % 2 == 1;
        Open("/videos/a.avi", 32, 16);
        ASSERT_TRUE(video->IsOpen());
        DeliverFrame(uint8_t(cycle));
        Trigger(video, 8);
        DeliverFrame(uint8_t(cycle + 1));
        Drain();
        Trigger(video, 6);
        Drain();
    }
    EXPECT_EQ(Probes(), 1);
    EXPECT_EQ(Fake().liveInstances, 1);
    EXPECT_EQ(Fake().livePlayers, 1);
    EXPECT_EQ(Fake().liveMedia, 1);
    EXPECT_EQ(Fake().stops, 1 + 200);
}

} // namespace
