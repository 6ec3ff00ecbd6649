// A Ruby component's panel painted on our UI thread while another thread keeps running
// the code of a second component: every paint waits for its own draw job and finds its
// drawing, shapes and text, on the surface, and no draw reaches a surface after its paint.
#include "catalogue/types/ConnectorType.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/ruby/classes/ViewAreaPanel.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kPanelType = 9131;

// Whether any pixel right of and below the 8 x 8 rectangle has ink (the text's place).
bool TextInkBelowTheRectangle(Gdiplus::Bitmap& canvas)
{
    for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 32; ++x) {
            Gdiplus::Color pixel;
            canvas.GetPixel(x, y, &pixel);
            if (pixel.GetAlpha() > 0)
                return true;
        }
    return false;
}

} // namespace

TEST(RubyViewConcurrency, PaintsWhileAnotherComponentsJobsRun)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    ScopedEngineSettings settings;
    EngineBench bench;
    GetRubyHost().Start();
    bench.Catalogue().Define(kPanelType, {}, {ctView});
    bench.Catalogue().Register<CViewAreaPanel>(kPanelType);
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {});
    auto* panel = bench.Make<CViewAreaPanel>(kPanelType);
    auto* drawing = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    auto* busy = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    Link(panel, 0, drawing, 0);
    drawing->SetCode(CString("$kept = []\n$red = Brush.new(Color.new(255, 0, 0))\n"
                             "$font = Font.new('Arial', 1.5, 0); $format = StringFormat.new\n"
                             "def draw(v) = ($kept << v; $kept.each { |k| k.drawRectangle($red, [0, 0, 1, 1]);"
                             " k.drawString('Hi', $font, $format, [1, 1, 3, 3], Color.new(0, 0, 255)) })"));
    drawing->RunCode(false, true);
    ASSERT_EQ(std::string(drawing->GetStatusText()), "");

    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; !done; ++i) {
            busy->SetCode(CString(i % 2 ? "a = (1..200).map(&:to_s); GC.start if rand < 0.1"
                                        : "Font.new('Arial', 1 + rand, 0)._dump(0)"));
            busy->RunCode(false, true);
        }
    });
    int painted = 0, written = 0;
    for (int i = 0; i < 40; ++i) {
        auto canvas = std::make_unique<Gdiplus::Bitmap>(32, 32, Gdiplus::PixelFormat32bppARGB);
        {
            Gdiplus::Graphics graphics(canvas.get());
            graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            drawing->L2R_Draw(drawing->NextTriggerId(), &graphics, 8, 0, 0, 0, nullptr);
        }
        Gdiplus::Color pixel;
        canvas->GetPixel(4, 4, &pixel);
        painted += pixel.GetValue() == 0xFFFF0000u;
        written += TextInkBelowTheRectangle(*canvas);
    }
    done = true;
    other.join();
    EXPECT_EQ(painted, 40);
    EXPECT_EQ(written, 40);
    EXPECT_FALSE(drawing->IsRubyOff());
}
