// The image window component on a private Xvfb: the window of the name it is given shows
// the pixels of the matrix linked to it (read back with XGetImage), is reused by that name
// and follows the image's size; a plain bitmap shows nothing and fires nothing; an image
// component on its output reads the shown matrix.
#include "components/x86/vision/CInstGaussianBlur.h"
#include "components/x86/vision/CInstImShow.h"
#include "components/x86/vision/CInstWebCam.h"
#include "components/x86/vision/CameraCapture.h"
#include "components/x86/vision/ImageWindow.h"
#include "engine/events/ThreadActivity.h"
#include "platform/win/UiThread.h"
#include "platform/window/WindowLayer.h"
#include "tests/components/x86/vision/VisionBench.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tests/support/ScratchFolder.h"

#include <opencv2/imgcodecs.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class ImageWindowTest : public VisionTest {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        VisionTest::SetUp();
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        ASSERT_NE(WindowLayer::Get(), nullptr);
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
        VisionTest::TearDown();
    }
    // An image window fed by a blur of kernel 1 x 1 (the picture's own pixels) of source.
    CInstImShow* Show(CValueInst* source, const char* name, CInstGaussianBlur** blurOut = nullptr)
    {
        auto* blur = bench.Make<CInstGaussianBlur>(595);
        auto* show = bench.Make<CInstImShow>(649);
        Link(source, 0, blur, 0);
        Link(blur, 0, show, 0);
        bench.Value(show, 1)->stringValue = name;
        if (blurOut)
            *blurOut = blur;
        return show;
    }
    // The server and our window layer have done everything asked: mapped, exposed, painted.
    void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            XSync(m_display, False);
            SyncAndDispatch();
        }
        WindowLayer::Existing()->Backend().Sync();
    }
    // The window's title as the window manager reads it.
    std::string Title(unsigned long window)
    {
        const Atom name = XInternAtom(m_display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        Atom type = None;
        int format = 0;
        unsigned long length = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, name, 0, 1024, False, utf8, &type, &format, &length, &after,
                               &data) == Success &&
            data)
            title.assign(reinterpret_cast<const char*>(data), length);
        if (data)
            XFree(data);
        return title;
    }
    bool Viewable(unsigned long window)
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }
    // What the server shows in the window, as BGR pixels: raised first, since the image
    // windows of earlier cases open at the same place, and repainted where it was covered.
    cv::Mat Shown(unsigned long window)
    {
        XRaiseWindow(m_display, window);
        Settle();
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return {};
        XImage* image =
            XGetImage(m_display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        cv::Mat bgr(attributes.height, attributes.width, CV_8UC3);
        for (int y = 0; y < bgr.rows; ++y)
            for (int x = 0; x < bgr.cols; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(p), uchar(p >> 8), uchar(p >> 16));
            }
        XDestroyImage(image);
        return bgr;
    }

    Display* m_display = nullptr;
};

TEST_F(ImageWindowTest, TheWindowOfTheNameShowsTheImageAndIsReusedAtTheNextSize)
{
    const cv::Mat first = TestPicture(64, 48);
    auto firstBitmap = BitmapOf(first);
    CValueInst* source = bench.Source(firstBitmap.get());
    CInstImShow* show = Show(source, "view");
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    Link(show, 0, log, 0);
    Settle();
    EXPECT_FALSE(show->Shown()) << "linking shows nothing";
    EXPECT_EQ(TriggersAt(*log, 0), 0);
    Trigger(source);
    Settle();
    CImageWindow* window = ImageWindows::Get().Find("view");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(Title(window->Native()), "view");
    EXPECT_EQ(cv::norm(Shown(window->Native()), first, cv::NORM_INF), 0.0) << "the image's pixels, at its size";
    EXPECT_EQ(TriggersAt(*log, 0), 1);
    EXPECT_TRUE(show->Shown());

    // Another component showing another picture in the window of the same name.
    const cv::Mat second = TestPicture(30, 20);
    auto secondBitmap = BitmapOf(second);
    CValueInst* other = bench.Source(secondBitmap.get());
    Show(other, "view");
    Trigger(other);
    Settle();
    EXPECT_EQ(ImageWindows::Get().Find("view"), window);
    EXPECT_EQ(cv::norm(Shown(window->Native()), second, cv::NORM_INF), 0.0);
}

TEST_F(ImageWindowTest, APlainBitmapShowsNothingAndFiresNothing)
{
    auto bitmap = BitmapOf(TestPicture(16, 16));
    CValueInst* source = bench.Source(bitmap.get());
    auto* show = bench.Make<CInstImShow>(649);
    Link(source, 0, show, 0);
    bench.Value(show, 1)->stringValue = "plain";
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    Link(show, 0, log, 0);
    Trigger(source);
    Settle();
    EXPECT_EQ(ImageWindows::Get().Find("plain"), nullptr);
    EXPECT_EQ(TriggersAt(*log, 0), 0);
    EXPECT_FALSE(show->Shown());
    EXPECT_EQ(show->R2L_GetMat(show->NextTriggerId(), 0), nullptr);
}

