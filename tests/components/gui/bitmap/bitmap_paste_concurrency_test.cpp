// A paste and a message box triggered on another thread (as the audio thread does) while
// our UI thread paints the pasted image: the triggers return at once, the paste and the
// box run on the UI thread, and every trigger's answer comes out.
#include "components/gui/bitmap/CInstBitmapFile.h"
#include "components/gui/views/CInstDrawBitmap.h"
#include "components/gui/window/CInstMsgBox.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/bitmap/BitmapBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// One thread fires forty rounds of triggers at a pooled image and a message box, and posts a paint
// after each paste, while the UI thread works through its queue. The box's output feeds a counter
// that fulfils a promise on the last answer, which is how the test learns that nothing got lost.
// Join, wait, drain and stop must come in that order before shared objects are read.
constexpr int kAnswerCounter = 9185;
constexpr int kRounds = 40;

class AnswerCounter : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override
    {
        // fetch_add returns the count before this call, so exactly one call sees 39 + 1 == 40. A
        // second set_value on the same promise would throw.
        if (count.fetch_add(1, std::memory_order_acq_rel) + 1 == kRounds)
            all.set_value();
    }
    std::atomic<int> count{0};
    std::promise<void> all;
};

class BitmapThreads : public GdiplusTest {};

TEST_F(BitmapThreads, APasteAndABoxTriggeredElsewhereRunOnTheUiThreadWhileItPaints)
{
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    const std::vector<BYTE> png = SolidPng(6, 6, 0xFF2040C0);
    backend.Clipboards().GiveToOther(std::nullopt, {{"image/png", std::string(png.begin(), png.end())}});

    BitmapBench b;
    // Only a non-null address is wanted; there is no window behind it, so the view must not be
    // dereferenced.
    int windowStandIn = 0;
    b.bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    auto* file = b.Make<CInstBitmapFile>(105);
    b.bench.Catalogue().Define(18, {ctTrigger, ctString, ctString, ctInt, ctInt}, {ctBoolean});
    b.bench.Catalogue().Define(106, {ctView, ctArea, ctBitmap, ctInt}, {ctView});
    b.bench.Catalogue().Define(kAnswerCounter, {ctTrigger}, {});
    auto* box = b.Make<CInstMsgBox>(18);
    auto* answers = b.bench.Make<AnswerCounter>(kAnswerCounter);
    Link(box, 0, answers, 0);
    auto* draw = b.bench.Make<CInstDrawBitmap>(106);
    Link(file, 0, draw, 2);

    Canvas canvas(16, 16);
    std::atomic<int> painted{0};
    const auto paint = [&] {
        draw->L2R_Draw(draw->NextTriggerId(), &canvas.graphics, 8, 0, 0, 0, nullptr);
        painted.fetch_add(1, std::memory_order_relaxed);
    };
    DialogChooser chooser;
    chooser.button = IDYES;
    chooser.meanwhile = paint; // the box lets painting through

    std::future<void> allAnswered = answers->all.get_future();
    UiThread::Start();
    std::thread audio([&] {
        for (int k = 0; k < kRounds; ++k) {
            file->L2R_TriggerId(file->NextTriggerId(), 2);
            PostToUiThread(paint);
            box->L2R_TriggerId(box->NextTriggerId(), 0);
        }
    });
    // After the join no more rounds can be posted, so the drain marker below queues behind all of
    // them.
    audio.join();
    const bool finished = allAnswered.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    std::promise<void> drained; // the paints and pastes posted before it have run
    PostToUiThread([&] { drained.set_value(); });
    const bool idle = drained.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Stopped before the assertions: a failing ASSERT returns at once, and queued work refers to
    // locals of this function.
    UiThread::Stop();
    ASSERT_TRUE(idle);
    ASSERT_TRUE(finished);

    for (bool onUi : chooser.onUiThread)
        EXPECT_TRUE(onUi);
    EXPECT_GE(chooser.boxes.size(), 1u);
    EXPECT_EQ(answers->count.load(), kRounds) << "each trigger's answer: at once while a box is open, else after it";
    ASSERT_NE(file->GetPooled(), nullptr);
    // A count of 1 means that replaced pastes and finished paints left no reference behind.
    EXPECT_EQ(file->GetPooled()->GetUseCount(), 1);
    EXPECT_GE(painted.load(), kRounds);
    EXPECT_EQ(canvas.At(5, 5), 0xFF2040C0u) << "the pasted image painted";
    // The bench outlives windowStandIn, which was declared after it, so the pointer is cleared
    // first.
    b.bench.Synth().SetView(nullptr);
}

} // namespace
