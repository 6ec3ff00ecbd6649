// A Ruby component's panel painted on our UI thread while another thread keeps running
// the code of a second component: every paint waits for its own draw job and finds its
// drawing on the surface, and no draw reaches a surface after its paint.
#include "catalogue/types/ConnectorType.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/CInstRubyEdit.h"
#include "ruby/CRubyHost.h"
#include "tests/ruby/ViewAreaPanel.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kPanelType = 9131;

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
                             "def draw(v) = ($kept << v; $kept.each { |k| k.drawRectangle($red, [0, 0, 1, 1]) })"));
    drawing->RunCode(false, true);
    ASSERT_EQ(std::string(drawing->GetStatusText()), "");

    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; !done; ++i) {
            busy->SetCode(CString(i % 2 ? "a = (1..200).map(&:to_s); GC.start if rand < 0.1" : "x = 1"));
            busy->RunCode(false, true);
        }
    });
    int painted = 0;
    for (int i = 0; i < 40; ++i) {
        auto canvas = std::make_unique<Gdiplus::Bitmap>(16, 16, Gdiplus::PixelFormat32bppARGB);
        {
            Gdiplus::Graphics graphics(canvas.get());
            drawing->L2R_Draw(drawing->NextTriggerId(), &graphics, 8, 0, 0, 0, nullptr);
        }
        Gdiplus::Color pixel;
        canvas->GetPixel(4, 4, &pixel);
        painted += pixel.GetValue() == 0xFFFF0000u;
    }
    done = true;
    other.join();
    EXPECT_EQ(painted, 40);
    EXPECT_FALSE(drawing->IsRubyOff());
}
