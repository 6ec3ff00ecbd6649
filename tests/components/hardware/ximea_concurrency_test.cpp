// Grabs on a scheduler-like thread while the UI thread draws the camera's bitmap: no paint
// draws a bitmap that a grab has freed (ASan and TSan run this).
#include "platform/gdiplus/Graphics.h"
#include "tests/components/hardware/XimeaBench.h"

#include <atomic>
#include <thread>

namespace hardware_test {
namespace {

class XimeaConcurrencyTest : public XimeaBench {};

TEST_F(XimeaConcurrencyTest, GrabsWhileTheUiThreadDrawsTheBitmap)
{
    CInstXimea* camera = Camera();
    LinkInt(camera, 4, 33);
    LinkInt(camera, 5, 17);
    LinkInt(camera, 6, 2);
    TriggerInput(camera, 1);
    ASSERT_TRUE(camera->IsOpen());
    std::atomic<bool> done{false};
    std::thread scheduler([&] {
        for (int i = 0; i < 400; ++i)
            camera->L2R_TriggerId(camera->NextTriggerId(), 3);
        done = true;
    });
    Gdiplus::Bitmap canvas(40, 20, Gdiplus::PixelFormat32bppARGB);
    int drawn = 0;
    while (!done.load() || drawn == 0) {
        {
            UiLockGuard ui; // a paint, as the UI thread dispatches it
            if (Gdiplus::Bitmap* picture = camera->R2L_GetBitmap(0, 0)) {
                Gdiplus::Graphics graphics(&canvas);
                EXPECT_EQ(graphics.DrawImage(picture, 0, 0), Gdiplus::Ok);
                ++drawn;
            }
        }
        UiThread::RunOneDrain(); // the replaced pictures go here, between paints
    }
    scheduler.join();
    EXPECT_GT(drawn, 0);
}

} // namespace
} // namespace hardware_test
