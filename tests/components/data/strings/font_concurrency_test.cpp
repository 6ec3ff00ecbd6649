// A font pulled on another thread while the UI thread draws with the one it was answered
// before: the font in use must stay alive until the UI thread's dispatch is over.
#include "components/data/strings/CInstFontAndFormat.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/win/UiThread.h"
#include "tests/components/data/strings/TextBench.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Gdiplus;

namespace {

TEST(FontConcurrency, APullOnAnotherThreadLeavesTheUiThreadsFontAlive)
{
    UiThread::Start();
    TextBench bench;
    CInstFont* font = bench.Make<CInstFont>(215);
    bench.FeedText(font, 0, "DejaVu Sans");
    CValueInst* size = bench.Feed(font, 1, ctFloat);
    size->floatValue = 10;

    std::promise<void> firstPulled, secondPulled, drawn;
    float drawnSize = 0;
    PostToUiThread([&] {
        const Font* first = font->R2L_GetFont(1001, 1.0f, 0);
        firstPulled.set_value();
        secondPulled.get_future().wait();
        Bitmap bitmap(64, 32);
        Graphics graphics(&bitmap);
        SolidBrush brush(Color(255, 0, 0, 0));
        graphics.DrawString("Ag", first, RectF(0, 0, 64, 32), nullptr, &brush);
        drawnSize = first->GetSize();
        drawn.set_value();
    });
    std::thread other([&] {
        firstPulled.get_future().wait();
        size->floatValue = 20;
        const Font* second = font->R2L_GetFont(1002, 1.0f, 0);
        EXPECT_NE(second, nullptr);
        secondPulled.set_value();
    });
    other.join();
    drawn.get_future().wait();
    EXPECT_FLOAT_EQ(drawnSize, 10);
}

} // namespace
