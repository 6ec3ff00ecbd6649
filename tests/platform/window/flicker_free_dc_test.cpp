// Buffered painting: over a window's paint the drawing reaches the window only when the
// buffer ends, over the paint's area alone and on the background given; over a picture it
// draws straight.
#include "WindowTestSupport.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/CFlickerFreeDC.h"

namespace {

constexpr Gdiplus::ARGB kOld = 0xFF808080, kBack = 0xFF00FF00, kInk = 0xFFFF0000;

class FlickerFreeDCTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        // Runs before every test, so a repeated start in the same process must also return Ok.
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        HeadlessWindowTest::SetUp();
    }
    // Pixels lie row by row: on a surface 100 wide, 21,21 is index 2121. The alpha is forced to
    // 255 to match the opaque constants, so these checks say nothing about the surface's alpha.
    uint32_t At(CWnd& wnd, int x, int y) { return wnd.Surface().Pixels()[y * wnd.Surface().Width() + x] | 0xFF000000u; }
};

TEST_F(FlickerFreeDCTest, APaintShowsNothingUntilTheBufferEndsThenItsAreaOnTheBackground)
{
    RecordingWnd wnd;
    bool buffered = false;
    uint32_t duringInk = 0;
    bool firstPaint = true;
    wnd.handlers[WM_PAINT] = [&](WPARAM, LPARAM) {
        CPaintScope paint(wnd);
        // The paint that Open causes lays down the old colour over the whole window; only the
        // later paint goes through the buffer.
        if (firstPaint) {
            Gdiplus::SolidBrush old{Gdiplus::Color(kOld)};
            paint.Graphics()->FillRectangle(&old, 0.0f, 0.0f, 100.0f, 100.0f);
            firstPaint = false;
            return LRESULT(0);
        }
        {
            // Lives in its own block so that it ends, and puts its buffer on the window, while the
            // paint scope is still there.
            Gdiplus::CFlickerFreeDC dc(paint, kBack);
            buffered = dc.Buffered();
            Gdiplus::SolidBrush ink{Gdiplus::Color(kInk)};
            dc.GetGraphics()->FillRectangle(&ink, 20.0f, 20.0f, 5.0f, 5.0f);
            // Read while the buffer is still alive, the one moment that shows the ink has not
            // reached the window yet.
            duringInk = At(wnd, 21, 21);
        }
        return LRESULT(0);
    };
    Open(wnd, {0, 0, 100, 80});
    ASSERT_EQ(At(wnd, 21, 21), kOld);
    // Right and bottom are exclusive: 39,39 is the last pixel inside and takes the background,
    // while 40,12 keeps the old colour.
    const RECT area{10, 10, 40, 40};
    wnd.InvalidateRect(&area);
    SyncAndDispatch();
    EXPECT_TRUE(buffered);
    EXPECT_EQ(duringInk, kOld) << "the window unchanged while drawing goes on";
    EXPECT_EQ(At(wnd, 21, 21), kInk);
    EXPECT_EQ(At(wnd, 12, 12), kBack) << "the area on the background";
    EXPECT_EQ(At(wnd, 39, 39), kBack);
    EXPECT_EQ(At(wnd, 9, 9), kOld) << "outside the paint's area nothing changes";
    EXPECT_EQ(At(wnd, 40, 12), kOld);
}

TEST_F(FlickerFreeDCTest, OverAPictureItDrawsStraightOverTheGivenArea)
{
    Gdiplus::Bitmap picture(50, 50, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics target(&picture);
    Gdiplus::SolidBrush old{Gdiplus::Color(kOld)};
    target.FillRectangle(&old, 0.0f, 0.0f, 50.0f, 50.0f);
    const auto pixel = [&](int x, int y) {
        Gdiplus::Color c;
        picture.GetPixel(x, y, &c);
        return c.GetValue();
    };
    const RECT area{5, 5, 30, 30};
    {
        // A picture has no paint to take an area from, so the area is passed in.
        Gdiplus::CFlickerFreeDC dc(target, kBack, &area);
        EXPECT_FALSE(dc.Buffered());
        Gdiplus::SolidBrush ink{Gdiplus::Color(kInk)};
        dc.GetGraphics()->FillRectangle(&ink, 10.0f, 10.0f, 2.0f, 2.0f);
        EXPECT_EQ(pixel(10, 10), kInk) << "on the picture at once";
    }
    // Checked again after the end, which must not lay the background over the ink.
    EXPECT_EQ(pixel(10, 10), kInk);
    EXPECT_EQ(pixel(6, 6), kBack);
    EXPECT_EQ(pixel(2, 2), kOld);
}

} // namespace