// Downstream, the shown matrix itself; no bitmap at all.
TEST_F(ImageWindowTest, AnImageComponentOnTheOutputReadsTheShownMatrix)
{
    const cv::Mat pixels = TestPicture(24, 18);
    auto bitmap = BitmapOf(pixels);
    CValueInst* source = bench.Source(bitmap.get());
    CInstGaussianBlur* upstream = nullptr;
    CInstImShow* show = Show(source, "chain", &upstream);
    auto* after = bench.Make<CInstGaussianBlur>(595);
    Link(show, 0, after, 0);
    const uint64_t converted = CInstOpenCVBase::ConvertedBitmapCount();
    Trigger(source);
    EXPECT_EQ(CInstOpenCVBase::ConvertedBitmapCount(), converted + 1) << "only the source's bitmap";
    cv::Mat* shown = show->R2L_GetMat(show->NextTriggerId(), 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->data, upstream->R2L_GetMat(upstream->NextTriggerId(), 0)->data) << "the pixels are shared";
    InputImage input = after->GetInputMat(after->NextTriggerId(), 0);
    EXPECT_EQ(input.Mat(), shown);
    EXPECT_FALSE(input.Owned());
    EXPECT_EQ(cv::norm(*after->R2L_GetMat(after->NextTriggerId(), 0), pixels, cv::NORM_INF), 0.0);
    EXPECT_EQ(show->R2L_GetBitmap(show->NextTriggerId(), 0), nullptr) << "a bitmap reader gets nothing";
}

// Fed by a camera (over picture files here), the window shows every frame grabbed.
TEST_F(ImageWindowTest, EveryGrabbedFrameIsShown)
{
    ScratchFolder folder;
    const cv::Mat frames[] = {TestPicture(32, 24), 255 - TestPicture(32, 24)};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(cv::imwrite(folder / ("frame0" + std::to_string(i) + ".png"), frames[i]));
    const std::string pattern = folder / "frame%02d.png";
    SetCameraOpenerForTests([&](int) { return OpenCaptureFile(pattern.c_str()); });
    auto* camera = bench.Make<CInstWebCam>(648);
    auto* show = bench.Make<CInstImShow>(649);
    Link(camera, 0, show, 0);
    bench.Value(show, 1)->stringValue = "camera";
    camera->L2R_TriggerId(camera->NextTriggerId(), 1);
    for (const cv::Mat& frame : frames) {
        camera->L2R_TriggerId(camera->NextTriggerId(), 3);
        Settle();
        CImageWindow* window = ImageWindows::Get().Find("camera");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(cv::norm(Shown(window->Native()), frame, cv::NORM_INF), 0.0);
    }
    SetCameraOpenerForTests({});
}

// Closing only hides the window; the next image shows it again, the same window.
TEST_F(ImageWindowTest, AClosedWindowComesBackWithTheNextImage)
{
    auto bitmap = BitmapOf(TestPicture(20, 16));
    CValueInst* source = bench.Source(bitmap.get());
    Show(source, "closing");
    Trigger(source);
    Settle();
    CImageWindow* window = ImageWindows::Get().Find("closing");
    ASSERT_NE(window, nullptr);
    const unsigned long native = window->Native();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = native;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, native, False, NoEventMask, &event);
    Settle();
    EXPECT_FALSE(Viewable(native)) << "closed";
    Trigger(source);
    Settle();
    EXPECT_EQ(window->Native(), native);
    EXPECT_TRUE(Viewable(native)) << "shown again";
}

// A matrix the window cannot show ends the step with the one error box: nothing shown,
// nothing fired.
TEST_F(ImageWindowTest, AnImageOfTwoChannelsIsAnErrorAndFiresNothing)
{
    cv::Mat twoChannels(4, 4, CV_8UC2, cv::Scalar(1, 2));
    CValueInst* source = bench.Source(nullptr);
    source->mat = &twoChannels;
    auto* show = bench.Make<CInstImShow>(649);
    Link(source, 0, show, 0);
    bench.Value(show, 1)->stringValue = "two";
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    Link(show, 0, log, 0);
    Trigger(source);
    EXPECT_FALSE(show->Shown());
    EXPECT_EQ(TriggersAt(*log, 0), 0);
    EXPECT_EQ(ImageWindows::Get().Find("two"), nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("OpenCV Error: "), std::string::npos) << boxes.Texts()[0];
}

// A trigger inside an audio block is shown on the UI thread, with its call id.
TEST_F(ImageWindowTest, AnAudioBlockLeavesTheShowToTheUiThread)
{
    auto bitmap = BitmapOf(TestPicture(20, 10));
    CValueInst* source = bench.Source(bitmap.get());
    CInstImShow* show = Show(source, "later");
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    Link(show, 0, log, 0);
    CallId id = 0;
    {
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        id = show->NextTriggerId();
        show->L2R_TriggerId(id, 0);
    }
    EXPECT_FALSE(show->Shown());
    EXPECT_EQ(TriggersAt(*log, 0), 0);
    UiThread::RunOneDrain();
    Settle();
    CImageWindow* window = ImageWindows::Get().Find("later");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindow());
    EXPECT_TRUE(show->Shown());
    ASSERT_EQ(TriggersAt(*log, 0), 1);
    EXPECT_EQ(log->triggers.back().id, id);
}

} // namespace
